package com.tarvex.java.lang;

/**
 * A mutable int: the holder that natives read and write their integer arguments through.
 */
public class IntegerBuffer {
    private int value;

    /** A holder of 0, for a native to fill. */
    public IntegerBuffer() {
    }

    /**
     * A holder of the value.
     *
     * @param value the value to start with
     */
    public IntegerBuffer(int value) {
        this.value = value;
    }

    /**
     * Sets the value.
     *
     * @param value the value
     */
    public void setValue(int value) {
        this.value = value;
    }

    /**
     * Sets the int value.
     *
     * @param value the int value
     */
    public void setIntValue(int value) {
        this.value = value;
    }

    /**
     * The value, as the natives' {@code intValue} getter reads it.
     *
     * @return the int value
     */
    public int intValue() {
        return value;
    }

    /**
     * The value.
     *
     * @return the value
     */
    public int getValue() {
        return value;
    }

    /**
     * The int value.
     *
     * @return the int value
     */
    public int getIntValue() {
        return value;
    }

    @Override
    public String toString() {
        return Integer.toString(value);
    }
}
