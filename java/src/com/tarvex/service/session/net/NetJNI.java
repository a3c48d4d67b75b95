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
    //
    // Directory natives take an unread int, then the context. Names are cut to their buffers
    // (abbreviations and resolved names 128 units, canonical and type-free names 256, attribute
    // names 32); results are appended to the StringBuffer given.

    /** The name in its shortest form relative to the context. */
    public static native int ZPDSAbbreviateName(int unused, int context, String name, StringBuffer abbreviated);

    /** The name in full, typeful form. */
    public static native int ZPDSCanonicalizeName(int unused, int context, String name, StringBuffer canonical);

    /** The name with every type prefix removed. */
    public static native int ZPDSRemoveAllTypes(int unused, int context, String name, StringBuffer typeless);

    /** The text with attribute-name abbreviations replaced by the names. */
    public static native int ZPDSReplaceAttrNameAbbrev(int unused, int context, String text, StringBuffer replaced);

    /** A connection to a server holding the object, and the object's id there (either holder may be null). */
    public static native int ZPDSResolveName(int unused, int context, String objectName, Object connection,
            Object objectId);

    /** The syntax id of an attribute. */
    public static native int ZPDSGetSyntaxID(int unused, int context, String attrName, Object syntaxId);

    /** Syntax definitions into a reply buffer; the holder carries the iteration handle (-1 after a failure). */
    public static native int ZPDSReadSyntaxes(int unused, int context, int infoType, int allSyntaxes,
            int syntaxNames, Object iterationHandle, int reply);

    /** The directory client's version bytes, whatever the client reports; always 0 unless a holder fails. */
    public static native int ZPGetZPNetVersion(Object major, Object minor, Object revision, Object fourth);

    /** A file server's UTC time. */
    public static native int ZPGetFileServerUTCTime(int connection, Object time);

    // Partitions and replicas
    //
    // Names are cut to 256 units. The iteration holders (getValue/setValue) get the client's
    // handle after a 0 code and -1 after a failure.

    public static native int ZPDSAddPartition(int unused, int context, String server, String partitionRoot,
            Object iterationHandle, int moreIterations, int request);

    public static native int ZPDSRemovePartition(int unused, int context, String partitionRoot);

    public static native int ZPDSSplitPartition(int unused, int context, String newPartitionRoot, int flags);

    public static native int ZPDSJoinPartitions(int unused, int context, String subordinatePartition, int flags);

    public static native int ZPDSAddReplica(int unused, int context, String server, String partitionRoot,
            int replicaType);

    public static native int ZPDSRemoveReplica(int unused, int context, String server, String partitionRoot);

    public static native int ZPDSChangeReplicaType(int unused, int context, String replicaName, String server,
            int newReplicaType);

    /** The partitions a server holds, into a reply buffer. */
    public static native int ZPDSListPartitions(int unused, int context, Object iterationHandle, String server,
            int reply);

    /** The partitions a server holds with the information the flags select, into a reply buffer. */
    public static native int ZPDSListPartitionsExtInfo(int unused, int context, Object iterationHandle,
            String server, int infoFlags, int reply);

    public static native int ZPDSPartitionReceiveAllUpdates(int unused, int context, String partitionRoot,
            String server);

    public static native int ZPDSPartitionSendAllUpdates(int unused, int context, String partitionRoot,
            String server);

    public static native int ZPDSSyncPartition(int unused, int context, String server, String partitionRoot,
            int seconds);

    public static native int ZPDSSyncReplicaToServer(int unused, int context, String server, String partitionRoot,
            String destinationServer, int actionFlags, int delaySeconds);

    public static native int ZPDSAbortPartitionOperation(int unused, int context, String partitionRoot);

    // Schema definitions
    //
    // Attribute and class names are cut to 32 units. Definitions are read from
    // NetAttributeDefinition / NetClassDefinition objects (any object with their getters). The
    // read natives exchange the iteration handle through the object's int field "handle" and
    // copy the reply into the byte array (up to its length).

    public static native int ZPDSDefineAttr(int unused, int context, String attrName, Object definition);

    public static native int ZPDSDefineClass(int unused, int context, String className, Object definition,
            int classItems);

    public static native int ZPDSModifyClassDef(int unused, int context, String className, int optionalAttrs);

    public static native int ZPDSRemoveAttrDef(int unused, int context, String attrName);

    public static native int ZPDSRemoveClassDef(int unused, int context, String className);

    public static native int ZPDSReadAttrDef(int unused, int context, int infoType, int allAttrs, int attrNames,
            Object iterationHandle, byte[] reply);

    public static native int ZPDSReadClassDef(int unused, int context, int infoType, int allClasses,
            int classNames, Object iterationHandle, byte[] reply);

    // Iterators
    //
    // Present only where the installed directory library has the iterator functions; otherwise
    // every one throws APINotPresentException naming its function (and returns -1 or false).
    // Results go into element 0 of the array given.

    public static native int ZPDSItrCreateSearch(int unused, int context, String baseObjectName, int value1,
            int value2, int value3, int value4, int value5, int value6, int value7, String firstName,
            String secondName, int value8, int value9, int[] iterator);

    public static native int ZPDSItrCreateList(int unused, int context, String objectName, String className,
            String subordinateName, int value1, int value2, int[] iterator);

    public static native int ZPDSItrDestroy(int iterator);

    public static native int ZPDSItrClone(int iterator, int[] newIterator);

    public static native boolean ZPDSItrAtFirst(int iterator);

    public static native boolean ZPDSItrAtEOF(int iterator);

    public static native int ZPDSItrGetInfo(int iterator, boolean[] firstFlag, boolean[] secondFlag);

    public static native int ZPDSItrGetPosition(int iterator, int[] position, int value);

    public static native int ZPDSItrSetPosition(int iterator, int position, int value);

    public static native int ZPDSItrSetPositionFromIterator(int iterator, int source, int value);

    public static native int ZPDSItrTypeDown(int iterator, String attrName, String value, int option);

    public static native int ZPDSItrSkip(int iterator, int count, int value, int[] skipped);

    public static native int ZPDSItrGetNext(int iterator, int count, int value, Object iterationHandle, int reply);

    public static native int ZPDSItrGetPrev(int iterator, int count, int value, Object iterationHandle, int reply);

    public static native int ZPDSItrGetCurrent(int iterator, Object iterationHandle, int reply);

    public static native int ZPDSItrCount(int iterator, int value1, int value2, int value3, int[] count);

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
