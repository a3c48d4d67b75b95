package com.tarvex.service.file.zp.calls;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * Raw access to a file that is already open as an operating-system handle. The natives read
 * the handle from {@code fileHandle} at each call and never change it (closing leaves it set).
 * Every native returns 0 on success and -1 on any failure.
 */
public final class NativeDeviceAccessor {
    static {
        NativeLibrary.load();
    }

    /** The operating-system file handle (a file descriptor on POSIX systems). */
    protected int fileHandle;

    /**
     * An accessor of an open file.
     *
     * @param fileHandle the operating-system file handle
     */
    public NativeDeviceAccessor(int fileHandle) {
        this.fileHandle = fileHandle;
    }

    /**
     * The operating-system file handle the natives use.
     *
     * @return the file handle
     */
    public int getFileHandle() {
        return fileHandle;
    }

    /**
     * Closes the file.
     *
     * @return 0 on success, -1 on any failure
     */
    public native int _closeFile();

    /**
     * Flushes the file to disk.
     *
     * @return 0 on success, -1 on any failure
     */
    public native int _flushFile();

    /**
     * Element 0 of {@code length} receives the file's size.
     *
     * @param length an array whose element 0 receives the length
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code length} is null
     */
    public native int _getLength(int[] length);

    /**
     * Grows the file with zero bytes or cuts it; the file position stays where it was.
     *
     * @param length the new length in bytes
     * @return 0 on success, -1 on any failure
     */
    public native int _setFileLength(int length);

    /**
     * Element 0 of {@code position} receives the current position.
     *
     * @param position an array whose element 0 receives the position
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code position} is null
     */
    public native int _getFilePos(int[] position);

    /**
     * moveMethod: 0 from the start, 1 from the current position, 2 from the end.
     *
     * @param moveMethod 0 from the start, 1 from the current position, 2 from the end
     * @param distance the distance to move, in bytes
     * @return 0 on success, -1 on any failure
     */
    public native int _setFilePos(int moveMethod, int distance);

    /**
     * Reads up to {@code count} bytes into {@code buffer} from {@code offset}.
     *
     * @param offset the index in {@code buffer} where the bytes go
     * @param count how many bytes to read at most
     * @param buffer the array that receives the bytes
     * @param bytesRead an array whose element 0 receives how many bytes were read, or null
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code buffer} is null
     */
    public native int _readBytes(int offset, int count, byte[] buffer, int[] bytesRead);

    /**
     * Writes {@code count} bytes of {@code buffer} from {@code offset}; a short write fails.
     *
     * @param offset the index in {@code buffer} of the first byte to write
     * @param count how many bytes to write
     * @param buffer the bytes to write
     * @return 0 on success, -1 on any failure
     * @throws NullPointerException if {@code buffer} is null
     */
    public native int _writeBytes(int offset, int count, byte[] buffer);
}
