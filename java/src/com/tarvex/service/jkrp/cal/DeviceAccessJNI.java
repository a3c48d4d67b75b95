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

    /**
     * Closes the file of an operating-system handle.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @return 0 on success, -1 on any failure
     */
    public static native int JDAClose(int handle);

    /**
     * Flushes the file of an operating-system handle to disk.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @return 0 on success, -1 on any failure
     */
    public static native int JDAFlush(int handle);

    /**
     * Element 0 of {@code length} receives the file's size.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @param length an array whose element 0 receives the length
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code length} is null
     */
    public static native int JDAGetLength(int handle, int[] length);

    /**
     * Grows the file with zero bytes or cuts it; the file position stays where it was.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @param length the new length in bytes
     * @return 0 on success, -1 on any failure
     */
    public static native int JDASetLength(int handle, int length);

    /**
     * Element 0 of {@code position} receives the current position.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @param position an array whose element 0 receives the position
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code position} is null
     */
    public static native int JDAGetPosition(int handle, int[] position);

    /**
     * moveMethod: 0 from the start, 1 from the current position, 2 from the end.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @param moveMethod 0 from the start, 1 from the current position, 2 from the end
     * @param distance the distance to move, in bytes
     * @return 0 on success, -1 on any failure
     */
    public static native int JDASetPosition(int handle, int moveMethod, int distance);

    /**
     * Reads up to {@code count} bytes; element 0 of {@code data} receives exactly the bytes read.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @param count how many bytes to read at most; not negative
     * @param data an array whose element 0 receives a new array of exactly the bytes read
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code data} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDARead(int handle, int count, byte[][] data);

    /**
     * Writes the whole array; a short write fails.
     *
     * @param handle the operating-system file handle (a file descriptor on Linux)
     * @param data the bytes of the data
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code data} is null
     */
    public static native int JDAWrite(int handle, byte[] data);
}
