package com.tarvex.service.arbor.net;

/** A value of the Interval syntax (27). */
public class NetInterval extends NetIntValue {
    public NetInterval() {
    }

    public NetInterval(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 27;
    }
}
