package com.tarvex.service.arbor.net;

/** A value of the Telephone Number syntax (10). */
public class NetTelephoneNumber extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetTelephoneNumber() {
    }

    /**
     * A NetTelephoneNumber of the given values.
     *
     * @param value the value
     */
    public NetTelephoneNumber(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 10;
    }
}
