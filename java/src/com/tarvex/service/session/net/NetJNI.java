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
    public static native int JDSReadObjectAttributes(int ignored, int context, int cache, String objectName,
            int infoType, int attrNames, int replySize, Object[] result);

    public static native int JDSListObjectEntries(int ignored, int context, int cache, String objectName,
            int replySize, Object[] result);

    public static native int JDSReadObjectEntry(int ignored, int context, int cache, String objectName,
            int areaSize, Object[] result);

    public static native int JDSGetAttributeValue(int ignored, int context, int buffer, int syntaxId,
            Object[] result);

    public static native int JDSPutAttributeValue(int ignored, int context, int buffer, int syntaxId,
            byte[] value);

    public static native int JDSAddFilterToken(int cursor, int token, byte[] value, int syntaxId);

    public static native int JDSPutFilter(int ignored, int context, int buffer, int cursor);

    public static native int JDSGetAttrRecordStruct();

    public static native int JDSGetEntryInfoStruct();
}
