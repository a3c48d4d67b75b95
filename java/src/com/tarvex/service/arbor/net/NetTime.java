package com.tarvex.service.arbor.net;

/** A value of the Time syntax (24). */
public class NetTime extends NetIntValue {
    public NetTime() {
    }

    public NetTime(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 24;
    }
}
