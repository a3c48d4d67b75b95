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
    /** Frees a block of allocEAHandle or allocEAFFStruct; 0 does nothing. */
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
}
