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

    public NativeDeviceAccessor(int fileHandle) {
        this.fileHandle = fileHandle;
    }

    public int getFileHandle() {
        return fileHandle;
    }

    public native int _closeFile();

    public native int _flushFile();

    /** Element 0 of {@code length} receives the file's size. */
    public native int _getLength(int[] length);

    /** Grows the file with zero bytes or cuts it; the file position stays where it was. */
    public native int _setFileLength(int length);

    /** Element 0 of {@code position} receives the current position. */
    public native int _getFilePos(int[] position);

    /** moveMethod: 0 from the start, 1 from the current position, 2 from the end. */
    public native int _setFilePos(int moveMethod, int distance);

    /** Reads up to {@code count} bytes into {@code buffer} from {@code offset}. */
    public native int _readBytes(int offset, int count, byte[] buffer, int[] bytesRead);

    /** Writes {@code count} bytes of {@code buffer} from {@code offset}; a short write fails. */
    public native int _writeBytes(int offset, int count, byte[] buffer);
}
