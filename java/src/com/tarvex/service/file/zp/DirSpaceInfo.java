package com.tarvex.service.file.zp;

/** Space in a directory or on a volume, filled by CalJNI.ZPGetDirSpaceInfo. */
public class DirSpaceInfo {
    public String volName;
    public int totalBlocks;
    public int availableBlocks;
    public int purgeableBlocks;
    public int notYetPurgeableBlocks;
    public int totalDirEntries;
    public int availableDirEntries;
    public int reserved;
    public int sectorsPerBlock;
}
