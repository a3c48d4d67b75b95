// Volumes, disk space, space limits and restrictions, mounting (ZPSVC32.DLL).
#pragma once

// Temporary directory handles (ZPAllocTempNSDirHandle, ZPDeallocateDirectoryHandle) and
// ZP_ERR_NO_SUCH_VOLUME come from the path declarations.
#include "svc_paths.h"
#include "zpdefs.h"

// Volume names come back in buffers of this size.
inline constexpr size_t ZP_VOLUME_NAME_BUFFER_SIZE = 20;

// Filled by ZPGetExtendedVolumeInfo: 33 consecutive 32-bit values.
struct ZPExtendedVolumeInfo {
    // The 33 members have one width and no gaps, so member n, counted from zero, lies at offset 4
    // * n. Their order is the layout: a new or moved member shifts the ones after it.
    uint32_t volType;
    uint32_t statusFlag;
    // Multiply sector size, sectors per cluster and cluster count in 64 bits. With 512, 8 and
    // 1048576 the product is 4294967296, one more than a uint32_t can hold.
    uint32_t sectorSize;
    uint32_t sectorsPerCluster;
    uint32_t volSizeInClusters;
    uint32_t freeClusters;
    uint32_t subAllocFreeableClusters;
    // This value and several after it count sectors, while freeClusters counts clusters. Convert
    // with sectorsPerCluster before adding them up: 80 sectors at 8 per cluster are 10 clusters.
    uint32_t freeableLimboSectors;
    uint32_t nonfreeableLimboSectors;
    uint32_t availSubAllocSectors;
    uint32_t nonuseableSubAllocSectors;
    uint32_t subAllocClusters;
    uint32_t numDataStreams;
    uint32_t numLimboDataStreams;
    uint32_t oldestDelFileAgeInTicks;
    uint32_t numCompressedDataStreams;
    uint32_t numCompressedLimboDataStreams;
    uint32_t numNoncompressibleDataStreams;
    uint32_t precompressedSectors;
    uint32_t compressedSectors;
    uint32_t numMigratedDataStreams;
    uint32_t migratedSectors;
    uint32_t clustersUsedByFAT;
    uint32_t clustersUsedByDirs;
    uint32_t clustersUsedByExtDirs;
    uint32_t totalDirEntries;
    uint32_t unusedDirEntries;
    uint32_t totalExtDirExtants;
    uint32_t unusedExtDirExtants;
    uint32_t extAttrsDefined;
    uint32_t extAttrExtantsUsed;
    uint32_t directoryServicesObjectId;
    uint32_t volLastModifiedDateAndTime;
};
// 33 * 4 = 132, and the last member starts at 32 * 4 = 128. These checks pin both ends and the
// size; the order of the members between them has to be kept by hand.
ZP_ASSERT_SIZE(ZPExtendedVolumeInfo, 132);
ZP_ASSERT_OFFSET(ZPExtendedVolumeInfo, volType, 0);
ZP_ASSERT_OFFSET(ZPExtendedVolumeInfo, volLastModifiedDateAndTime, 128);

// Filled by ZPGetVolumeStats.
struct ZPVolumeStats {
    uint32_t systemElapsedTime;
    uint8_t volumeNumber;
    uint8_t logicalDriveNumber;
    uint16_t sectorsPerBlock;
    uint16_t startingBlock;
    uint16_t totalBlocks;
    uint16_t availableBlocks;
    uint16_t totalDirectorySlots;
    uint16_t availableDirectorySlots;
    uint16_t maxDirectorySlotsUsed;
    uint8_t isHashing;
    uint8_t isCaching;
    uint8_t isRemovable;
    uint8_t isMounted;
    char volumeName[ZP_VOLUME_NAME_SIZE - 1];  // not terminated when all 16 bytes are used
};
ZP_ASSERT_SIZE(ZPVolumeStats, 40);
ZP_ASSERT_OFFSET(ZPVolumeStats, systemElapsedTime, 0);
ZP_ASSERT_OFFSET(ZPVolumeStats, volumeNumber, 4);
ZP_ASSERT_OFFSET(ZPVolumeStats, logicalDriveNumber, 5);
ZP_ASSERT_OFFSET(ZPVolumeStats, sectorsPerBlock, 6);
ZP_ASSERT_OFFSET(ZPVolumeStats, startingBlock, 8);
ZP_ASSERT_OFFSET(ZPVolumeStats, totalBlocks, 10);
ZP_ASSERT_OFFSET(ZPVolumeStats, availableBlocks, 12);
ZP_ASSERT_OFFSET(ZPVolumeStats, totalDirectorySlots, 14);
ZP_ASSERT_OFFSET(ZPVolumeStats, availableDirectorySlots, 16);
ZP_ASSERT_OFFSET(ZPVolumeStats, maxDirectorySlotsUsed, 18);
ZP_ASSERT_OFFSET(ZPVolumeStats, isHashing, 20);
ZP_ASSERT_OFFSET(ZPVolumeStats, isCaching, 21);
ZP_ASSERT_OFFSET(ZPVolumeStats, isRemovable, 22);
ZP_ASSERT_OFFSET(ZPVolumeStats, isMounted, 23);
ZP_ASSERT_OFFSET(ZPVolumeStats, volumeName, 24);

