package com.tarvex.service.arbor.net;

/** A value of the Time syntax (24). */
public class NetTime extends NetIntValue {
    /** An empty record; the natives fill its fields. */
    public NetTime() {
    }

    /**
     * A NetTime of the given values.
     *
     * @param value the value
     */
    public NetTime(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 24;
    }
}
