package jkrpbench;

import com.tarvex.service.jkrp.NativeLibrary;

/** The benchmark's own natives (libjkrp_bench), beside the bridge. */
final class Floor {
    static {
        NativeLibrary.load();
        System.loadLibrary("jkrp_bench");
    }

    private Floor() {
    }

    /** F: the JNI floor, an empty static native. */
    static native int f(int x);

    /** From now on ZPReadPropertyValue returns 0 at once. */
    static native void stubPropertyReads();

    /** The client call alone, without Java. */
    static native int clientAlone(int conn);

    /** The least CalJNI.ZPReadPropertyValue must do, by hand. */
    static native int readPropertyValue(int conn, String name, int type, String property, int segmentNumber,
            byte[] segmentData, Object more, Object flags);

    static native long registerBlocks();

    static native int lookups(int n);

    static native int plainLoads(long address, int n);
}
