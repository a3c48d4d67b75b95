package com.tarvex.service.file.zp;

/** Information of one name-space entry, as the entry natives fill it. */
public class NSEntryInfo {
    public int spaceAlloc;
    public int attributes;
    public int flags;
    public int dataStreamSize;
    public int totalStreamSize;
    public int numberOfStreams;
    public int creationTime;
    public int creationDate;
    public int creatorID;
    public int modifyTime;
    public int modifyDate;
    public int modifierID;
    public int lastAccessDate;
    public int archiveTime;
    public int archiveDate;
    public int archiverID;
    public int inheritedRightsMask;
    public int dirEntNum;
    public int DosDirNum;
    public int volNumber;
    public int EADataSize;
    public int EAKeyCount;
    public int EAKeySize;
    public int NSCreator;
    public int nameLength;
    public String entryName;

    /** True when the attributes mark a directory. */
    public boolean isDirectory() {
        return (attributes & 0x10) != 0;
    }
}
