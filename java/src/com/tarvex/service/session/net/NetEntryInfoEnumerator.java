package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Enumerates the entry records read from directory replies. */
public class NetEntryInfoEnumerator {
    static {
        NativeLibrary.load();
    }
}
