package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Octet String syntax (9). The natives fill the fields of objects they allocate. */
public class NetOctetString extends NetAttributeValue {
    private byte[] value;

    /** An empty record; the natives fill its fields. */
    public NetOctetString() {
    }

    /**
     * A NetOctetString of the given values.
     *
     * @param value the value
     */
    public NetOctetString(byte[] value) {
        this.value = value;
    }

    /**
     * The value.
     *
     * @return the value
     */
    public byte[] getValue() {
        return value;
    }

    @Override
    public int syntax() {
        return 9;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetOctetString)) {
            return false;
        }
        NetOctetString o = (NetOctetString) other;
        return Objects.deepEquals(value, o.value);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {value});
    }

    @Override
    public String toString() {
        return "NetOctetString{" + "value=" + Arrays.toString(value) + "}";
    }
}
