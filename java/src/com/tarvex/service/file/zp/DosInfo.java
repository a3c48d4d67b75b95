package com.tarvex.service.file.zp;

/** The DOS information of an entry, read by ZPSetNSEntryDOSInfo. */
public class DosInfo {
    public int attributes;
    public int creationDate;
    public int creationTime;
    public int creatorID;
    public int modifyDate;
    public int modifyTime;
    public int modifierID;
    public int archiveDate;
    public int archiveTime;
    public int archiverID;
    public int lastAccessDate;
    public int inheritedRightsMask;
    public int spaceAlloc;
}
