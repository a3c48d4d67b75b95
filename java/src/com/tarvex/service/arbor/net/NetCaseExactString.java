package com.tarvex.service.arbor.net;

/** A value of the Case Exact String syntax (2). */
public class NetCaseExactString extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetCaseExactString() {
    }

    /**
     * A NetCaseExactString of the given values.
     *
     * @param value the value
     */
    public NetCaseExactString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 2;
    }
}
