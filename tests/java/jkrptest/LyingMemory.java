package jkrptest;

import com.tarvex.service.session.net.NetMemory;

/** A native memory object that claims more bytes than its block holds. */
public class LyingMemory extends NetMemory {
    private final int extra;

    /** A block of size bytes claiming size + extra. */
    public LyingMemory(int size, int extra) {
        super(size);
        this.extra = extra;
    }

    @Override
    public int getSize() {
        return super.getSize() + extra;
    }
}
