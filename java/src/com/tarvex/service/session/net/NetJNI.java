package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for the Arbor directory. */
public final class NetJNI {
    static {
        NativeLibrary.load();
    }

    private NetJNI() {
    }

    // Buffers, request items and filters

    // Reading definitions and names out of buffers

    // Object operations

    // Names, syntaxes and versions

    // Partitions and replicas

    // Schema definitions

    // Iterators

    // Attribute values as Java objects
}
