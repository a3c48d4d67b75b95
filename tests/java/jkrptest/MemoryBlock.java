package jkrptest;

/** A native memory object as the directory natives read it: an int address and a size. */
public final class MemoryBlock {
    private final int handle;
    private final int size;

    public MemoryBlock(int handle, int size) {
        this.handle = handle;
        this.size = size;
    }

    public int getHandle() {
        return handle;
    }

    public int getSize() {
        return size;
    }
}
