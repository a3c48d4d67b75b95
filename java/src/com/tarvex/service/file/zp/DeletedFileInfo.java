package com.tarvex.service.file.zp;

/** One deleted file found by a salvage scan. */
public class DeletedFileInfo {
    public int parent;
    public int attributes;
    public int uniqueID;
    public int flags;
    public int nameSpace;
    public int creationDateAndTime;
    public int ownerID;
    public int lastArchiveDateAndTime;
    public int lastArchiverID;
    public int updateDateAndTime;
    public int updatorID;
    public int fileSize;
    public int inheritedRightsMask;
    public int lastAccessDate;
    public int deletedTime;
    public int deletedDateAndTime;
    public int deletorID;
    public String name;
}
