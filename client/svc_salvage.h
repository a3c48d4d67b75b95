// Deleted files: scan, purge, recover (ZPSVC32.DLL).
#pragma once

#include "zpdefs.h"

// Filled by ZPScanForDeletedFiles. The name is nameLength bytes, not terminated.
struct ZPDeletedFile {
    // Holds the first four bytes so that parent stays at offset 4.
    uint32_t reserved0;
    uint32_t parent;
    uint32_t attributes;
    // Four single bytes fill offsets 12 to 15, which puts the name at 16 without a gap.
    uint8_t uniqueID;
    uint8_t flags;
    uint8_t nameSpace;
    // One byte, so a name has at most 255 bytes and the 256-byte array has room for a terminator.
    // A reader must copy by this length and add the terminator itself.
    uint8_t nameLength;
    char name[256];
    // The name ends at 16 + 256 = 272, a multiple of four, so the 32-bit fields follow directly.
    uint32_t creationDateAndTime;
    uint32_t ownerID;
    uint32_t lastArchiveDateAndTime;
    uint32_t lastArchiverID;
    uint32_t updateDateAndTime;
    uint32_t updatorID;
    uint32_t fileSize;
    uint8_t reserved1[44];
    // Two 16-bit fields share the four bytes from 344 to 347, keeping deletedTime on a multiple of
    // four.
    uint16_t inheritedRightsMask;
    uint16_t lastAccessDate;
    // A separate field from deletedDateAndTime, which follows it; the two should not be swapped.
    uint32_t deletedTime;
    uint32_t deletedDateAndTime;
    uint32_t deletorID;
    uint8_t reserved2[16];
};
// The last field ends at 360 + 16 = 376. Members fall on their natural alignment, so no packing is
// needed.
ZP_ASSERT_SIZE(ZPDeletedFile, 376);
ZP_ASSERT_OFFSET(ZPDeletedFile, reserved0, 0);
ZP_ASSERT_OFFSET(ZPDeletedFile, parent, 4);
ZP_ASSERT_OFFSET(ZPDeletedFile, attributes, 8);
ZP_ASSERT_OFFSET(ZPDeletedFile, uniqueID, 12);
ZP_ASSERT_OFFSET(ZPDeletedFile, flags, 13);
ZP_ASSERT_OFFSET(ZPDeletedFile, nameSpace, 14);
ZP_ASSERT_OFFSET(ZPDeletedFile, nameLength, 15);
ZP_ASSERT_OFFSET(ZPDeletedFile, name, 16);
ZP_ASSERT_OFFSET(ZPDeletedFile, creationDateAndTime, 272);
ZP_ASSERT_OFFSET(ZPDeletedFile, ownerID, 276);
ZP_ASSERT_OFFSET(ZPDeletedFile, lastArchiveDateAndTime, 280);
ZP_ASSERT_OFFSET(ZPDeletedFile, lastArchiverID, 284);
ZP_ASSERT_OFFSET(ZPDeletedFile, updateDateAndTime, 288);
ZP_ASSERT_OFFSET(ZPDeletedFile, updatorID, 292);
ZP_ASSERT_OFFSET(ZPDeletedFile, fileSize, 296);
ZP_ASSERT_OFFSET(ZPDeletedFile, reserved1, 300);
ZP_ASSERT_OFFSET(ZPDeletedFile, inheritedRightsMask, 344);
ZP_ASSERT_OFFSET(ZPDeletedFile, lastAccessDate, 346);
ZP_ASSERT_OFFSET(ZPDeletedFile, deletedTime, 348);
ZP_ASSERT_OFFSET(ZPDeletedFile, deletedDateAndTime, 352);
ZP_ASSERT_OFFSET(ZPDeletedFile, deletorID, 356);
ZP_ASSERT_OFFSET(ZPDeletedFile, reserved2, 360);

// The normal end of a scan loop, to be told apart from a real failure.
inline constexpr ZPRESULT ZP_ERR_NO_MORE_DELETED_FILES = 0x8988;  // scan exhausted
// The values kept from a scan step can outlive the file they name, so a purge or recovery must be
// ready for this answer.
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_DELETED_FILE = 0x8989;   // purged, recovered or stale
inline constexpr ZPRESULT ZP_ERR_RECOVER_NAME_EXISTS = 0x898A;    // the new name is taken

// A deleted file is named by the iteration handle, volume number and directory base that
// the scan step which found it returned.
#define ZP_SVC_SALVAGE_FUNCTIONS(X)                                                              \
    X(ZPRESULT, ZPScanForDeletedFiles,                                                           \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t* iterHandle, uint32_t* volume,               \
       uint32_t* dirBase, ZPDeletedFile* entry),                                                 \
      (conn, dirHandle, iterHandle, volume, dirBase, entry))                                     \
    X(ZPRESULT, ZPPurgeDeletedFile,                                                              \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t iterHandle, uint32_t volume,                 \
       uint32_t dirBase, const char* name),                                                      \
      (conn, dirHandle, iterHandle, volume, dirBase, name))                                      \
    /* newName may be rewritten by the client; callers do not read it back. */                   \
    X(ZPRESULT, ZPRecoverDeletedFile,                                                            \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t iterHandle, uint32_t volume,                 \
       uint32_t dirBase, const char* deletedName, char* newName),                                \
      (conn, dirHandle, iterHandle, volume, dirBase, deletedName, newName))

// The scan takes iterHandle, volume and dirBase by pointer, while purge and recover take them by
// value. Save the three values of one step together before scanning on, since the next step writes
// to the same variables.
ZP_DECLARE_FUNCTIONS(ZP_SVC_SALVAGE_FUNCTIONS)
