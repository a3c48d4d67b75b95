package com.tarvex.service.file.zp;

/** A volume's statistics, filled by CalJNI.ZPGetVolumeStats. */
public class VolumeStats {
    public String volumeName;
    public int systemElapsedTime;
    public int volumeNumber;
    public int logicalDriveNumber;
    public int sectorsPerBlock;
    public int startingBlock;
    public int totalBlocks;
    public int availableBlocks;
    public int totalDirectorySlots;
    public int availableDirectorySlots;
    public int maxDirectorySlotsUsed;
    public int isHashing;
    public int isCaching;
    public int isRemovable;
    public int isMounted;
}
