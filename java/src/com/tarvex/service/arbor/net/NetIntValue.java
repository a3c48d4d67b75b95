package com.tarvex.service.arbor.net;

/** A value whose syntax is a 32-bit integer. */
public abstract class NetIntValue extends NetAttributeValue {
    private int value;

    /**
     * A value of 0, for the natives to fill.
     *
     */
    protected NetIntValue() {
    }

    /**
     * A value of the given int.
     *
     * @param value the value
     */
    protected NetIntValue(int value) {
        this.value = value;
    }

    /**
     * The value.
     *
     * @return the value
     */
    public int getValue() {
        return value;
    }

    @Override
    public boolean equals(Object other) {
        if (other == null || other.getClass() != getClass()) {
            return false;
        }
        NetIntValue o = (NetIntValue) other;
        return value == o.value;
    }

    @Override
    public int hashCode() {
        return value;
    }

    @Override
    public String toString() {
        return getClass().getSimpleName() + "{value=" + value + "}";
    }
}
