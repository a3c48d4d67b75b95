package com.tarvex.service.arbor.net;

/** A value of the Integer syntax (8). */
public class NetInteger extends NetIntValue {
    /** An empty record; the natives fill its fields. */
    public NetInteger() {
    }

    /**
     * A NetInteger of the given values.
     *
     * @param value the value
     */
    public NetInteger(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 8;
    }
}
