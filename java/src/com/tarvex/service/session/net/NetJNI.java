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
    public static native int ZPDSAllocBuf(int size, Object buffer);
    public static native int ZPDSFreeBuf(int buffer);
    public static native int ZPDSInitBuf(int unused, int context, int operation, int buffer);
    public static native int ZPDSPutAttrName(int unused, int context, int buffer, String attrName);
    public static native int ZPDSPutAttrVal(int unused, int context, int buffer, int syntaxId, int value);
    public static native int ZPDSPutChange(int unused, int context, int buffer, int changeType, String attrName);
    public static native int ZPDSBeginClassItem(int unused, int context, int buffer);
    public static native int ZPDSPutClassItem(int unused, int context, int buffer, String itemName);
    public static native int ZPDSPutClassName(int unused, int context, int buffer, String className);
    public static native int ZPDSPutSyntaxName(int unused, int context, int buffer, String syntaxName);
    public static native int ZPDSAllocFilter(Object cursor);
    public static native int ZPDSAddFilterToken(int cursor, int token, int value, int syntaxId);
    public static native int ZPDSPutFilter(int unused, int context, int buffer, int cursor, int freeValue);
    public static native int ZPDSComputeAttrValSize(int unused, int context, int buffer, int syntaxId, Object size);
    public static native int ZPDSGetAttrCount(int unused, int context, int buffer, Object count);
    public static native int ZPDSGetAttrVal(int unused, int context, int buffer, int syntaxId, Object value);
    public static native int ZPDSCloseIteration(int unused, int context, int iterationHandle, int operation);

    // Reading definitions and names out of buffers
    public static native int ZPDSGetObjectCount(int unused, int context, int buffer, Object count);
    public static native int ZPDSGetObjectName(int unused, int context, int buffer, StringBuffer name,
            Object attrCount, Object info);
    public static native int ZPDSGetAttrName(int unused, int context, int buffer, StringBuffer name,
            Object valueCount, Object syntaxId);
    public static native int ZPDSGetAttrDef(int unused, int context, int buffer, StringBuffer name, Object def);
    public static native int ZPDSGetClassDefCount(int unused, int context, int buffer, Object count);
    public static native int ZPDSGetClassDef(int unused, int context, int buffer, StringBuffer name, Object def);
    public static native int ZPDSGetClassItemCount(int unused, int context, int buffer, Object count);
    public static native int ZPDSGetClassItem(int unused, int context, int buffer, StringBuffer name);
    public static native int ZPDSGetSyntaxCount(int unused, int context, int buffer, Object count);
    public static native int ZPDSGetSyntaxDef(int unused, int context, int buffer, StringBuffer name, Object def);
    public static native int ZPDSGetPartitionInfo(int unused, int context, int buffer, StringBuffer partitionRoot,
            Object replicaType);
    public static native int ZPDSGetServerName(int unused, int context, int buffer, StringBuffer serverName,
            Object partitionCount);
    public static native int ZPDSGetPartitionExtInfoPtr(int unused, int context, int buffer, Object start,
            Object end);
    public static native int ZPDSGetPartitionExtInfo(int unused, int context, int start, int end, int infoType,
            int unread, Object result);
    public static native int ZPDSGetDSIInfo(int unused, int context, Object dsiInfo, int infoFlag, Object result);

    // Object operations
    public static native int ZPDSOpenConnToArborServer(int unused, int context, String serverName, Object conn);
    public static native int ZPDSWhoami(int unused, int context, StringBuffer name);
    public static native int ZPDSGetServerDN(int unused, int context, int conn, StringBuffer name);
    public static native int ZPDSGetServerAddresses(int unused, int context, int conn, Object count, int reply);
    public static native int ZPDSMapIDToName(int unused, int context, int conn, int objectId, StringBuffer name);
    public static native int ZPDSMapNameToID(int unused, int context, int conn, String objectName, Object objectId);
    public static native int ZPDSAuditGetObjectID(int unused, int context, String objectName, Object first,
            Object auditId);
    public static native int ZPDSGetPartitionRoot(int unused, int context, String objectName,
            StringBuffer partitionRoot);
    public static native int ZPDSAddObject(int unused, int context, String objectName, int unread,
            int moreIterations, int request);
    public static native int ZPDSModifyObject(int unused, int context, String objectName, Object iterationHandle,
            int moreIterations, int changes);
    public static native int ZPDSModifyDN(int unused, int context, String objectName, String newDN,
            int deleteOldName);
    public static native int ZPDSModifyRDN(int unused, int context, String objectName, String newRDN,
            int deleteOldName);
    public static native int ZPDSMoveObject(int unused, int context, String objectName, String destParentName,
            String destRDN);
    public static native int ZPDSRemoveObject(int unused, int context, String objectName);
    public static native int ZPDSBackupObject(int unused, int context, String objectName, Object iterationHandle,
            int reply);
    public static native int ZPDSRestoreObject(int unused, int context, String objectName, Object iterationHandle,
            int moreIterations, int size, int data);
    public static native int ZPDSRead(int unused, int context, String objectName, int infoType, int allAttrs,
            int attrNames, Object iterationHandle, int reply);
    public static native int ZPDSReadObjectInfo(int unused, int context, String objectName,
            StringBuffer distinguishedName, Object info);
    public static native int ZPDSReadObjectDSIInfo(int unused, int context, String objectName, Object info);
    public static native int ZPDSCompare(int unused, int context, String objectName, int buffer, Object matched);
    public static native int ZPDSList(int unused, int context, String objectName, Object iterationHandle,
            byte[] reply);
    public static native int ZPDSListContainers(int unused, int context, String objectName, Object iterationHandle,
            byte[] reply);
    public static native int ZPDSListByClassAndName(int unused, int context, String objectName, String className,
            String subordinateName, Object iterationHandle, byte[] reply);
    public static native int ZPDSExtSyncList(int unused, int context, String objectName, String className,
            String subordinateName, Object iterationHandle, int timeStamp, boolean onlyContainers, byte[] reply);
    public static native int ZPDSSearch(int unused, int context, String baseObjectName, int scope,
            int searchAliases, int filter, int infoType, int allAttrs, int attrNames, Object iterationHandle,
            int countObjectsToSearch, Object countObjectsSearched, int reply);
    public static native int ZPDSGetEffectiveRights(int unused, int context, String subjectName, String objectName,
            String attrName, Object rights);
    public static native int ZPDSListAttrsEffectiveRights(int unused, int context, String objectName,
            String subjectName, int allAttrs, int attrNames, Object iterationHandle, int reply);
    public static native int ZPDSOpenStream(int unused, int context, String objectName, String attrName,
            int flags, Object file);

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
