package com.tarvex.service.file.zp;

/** One deleted file found by a salvage scan. */
public class DeletedFileInfo {
    /** The parent. */
    public int parent;
    /** The attributes. */
    public int attributes;
    /** The unique ID. */
    public int uniqueID;
    /** The flags. */
    public int flags;
    /** The name space. */
    public int nameSpace;
    /** The creation date and time. */
    public int creationDateAndTime;
    /** The owner ID. */
    public int ownerID;
    /** The last archive date and time. */
    public int lastArchiveDateAndTime;
    /** The last archiver ID. */
    public int lastArchiverID;
    /** The update date and time. */
    public int updateDateAndTime;
    /** The updator ID. */
    public int updatorID;
    /** The file size. */
    public int fileSize;
    /** The inherited rights mask. */
    public int inheritedRightsMask;
    /** The last access date. */
    public int lastAccessDate;
    /** The deleted time. */
    public int deletedTime;
    /** The deleted date and time. */
    public int deletedDateAndTime;
    /** The deletor ID. */
    public int deletorID;
    /** The name. */
    public String name;
}
