// Server semaphores and registered KRP extensions (ZPSVC32.DLL).
#pragma once

#include "zpdefs.h"

// Extension names come back in buffers of this size; query data is always 32 bytes.
inline constexpr size_t ZP_KRP_EXTENSION_NAME_BUFFER_SIZE = 36;
inline constexpr size_t ZP_KRP_EXTENSION_QUERY_DATA_SIZE = 32;

inline constexpr ZPRESULT ZP_ERR_NO_SUCH_SEMAPHORE = 0x8990;      // not an open semaphore handle
inline constexpr ZPRESULT ZP_ERR_SEMAPHORE_TIMEOUT = 0x8991;      // the wait ended before the semaphore was free
inline constexpr ZPRESULT ZP_ERR_SEMAPHORE_OVERFLOW = 0x8992;      // value would pass 32767
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_KRP_EXTENSION = 0x8993;  // no server extension of that name or number
inline constexpr ZPRESULT ZP_ERR_NO_MORE_KRP_EXTENSIONS = 0x8994;  // scan exhausted
inline constexpr ZPRESULT ZP_ERR_KRP_EXTENSION_REPLY_TOO_LONG = 0x8995;  // the reply does not fit the buffer given

#define ZP_SVC_SEMAPHORE_FUNCTIONS(X)                                                            \
    /* Opens the named semaphore, creating it with initialValue if it does not exist. */         \
    X(ZPRESULT, ZPOpenSemaphore,                                                                 \
      (ZPCONN conn, const char* name, int32_t initialValue, ZPSEMHANDLE* semaphore,              \
       uint16_t* openCount),                                                                     \
      (conn, name, initialValue, semaphore, openCount))                                          \
    X(ZPRESULT, ZPExamineSemaphore,                                                              \
      (ZPCONN conn, ZPSEMHANDLE semaphore, int16_t* value, uint16_t* openCount),                 \
      (conn, semaphore, value, openCount))                                                       \
    X(ZPRESULT, ZPWaitOnSemaphore, (ZPCONN conn, ZPSEMHANDLE semaphore, uint32_t timeout),       \
      (conn, semaphore, timeout))                                                                \
    X(ZPRESULT, ZPSignalSemaphore, (ZPCONN conn, ZPSEMHANDLE semaphore), (conn, semaphore))      \
    X(ZPRESULT, ZPCloseSemaphore, (ZPCONN conn, ZPSEMHANDLE semaphore), (conn, semaphore))      \
    /* KRP extensions. queryData: ZP_KRP_EXTENSION_QUERY_DATA_SIZE bytes. */                   \
    X(ZPRESULT, ZPGetKRPExtensionInfoByName,                                                     \
      (ZPCONN conn, const char* name, uint32_t* extensionId, uint8_t* majorVersion,              \
       uint8_t* minorVersion, uint8_t* revision, uint8_t* queryData),                            \
      (conn, name, extensionId, majorVersion, minorVersion, revision, queryData))                \
    /* extensionId: where the scan goes on from, then the extension found. */                    \
    /* name: ZP_KRP_EXTENSION_NAME_BUFFER_SIZE bytes. */                                         \
    X(ZPRESULT, ZPScanKRPExtensions,                                                             \
      (ZPCONN conn, uint32_t* extensionId, char* name, uint8_t* majorVersion,                    \
       uint8_t* minorVersion, uint8_t* revision, uint8_t* queryData),                            \
      (conn, extensionId, name, majorVersion, minorVersion, revision, queryData))                \
    /* replyLength: the reply buffer's size in, the reply's length out. */                       \
    X(ZPRESULT, ZPKRPExtensionRequest,                                                           \
      (ZPCONN conn, uint32_t extensionId, const uint8_t* request, uint16_t requestLength,        \
       uint8_t* reply, uint16_t* replyLength),                                                   \
      (conn, extensionId, request, requestLength, reply, replyLength))

ZP_DECLARE_FUNCTIONS(ZP_SVC_SEMAPHORE_FUNCTIONS)
