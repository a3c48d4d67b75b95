package com.tarvex.service.file.zp;

/** Information of one name-space entry, as the entry natives fill it. */
public class NSEntryInfo {
    /** The space alloc. */
    public int spaceAlloc;
    /** The attributes. */
    public int attributes;
    /** The flags. */
    public int flags;
    /** The data stream size. */
    public int dataStreamSize;
    /** The total stream size. */
    public int totalStreamSize;
    /** The number of streams. */
    public int numberOfStreams;
    /** The creation time. */
    public int creationTime;
    /** The creation date. */
    public int creationDate;
    /** The creator ID. */
    public int creatorID;
    /** The modify time. */
    public int modifyTime;
    /** The modify date. */
    public int modifyDate;
    /** The modifier ID. */
    public int modifierID;
    /** The last access date. */
    public int lastAccessDate;
    /** The archive time. */
    public int archiveTime;
    /** The archive date. */
    public int archiveDate;
    /** The archiver ID. */
    public int archiverID;
    /** The inherited rights mask. */
    public int inheritedRightsMask;
    /** The directory ent number. */
    public int dirEntNum;
    /** The DOS directory number. */
    public int DosDirNum;
    /** The volume number. */
    public int volNumber;
    /** The EA data size. */
    public int EADataSize;
    /** The EA key count. */
    public int EAKeyCount;
    /** The EA key size. */
    public int EAKeySize;
    /** The ns creator. */
    public int NSCreator;
    /** The name length. */
    public int nameLength;
    /** The entry name. */
    public String entryName;

    /**
     * True when the attributes mark a directory.
     *
     * @return whether attribute bit 0x10 is set
     */
    public boolean isDirectory() {
        return (attributes & 0x10) != 0;
    }
}
