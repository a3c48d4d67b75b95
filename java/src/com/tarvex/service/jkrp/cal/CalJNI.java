package com.tarvex.service.jkrp.cal;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * Natives for the bindery, files, volumes, extended attributes, trustees, salvage, semaphores,
 * server extensions, queues and the server.
 */
public final class CalJNI {
    static {
        NativeLibrary.load();
    }

    private CalJNI() {
    }

    /** Always true: the service-location calls are available. */
    public static native boolean areSLPCallsAvailable();

    // Bindery objects, properties and sets

    // Name-space entries

    // Extended attributes

    // Trustees and effective rights

    // Volumes, disk space and restrictions

    // Deleted-file salvage

    // Semaphores and server extensions

    // Server information and management

    // Queue jobs and queue operations
}
