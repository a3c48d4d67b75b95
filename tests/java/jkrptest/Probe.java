package jkrptest;

import com.tarvex.service.jkrp.NativeLibrary;

/** Test-only natives that drive the bridge's core helpers inside the JVM. */
public final class Probe {
    static {
        NativeLibrary.load();
        System.loadLibrary("jkrp_probe");
    }

    private Probe() {
    }

    /** toLocalText (or toLocalPathText) into dest[0..destSize); dest is longer to show overruns. */
    public static native int toLocal(String s, int destSize, boolean path, byte[] dest);

    /** The string converted into a 2048-byte local text; the code, or the local length on 0. */
    public static native int convertLong(String s);

    /** toLocalText for a native into a scratch buffer of destSize bytes. */
    public static native int toLocalEnv(String s, int destSize);

    /** The String through a 49-byte local text: the code, and its bytes into out (49 or more). */
    public static native int convertName(String s, byte[] out);

    /** The string owner's units (at most limit; -1 for none) into out; how many it held. */
    public static native int stringUnits(String s, int limit, char[] out);

    /** newJavaStringFromLocal of the terminated bytes, with a work area of workUnits. */
    public static native int fromLocal(byte[] local, int workUnits, Object[] result);

    /** copyJavaStringToUnicode into destSize bytes; dest is longer to show overruns. */
    public static native char[] copyToUnicode(String s, int destSize, int destUnits);

    /** A typical frame: two names into 49-byte buffers, one client call, two holders. */
    public static native int lookupObject(int conn, String name, String password, Object id, Object type);

    /** Writes 1 and 2 into two integer holders, then appends the local text to the buffer. */
    public static native int writeOutputs(Object first, Object second, Object buffer, byte[] local);

    /** Writes value into an optional integer holder. */
    public static native int writeOptional(Object holder, int value);

    /** Cleared string buffer result of the local text. */
    public static native int replaceText(Object buffer, byte[] local);

    /** Unicode string buffer result of the units (terminated or not). */
    public static native int appendUnicode(Object buffer, char[] units);

    /** Reads an int getter; out[0] receives the value. */
    public static native int readInt(Object getter, String method, int[] out);

    /** Adds 1 to every byte through the elements, released with copy back or discard. */
    public static native int bumpBytes(byte[] array, boolean copyBack, boolean raise);

    /** Reads the int field count and writes count + 1 to the int field total. */
    public static native int sumRecord(Object record);

    /** Setter record: setMajor, setMinor, setRevision with the three values. */
    public static native int setVersion(Object record, int major, int minor, int revision);

    /** Object holder given a new Integer. */
    public static native int setInteger(Object holder, int value);

    /** One-element array results. */
    public static native int setFirstInt(int[] array, int value);
    /** OutputsReady: a one-element array for that element class (null: any); an integer holder. */
    public static native int readyFirstObject(Object[] array, String elementClass);
    public static native int readyIntHolder(Object holder);

    /** A new byte array of the bytes, or null with OutOfMemoryError pending. */
    public static native byte[] copyBytes(byte[] source);

    /** throwApiNotPresent with the name, then -1. */
    public static native int apiNotPresent(String functionName);

    /** Handle table: register a fresh native block, resolve, release. */
    public static native int newBlock();
    public static native int resolveBlock(int handle);
    public static native boolean freeBlock(int handle);

    /** Entries live in the handle table, and heap blocks the bridge has not freed. */
    public static native int liveHandles();
    public static native long liveHeapBlocks();
    /** What the simulated world holds open for its clients, as one comparable line. */
    public static native String worldOpenCounts();
    /** A released int of that handle kind. */
    public static native int staleHandle(int kind);
    /** A live int of a kind no native accepts; give it back with releaseForeign. */
    public static native int foreignHandle();
    public static native boolean releaseForeign(int handle);
    /** A descriptor number that was open and is closed, far above any the VM will reuse. */
    public static native int closedDescriptor();
}
