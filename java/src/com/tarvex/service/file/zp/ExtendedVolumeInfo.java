package com.tarvex.service.file.zp;

/** A volume's extended figures, filled by CalJNI.ZPGetExtendedVolumeInfo (32-bit values, bit for bit). */
public class ExtendedVolumeInfo {
    public int volType;
    public int statusFlag;
    public int sectorSize;
    public int sectorsPerCluster;
    public int volSizeInClusters;
    public int freeClusters;
    public int subAllocFreeableClusters;
    public int freeableLimboSectors;
    public int nonfreeableLimboSectors;
    public int availSubAllocSectors;
    public int nonuseableSubAllocSectors;
    public int subAllocClusters;
    public int numDataStreams;
    public int numLimboDataStreams;
    public int oldestDelFileAgeInTicks;
    public int numCompressedDataStreams;
    public int numCompressedLimboDataStreams;
    public int numNoncompressibleDataStreams;
    public int precompressedSectors;
    public int compressedSectors;
    public int numMigratedDataStreams;
    public int migratedSectors;
    public int clustersUsedByFAT;
    public int clustersUsedByDirs;
    public int clustersUsedByExtDirs;
    public int totalDirEntries;
    public int unusedDirEntries;
    public int totalExtDirExtants;
    public int unusedExtDirExtants;
    public int extAttrsDefined;
    public int extAttrExtantsUsed;
    public int directoryServicesObjectId;
    public int volLastModifiedDateAndTime;
}
