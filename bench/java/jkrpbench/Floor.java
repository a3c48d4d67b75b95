package jkrpbench;

import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.service.session.net.NetAttrRecord;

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

    /**
     * The cheapest-calls floors of the typical natives: the same look-ups per call, region copies
     * into stack buffers, the client's conversion called directly.
     */
    static native int readPropertyValue(int conn, String name, int type, String property, int segmentNumber,
            byte[] segmentData, Object more, Object flags);

    static native int getConnInfoStringFloor(int conn, int reference, int infoType, StringBuffer value);

    static native int setPrefServerNameFloor(String name);

    static native int getVolumeNameFloor(int conn, int volume, String[] name);

    /** The bridge's conversion path alone: the client gate and one local text. */
    static native int convertName(String name);

    /** A digest of the bridge's conversions of the strings, to local text and back. */
    static native long textDigest(String[] strings);

    static native long registerBlocks();

    static native int lookups(int n);

    static native int plainLoads(long address, int n);

    /**
     * From now on the client answers a read at once with a prepared reply of `records`
     * attributes of the syntax (8 Integer or 3 Case Ignore String), one value each, and reads
     * its items through a cursor over it. Returns the reply's bytes.
     */
    static native byte[] stubAttributeReply(int records, int syntaxId);

    /** The records of the prepared reply, built by a minimal hand-written native. */
    static native NetAttrRecord[] handBuiltAttributes();

    /** Whether each read gets a heap copy of the reply, and the heap is noted when it is freed. */
    static native void replyOnHeap(boolean on);

    /** Native heap bytes in use when the last read's reply was freed (heap mode). */
    static native long heapAtRelease();

    static native int replyBytes();

    /** Native heap bytes the last read's heap copy of the reply took (heap mode). */
    static native long replyBlockBytes();

    /** Native heap bytes in use in the process. */
    static native long nativeHeapInUse();

    static native int liveHandles();
}