// Filled by ZPGetDirSpaceInfo. The name is volNameLength bytes, not terminated.
struct ZPDirSpaceInfo {
    uint32_t totalBlocks;
    uint32_t availableBlocks;
    uint32_t purgeableBlocks;
    uint32_t notYetPurgeableBlocks;
    uint32_t totalDirEntries;
    uint32_t availableDirEntries;
    uint32_t reserved;
    uint8_t sectorsPerBlock;
    uint8_t volNameLength;
    char volName[ZP_VOLUME_NAME_SIZE - 1];
};
// The fields end at 30 + 16 = 46, and the alignment of the 32-bit members rounds the size up to
// 48.
ZP_ASSERT_SIZE(ZPDirSpaceInfo, 48);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, totalBlocks, 0);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, availableBlocks, 4);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, purgeableBlocks, 8);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, notYetPurgeableBlocks, 12);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, totalDirEntries, 16);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, availableDirEntries, 20);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, reserved, 24);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, sectorsPerBlock, 28);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, volNameLength, 29);
ZP_ASSERT_OFFSET(ZPDirSpaceInfo, volName, 30);
// The client writes the name on past volName, as many bytes as volNameLength says: the area it
// may fill from the record's start.
inline constexpr size_t ZP_DIR_SPACE_INFO_AREA_SIZE = 30 + 255;

#pragma pack(push, 1)
// One level of a directory's space limits, from the directory up.
struct ZPDirSpaceLimitEntry {
    // One byte ahead of two 32-bit values leaves both of them unaligned, which is why the entry is
    // packed.
    uint8_t reserved;
    // Test for 0xFFFFFFFF before doing arithmetic with the limit, or an unlimited level would look
    // like a very large finite one.
    uint32_t limit;    // all bits set: no limit
    uint32_t current;
};
// Filled by ZPGetDirSpaceLimitList (512 bytes).
struct ZPDirSpaceLimitList {
    // The number of entries to read. The field can hold up to 255 but the array has 56 elements,
    // so a loop needs both bounds.
    uint8_t count;
    // Entry i starts at 1 + 9 * i, so entry 1 is at offset 10 and its limit at 11. Read the values
    // through the packed type or by copying bytes, not through a plain uint32_t pointer.
    ZPDirSpaceLimitEntry entries[56];
    // Fills up the record: 1 + 56 * 9 + 7 = 512.
    uint8_t reserved[7];
};
#pragma pack(pop)
// With normal alignment the entry would grow from 9 to 12 bytes, and every entry after the first
// would be read from the wrong place.
ZP_ASSERT_SIZE(ZPDirSpaceLimitEntry, 9);
ZP_ASSERT_OFFSET(ZPDirSpaceLimitEntry, reserved, 0);
ZP_ASSERT_OFFSET(ZPDirSpaceLimitEntry, limit, 1);
ZP_ASSERT_OFFSET(ZPDirSpaceLimitEntry, current, 5);
ZP_ASSERT_SIZE(ZPDirSpaceLimitList, 512);
ZP_ASSERT_OFFSET(ZPDirSpaceLimitList, count, 0);
ZP_ASSERT_OFFSET(ZPDirSpaceLimitList, entries, 1);

struct ZPVolumeRestriction {
    uint32_t objectId;
    uint32_t restriction;
};
// One page of a volume's restriction list, filled by ZPScanVolDiskRestrictions2.
struct ZPVolumeRestrictionList {
    // At most 16 entries fit in one page. Further pages are read by calling again with the same
    // iterHandle variable.
    uint8_t count;
    // Pads the one-byte count to four bytes, where the first 32-bit object ID begins.
    uint8_t reserved[3];
    ZPVolumeRestriction entries[16];
};
ZP_ASSERT_SIZE(ZPVolumeRestriction, 8);
ZP_ASSERT_OFFSET(ZPVolumeRestriction, objectId, 0);
ZP_ASSERT_OFFSET(ZPVolumeRestriction, restriction, 4);
// 4 + 16 * 8 = 132. The explicit reserved bytes make this the natural layout, so the record lies
// outside the packed section.
ZP_ASSERT_SIZE(ZPVolumeRestrictionList, 132);
ZP_ASSERT_OFFSET(ZPVolumeRestrictionList, count, 0);
ZP_ASSERT_OFFSET(ZPVolumeRestrictionList, entries, 4);

