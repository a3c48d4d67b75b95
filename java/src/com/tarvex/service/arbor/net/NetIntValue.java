package com.tarvex.service.arbor.net;

/** A value whose syntax is a 32-bit integer. */
public abstract class NetIntValue extends NetAttributeValue {
    private int value;

    protected NetIntValue() {
    }

    protected NetIntValue(int value) {
        this.value = value;
    }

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
