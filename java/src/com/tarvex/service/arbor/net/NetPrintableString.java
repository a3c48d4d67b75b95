package com.tarvex.service.arbor.net;

/** A value of the Printable String syntax (4). */
public class NetPrintableString extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetPrintableString() {
    }

    /**
     * A NetPrintableString of the given values.
     *
     * @param value the value
     */
    public NetPrintableString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 4;
    }
}
