package com.tarvex.service.jkrp.clx;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for connections, the requester, login, passwords and directory contexts. */
public final class ClxJNI {
    static {
        NativeLibrary.load();
    }

    private ClxJNI() {
    }

    // ---- Connection handles, connection and requester information ----

    // ---- end of connection natives ----

    // ---- Login, passwords and directory contexts ----

    // ---- end of login and context natives ----
}
