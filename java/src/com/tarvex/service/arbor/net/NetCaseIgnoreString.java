package com.tarvex.service.arbor.net;

/** A value of the Case Ignore String syntax (3). */
public class NetCaseIgnoreString extends NetStringValue {
    public NetCaseIgnoreString() {
    }

    public NetCaseIgnoreString(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 3;
    }
}
