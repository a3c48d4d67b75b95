package com.tarvex.service.jkrp.clx;

import java.util.Arrays;

/**
 * A transport address: its type and its bytes. Handed to ClxJNI.ZPCOpenConnByAddress (read with
 * getType and getAddress) and filled by ClxJNI.ZPCGetConnInfoAddress (through setAddress).
 */
public class TransportAddress {
    private int type;
    private byte[] address;

    public TransportAddress() {
        this(0, new byte[0]);
    }

    public TransportAddress(int type, byte[] address) {
        setAddress(type, address);
    }

    public int getType() {
        return type;
    }

    /** A copy of the address bytes; null when none were given. */
    public byte[] getAddress() {
        return address == null ? null : address.clone();
    }

    /** Keeps a copy of the bytes. */
    public void setAddress(int type, byte[] address) {
        this.type = type;
        this.address = address == null ? null : address.clone();
    }

    @Override
    public String toString() {
        return type + ":" + Arrays.toString(address);
    }
}
