package com.tarvex.service.arbor.net;

/** A value of the Telephone Number syntax (10). */
public class NetTelephoneNumber extends NetStringValue {
    public NetTelephoneNumber() {
    }

    public NetTelephoneNumber(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 10;
    }
}
