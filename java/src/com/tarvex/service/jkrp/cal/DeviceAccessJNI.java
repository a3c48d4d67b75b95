package com.tarvex.service.jkrp.cal;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for raw access to open operating-system files. */
public final class DeviceAccessJNI {
    static {
        NativeLibrary.load();
    }

    private DeviceAccessJNI() {
    }
}
