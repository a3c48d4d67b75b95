package com.tarvex.java.io;

import com.tarvex.service.jkrp.NativeLibrary;

/** Reads little-endian values and UTF-16 text out of a byte array. */
public class EndianInputStream {
    static {
        NativeLibrary.load();
    }
}
