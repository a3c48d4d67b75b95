package com.tarvex.service.arbor.net;

/** A value of the Counter syntax (22). */
public class NetCounter extends NetIntValue {
    /** An empty record; the natives fill its fields. */
    public NetCounter() {
    }

    /**
     * A NetCounter of the given values.
     *
     * @param value the value
     */
    public NetCounter(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 22;
    }
}
