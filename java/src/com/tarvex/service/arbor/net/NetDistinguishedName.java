package com.tarvex.service.arbor.net;

/** A value of the Distinguished Name syntax (1). */
public class NetDistinguishedName extends NetStringValue {
    public NetDistinguishedName() {
    }

    public NetDistinguishedName(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 1;
    }
}
