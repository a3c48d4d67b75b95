package com.tarvex.service.arbor.net;

/** A value of the Class Name syntax (20). */
public class NetClassName extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetClassName() {
    }

    /**
     * A NetClassName of the given values.
     *
     * @param value the value
     */
    public NetClassName(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 20;
    }
}
