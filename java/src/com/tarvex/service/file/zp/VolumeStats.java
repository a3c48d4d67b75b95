package com.tarvex.service.file.zp;

/** A volume's statistics, filled by CalJNI.ZPGetVolumeStats. */
public class VolumeStats {
    /** The volume name. */
    public String volumeName;
    /** The system elapsed time. */
    public int systemElapsedTime;
    /** The volume number. */
    public int volumeNumber;
    /** The logical drive number. */
    public int logicalDriveNumber;
    /** The sectors per block. */
    public int sectorsPerBlock;
    /** The starting block. */
    public int startingBlock;
    /** The total blocks. */
    public int totalBlocks;
    /** The available blocks. */
    public int availableBlocks;
    /** The total directory slots. */
    public int totalDirectorySlots;
    /** The available directory slots. */
    public int availableDirectorySlots;
    /** The max directory slots used. */
    public int maxDirectorySlotsUsed;
    /** The is hashing. */
    public int isHashing;
    /** The is caching. */
    public int isCaching;
    /** The is removable. */
    public int isRemovable;
    /** The is mounted. */
    public int isMounted;
}
