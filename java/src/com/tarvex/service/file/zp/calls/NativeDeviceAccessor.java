package com.tarvex.service.file.zp.calls;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for raw access to open operating-system files. */
public final class NativeDeviceAccessor {
    static {
        NativeLibrary.load();
    }

    private NativeDeviceAccessor() {
    }
}
