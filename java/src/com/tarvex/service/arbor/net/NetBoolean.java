package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Boolean syntax (7). The natives fill the fields of objects they allocate. */
public class NetBoolean extends NetAttributeValue {
    private boolean value;

    /** An empty record; the natives fill its fields. */
    public NetBoolean() {
    }

    /**
     * A NetBoolean of the given values.
     *
     * @param value the value
     */
    public NetBoolean(boolean value) {
        this.value = value;
    }

    /**
     * Whether value.
     *
     * @return whether value
     */
    public boolean isValue() {
        return value;
    }

    @Override
    public int syntax() {
        return 7;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetBoolean)) {
            return false;
        }
        NetBoolean o = (NetBoolean) other;
        return value == o.value;
    }

    @Override
    public int hashCode() {
        return Objects.hash(value);
    }

    @Override
    public String toString() {
        return "NetBoolean{" + "value=" + value + "}";
    }
}
