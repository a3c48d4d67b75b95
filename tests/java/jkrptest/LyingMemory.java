package jkrptest;

import com.tarvex.service.session.net.NetMemory;

/** A native memory object that claims more bytes than its block holds. */
public class LyingMemory extends NetMemory {
    public LyingMemory(int size) {
        super(size);
    }

    @Override
    public int getSize() {
        return super.getSize() + 100;
    }
}
