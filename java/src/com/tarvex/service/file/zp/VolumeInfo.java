package com.tarvex.service.file.zp;

/** A volume's name and size, filled by CalJNI.ZPGetVolumeInfoWithNumber (16-bit values). */
public class VolumeInfo {
    /** The volume name. */
    public String volName;
    /** The total blocks. */
    public int totalBlocks;
    /** The sectors per block. */
    public int sectorsPerBlock;
    /** The available blocks. */
    public int availableBlocks;
    /** The total directory entries. */
    public int totalDirEntries;
    /** The available directory entries. */
    public int availableDirEntries;
    /** The volume is removable flag. */
    public int volIsRemovableFlag;
}
