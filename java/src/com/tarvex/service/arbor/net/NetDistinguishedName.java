package com.tarvex.service.arbor.net;

/** A value of the Distinguished Name syntax (1). */
public class NetDistinguishedName extends NetStringValue {
    /** An empty record; the natives fill its fields. */
    public NetDistinguishedName() {
    }

    /**
     * A NetDistinguishedName of the given values.
     *
     * @param value the value
     */
    public NetDistinguishedName(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 1;
    }
}
