package com.tarvex.service.jkrp.clx;

import java.util.Arrays;

/**
 * A transport address: its type and its bytes. Handed to ClxJNI.ZPCOpenConnByAddress (read with
 * getType and getAddress) and filled by ClxJNI.ZPCGetConnInfoAddress (through setAddress).
 */
public class TransportAddress {
    private int type;
    private byte[] address;

    /** An empty record; the natives fill its fields. */
    public TransportAddress() {
        this(0, new byte[0]);
    }

    /**
     * A TransportAddress of the given values.
     *
     * @param type the type
     * @param address the address
     */
    public TransportAddress(int type, byte[] address) {
        setAddress(type, address);
    }

    /**
     * The type.
     *
     * @return the type
     */
    public int getType() {
        return type;
    }

    /**
     * A copy of the address bytes; null when none were given.
     *
     * @return the bytes, or null
     */
    public byte[] getAddress() {
        return address == null ? null : address.clone();
    }

    /**
     * Sets the type and keeps a copy of the bytes.
     *
     * @param type the transport type
     * @param address the address bytes, or null
     */
    public void setAddress(int type, byte[] address) {
        this.type = type;
        this.address = address == null ? null : address.clone();
    }

    @Override
    public String toString() {
        return type + ":" + Arrays.toString(address);
    }
}
