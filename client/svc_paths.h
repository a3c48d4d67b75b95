// Name-space entry information, entry indexes, path translation and directory handles
// (ZPSVC32.DLL).
//
// A location is a connection, a directory handle (0 for none) and a local path relative to it,
// written in one name space (8 bits; 0 is DOS). Where a function takes the name space of a new
// handle, 255 means the path's own.
#pragma once

#include "zpdefs.h"

// Name spaces a volume may carry.
inline constexpr uint8_t ZP_NAME_SPACE_DOS = 0;    // 8.3 names, on every volume
inline constexpr uint8_t ZP_NAME_SPACE_LONG = 4;   // long names
inline constexpr uint8_t ZP_NAME_SPACE_SAME = 255; // where a new handle is asked for: the path's own

inline constexpr uint32_t ZP_ATTR_HIDDEN = 0x02;     // ZPEntryInfo::attributes: a hidden entry
inline constexpr uint32_t ZP_ATTR_SYSTEM = 0x04;     // ZPEntryInfo::attributes: a system entry
inline constexpr uint32_t ZP_ATTR_DIRECTORY = 0x10;  // ZPEntryInfo::attributes: a directory

// Search attributes: hidden and system entries and directories are found only when asked for.
inline constexpr uint16_t ZP_SEARCH_ALL = 0xFB;

// Information mask bits of ZPGetNSEntryInfo and ZPScanNSEntryInfo: which members are filled.
inline constexpr uint32_t ZP_INFO_NAME = 0x0001;         // nameLength, entryName
inline constexpr uint32_t ZP_INFO_SPACE = 0x0002;        // spaceAlloc
inline constexpr uint32_t ZP_INFO_ATTRIBUTES = 0x0004;   // attributes, flags
inline constexpr uint32_t ZP_INFO_SIZE = 0x0008;         // dataStreamSize
inline constexpr uint32_t ZP_INFO_STREAMS = 0x0010;      // totalStreamSize, numberOfStreams
inline constexpr uint32_t ZP_INFO_EA = 0x0020;           // eaDataSize, eaKeyCount, eaKeySize
inline constexpr uint32_t ZP_INFO_ARCHIVE = 0x0040;      // archiveTime, archiveDate, archiverId
inline constexpr uint32_t ZP_INFO_MODIFY = 0x0080;       // modifyTime, modifyDate, modifierId, lastAccessDate
inline constexpr uint32_t ZP_INFO_CREATION = 0x0100;     // creationTime, creationDate, creatorId
inline constexpr uint32_t ZP_INFO_OWNING_NS = 0x0200;    // nameSpaceCreator
inline constexpr uint32_t ZP_INFO_DIRECTORY = 0x0400;    // volumeNumber, directoryEntryNumber, dosDirectoryNumber
inline constexpr uint32_t ZP_INFO_RIGHTS = 0x0800;       // inheritedRightsMask
inline constexpr uint32_t ZP_INFO_ALL = 0x0FFF;

// Filled by ZPGetNSEntryInfo and ZPScanNSEntryInfo; members outside the information mask asked
// for are left as they were.
struct ZPEntryInfo {
    uint32_t spaceAlloc;
    uint32_t attributes;
    uint16_t flags;
    uint16_t reserved0;
    uint32_t dataStreamSize;
    uint32_t totalStreamSize;
    uint16_t numberOfStreams;
    uint16_t creationTime;
    uint16_t creationDate;
    uint16_t reserved1;
    uint32_t creatorId;
    uint16_t modifyTime;
    uint16_t modifyDate;
    uint32_t modifierId;
    uint16_t lastAccessDate;
    uint16_t archiveTime;
    uint16_t archiveDate;
    uint16_t reserved2;
    uint32_t archiverId;
    uint16_t inheritedRightsMask;
    uint16_t reserved3;
    uint32_t directoryEntryNumber;  // in the name space of the information
    uint32_t dosDirectoryNumber;
    uint32_t volumeNumber;
    uint32_t eaDataSize;
    uint32_t eaKeyCount;
    uint32_t eaKeySize;
    uint32_t nameSpaceCreator;
    uint8_t nameLength;
    char entryName[256];            // local string; its first nameLength bytes are the name
    uint8_t reserved4[3];
};
ZP_ASSERT_SIZE(ZPEntryInfo, 344);
ZP_ASSERT_OFFSET(ZPEntryInfo, spaceAlloc, 0);
ZP_ASSERT_OFFSET(ZPEntryInfo, attributes, 4);
ZP_ASSERT_OFFSET(ZPEntryInfo, flags, 8);
ZP_ASSERT_OFFSET(ZPEntryInfo, dataStreamSize, 12);
ZP_ASSERT_OFFSET(ZPEntryInfo, totalStreamSize, 16);
ZP_ASSERT_OFFSET(ZPEntryInfo, numberOfStreams, 20);
ZP_ASSERT_OFFSET(ZPEntryInfo, creationTime, 22);
ZP_ASSERT_OFFSET(ZPEntryInfo, creationDate, 24);
ZP_ASSERT_OFFSET(ZPEntryInfo, creatorId, 28);
ZP_ASSERT_OFFSET(ZPEntryInfo, modifyTime, 32);
ZP_ASSERT_OFFSET(ZPEntryInfo, modifyDate, 34);
ZP_ASSERT_OFFSET(ZPEntryInfo, modifierId, 36);
ZP_ASSERT_OFFSET(ZPEntryInfo, lastAccessDate, 40);
ZP_ASSERT_OFFSET(ZPEntryInfo, archiveTime, 42);
ZP_ASSERT_OFFSET(ZPEntryInfo, archiveDate, 44);
ZP_ASSERT_OFFSET(ZPEntryInfo, archiverId, 48);
ZP_ASSERT_OFFSET(ZPEntryInfo, inheritedRightsMask, 52);
ZP_ASSERT_OFFSET(ZPEntryInfo, directoryEntryNumber, 56);
ZP_ASSERT_OFFSET(ZPEntryInfo, dosDirectoryNumber, 60);
ZP_ASSERT_OFFSET(ZPEntryInfo, volumeNumber, 64);
ZP_ASSERT_OFFSET(ZPEntryInfo, eaDataSize, 68);
ZP_ASSERT_OFFSET(ZPEntryInfo, eaKeyCount, 72);
ZP_ASSERT_OFFSET(ZPEntryInfo, eaKeySize, 76);
ZP_ASSERT_OFFSET(ZPEntryInfo, nameSpaceCreator, 80);
ZP_ASSERT_OFFSET(ZPEntryInfo, nameLength, 84);
ZP_ASSERT_OFFSET(ZPEntryInfo, entryName, 85);

