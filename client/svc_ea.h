// Extended attributes: open, read, write, close, enumerate (ZPSVC32.DLL).
//
// The caller owns the handle and find blocks and keeps them in place from the call that fills
// them to the last one that uses them; their contents are the client's.
#pragma once

#include "svc_paths.h"
#include "zpdefs.h"

// One open attribute: filled by ZPOpenEA or ZPFindFirstEA.
struct ZPEAHandleBlock {
    uint8_t data[280];
};
ZP_ASSERT_SIZE(ZPEAHandleBlock, 280);

// Enumeration state: filled by ZPFindFirstEA, advanced by ZPFindNextEA.
struct ZPEAFindBlock {
    uint8_t data[536];
};
ZP_ASSERT_SIZE(ZPEAFindBlock, 536);

#define ZP_SVC_EA_FUNCTIONS(X)                                                                   \
    X(ZPRESULT, ZPOpenEA,                                                                        \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, const char* name,                   \
       uint8_t nameSpace, ZPEAHandleBlock* handle),                                              \
      (conn, dirHandle, path, name, nameSpace, handle))                                          \
    X(ZPRESULT, ZPCloseEA, (ZPEAHandleBlock * handle), (handle))                                 \
    /* Reads up to size bytes of the value; totalSize: the whole value's bytes. */               \
    X(ZPRESULT, ZPReadEA,                                                                        \
      (ZPEAHandleBlock * handle, uint32_t size, uint8_t* buffer, uint32_t* totalSize,            \
       uint32_t* amountRead),                                                                    \
      (handle, size, buffer, totalSize, amountRead))                                             \
    /* Writes one piece of size bytes of a value of totalSize bytes. */                          \
    X(ZPRESULT, ZPWriteEA,                                                                       \
      (ZPEAHandleBlock * handle, uint32_t totalSize, uint32_t size, const uint8_t* buffer,       \
       uint32_t* amountWritten),                                                                 \
      (handle, totalSize, size, buffer, amountWritten))                                          \
    /* name: a local string of up to 259 bytes. */                                               \
    X(ZPRESULT, ZPFindFirstEA,                                                                   \
      (ZPCONN conn, const ZPEntryIndex* index, ZPEAFindBlock* find, ZPEAHandleBlock* handle,     \
       char* name),                                                                              \
      (conn, index, find, handle, name))                                                         \
    X(ZPRESULT, ZPFindNextEA, (ZPEAFindBlock * find, ZPEAHandleBlock * handle, char* name),     \
      (find, handle, name))

ZP_DECLARE_FUNCTIONS(ZP_SVC_EA_FUNCTIONS)

// ZPReadEA, ZPWriteEA: the piece moved and the value continues beyond it (outputs are valid).
inline constexpr ZPRESULT ZP_EA_MORE_DATA = 1;  // ZPReadEA, ZPWriteEA: the value continues beyond the piece moved

// Completion codes of the extended-attribute functions.
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_EA = 0x89E8;          // the entry has no attribute of that name
inline constexpr ZPRESULT ZP_ERR_NO_MORE_EAS = 0x89E9;         // the enumeration is over
inline constexpr ZPRESULT ZP_ERR_BAD_EA_HANDLE = 0x89EA;       // the handle block holds no open attribute
inline constexpr ZPRESULT ZP_ERR_EA_WRITE_OVERRUN = 0x89EB;    // more bytes than the total announced
inline constexpr ZPRESULT ZP_ERR_EA_LIMIT = 0x89EC;            // the value or the entry's attributes too large
