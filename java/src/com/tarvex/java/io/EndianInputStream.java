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

    /**
     * A stream over the bytes, at position 0.
     *
     * @param buffer the bytes to read; not copied
     */
    public EndianInputStream(byte[] buffer) {
        this.buffer = buffer;
    }

    /**
     * The index of the next byte to read.
     *
     * @return the position
     */
    public int getPosition() {
        return position;
    }

    /**
     * Moves to another byte.
     *
     * @param position the index of the next byte to read
     */
    public void setPosition(int position) {
        this.position = position;
    }

    @Override
    public int read() {
        return position < buffer.length ? buffer[position++] & 0xFF : -1;
    }

    /**
     * A 32-bit little-endian int; the missing bytes of a short tail read as 0.
     *
     * @return the int read
     */
    public int readLoHiInt() {
        int value = 0;
        for (int i = 0; i < 4; i++) {
            int b = read();
            value |= (b < 0 ? 0 : b) << (8 * i);
        }
        return value;
    }

    /**
     * The zero-terminated UTF-16 text at the byte offset.
     *
     * @param buffer the bytes
     * @param offset the index of the text's first byte
     * @return the little-endian UTF-16 text from {@code offset} up to its first zero unit or the end of the
     *     array
     * @throws NullPointerException if {@code buffer} is null
     * @throws ArrayIndexOutOfBoundsException if {@code offset} is outside the array
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native String getString(byte[] buffer, int offset);

    /**
     * A byte length (readLoHiInt) followed by that many bytes of UTF-16 text.
     *
     * @return the text of the length {@code readLoHiInt()} reads, taken from the stream's position
     * @throws ArrayIndexOutOfBoundsException if the text runs past the end of the buffer
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public native String readLoHiString();
}
