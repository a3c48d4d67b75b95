package com.tarvex.service.jkrp.clx;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for connections, the requester, login, passwords and directory contexts. */
public final class ClxJNI {
    static {
        NativeLibrary.load();
    }

    private ClxJNI() {
    }
}
