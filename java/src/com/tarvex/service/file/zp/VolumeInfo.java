package com.tarvex.service.file.zp;

/** A volume's name and size, filled by CalJNI.ZPGetVolumeInfoWithNumber (16-bit values). */
public class VolumeInfo {
    public String volName;
    public int totalBlocks;
    public int sectorsPerBlock;
    public int availableBlocks;
    public int totalDirEntries;
    public int availableDirEntries;
    public int volIsRemovableFlag;
}
