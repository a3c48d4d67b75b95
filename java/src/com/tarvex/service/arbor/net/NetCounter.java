package com.tarvex.service.arbor.net;

/** A value of the Counter syntax (22). */
public class NetCounter extends NetIntValue {
    public NetCounter() {
    }

    public NetCounter(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 22;
    }
}
