// Connections and the requester (ZPCONN32.DLL): open, close and classify connections, the
// connection scan, connection information, requester settings.
#pragma once

#include "zpcodes.h"
#include "zpdefs.h"

// Transport address: handed in by ZPCOpenConnByAddress, filled by ZPCGetConnAddress and
// ZPCGetConnRefAddress (which write type and length and copy the bytes to `address`).
struct ZPTransportAddress {
    uint32_t type;     // offset 0
    uint32_t length;   // offset 4: number of address bytes
    uint8_t* address;  // offset 8: the address bytes (caller storage)
};
ZP_ASSERT_SIZE(ZPTransportAddress, 12);
ZP_ASSERT_OFFSET(ZPTransportAddress, type, 0);
ZP_ASSERT_OFFSET(ZPTransportAddress, length, 4);
ZP_ASSERT_OFFSET(ZPTransportAddress, address, 8);

// Value of information type ZP_CONN_INFO_SERVER_VERSION (size 12).
struct ZPConnVersion {
    uint32_t majorVersion;  // offset 0
    uint32_t minorVersion;  // offset 4
    uint32_t revision;      // offset 8
};
ZP_ASSERT_SIZE(ZPConnVersion, 12);
ZP_ASSERT_OFFSET(ZPConnVersion, majorVersion, 0);
ZP_ASSERT_OFFSET(ZPConnVersion, minorVersion, 4);
ZP_ASSERT_OFFSET(ZPConnVersion, revision, 8);

// Information types of ZPCGetConnInfo / ZPCGetConnRefInfo. The value kinds (and sizes) are
// fixed; the roles in the names are the client's business and not relied on by the
// bridge. 0 is no information (the scans' "match every connection").
inline constexpr uint32_t ZP_CONN_INFO_NONE = 0;
inline constexpr uint32_t ZP_CONN_INFO_AUTH_STATE = 1;        // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_BROADCAST_STATE = 2;   // 32-bit; set with ZPSetBroadcastMode
inline constexpr uint32_t ZP_CONN_INFO_CONN_REF = 3;          // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_TREE_NAME = 4;         // local string, size 49
inline constexpr uint32_t ZP_CONN_INFO_CONN_NUMBER = 5;       // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_USER_ID = 6;           // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_SERVER_NAME = 7;       // local string, size 49
inline constexpr uint32_t ZP_CONN_INFO_DS_STATE = 8;          // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_MAX_PACKET_SIZE = 9;   // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_LICENSE_STATE = 10;    // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_DISTANCE = 11;         // 32-bit
inline constexpr uint32_t ZP_CONN_INFO_SERVER_VERSION = 12;   // ZPConnVersion, size 12

// Codes of the connection library. ZP_ERR_NO_MORE_CONNECTIONS (0x8866) is in zpcodes.h.
// Each differs from the bridge's own codes (0x880E, 0x8847, 0x8859, 0x8866 as a bridge code,
// 0x886B, 0x88FF, 0x899C).
inline constexpr ZPRESULT ZP_ERR_INVALID_CONNECTION = 0x8801;    // unknown handle or reference
inline constexpr ZPRESULT ZP_ERR_INVALID_PARAMETER = 0x8804;     // an argument the function refuses
inline constexpr ZPRESULT ZP_ERR_FEATURE_NOT_SUPPORTED = 0x8805; // ZPCQueryFeature: not offered
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_SERVER = 0x880F;        // no server by that name/address
inline constexpr ZPRESULT ZP_ERR_INVALID_INFO_TYPE = 0x8836;     // information type not known
inline constexpr ZPRESULT ZP_ERR_INFO_BUFFER_TOO_SMALL = 0x8877; // size too small for the value
inline constexpr ZPRESULT ZP_ERR_NOT_LOGGED_IN = 0x897D;         // the connection is not logged in
inline constexpr ZPRESULT ZP_ERR_BAD_PASSWORD = 0x89DE;          // password does not match

