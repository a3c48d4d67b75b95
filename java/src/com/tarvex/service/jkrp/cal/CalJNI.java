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
    //
    // Names are cut to 48 bytes of local text. Holders are objects with setValue(int)
    // (com.tarvex.java.lang.IntegerBuffer); an optional holder may be null. Property values move
    // one 128-byte segment at a time, segments numbered from 1.

    /** Opens the server's bindery again after ZPCloseBindery. */
    public static native int ZPOpenBindery(int conn);

    /** Closes the server's bindery (supervisor only). */
    public static native int ZPCloseBindery(int conn);

    /** The caller's access level (read in the low, write in the high nibble) and object ID; optional holders. */
    public static native int ZPGetBinderyAccessLevel(int conn, Object accessLevel, Object objectId);

    /** Creates an object; flags 0 static, 1 dynamic; security read in the low, write in the high nibble. */
    public static native int ZPCreateObject(int conn, String objectName, int objectType, int objectFlags,
            int objectSecurity);

    /** Deletes an object with its properties. */
    public static native int ZPDeleteObject(int conn, String objectName, int objectType);

    /** Renames an object. */
    public static native int ZPRenameObject(int conn, String oldName, String newName, int objectType);

    /** Changes an object's security. */
    public static native int ZPChangeObjectSecurity(int conn, String objectName, int objectType, int security);

    /** Refuses the password as the object's future password. */
    public static native int ZPDisallowObjectPassword(int conn, String objectName, int objectType, String password);

    /** The ID of an object. */
    public static native int ZPGetObjectID(int conn, String objectName, int objectType, Object objectId);

    /** The name (appended) and type of an object; optional buffer and holder. */
    public static native int ZPGetObjectName(int conn, int objectId, StringBuffer objectName, Object objectType);

    /** Disk space of an object: blocks left, blocks in use, 255 when a limit applies; optional holders. */
    public static native int ZPGetObjectDiskSpaceLeft(int conn, int objectId, Object blocksLeft, Object blocksInUse,
            Object restricted);

    /**
     * The next object matching a name pattern (* and ?) and type (0xFFFF any) after the ID in the
     * holder (null or -1: from the start); all outputs optional.
     */
    public static native int ZPScanObject(int conn, String searchName, int searchType, Object objectId,
            StringBuffer objectName, Object objectType, Object objectFlags, Object objectSecurity,
            Object hasProperties);

    /** Starts an enumeration of the object names of the bindery. */
    public static native int ZPGetObjectNamesBeginA(int conn, Object handle);

    /**
     * The next object name, replacing the buffer's contents. 34830: the size given (intValue) is
     * too small, the holder now holds the size needed.
     */
    public static native int ZPGetObjectNamesNextA(Object handle, Object size, StringBuffer name);

    /** Ends an enumeration of object names. */
    public static native int ZPGetObjectNamesEndA(Object handle);

    /** Creates a property; flags bit 0 dynamic, bit 1 set. */
    public static native int ZPCreateProperty(int conn, String objectName, int objectType, String propertyName,
            int propertyFlags, int propertySecurity);

    /** Deletes a property. */
    public static native int ZPDeleteProperty(int conn, String objectName, int objectType, String propertyName);

    /** Changes a property's security. */
    public static native int ZPChangePropertySecurity(int conn, String objectName, int objectType,
            String propertyName, int security);

    /**
     * The next property matching a pattern after the position in the iteration holder (null or -1:
     * from the start). The more-properties holder is required and written also on failure.
     */
    public static native int ZPScanProperty(int conn, String objectName, int objectType, String searchPattern,
            Object iterHandle, StringBuffer propertyName, Object propertyFlags, Object propertySecurity,
            Object valueAvailable, Object moreProperties);

    /**
     * Reads one segment into the array (up to 128 bytes, copied back whatever the code), the
     * more-segments flag and the property flags (optional).
     */
    public static native int ZPReadPropertyValue(int conn, String objectName, int objectType, String propertyName,
            int segmentNumber, byte[] segmentData, Object moreSegments, Object propertyFlags);

    /** Writes one segment from the array (up to 128 bytes, the rest zero). */
    public static native int ZPWritePropertyValue(int conn, String objectName, int objectType, String propertyName,
            int segmentNumber, byte[] segmentData, boolean moreSegments);

    /** Adds an object to a set property. */
    public static native int ZPAddObjectToSet(int conn, String objectName, int objectType, String propertyName,
            String memberName, int memberType);

    /** Removes an object from a set property. */
    public static native int ZPDeleteObjectFromSet(int conn, String objectName, int objectType,
            String propertyName, String memberName, int memberType);

    /** 0 when the object is in the set property, 0x89D3 when it is not. */
    public static native int ZPIsObjectInSet(int conn, String objectName, int objectType, String propertyName,
            String memberName, int memberType);

    // Name-space entries
    /** Fills entryInfo (a record with the 26 entry fields, e.g. NSEntryInfo) with the entry's information. */
    public static native int ZPGetNSEntryInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int searchAttributes, int infoMask, Object entryInfo);
    /** One step of a scan; path is the directory, a separator and the pattern; -1 in searchDirNumber starts it. */
    public static native int ZPScanNSEntryInfo(int conn, int dirHandle, int nameSpace, int searchAttributes,
            int[] volNumber, int[] dirNumber, int[] searchDirNumber, String path, int infoMask, Object entryInfo);
    public static native int ZPGetNSLoadedList(int conn, int volume, int[][] nameSpaces);
    public static native int ZPOpenCreateNSEntry(int conn, int dirHandle, String path, int nameSpace,
            int openCreateMode, int searchAttributes, int createAttributes, int accessRights, int[] fileHandle);
    public static native int ZPOpenNSEntry(int conn, int dirHandle, int nameSpace, int dataStream, String path,
            int openCreateMode, int searchAttributes, int createAttributes, int accessRights, int[] fileHandle);
    public static native int ZPDeleteNSEntry(int conn, int dirHandle, String path, int nameSpace,
            int searchAttributes);
    public static native int ZPNSRename(int conn, int dirHandle, int nameSpace, String oldName, boolean oldIsFile,
            String newName, boolean convertName);
    /** Not available: always -1. */
    public static native int ZPGetNSInfo(int conn, int volume, int nameSpace);
    /** data: at least 256 bytes. */
    public static native int ZPReadNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int infoMask, byte[] data);
    /** data: at least 256 bytes. */
    public static native int ZPWriteNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int infoMask, byte[] data);
    /** state: 16 bytes; data: at least 256 bytes. */
    public static native int ZPReadExtendedNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int extendedMask, byte[] state, int[] dataLength, byte[] data);
    /** state: 16 bytes; dataLength[0] bytes of data from offset are written. */
    public static native int ZPWriteExtendedNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int extendedMask, byte[] state, int[] dataLength, byte[] data, int offset);
    public static native int ZPSetNSEntryDOSInfo(int conn, int dirHandle, String path, int nameSpace,
            int searchAttributes, int modifyMask, Object dosInfo);
    public static native int ZPAllocTempNSDirHandle(int conn, int dirHandle, String path, int nameSpace,
            int newHandleNameSpace, int[] handle);
    public static native int ZPDeallocateDirectoryHandle(int conn, int dirHandle);

    // Extended attributes
    /** A 280-byte attribute handle block; 0 when it cannot be had. Free it with freePtr. */
    public static native int allocEAHandle();
    /** A 536-byte find block; 0 when it cannot be had. Free it with freePtr. */
    public static native int allocEAFFStruct();
    /**
     * Frees a block of allocEAHandle or allocEAFFStruct; 0 does nothing. A block freed already,
     * or an int that names none, is never freed: IllegalArgumentException.
     */
    public static native void freePtr(int block);
    public static native int ZPOpenEA(int conn, int dirHandle, String path, String name, int nameSpace,
            int eaHandle);
    public static native int ZPCloseEA(int eaHandle);
    /** Reads up to size bytes into buffer from offset; 1 means more follows. */
    public static native int ZPReadEA(int eaHandle, byte[] buffer, int offset, int size, int[] totalSize,
            int[] amountRead);
    /** Writes size bytes from buffer at offset as the next piece of a totalSize-byte value. */
    public static native int ZPWriteEA(int eaHandle, int totalSize, byte[] buffer, int offset, int size,
            int[] amountWritten);
    public static native int ZPFindFirstEA(int conn, int dirHandle, String path, int nameSpace, int findBlock,
            int eaHandle, StringBuffer name);
    public static native int ZPFindNextEA(int findBlock, int eaHandle, StringBuffer name);

    // Trustees and effective rights
    /** One page of the path's trustees into scan (a TrusteeScan); the path is resolved from handle 0. */
    public static native int ZPScanForTrustees(int conn, int dirHandle, String path, int nameSpace, Object scan);
    public static native int ZPAddTrustee(int conn, int dirHandle, String path, int nameSpace, int objectId,
            int rights);
    public static native int ZPDeleteTrustee(int conn, int dirHandle, String path, int nameSpace, int objectId);
    public static native int ZPGetEffectiveRights(int conn, int dirHandle, String path, int nameSpace,
            int[] rights);
    public static native int ZPGetObjectEffectiveRights(int conn, int objectId, int dirHandle, String path,
            int nameSpace, int[] rights);
    /** One path where the object is a trustee, spelled in nameSpace; rights may be null. */
    public static native int ZPScanObjectTrusteePaths(int conn, int objectId, int volume, int nameSpace,
            int[] iterHandle, int[] rights, String[] path);

    // Volumes, disk space and restrictions
    public static native int ZPGetVolumeName(int conn, int volume, String[] name);

    public static native int ZPGetVolumeNumber(int conn, String volumeName, int[] volume);

    public static native int ZPGetVolumeInfoWithNumber(int conn, int volume, Object volumeInfo);

    public static native int ZPGetExtendedVolumeInfo(int conn, int volume, Object extendedVolumeInfo);

    public static native int ZPGetVolumeStats(int conn, int volume, Object volumeStats);

    /** path may be null: the volume itself. */
    public static native int ZPGetDirSpaceInfo(int conn, int volume, String path, int nameSpace, Object dirSpaceInfo);

    public static native int ZPGetDirSpaceLimitList(int conn, int dirHandle, String path, int nameSpace,
            int[] lowestLimit, int[] firstLevelValue);

    public static native int ZPSetDirSpaceLimit(int conn, int dirHandle, String path, int nameSpace, int limit);

    public static native int ZPSetCompressedFileSize(int conn, int fileHandle, int requestedSize, int[] resultingSize);

    public static native int ZPGetDiskUtilization(int conn, int objectId, int volume, Object diskUtilization);

    public static native int ZPGetObjDiskRestrictions(int conn, int volume, int objectId, Object objectRestriction);

    /** One page of the volume's restrictions into the scan object's vRestrictions. */
    public static native int ZPScanVolDiskRestrictions2(int conn, int volume, Object restrictionScan);

    public static native int ZPRemoveObjectDiskRestrictions(int conn, int volume, int objectId);

    public static native int ZPSetObjectVolSpaceLimit(int conn, int volume, int objectId, int limit);

    /** volume may be null. */
    public static native int ZPSMMountVolume(int conn, String volumeName, int[] volume);

    public static native int ZPSMDismountVolumeByName(int conn, String volumeName);

    /**
     * Up to 15 mounted volumes from start on: their numbers and names, and in next[0] where the
     * next call starts (0 when there are no more).
     */
    public static native int ZPScanMountedVolumes(int conn, int start, int[][] numbers, String[][] names, int[] next);

    // Deleted-file salvage
    /** One deleted file of the directory per call; -1 in iterHandle starts a scan. */
    public static native int ZPScanForDeletedFiles(int conn, int dirHandle, int[] iterHandle, int[] volume,
            int[] dirBase, Object deletedFile);
    public static native int ZPPurgeDeletedFile(int conn, int dirHandle, int iterHandle, int volume, int dirBase,
            String name);
    public static native int ZPRecoverDeletedFile(int conn, int dirHandle, int iterHandle, int volume,
            int dirBase, String deletedName, String newName);

    // Semaphores and server extensions
    /** handle and openCount may be null. */
    public static native int ZPOpenSemaphore(int conn, String name, int initialValue, int[] handle, int[] openCount);

    /** value and openCount may be null. */
    public static native int ZPExamineSemaphore(int conn, int handle, int[] value, int[] openCount);

    public static native int ZPWaitOnSemaphore(int conn, int handle, int timeout);

    public static native int ZPSignalSemaphore(int conn, int handle);

    public static native int ZPCloseSemaphore(int conn, int handle);

    public static native int ZPGetKRPExtensionInfoByName(int conn, Object extension);

    /** The extension after extension.getExtensionID(), into the same object. */
    public static native int ZPScanKRPExtensions(int conn, Object extension);

    /** reply[0] receives the extension's reply, at most replySize bytes. */
    public static native int ZPKRPExtensionRequest(int conn, int extensionId, byte[] request, int replySize,
            byte[][] reply);

    // Server information and management
    public static native int ZPGetFileServerDescription(int conn, StringBuffer company, StringBuffer revision,
            StringBuffer revisionDate, StringBuffer copyright);

    public static native int ZPGetFileServerLoginStatus(int conn, Object status);

    public static native int ZPGetFileServerVersionInfo(int conn, Object versionInfo);

    public static native int ZPSMLoadKMOD(int conn, String moduleText);

    public static native int ZPSMUnloadKMOD(int conn, String moduleText);

    /** dateTime[0] receives 7 bytes: year (since 1900), month, day, hour, minute, second, day of week (0 Sunday). */
    public static native int ZPGetFileServerDateAndTime(int conn, byte[][] dateTime);

    /** year: since 1900. */
    public static native int ZPSetFileServerDateAndTime(int conn, int year, int month, int day, int hour,
            int minute, int second);

    public static native int ZPGetFileServerInfo(int conn, Object serverInfo);

    // Queue jobs and queue operations
    //
    // Jobs travel as com.tarvex.service.file.zp.QueueJob (any object with its getters and
    // setters), job lists as com.tarvex.service.file.zp.QueueJobList.

    /** Creates a job and its file; the job record is filled in and the file handle returned. */
    public static native int ZPCreateQueueFile2(int conn, int queueId, Object job, Object fileHandle);

    /** Changes a job from the record (found by its job number); the record is filled in again. */
    public static native int ZPChangeQueueJobEntry2(int conn, int queueId, Object job);

    /** Reads a job's record. */
    public static native int ZPReadQueueJobEntry2(int conn, int queueId, int jobNumber, Object job);

    /** Closes the job's file and makes the job ready for service. */
    public static native int ZPCloseFileAndStartQueueJob2(int conn, int queueId, int jobNumber, int fileHandle);

    /** Closes the job's file and drops the job. */
    public static native int ZPCloseFileAndAbortQueueJob2(int conn, int queueId, int jobNumber, int fileHandle);

    /** Removes a job from the queue. */
    public static native int ZPRemoveJobFromQueue2(int conn, int queueId, int jobNumber);

    /** Moves a job to a position (from 1). */
    public static native int ZPChangeQueueJobPosition2(int conn, int queueId, int jobNumber, int position);

    /** The size of a job's file. */
    public static native int ZPGetQueueJobFileSize2(int conn, int queueId, int jobNumber, Object size);

    /** The job numbers from a position (from 1), at most 250. */
    public static native int ZPGetQueueJobList2(int conn, int queueId, int startPosition, Object jobList);

    /** Attaches the caller to the queue as a queue server. */
    public static native int ZPAttachQueueServerToQueue(int conn, int queueId);

    /** Detaches the caller from the queue. */
    public static native int ZPDetachQueueServerFromQueue(int conn, int queueId);

    /** Takes the first ready job of the type (0xFFFF any) for service; its record and file handle. */
    public static native int ZPServiceQueueJob2(int conn, int queueId, int jobType, Object job, Object fileHandle);

    /** Takes on the rights of the client of the job in service. */
    public static native int ZPChangeToClientRights2(int conn, int queueId, int jobNumber);

    /** Ends the service of a job and removes it from the queue. */
    public static native int ZPFinishServicingQueueJob2(int conn, int queueId, int jobNumber, int charge);

    /** Gives a job in service back to the queue. */
    public static native int ZPAbortServicingQueueJob2(int conn, int queueId, int jobNumber, int fileHandle);

    /** Creates a queue (a bindery object of the type) with its directory. */
    public static native int ZPCreateQueue(int conn, String queueName, int queueType, int dirHandle, String path,
            Object queueId);

    /** Destroys a queue with its jobs. */
    public static native int ZPDestroyQueue(int conn, int queueId);

    /** Sets the queue's status flags. */
    public static native int ZPSetQueueCurrentStatus2(int conn, int queueId, int status);

    /**
     * The IDs of the attached queue servers and their connection numbers: up to 25 of each into
     * the arrays. The three ints are not read.
     */
    public static native int ZPReadQueueCurrentStatus2(int conn, int queueId, int status, int entryCount,
            int serverCount, int[] serverIds, int[] serverConnections);
}
