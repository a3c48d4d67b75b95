package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Octet List syntax (13). The natives fill the fields of objects they allocate. */
public class NetOctetList extends NetAttributeValue {
    private byte[][] values;

    /** An empty record; the natives fill its fields. */
    public NetOctetList() {
    }

    /**
     * A NetOctetList of the given values.
     *
     * @param values the values
     */
    public NetOctetList(byte[][] values) {
        this.values = values;
    }

    /**
     * The values.
     *
     * @return the values
     */
    public byte[][] getValues() {
        return values;
    }

    @Override
    public int syntax() {
        return 13;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetOctetList)) {
            return false;
        }
        NetOctetList o = (NetOctetList) other;
        return Objects.deepEquals(values, o.values);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {values});
    }

    @Override
    public String toString() {
        return "NetOctetList{" + "values=" + Arrays.deepToString(values) + "}";
    }
}
