package com.tarvex.service.arbor.net;

/** A value of the Numeric String syntax (5). */
public class NetNumericString extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetNumericString() {
    }

    /**
     * A NetNumericString of the given values.
     *
     * @param value the value
     */
    public NetNumericString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 5;
    }
}
