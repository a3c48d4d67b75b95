package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Blocks of native memory, named by int addresses. */
public class NetMemory {
    static {
        NativeLibrary.load();
    }
}
