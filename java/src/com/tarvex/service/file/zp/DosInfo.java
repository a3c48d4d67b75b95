package com.tarvex.service.file.zp;

/** The DOS information of an entry, read by ZPSetNSEntryDOSInfo. */
public class DosInfo {
    /** The attributes. */
    public int attributes;
    /** The creation date. */
    public int creationDate;
    /** The creation time. */
    public int creationTime;
    /** The creator ID. */
    public int creatorID;
    /** The modify date. */
    public int modifyDate;
    /** The modify time. */
    public int modifyTime;
    /** The modifier ID. */
    public int modifierID;
    /** The archive date. */
    public int archiveDate;
    /** The archive time. */
    public int archiveTime;
    /** The archiver ID. */
    public int archiverID;
    /** The last access date. */
    public int lastAccessDate;
    /** The inherited rights mask. */
    public int inheritedRightsMask;
    /** The space alloc. */
    public int spaceAlloc;
}
