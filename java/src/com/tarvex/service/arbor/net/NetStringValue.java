package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value whose syntax is a string. */
public abstract class NetStringValue extends NetAttributeValue {
    private String value;

    /**
     * A null value, for the natives to fill.
     *
     */
    protected NetStringValue() {
    }

    /**
     * A value of the given string.
     *
     * @param value the string
     */
    protected NetStringValue(String value) {
        this.value = value;
    }

    /**
     * The value.
     *
     * @return the value
     */
    public String getValue() {
        return value;
    }

    @Override
    public boolean equals(Object other) {
        if (other == null || other.getClass() != getClass()) {
            return false;
        }
        NetStringValue o = (NetStringValue) other;
        return Objects.equals(value, o.value);
    }

    @Override
    public int hashCode() {
        return Objects.hashCode(value);
    }

    @Override
    public String toString() {
        return getClass().getSimpleName() + "{value=" + value + "}";
    }
}
