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
