package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Enumerates the attribute records read from directory replies. */
public class NetAttrRecordEnumerator {
    /** The native attribute record cache, 0 until initialize() has run. */
    static int sNetAttrRecord;

    static {
        NativeLibrary.load();
    }

    /**
     * Builds the native cache of record and value classes and stores it in sNetAttrRecord.
     *
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native void initialize();

    /**
     * The cache for NetJNI.JDSReadObjectAttributes, built on first use.
     *
     * @return the int of the process-wide cache, never 0
     */
    public static synchronized int cache() {
        if (sNetAttrRecord == 0) {
            initialize();
        }
        return sNetAttrRecord;
    }
}
