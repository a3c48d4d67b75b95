package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the E-mail Address syntax (14). The natives fill the fields of objects they allocate. */
public class NetEMailAddress extends NetAttributeValue {
    private int type;
    private String address;

    public NetEMailAddress() {
    }

    public NetEMailAddress(int type, String address) {
        this.type = type;
        this.address = address;
    }

    public int getType() {
        return type;
    }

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
