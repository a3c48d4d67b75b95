package com.tarvex.service.arbor.net;

/** A value of the Interval syntax (27). */
public class NetInterval extends NetIntValue {
    /** An empty record; the natives fill its fields. */
    public NetInterval() {
    }

    /**
     * A NetInterval of the given values.
     *
     * @param value the value
     */
    public NetInterval(int value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 27;
    }
}
