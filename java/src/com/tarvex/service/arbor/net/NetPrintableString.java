package com.tarvex.service.arbor.net;

/** A value of the Printable String syntax (4). */
public class NetPrintableString extends NetStringValue {
    public NetPrintableString() {
    }

    public NetPrintableString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 4;
    }
}
