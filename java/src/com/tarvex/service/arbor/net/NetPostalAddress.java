package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Postal Address syntax (18). The natives fill the fields of objects they allocate. */
public class NetPostalAddress extends NetAttributeValue {
    private String[] value;

    /** An empty record; the natives fill its fields. */
    public NetPostalAddress() {
    }

    /**
     * A NetPostalAddress of the given values.
     *
     * @param value the value
     */
    public NetPostalAddress(String[] value) {
        this.value = value;
    }

    /**
     * The value.
     *
     * @return the value
     */
    public String[] getValue() {
        return value;
    }

    @Override
    public int syntax() {
        return 18;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetPostalAddress)) {
            return false;
        }
        NetPostalAddress o = (NetPostalAddress) other;
        return Objects.deepEquals(value, o.value);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {value});
    }

    @Override
    public String toString() {
        return "NetPostalAddress{" + "value=" + Arrays.deepToString(value) + "}";
    }
}
