package com.tarvex.service.file.zp;

/** A volume's extended figures, filled by CalJNI.ZPGetExtendedVolumeInfo (32-bit values, bit for bit). */
public class ExtendedVolumeInfo {
    /** The volume type. */
    public int volType;
    /** The status flag. */
    public int statusFlag;
    /** The sector size. */
    public int sectorSize;
    /** The sectors per cluster. */
    public int sectorsPerCluster;
    /** The volume size in clusters. */
    public int volSizeInClusters;
    /** The free clusters. */
    public int freeClusters;
    /** The sub alloc freeable clusters. */
    public int subAllocFreeableClusters;
    /** The freeable limbo sectors. */
    public int freeableLimboSectors;
    /** The nonfreeable limbo sectors. */
    public int nonfreeableLimboSectors;
    /** The avail sub alloc sectors. */
    public int availSubAllocSectors;
    /** The nonuseable sub alloc sectors. */
    public int nonuseableSubAllocSectors;
    /** The sub alloc clusters. */
    public int subAllocClusters;
    /** The number data streams. */
    public int numDataStreams;
    /** The number limbo data streams. */
    public int numLimboDataStreams;
    /** The oldest del file age in ticks. */
    public int oldestDelFileAgeInTicks;
    /** The number compressed data streams. */
    public int numCompressedDataStreams;
    /** The number compressed limbo data streams. */
    public int numCompressedLimboDataStreams;
    /** The number noncompressible data streams. */
    public int numNoncompressibleDataStreams;
    /** The precompressed sectors. */
    public int precompressedSectors;
    /** The compressed sectors. */
    public int compressedSectors;
    /** The number migrated data streams. */
    public int numMigratedDataStreams;
    /** The migrated sectors. */
    public int migratedSectors;
    /** The clusters used by fat. */
    public int clustersUsedByFAT;
    /** The clusters used by dirs. */
    public int clustersUsedByDirs;
    /** The clusters used by ext dirs. */
    public int clustersUsedByExtDirs;
    /** The total directory entries. */
    public int totalDirEntries;
    /** The unused directory entries. */
    public int unusedDirEntries;
    /** The total ext directory extants. */
    public int totalExtDirExtants;
    /** The unused ext directory extants. */
    public int unusedExtDirExtants;
    /** The ext attributes defined. */
    public int extAttrsDefined;
    /** The ext attribute extants used. */
    public int extAttrExtantsUsed;
    /** The directory services object ID. */
    public int directoryServicesObjectId;
    /** The volume last modified date and time. */
    public int volLastModifiedDateAndTime;
}
