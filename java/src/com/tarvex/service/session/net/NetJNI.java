package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for the Arbor directory. */
public final class NetJNI {
    static {
        NativeLibrary.load();
    }

    private NetJNI() {
    }
}
