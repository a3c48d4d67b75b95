package com.tarvex.service.arbor.net;

/** A value of the Case Exact String syntax (2). */
public class NetCaseExactString extends NetStringValue {
    public NetCaseExactString() {
    }

    public NetCaseExactString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 2;
    }
}