// Names one entry by number, for the name-space information and extended-attribute functions.
struct ZPEntryIndex {
    uint8_t volumeNumber;
    uint8_t sourceNameSpace;
    uint16_t reserved0;
    uint32_t firstDirectoryNumber;
    uint8_t destinationNameSpace;
    uint8_t reserved1[3];
    uint32_t secondDirectoryNumber;
};
ZP_ASSERT_SIZE(ZPEntryIndex, 16);
ZP_ASSERT_OFFSET(ZPEntryIndex, volumeNumber, 0);
ZP_ASSERT_OFFSET(ZPEntryIndex, sourceNameSpace, 1);
ZP_ASSERT_OFFSET(ZPEntryIndex, firstDirectoryNumber, 4);
ZP_ASSERT_OFFSET(ZPEntryIndex, destinationNameSpace, 8);
ZP_ASSERT_OFFSET(ZPEntryIndex, secondDirectoryNumber, 12);

// In/out of ZPTranslateNSPath: the client writes a zero-terminated local path of at most
// destinationSize bytes into destination.
struct ZPNSPath {
    const char* sourcePath;
    char* destination;
    uint16_t destinationSize;
};
ZP_ASSERT_OFFSET(ZPNSPath, sourcePath, 0);
ZP_ASSERT_OFFSET(ZPNSPath, destination, 4);
ZP_ASSERT_OFFSET(ZPNSPath, destinationSize, 8);

#define ZP_SVC_PATHS_FUNCTIONS(X)                                                                \
    X(ZPRESULT, ZPGetNSEntryInfo,                                                                \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace,            \
       uint8_t destinationNameSpace, uint16_t searchAttributes, uint32_t infoMask,               \
       ZPEntryInfo* info),                                                                       \
      (conn, dirHandle, path, sourceNameSpace, destinationNameSpace, searchAttributes, infoMask, \
       info))                                                                                    \
    /* fileFlag: 1 for a file, 0 for a directory. */                                             \
    X(ZPRESULT, ZPTranslateNSPath,                                                               \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t fileFlag, uint8_t sourceNameSpace,            \
       uint8_t destinationNameSpace, ZPNSPath* nsPath),                                          \
      (conn, dirHandle, fileFlag, sourceNameSpace, destinationNameSpace, nsPath))               \
    /* The connection's current name space for the location, in the low 8 bits. */              \
    X(uint32_t, ZPGetCurrentNameSpace, (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path),   \
      (conn, dirHandle, path))                                                                   \
    /* Directory handles. */                                                                     \
    X(ZPRESULT, ZPAllocTempNSDirHandle,                                                          \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace,                  \
       ZPDIRHANDLE * newHandle, uint8_t newHandleNameSpace),                                     \
      (conn, dirHandle, path, nameSpace, newHandle, newHandleNameSpace))                         \
    X(ZPRESULT, ZPDeallocateDirectoryHandle, (ZPCONN conn, ZPDIRHANDLE dirHandle),               \
      (conn, dirHandle))

ZP_DECLARE_FUNCTIONS(ZP_SVC_PATHS_FUNCTIONS)

// Completion codes of the file-system functions.
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_VOLUME = 0x8998;      // no mounted volume of that name or number
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_PATH = 0x89C0;        // a directory on the path does not exist
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_ENTRY = 0x89C1;       // no entry matches the name and attributes
inline constexpr ZPRESULT ZP_ERR_ACCESS_DENIED = 0x89C2;       // the caller lacks the rights needed
inline constexpr ZPRESULT ZP_ERR_NO_MORE_ENTRIES = 0x89C3;     // a directory scan is over
inline constexpr ZPRESULT ZP_ERR_BAD_DIR_HANDLE = 0x89C4;      // not a directory handle of the connection
inline constexpr ZPRESULT ZP_ERR_NO_DIR_HANDLES = 0x89C5;      // the connection's handle table is full
inline constexpr ZPRESULT ZP_ERR_NAME_SPACE_NOT_LOADED = 0x89C6; // the volume does not carry the name space
inline constexpr ZPRESULT ZP_ERR_NAME_NOT_REPRESENTABLE = 0x89C7; // no spelling in the destination name space
