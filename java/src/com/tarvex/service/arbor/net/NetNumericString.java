package com.tarvex.service.arbor.net;

/** A value of the Numeric String syntax (5). */
public class NetNumericString extends NetStringValue {
    public NetNumericString() {
    }

    public NetNumericString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 5;
    }
}
