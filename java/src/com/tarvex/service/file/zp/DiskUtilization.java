package com.tarvex.service.file.zp;

/** What an object uses on a volume, filled by CalJNI.ZPGetDiskUtilization. */
public class DiskUtilization {
    public int usedDirectories;
    public int usedFiles;
    public int usedBlocks;
}
