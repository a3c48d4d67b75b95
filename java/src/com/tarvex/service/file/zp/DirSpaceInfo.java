package com.tarvex.service.file.zp;

/** Space in a directory or on a volume, filled by CalJNI.ZPGetDirSpaceInfo. */
public class DirSpaceInfo {
    /** The volume name. */
    public String volName;
    /** The total blocks. */
    public int totalBlocks;
    /** The available blocks. */
    public int availableBlocks;
    /** The purgeable blocks. */
    public int purgeableBlocks;
    /** The not yet purgeable blocks. */
    public int notYetPurgeableBlocks;
    /** The total directory entries. */
    public int totalDirEntries;
    /** The available directory entries. */
    public int availableDirEntries;
    /** The reserved. */
    public int reserved;
    /** The sectors per block. */
    public int sectorsPerBlock;
}
