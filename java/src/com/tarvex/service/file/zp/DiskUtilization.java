package com.tarvex.service.file.zp;

/** What an object uses on a volume, filled by CalJNI.ZPGetDiskUtilization. */
public class DiskUtilization {
    /** The used directories. */
    public int usedDirectories;
    /** The used files. */
    public int usedFiles;
    /** The used blocks. */
    public int usedBlocks;
}
