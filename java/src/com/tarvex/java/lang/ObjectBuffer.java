package com.tarvex.java.lang;

/**
 * A mutable reference: the holder through which natives hand back a new object.
 */
public class ObjectBuffer {
    private Object value;

    /** A holder of null, for a native to fill. */
    public ObjectBuffer() {
    }

    /**
     * A holder of the value.
     *
     * @param value the value to start with
     */
    public ObjectBuffer(Object value) {
        this.value = value;
    }

    /**
     * Sets the value.
     *
     * @param value the value
     */
    public void setValue(Object value) {
        this.value = value;
    }

    /**
     * The value.
     *
     * @return the value
     */
    public Object getValue() {
        return value;
    }

    @Override
    public String toString() {
        return String.valueOf(value);
    }
}
