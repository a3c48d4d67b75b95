package com.tarvex.java.lang;

/**
 * A mutable int: the holder that natives read and write their integer arguments through.
 */
public class IntegerBuffer {
    private int value;

    public IntegerBuffer() {
    }

    public IntegerBuffer(int value) {
        this.value = value;
    }

    public void setValue(int value) {
        this.value = value;
    }

    public void setIntValue(int value) {
        this.value = value;
    }

    public int intValue() {
        return value;
    }

    public int getValue() {
        return value;
    }

    public int getIntValue() {
        return value;
    }

    @Override
    public String toString() {
        return Integer.toString(value);
    }
}
