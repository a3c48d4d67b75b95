// Name-space entries: scans, open and create, delete, rename, name-space information and DOS
// information (ZPSVC32.DLL). Entry information, entry indexes and directory handles are in
// svc_paths.h.
#pragma once

#include "svc_paths.h"
#include "zpdefs.h"

// Position of a directory scan; searchDirectoryNumber 0xFFFFFFFF starts one.
struct ZPSearchSequence {
    uint8_t volumeNumber;
    uint8_t reserved[3];
    uint32_t directoryNumber;
    uint32_t searchDirectoryNumber;
};
ZP_ASSERT_SIZE(ZPSearchSequence, 12);
ZP_ASSERT_OFFSET(ZPSearchSequence, volumeNumber, 0);
ZP_ASSERT_OFFSET(ZPSearchSequence, directoryNumber, 4);
ZP_ASSERT_OFFSET(ZPSearchSequence, searchDirectoryNumber, 8);

// Request of ZPOpenCreateNSEntry and ZPOpenNSEntry.
struct ZPOpenCreateInfo {
    uint8_t openCreateMode;
    uint8_t reserved0;
    uint16_t searchAttributes;
    uint32_t reserved;              // 0
    uint32_t createAttributes;
    uint16_t accessRights;
    uint16_t reserved1;
    uint8_t clientArea[8];          // the client's own
};
ZP_ASSERT_SIZE(ZPOpenCreateInfo, 24);
ZP_ASSERT_OFFSET(ZPOpenCreateInfo, openCreateMode, 0);
ZP_ASSERT_OFFSET(ZPOpenCreateInfo, searchAttributes, 2);
ZP_ASSERT_OFFSET(ZPOpenCreateInfo, reserved, 4);
ZP_ASSERT_OFFSET(ZPOpenCreateInfo, createAttributes, 8);
ZP_ASSERT_OFFSET(ZPOpenCreateInfo, accessRights, 12);
ZP_ASSERT_OFFSET(ZPOpenCreateInfo, clientArea, 16);

// Input of ZPSetNSEntryDOSInfo; the modify mask says which members the server takes. Dates come
// before times here, unlike in ZPEntryInfo.
struct ZPDosInfo {
    uint32_t attributes;
    uint16_t creationDate;
    uint16_t creationTime;
    uint32_t creatorId;
    uint16_t modifyDate;
    uint16_t modifyTime;
    uint32_t modifierId;
    uint16_t archiveDate;
    uint16_t archiveTime;
    uint32_t archiverId;
    uint16_t lastAccessDate;
    uint16_t inheritedRightsMaskLow;   // low 16 bits of the inherited rights mask
    uint16_t inheritedRightsMaskHigh;  // high 16 bits
    uint16_t reserved;
    uint32_t spaceAlloc;
};
ZP_ASSERT_SIZE(ZPDosInfo, 40);
ZP_ASSERT_OFFSET(ZPDosInfo, attributes, 0);
ZP_ASSERT_OFFSET(ZPDosInfo, creationDate, 4);
ZP_ASSERT_OFFSET(ZPDosInfo, creationTime, 6);
ZP_ASSERT_OFFSET(ZPDosInfo, creatorId, 8);
ZP_ASSERT_OFFSET(ZPDosInfo, modifyDate, 12);
ZP_ASSERT_OFFSET(ZPDosInfo, modifyTime, 14);
ZP_ASSERT_OFFSET(ZPDosInfo, modifierId, 16);
ZP_ASSERT_OFFSET(ZPDosInfo, archiveDate, 20);
ZP_ASSERT_OFFSET(ZPDosInfo, archiveTime, 22);
ZP_ASSERT_OFFSET(ZPDosInfo, archiverId, 24);
ZP_ASSERT_OFFSET(ZPDosInfo, lastAccessDate, 28);
ZP_ASSERT_OFFSET(ZPDosInfo, inheritedRightsMaskLow, 30);
ZP_ASSERT_OFFSET(ZPDosInfo, inheritedRightsMaskHigh, 32);
ZP_ASSERT_OFFSET(ZPDosInfo, spaceAlloc, 36);

