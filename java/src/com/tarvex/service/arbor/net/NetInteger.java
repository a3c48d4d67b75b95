package com.tarvex.service.arbor.net;

/** A value of the Integer syntax (8). */
public class NetInteger extends NetIntValue {
    public NetInteger() {
    }

    public NetInteger(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 8;
    }
}
