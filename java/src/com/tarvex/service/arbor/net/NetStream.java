package com.tarvex.service.arbor.net;

/** A value of the Stream syntax (21). The natives fill the fields of objects they allocate. */
public class NetStream extends NetAttributeValue {
    /** An empty record; the natives fill its fields. */
    public NetStream() {
    }

    @Override
    public int syntax() {
        return 21;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof NetStream;
    }

    @Override
    public int hashCode() {
        return 21;
    }

    @Override
    public String toString() {
        return "NetStream{}";
    }
}
