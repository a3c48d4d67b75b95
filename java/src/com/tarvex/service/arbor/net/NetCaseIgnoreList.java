package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Case Ignore List syntax (6). The natives fill the fields of objects they allocate. */
public class NetCaseIgnoreList extends NetAttributeValue {
    private String[] values;

    /** An empty record; the natives fill its fields. */
    public NetCaseIgnoreList() {
    }

    /**
     * A NetCaseIgnoreList of the given values.
     *
     * @param values the values
     */
    public NetCaseIgnoreList(String[] values) {
        this.values = values;
    }

    /**
     * The values.
     *
     * @return the values
     */
    public String[] getValues() {
        return values;
    }

    @Override
    public int syntax() {
        return 6;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetCaseIgnoreList)) {
            return false;
        }
        NetCaseIgnoreList o = (NetCaseIgnoreList) other;
        return Objects.deepEquals(values, o.values);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {values});
    }

    @Override
    public String toString() {
        return "NetCaseIgnoreList{" + "values=" + Arrays.deepToString(values) + "}";
    }
}
