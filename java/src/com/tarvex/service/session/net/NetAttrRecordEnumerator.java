package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Enumerates the attribute records read from directory replies. */
public class NetAttrRecordEnumerator {
    static {
        NativeLibrary.load();
    }
}
