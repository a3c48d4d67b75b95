package com.tarvex.service.jkrp.cal;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * Raw access to files that are already open as operating-system handles (file descriptors on
 * POSIX systems). Every native returns 0 on success and -1 on any failure.
 */
public final class DeviceAccessJNI {
    static {
        NativeLibrary.load();
    }

    private DeviceAccessJNI() {
    }

    public static native int JDAClose(int handle);

    public static native int JDAFlush(int handle);

    /** Element 0 of {@code length} receives the file's size. */
    public static native int JDAGetLength(int handle, int[] length);

    /** Grows the file with zero bytes or cuts it; the file position stays where it was. */
    public static native int JDASetLength(int handle, int length);

    /** Element 0 of {@code position} receives the current position. */
    public static native int JDAGetPosition(int handle, int[] position);

    /** moveMethod: 0 from the start, 1 from the current position, 2 from the end. */
    public static native int JDASetPosition(int handle, int moveMethod, int distance);

    /** Reads up to {@code count} bytes; element 0 of {@code data} receives exactly the bytes read. */
    public static native int JDARead(int handle, int count, byte[][] data);

    /** Writes the whole array; a short write fails. */
    public static native int JDAWrite(int handle, byte[] data);
}
