// Trustees and effective rights (ZPSVC32.DLL). Paths are in the connection's current name
// space; ZPScanObjectTrusteePaths returns DOS paths.
#pragma once

#include "svc_bindery.h"
#include "svc_paths.h"
#include "zpdefs.h"

inline constexpr unsigned ZP_TRUSTEES_PER_REPLY = 20;

// Rights bits. A supervisor right grants every other right and is not masked by inherited
// rights masks.
inline constexpr uint16_t ZP_RIGHT_READ = 0x0001;
inline constexpr uint16_t ZP_RIGHT_WRITE = 0x0002;
inline constexpr uint16_t ZP_RIGHT_CREATE = 0x0008;
inline constexpr uint16_t ZP_RIGHT_ERASE = 0x0010;
inline constexpr uint16_t ZP_RIGHT_ACCESS_CONTROL = 0x0020;
inline constexpr uint16_t ZP_RIGHT_FILE_SCAN = 0x0040;
inline constexpr uint16_t ZP_RIGHT_MODIFY = 0x0080;
inline constexpr uint16_t ZP_RIGHT_SUPERVISOR = 0x0100;
inline constexpr uint16_t ZP_RIGHTS_ALL = 0x01FB;

struct ZPTrusteeEntry {
    uint32_t objectId;
    uint16_t rights;
    uint16_t reserved;
};
ZP_ASSERT_SIZE(ZPTrusteeEntry, 8);
ZP_ASSERT_OFFSET(ZPTrusteeEntry, objectId, 0);
ZP_ASSERT_OFFSET(ZPTrusteeEntry, rights, 4);

// One page of a path's trustees (ZPScanForTrustees); the entry count comes separately.
struct ZPTrusteeReply {
    uint8_t header[28];
    ZPTrusteeEntry entries[ZP_TRUSTEES_PER_REPLY];
};
ZP_ASSERT_SIZE(ZPTrusteeReply, 188);
ZP_ASSERT_OFFSET(ZPTrusteeReply, entries, 28);

#define ZP_SVC_TRUSTEES_FUNCTIONS(X)                                                             \
    /* iterHandle: in/out page position. reserved: 0. */                                        \
    X(ZPRESULT, ZPScanForTrustees,                                                               \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint32_t* iterHandle,               \
       uint16_t* entryCount, ZPTrusteeReply* reply, uint32_t reserved),                          \
      (conn, dirHandle, path, iterHandle, entryCount, reply, reserved))                          \
    X(ZPRESULT, ZPAddTrustee,                                                                    \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint32_t objectId, uint16_t rights), \
      (conn, dirHandle, path, objectId, rights))                                                 \
    X(ZPRESULT, ZPDeleteTrustee,                                                                 \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint32_t objectId),                 \
      (conn, dirHandle, path, objectId))                                                         \
    /* The caller's own rights. */                                                               \
    X(ZPRESULT, ZPGetEffectiveRights,                                                            \
      (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint16_t* rights),                  \
      (conn, dirHandle, path, rights))                                                           \
    X(ZPRESULT, ZPGetObjectEffectiveRights,                                                      \
      (ZPCONN conn, uint32_t objectId, ZPDIRHANDLE dirHandle, const char* path,                  \
       uint16_t* rights),                                                                        \
      (conn, objectId, dirHandle, path, rights))                                                 \
    /* One path per call. iterHandle: in/out scan position; path: 260-byte buffer, DOS form. */  \
    X(ZPRESULT, ZPScanObjectTrusteePaths,                                                        \
      (ZPCONN conn, uint32_t objectId, uint32_t volumeNumber, uint16_t* iterHandle,              \
       uint8_t* rights, char* path),                                                             \
      (conn, objectId, volumeNumber, iterHandle, rights, path))

ZP_DECLARE_FUNCTIONS(ZP_SVC_TRUSTEES_FUNCTIONS)

// Completion codes of the trustee functions (an unknown object ID gives ZP_ERR_NO_SUCH_OBJECT).
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_TRUSTEE = 0x89E0;     // the object is no trustee of the entry
inline constexpr ZPRESULT ZP_ERR_NO_MORE_TRUSTEES = 0x89E1;    // a trustee or trustee-path scan is over
inline constexpr ZPRESULT ZP_ERR_TRUSTEE_LIST_FULL = 0x89E2;   // the entry can take no further trustee