// In/out of the four name-space information functions. The plain functions take infoMask,
// the extended ones extendedMask, extendedState and extendedDataLength.
struct ZPNSInfo {
    uint32_t infoMask;
    uint8_t reserved0[8];
    uint32_t extendedMask;
    uint8_t reserved1[136];
    uint8_t extendedState[16];
    uint32_t extendedDataLength;
};
ZP_ASSERT_SIZE(ZPNSInfo, 172);
ZP_ASSERT_OFFSET(ZPNSInfo, infoMask, 0);
ZP_ASSERT_OFFSET(ZPNSInfo, extendedMask, 12);
ZP_ASSERT_OFFSET(ZPNSInfo, extendedState, 152);
ZP_ASSERT_OFFSET(ZPNSInfo, extendedDataLength, 168);

#define ZP_SVC_ENTRIES_FUNCTIONS(X)                                                              \
    /* One step of a scan of dirHandle's directory for entries matching pattern. */              \
    X(ZPRESULT, ZPScanNSEntryInfo,                                                               \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, uint16_t searchAttributes,         \
       ZPSearchSequence * sequence, const char* pattern, uint32_t infoMask, ZPEntryInfo* info),  \
      (conn, dirHandle, nameSpace, searchAttributes, sequence, pattern, infoMask, info))         \
    /* list: up to listSize name-space numbers; count: how many. */                              \
    X(ZPRESULT, ZPGetNSLoadedList,                                                               \
      (ZPCONN conn, uint32_t volumeNumber, uint32_t listSize, uint8_t* list, uint8_t* count),    \
      (conn, volumeNumber, listSize, list, count))                                               \
    X(ZPRESULT, ZPOpenCreateNSEntry,                                                             \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, const char* path,                  \
       ZPOpenCreateInfo* info, ZPFILEHANDLE* fileHandle),                                        \
      (conn, dirHandle, nameSpace, path, info, fileHandle))                                      \
    X(ZPRESULT, ZPOpenNSEntry,                                                                   \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, uint32_t dataStream,               \
       const char* path, ZPOpenCreateInfo* info, ZPFILEHANDLE* fileHandle),                      \
      (conn, dirHandle, nameSpace, dataStream, path, info, fileHandle))                          \
    X(ZPRESULT, ZPDeleteNSEntry,                                                                 \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace,                  \
       uint16_t searchAttributes),                                                               \
      (conn, dirHandle, path, nameSpace, searchAttributes))                                      \
    /* oldNameType: ZP_RENAME_FILE or ZP_RENAME_DIRECTORY; renameFlag: ZP_RENAME_CONVERT or     \
       ZP_RENAME_KEEP. */                                                                        \
    X(ZPRESULT, ZPNSRename,                                                                      \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, const char* oldName,               \
       uint16_t oldNameType, const char* newName, uint8_t renameFlag),                           \
      (conn, dirHandle, nameSpace, oldName, oldNameType, newName, renameFlag))                   \
    /* Name-space information of an entry, moved through data. */                                \
    X(ZPRESULT, ZPReadNSInfo,                                                                    \
      (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, uint8_t* data),                   \
      (conn, index, info, data))                                                                 \
    X(ZPRESULT, ZPWriteNSInfo,                                                                   \
      (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, const uint8_t* data),             \
      (conn, index, info, data))                                                                 \
    X(ZPRESULT, ZPReadExtendedNSInfo,                                                            \
      (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, uint8_t* data),                   \
      (conn, index, info, data))                                                                 \
    X(ZPRESULT, ZPWriteExtendedNSInfo,                                                           \
      (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, const uint8_t* data),             \
      (conn, index, info, data))                                                                 \
    X(ZPRESULT, ZPSetNSEntryDOSInfo,                                                             \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace,                  \
       uint16_t searchAttributes, uint32_t modifyMask, const ZPDosInfo* info),                   \
      (conn, dirHandle, path, nameSpace, searchAttributes, modifyMask, info))