// One request or reply fragment of a raw KRP request.
struct ZPFragment {
    // The memory stays with the caller and must remain valid during the call. The pointer is not
    // const even for a request, since requests and replies share this type.
    void* data;
    // For a reply this is the room available at data, so it has to be set before the call.
    uint32_t length;
};
// Eight bytes means a four-byte pointer, so the layout holds for 32-bit builds. With eight-byte
// pointers length would move to offset 8 and the size would be 16.
ZP_ASSERT_SIZE(ZPFragment, 8);
ZP_ASSERT_OFFSET(ZPFragment, data, 0);
ZP_ASSERT_OFFSET(ZPFragment, length, 4);

// Mounted-volume list: KRP function 22, subfunction 52. One request fragment; the reply
// comes in two fragments, a ZPMountedVolumeListReply and ZP_MOUNTED_VOLUMES_ITEMS_SIZE bytes of
// items: {volume number (32 bits), name length (8 bits), name} with names, else volume numbers.
inline constexpr uint32_t ZP_KRP_MOUNTED_VOLUMES_FUNCTION = 22;
// Travels inside the request record, whereas the function number is passed as an argument of
// ZPKRPRequest.
inline constexpr uint8_t ZP_KRP_MOUNTED_VOLUMES_SUBFUNCTION = 52;
inline constexpr uint32_t ZP_MOUNTED_VOLUMES_WITH_NAMES = 0x1;  // request flag
// A named item takes 5 bytes plus its name, so 25 items with 16-byte names use 525 bytes. Items
// have no padding: after a 4-byte name the next one starts at offset 9, so its volume number must
// be copied out bytewise.
inline constexpr size_t ZP_MOUNTED_VOLUMES_ITEMS_SIZE = 530;

#pragma pack(push, 1)
// Packed because the 32-bit fields start at the odd offset 3. Normal alignment would move
// startVolume to 4 and make the record 16 bytes.
struct ZPMountedVolumeListRequest {
    // The count leaves out its own two bytes: 15 - 2 = 13, stored as 0x00 then 0x0D. It has to
    // change along with the fields below.
    uint8_t length[2];     // big-endian byte count of what follows: 13
    uint8_t subfunction;
    // To fetch the next part of the list, put the nextVolume of the last reply here and send the
    // request again.
    uint32_t startVolume;
    uint32_t flags;
    uint32_t nameSpace;
};
#pragma pack(pop)
ZP_ASSERT_SIZE(ZPMountedVolumeListRequest, 15);
ZP_ASSERT_OFFSET(ZPMountedVolumeListRequest, length, 0);
ZP_ASSERT_OFFSET(ZPMountedVolumeListRequest, subfunction, 2);
ZP_ASSERT_OFFSET(ZPMountedVolumeListRequest, startVolume, 3);
ZP_ASSERT_OFFSET(ZPMountedVolumeListRequest, flags, 7);
ZP_ASSERT_OFFSET(ZPMountedVolumeListRequest, nameSpace, 11);

struct ZPMountedVolumeListReply {
    // Walk the items by this count; the items area has a fixed size, and bytes after the last item
    // mean nothing.
    uint32_t itemCount;
    // Check this after handling the items of the reply, since the last reply can still carry some.
    // Zero ends the loop and must not be sent back as a start, or the list would begin again.
    uint32_t nextVolume;  // 0 when no more volumes follow
};
ZP_ASSERT_SIZE(ZPMountedVolumeListReply, 8);
ZP_ASSERT_OFFSET(ZPMountedVolumeListReply, itemCount, 0);
ZP_ASSERT_OFFSET(ZPMountedVolumeListReply, nextVolume, 4);

// Being mounted or not mounted already may be the state the caller wanted, so these two codes can
// be handled apart from real failures.
inline constexpr ZPRESULT ZP_ERR_VOLUME_ALREADY_MOUNTED = 0x8980;  // mount of a mounted volume
inline constexpr ZPRESULT ZP_ERR_VOLUME_NOT_MOUNTED = 0x8981;      // dismount of a volume not mounted
// An ordinary answer for an object without a limit, so a query can report it as unrestricted.
inline constexpr ZPRESULT ZP_ERR_NO_DISK_RESTRICTION = 0x8982;  // object has none on the volume
inline constexpr ZPRESULT ZP_ERR_BAD_KRP_REQUEST = 0x8984;       // a raw request the server cannot parse

