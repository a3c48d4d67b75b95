package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Enumerates the entry records read from directory replies. */
public class NetEntryInfoEnumerator {
    /** The native entry information cache, 0 until initialize() has run. */
    static int sNetEntryInfo;

    static {
        NativeLibrary.load();
    }

    /**
     * Builds the native cache of the entry record class and stores it in sNetEntryInfo.
     *
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native void initialize();

    /**
     * The cache for NetJNI.JDSListObjectEntries and JDSReadObjectEntry, built on first use.
     *
     * @return the int of the process-wide cache, never 0
     */
    public static synchronized int cache() {
        if (sNetEntryInfo == 0) {
            initialize();
        }
        return sNetEntryInfo;
    }
}
