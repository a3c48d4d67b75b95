package com.tarvex.zephra.client;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.session.net.NetJNI;

/**
 * A directory buffer of the client, for requests and replies, owned until {@link #close()}
 * ({@code ZPDSAllocBuf}, {@code ZPDSFreeBuf}). {@link #handle()} is the int the natives take.
 */
public final class DirectoryBuffer implements AutoCloseable {
    private final int handle;
    private boolean closed;

    private DirectoryBuffer(int handle) {
        this.handle = handle;
    }

    /**
     * A new buffer ({@code ZPDSAllocBuf}).
     *
     * @param size its size in bytes
     * @return the buffer
     * @throws ZephraException when the client cannot make it
     */
    public static DirectoryBuffer allocate(int size) {
        IntegerBuffer handle = new IntegerBuffer();
        ZephraException.check("ZPDSAllocBuf", NetJNI.ZPDSAllocBuf(size, handle));
        return new DirectoryBuffer(handle.intValue());
    }

    /**
     * The buffer's int handle.
     *
     * @return the handle
     * @throws IllegalStateException when the buffer is freed
     */
    public int handle() {
        if (closed) {
            throw new IllegalStateException("the directory buffer is freed");
        }
        return handle;
    }

    /**
     * Frees the buffer ({@code ZPDSFreeBuf}); a second close does nothing.
     *
     * @throws ZephraException when the client fails; the buffer counts as freed all the same
     */
    @Override
    public void close() {
        if (!closed) {
            closed = true;
            ZephraException.check("ZPDSFreeBuf", NetJNI.ZPDSFreeBuf(handle));
        }
    }
}
