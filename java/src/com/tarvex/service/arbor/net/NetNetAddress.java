package com.tarvex.service.arbor.net;

import com.tarvex.service.arbor.ArborNetAddress;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Network Address syntax (12). The natives fill the fields of objects they allocate. */
public class NetNetAddress extends NetAttributeValue implements ArborNetAddress {
    private int type;
    private byte[] address;

    /** An empty record; the natives fill its fields. */
    public NetNetAddress() {
    }

    /**
     * A NetNetAddress of the given values.
     *
     * @param type the type
     * @param address the address
     */
    public NetNetAddress(int type, byte[] address) {
        this.type = type;
        this.address = address;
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
     * The address.
     *
     * @return the address
     */
    public byte[] getAddress() {
        return address;
    }

    @Override
    public int syntax() {
        return 12;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetNetAddress)) {
            return false;
        }
        NetNetAddress o = (NetNetAddress) other;
        return type == o.type
                && Objects.deepEquals(address, o.address);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {type, address});
    }

    @Override
    public String toString() {
        return "NetNetAddress{" + "type=" + type + ", address=" + Arrays.toString(address) + "}";
    }
}
