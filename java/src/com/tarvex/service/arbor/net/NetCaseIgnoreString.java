package com.tarvex.service.arbor.net;

/** A value of the Case Ignore String syntax (3). */
public class NetCaseIgnoreString extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetCaseIgnoreString() {
    }

    /**
     * A NetCaseIgnoreString of the given values.
     *
     * @param value the value
     */
    public NetCaseIgnoreString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 3;
    }
}
