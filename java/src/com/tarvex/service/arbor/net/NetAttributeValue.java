package com.tarvex.service.arbor.net;

/**
 * An attribute value of the directory. Each syntax has a subclass; a bare instance stands for
 * a value of a syntax this library does not know.
 */
public class NetAttributeValue {
    /** An empty record; the natives fill its fields. */
    public NetAttributeValue() {
    }

    /**
     * The syntax id of the value's class; -1 for a bare value.
     *
     * @return the syntax id, one of {@link com.tarvex.zephra.Syntax}, or -1
     */
    public int syntax() {
        return -1;
    }

    @Override
    public boolean equals(Object other) {
        return other != null && other.getClass() == NetAttributeValue.class && getClass() == NetAttributeValue.class;
    }

    @Override
    public int hashCode() {
        return -1;
    }

    @Override
    public String toString() {
        return "NetAttributeValue{}";
    }
}
