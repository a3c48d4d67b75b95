package com.tarvex.java.lang;

/**
 * A mutable reference: the holder through which natives hand back a new object.
 */
public class ObjectBuffer {
    private Object value;

    /** An empty record; the natives fill its fields. */
    public ObjectBuffer() {
    }

    /**
     * An ObjectBuffer of the given values.
     *
     * @param value the value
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
