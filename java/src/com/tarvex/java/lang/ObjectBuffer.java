package com.tarvex.java.lang;

/**
 * A mutable reference: the holder through which natives hand back a new object.
 */
public class ObjectBuffer {
    private Object value;

    public ObjectBuffer() {
    }

    public ObjectBuffer(Object value) {
        this.value = value;
    }

    public void setValue(Object value) {
        this.value = value;
    }

    public Object getValue() {
        return value;
    }

    @Override
    public String toString() {
        return String.valueOf(value);
    }
}
