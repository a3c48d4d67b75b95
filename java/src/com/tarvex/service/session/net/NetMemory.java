package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Blocks of native memory, named by int addresses. */
public class NetMemory {
    static {
        NativeLibrary.load();
    }

    private final int handle;
    private final int size;
    private boolean validHandle;

    /**
     * A zero-filled block of size bytes.
     *
     * @param size the size of the block in bytes
     * @throws OutOfMemoryError if the block cannot be had
     */
    public NetMemory(int size) {
        this(allocMemory(size), size);
    }

    /**
     * A block holding a copy of the bytes.
     *
     * @param bytes the bytes to copy
     * @throws NullPointerException if {@code bytes} is null
     * @throws OutOfMemoryError if the block cannot be had
     */
    public NetMemory(byte[] bytes) {
        this(allocByteArray(bytes), bytes.length);
    }

    private NetMemory(int handle, int size) {
        if (handle == 0) {
            throw new OutOfMemoryError("native block of " + size + " bytes");
        }
        this.handle = handle;
        this.size = size;
        this.validHandle = true;
    }

    /**
     * The int that names the block, as the natives take it.
     *
     * @return the block's int
     */
    public int getHandle() {
        return handle;
    }

    /**
     * The size of the block.
     *
     * @return the size in bytes
     */
    public int getSize() {
        return size;
    }

    /**
     * Whether the block is still live: not freed by {@link #free()} or {@link #getByteArray()}.
     *
     * @return whether the block is live
     */
    public boolean isValid() {
        return validHandle;
    }

    /** Frees the block; the object is invalid afterwards. */
    public void free() {
        if (validHandle) {
            validHandle = false;
            freeMemory(handle);
        }
    }

    /**
     * A block of size bytes; 0 when it cannot be had.
     *
     * @param size the size in bytes
     * @return the int of the block, or 0 when it cannot be had
     */
    public static native int allocMemory(int size);

    /**
     * A block holding a copy of the bytes; 0 when it cannot be had.
     *
     * @param bytes the bytes to copy
     * @return the int of the block, or 0 when it cannot be had
     * @throws NullPointerException if {@code bytes} is null
     */
    public static native int allocByteArray(byte[] bytes);

    /**
     * Frees the block; an address that names no live block (freed already, never made) is
     * ignored, so a second free does nothing.
     *
     * @param address the int of the block
     */
    public static native void freeMemory(int address);

    /**
     * The block's bytes; the block is freed and this object marked invalid. A size beyond the
     * block, or a block freed already, gives IllegalArgumentException.
     *
     * @return a new array of the block's bytes
     * @throws IllegalArgumentException if the object's block is not live, or its size is more than the block
     *     holds
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public native byte[] getByteArray();
}