ZP_DECLARE_FUNCTIONS(ZP_SVC_ENTRIES_FUNCTIONS)

// ZPNSRename arguments.
inline constexpr uint16_t ZP_RENAME_FILE = 0x800;      // oldNameType: the old name is a file
inline constexpr uint16_t ZP_RENAME_DIRECTORY = 0x10;  // oldNameType: the old name is a directory
inline constexpr uint8_t ZP_RENAME_CONVERT = 3;        // renameFlag: convert the new name
inline constexpr uint8_t ZP_RENAME_KEEP = 4;           // renameFlag: take the new name as it is

// Completion codes of the entry functions.
inline constexpr ZPRESULT ZP_ERR_ENTRY_EXISTS = 0x89C8;        // create or rename onto an existing name
inline constexpr ZPRESULT ZP_ERR_ENTRY_IN_USE = 0x89C9;        // the file is open
inline constexpr ZPRESULT ZP_ERR_DIRECTORY_NOT_EMPTY = 0x89CA; // delete of a directory with entries
inline constexpr ZPRESULT ZP_ERR_INVALID_NAME = 0x89CB;        // the name is not valid in the name space
inline constexpr ZPRESULT ZP_ERR_NO_NS_INFO = 0x89CC;          // the name space keeps no such information
inline constexpr ZPRESULT ZP_ERR_NS_DATA_TOO_LONG = 0x89CD;    // extendedDataLength above ZP_NS_INFO_DATA_SIZE

// The data buffer of the four name-space information functions: the plain ones move
// ZP_NS_INFO_DATA_SIZE bytes (an 8-byte field per mask bit), ZPReadExtendedNSInfo writes up to
// ZP_NS_INFO_DATA_SIZE bytes and ZPWriteExtendedNSInfo reads extendedDataLength bytes.
inline constexpr uint32_t ZP_NS_INFO_DATA_SIZE = 256;
inline constexpr uint32_t ZP_NS_INFO_FIELD_SIZE = 8;

// ZPGetNSLoadedList: the list size the bridge passes.
inline constexpr uint32_t ZP_NS_LIST_SIZE = 30;

// Open-create modes of ZPOpenCreateNSEntry and ZPOpenNSEntry; create attribute
// ZP_ATTR_DIRECTORY makes a directory.
inline constexpr uint8_t ZP_OPEN_EXISTING = 0x01;
inline constexpr uint8_t ZP_OPEN_REPLACE = 0x02;
inline constexpr uint8_t ZP_OPEN_CREATE = 0x08;

// Modify mask bits of ZPSetNSEntryDOSInfo.
inline constexpr uint32_t ZP_DOS_MODIFY_ATTRIBUTES = 0x0002;
inline constexpr uint32_t ZP_DOS_MODIFY_CREATION = 0x0004;       // creation date and time
inline constexpr uint32_t ZP_DOS_MODIFY_CREATOR = 0x0010;
inline constexpr uint32_t ZP_DOS_MODIFY_ARCHIVE = 0x0020;        // archive date and time
inline constexpr uint32_t ZP_DOS_MODIFY_ARCHIVER = 0x0080;
inline constexpr uint32_t ZP_DOS_MODIFY_MODIFY = 0x0100;         // modify date and time
inline constexpr uint32_t ZP_DOS_MODIFY_MODIFIER = 0x0400;
inline constexpr uint32_t ZP_DOS_MODIFY_LAST_ACCESS = 0x0800;
inline constexpr uint32_t ZP_DOS_MODIFY_RIGHTS_MASK = 0x1000;
inline constexpr uint32_t ZP_DOS_MODIFY_SPACE = 0x2000;
