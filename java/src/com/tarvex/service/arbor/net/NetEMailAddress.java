package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the E-mail Address syntax (14). The natives fill the fields of objects they allocate. */
public class NetEMailAddress extends NetAttributeValue {
    private int type;
    private String address;

    /** An empty record; the natives fill its fields. */
    public NetEMailAddress() {
    }

    /**
     * A NetEMailAddress of the given values.
     *
     * @param type the type
     * @param address the address
     */
    public NetEMailAddress(int type, String address) {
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
    public String getAddress() {
        return address;
    }

    @Override
    public int syntax() {
        return 14;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetEMailAddress)) {
            return false;
        }
        NetEMailAddress o = (NetEMailAddress) other;
        return type == o.type
                && Objects.deepEquals(address, o.address);
    }

    @Override
    public int hashCode() {
        return Objects.hash(type, address);
    }

    @Override
    public String toString() {
        return "NetEMailAddress{" + "type=" + type + ", address=" + address + "}";
    }
}