// Watch the argument order: ZPGetDiskUtilization takes the object ID before the volume, while the
// restriction calls take the volume first. Both are uint32_t there, so swapped arguments still
// compile. Volume widths differ too: ZPGetVolumeNumber writes 16 bits and ZPSMMountVolume writes
// 32, so the variable behind each pointer must have the matching type.
#define ZP_SVC_VOLUME_FUNCTIONS(X)                                                               \
    /* Output names: ZP_VOLUME_NAME_BUFFER_SIZE bytes. */                                        \
    X(ZPRESULT, ZPGetVolumeName, (ZPCONN conn, uint32_t volume, char* name),                     \
      (conn, volume, name))                                                                      \
    X(ZPRESULT, ZPGetVolumeNumber, (ZPCONN conn, const char* name, uint16_t* volume),            \
      (conn, name, volume))                                                                      \
    X(ZPRESULT, ZPGetVolumeInfoWithNumber,                                                       \
      (ZPCONN conn, uint32_t volume, char* name, uint16_t* totalBlocks,                          \
       uint16_t* sectorsPerBlock, uint16_t* availableBlocks, uint16_t* totalDirEntries,          \
       uint16_t* availableDirEntries, uint16_t* removable),                                      \
      (conn, volume, name, totalBlocks, sectorsPerBlock, availableBlocks, totalDirEntries,       \
       availableDirEntries, removable))                                                          \
    X(ZPRESULT, ZPGetExtendedVolumeInfo,                                                         \
      (ZPCONN conn, uint32_t volume, ZPExtendedVolumeInfo* info), (conn, volume, info))          \
    X(ZPRESULT, ZPGetVolumeStats, (ZPCONN conn, uint32_t volume, ZPVolumeStats* stats),         \
      (conn, volume, stats))                                                                     \
    /* Space and limits. */                                                                      \
    X(ZPRESULT, ZPGetDirSpaceInfo,                                                               \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t volume, ZPDirSpaceInfo* info),               \
      (conn, dirHandle, volume, info))                                                           \
    X(ZPRESULT, ZPGetDirSpaceLimitList,                                                          \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, ZPDirSpaceLimitList* list), (conn, dirHandle, list))  \
    X(ZPRESULT, ZPSetDirSpaceLimit, (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t limit),        \
      (conn, dirHandle, limit))                                                                  \
    X(ZPRESULT, ZPSetCompressedFileSize,                                                         \
      (ZPCONN conn, ZPFILEHANDLE file, uint32_t requestedSize, uint32_t* resultingSize),         \
      (conn, file, requestedSize, resultingSize))                                                \
    /* Per-object use and restrictions. */                                                       \
    X(ZPRESULT, ZPGetDiskUtilization,                                                            \
      (ZPCONN conn, uint32_t objectId, uint32_t volume, uint16_t* usedDirectories,               \
       uint16_t* usedFiles, uint16_t* usedBlocks),                                               \
      (conn, objectId, volume, usedDirectories, usedFiles, usedBlocks))                          \
    X(ZPRESULT, ZPGetObjDiskRestrictions,                                                        \
      (ZPCONN conn, uint32_t volume, uint32_t objectId, uint32_t* restriction, uint32_t* inUse), \
      (conn, volume, objectId, restriction, inUse))                                              \
    X(ZPRESULT, ZPScanVolDiskRestrictions2,                                                      \
      (ZPCONN conn, uint32_t volume, uint32_t* iterHandle, ZPVolumeRestrictionList* list),       \
      (conn, volume, iterHandle, list))                                                          \
    X(ZPRESULT, ZPRemoveObjectDiskRestrictions,                                                  \
      (ZPCONN conn, uint32_t volume, uint32_t objectId), (conn, volume, objectId))               \
    X(ZPRESULT, ZPSetObjectVolSpaceLimit,                                                        \
      (ZPCONN conn, uint16_t volume, uint32_t objectId, uint32_t limit),                         \
      (conn, volume, objectId, limit))                                                           \
    /* Mounting. */                                                                              \
    X(ZPRESULT, ZPSMMountVolume, (ZPCONN conn, const char* name, uint32_t* volume),              \
      (conn, name, volume))                                                                      \
    X(ZPRESULT, ZPSMDismountVolumeByName, (ZPCONN conn, const char* name), (conn, name))         \
    /* Sends a KRP request unchanged; fills each reply fragment up to its length. */             \
    X(ZPRESULT, ZPKRPRequest,                                                                    \
      (ZPCONN conn, uint32_t function, uint32_t requestCount, const ZPFragment* request,         \
       uint32_t replyCount, ZPFragment* reply),                                                  \
      (conn, function, requestCount, request, replyCount, reply))

// For the mounted-volume list, ZPKRPRequest gets function 22, one request fragment of 15 bytes and
// two reply fragments of 8 and 530 bytes, in that order. The fragment counts are separate
// arguments and must match the arrays.
ZP_DECLARE_FUNCTIONS(ZP_SVC_VOLUME_FUNCTIONS)