// The address of a connection is read with dedicated functions (length first, then the
// address into a record whose `address` points to at least that many bytes), one pair by
// handle and one by reference, not through ZPCGetConnInfo.
#define ZP_CONN_CONNECTIONS_FUNCTIONS(X)                                                         \
    /* Opening and closing. reserved: the bridge passes 0. */                        \
    X(ZPRESULT, ZPCOpenConnByAddress,                                                            \
      (const ZPTransportAddress* address, uint32_t openState, uint32_t reserved, ZPCONN* conn),  \
      (address, openState, reserved, conn))                                                      \
    X(ZPRESULT, ZPCOpenConnByName,                                                               \
      (ZPCONN startConn, const char* name, uint32_t nameFormat, uint32_t openState,              \
       uint32_t reserved, ZPCONN* conn),                                                         \
      (startConn, name, nameFormat, openState, reserved, conn))                                  \
    X(ZPRESULT, ZPCOpenConnByPref,                                                               \
      (uint32_t prefType, uint32_t openState, uint32_t reserved, ZPCONN* conn),                  \
      (prefType, openState, reserved, conn))                                                     \
    X(ZPRESULT, ZPCOpenConnByReference,                                                          \
      (ZPCONNREF reference, uint32_t openState, uint32_t reserved, ZPCONN* conn),                \
      (reference, openState, reserved, conn))                                                    \
    X(ZPRESULT, ZPCCloseConn, (ZPCONN conn), (conn))                                             \
    X(ZPRESULT, ZPCSysCloseConnRef, (ZPCONNREF reference), (reference))                          \
    /* Primary connection, permanence, licensing, security level. */                 \
    X(ZPRESULT, ZPCGetPrimConnRef, (ZPCONNREF* reference), (reference))                          \
    X(ZPRESULT, ZPCSetPrimConn, (ZPCONN conn), (conn))                                           \
    X(ZPRESULT, ZPCMakeConnPermanent, (ZPCONN conn), (conn))                                     \
    X(ZPRESULT, ZPCLicenseConn, (ZPCONN conn), (conn))                                           \
    X(ZPRESULT, ZPCUnlicenseConn, (ZPCONN conn), (conn))                                         \
    X(ZPRESULT, ZPCRenegotiateSecurityLevel, (ZPCONN conn, uint32_t level), (conn, level))       \
    /* Step-through of the open connections: start with *scanIndex 0; each 0 code gives one   \
       reference and advances *scanIndex; ZP_ERR_NO_MORE_CONNECTIONS ends the scan. */          \
    X(ZPRESULT, ZPCScanConnRefs, (uint32_t* scanIndex, ZPCONNREF* reference),                    \
      (scanIndex, reference))                                                                    \
    /* Connection information: size in bytes of buffer, which receives the value of \
       the type (a 32-bit value, a local string, or a ZPConnVersion). */                         \
    X(ZPRESULT, ZPCGetConnInfo, (ZPCONN conn, uint32_t infoType, uint32_t size, void* buffer),   \
      (conn, infoType, size, buffer))                                                            \
    X(ZPRESULT, ZPCGetConnRefInfo,                                                               \
      (ZPCONNREF reference, uint32_t infoType, uint32_t size, void* buffer),                     \
      (reference, infoType, size, buffer))                                                       \
    X(ZPRESULT, ZPCGetConnAddressLength, (ZPCONN conn, uint32_t* length), (conn, length))        \
    X(ZPRESULT, ZPCGetConnRefAddressLength, (ZPCONNREF reference, uint32_t* length),             \
      (reference, length))                                                                       \
    /* length: bytes available at address->address; the client sets type and length. */         \
    X(ZPRESULT, ZPCGetConnAddress,                                                               \
      (ZPCONN conn, uint32_t length, ZPTransportAddress* address), (conn, length, address))      \
    X(ZPRESULT, ZPCGetConnRefAddress,                                                            \
      (ZPCONNREF reference, uint32_t length, ZPTransportAddress* address),                       \
      (reference, length, address))                                                              \
    /* Requester. */                                                                  \
    X(ZPRESULT, ZPCGetRequesterVersion,                                                          \
      (uint8_t* majorVersion, uint8_t* minorVersion, uint8_t* revision, uint8_t* beta),          \
      (majorVersion, minorVersion, revision, beta))                                              \
    X(ZPRESULT, ZPCGetPrefServerName, (uint32_t size, char* name), (size, name))                 \
    X(ZPRESULT, ZPCSetPrefServerName, (const char* name), (name))                                \
    X(ZPRESULT, ZPCGetSecurityFlags,                                                             \
      (uint32_t* enabledFlags, uint32_t* preferredFlags, uint32_t* requiredFlags),               \
      (enabledFlags, preferredFlags, requiredFlags))                                             \
    X(ZPRESULT, ZPCSetSecurityFlags, (uint32_t enabledFlags, uint32_t preferredFlags),           \
      (enabledFlags, preferredFlags))                                                            \
    X(ZPRESULT, ZPCQueryFeature, (uint32_t feature), (feature))

ZP_DECLARE_FUNCTIONS(ZP_CONN_CONNECTIONS_FUNCTIONS)
