package com.tarvex.java.io;

import com.tarvex.service.jkrp.NativeLibrary;
import java.io.InputStream;

/** Reads little-endian values and UTF-16 text out of a byte array. */
public class EndianInputStream extends InputStream {
    static {
        NativeLibrary.load();
    }

    private final byte[] buffer;
    private int position;

    public EndianInputStream(byte[] buffer) {
        this.buffer = buffer;
    }

    public int getPosition() {
        return position;
    }

    public void setPosition(int position) {
        this.position = position;
    }

    @Override
    public int read() {
        return position < buffer.length ? buffer[position++] & 0xFF : -1;
    }

    /** A 32-bit little-endian int; the missing bytes of a short tail read as 0. */
    public int readLoHiInt() {
        int value = 0;
        for (int i = 0; i < 4; i++) {
            int b = read();
            value |= (b < 0 ? 0 : b) << (8 * i);
        }
        return value;
    }

    /** The zero-terminated UTF-16 text at the byte offset. */
    public static native String getString(byte[] buffer, int offset);

    /** A byte length (readLoHiInt) followed by that many bytes of UTF-16 text. */
    public native String readLoHiString();
}
