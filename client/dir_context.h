// Arbor directory (ZPDIR32.DLL): requester name settings, directory contexts and their keys,
// directory login, logout, passwords and authentication.
#pragma once

#include "zpdefs.h"

// Context keys of ZPDSGetContext / ZPDSSetContext. The value is a 32-bit integer for keys
// 1, 2, 4, 5, 8, 12, 15 and a zero-terminated Unicode string for keys 3 and 11 (the bridge
// gets into 514 units and sets at most 256 units and the terminator); the bridge accepts no
// other key (it returns -302 itself).
// The roles in the names are the client's business; the names of keys the bridge does not
// accept (6, 7, 9, 10, 13, 14) are placeholders.
inline constexpr uint32_t ZP_DCK_FLAGS = 1;                // integer: context flags
inline constexpr uint32_t ZP_DCK_CONFIDENCE = 2;           // integer
inline constexpr uint32_t ZP_DCK_NAME_CONTEXT = 3;         // string: default name context
inline constexpr uint32_t ZP_DCK_TRANSPORT_TYPE = 4;       // integer
inline constexpr uint32_t ZP_DCK_REFERENCE_TYPE = 5;       // integer
inline constexpr uint32_t ZP_DCK_RESERVED_6 = 6;           // not accepted by the bridge
inline constexpr uint32_t ZP_DCK_RESERVED_7 = 7;           // not accepted by the bridge
inline constexpr uint32_t ZP_DCK_LAST_CONNECTION = 8;      // integer: a connection handle
inline constexpr uint32_t ZP_DCK_LAST_SERVER_ADDRESS = 9;  // not accepted by the bridge
inline constexpr uint32_t ZP_DCK_LAST_ADDRESS_USED = 10;   // not accepted by the bridge
inline constexpr uint32_t ZP_DCK_TREE_NAME = 11;           // string: directory tree name
inline constexpr uint32_t ZP_DCK_INFO_FLAGS = 12;          // integer: flags the list natives change
inline constexpr uint32_t ZP_DCK_NAME_FORM = 13;           // not accepted by the bridge
inline constexpr uint32_t ZP_DCK_ADDRESS_LIST = 14;        // not accepted by the bridge
inline constexpr uint32_t ZP_DCK_CACHE_DEPTH = 15;         // integer

// Codes of the directory library for contexts and authentication (negative, in the
// directory's style; distinct from the bridge's -1, -302, -353, -753).
inline constexpr ZPRESULT ZP_ERR_DS_BAD_CONTEXT = -303;          // unknown context handle
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_CONTEXT_KEY = -304;  // a key the library does not know
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_ENTRY = -601;        // no object of that name
inline constexpr ZPRESULT ZP_ERR_DS_FAILED_AUTHENTICATION = -669; // bad password
inline constexpr ZPRESULT ZP_ERR_DS_NOT_AUTHENTICATED = -672;    // context not logged in
inline constexpr ZPRESULT ZP_ERR_DS_TREE_NOT_FOUND = -633;       // no tree of the context's tree name

// Names and passwords: local strings (const char*) for the requester settings and passwords,
// Unicode (const zpunicode*) for directory object names and results. Buffers given without a
// size are the sizes the bridge passes: 516 bytes (preferred tree), 257 units (whoami,
// server DN).
#define ZP_DIR_CONTEXT_FUNCTIONS(X)                                                              \
    /* Requester settings held by the directory library. */                          \
    X(ZPRESULT, ZPCGetDefNameContext, (uint32_t size, char* name), (size, name))                 \
    X(ZPRESULT, ZPCSetDefNameContext, (uint32_t length, const char* name), (length, name))       \
    /* isSet: 1 when a preferred tree is set. */                                                 \
    X(ZPRESULT, ZPCGetPrefDsTreeName, (char* name, uint8_t* isSet), (name, isSet))               \
    X(ZPRESULT, ZPCSetPrefDsTreeName, (uint32_t length, const char* name), (length, name))       \
    X(ZPRESULT, ZPGetZPNetVersion,                                                               \
      (uint8_t* majorVersion, uint8_t* minorVersion, uint8_t* revision, uint8_t* beta),          \
      (majorVersion, minorVersion, revision, beta))                                              \
    /* Context handles and keys. value: a uint32_t for integer keys, a zpunicode    \
       buffer (514 units to get, a string to set) for string keys. */                            \
    X(ZPRESULT, ZPDSCreateContextHandle, (ZPCONTEXT * context), (context))                       \
    X(ZPRESULT, ZPDSDuplicateContextHandle, (ZPCONTEXT source, ZPCONTEXT* duplicate),            \
      (source, duplicate))                                                                       \
    X(ZPRESULT, ZPDSFreeContext, (ZPCONTEXT context), (context))                                 \
    X(ZPRESULT, ZPDSGetContext, (ZPCONTEXT context, uint32_t key, void* value),                  \
      (context, key, value))                                                                     \
    X(ZPRESULT, ZPDSSetContext, (ZPCONTEXT context, uint32_t key, void* value),                  \
      (context, key, value))                                                                     \
    /* Login, logout, passwords. */                                                   \
    X(ZPRESULT, ZPDSLogin,                                                                       \
      (ZPCONTEXT context, uint32_t optionsFlag, const zpunicode* objectName,                     \
       const char* password, uint32_t validityPeriod),                                           \
      (context, optionsFlag, objectName, password, validityPeriod))                              \
    X(ZPRESULT, ZPDSLogout, (ZPCONTEXT context), (context))                                      \
    X(ZPRESULT, ZPDSWhoami, (ZPCONTEXT context, zpunicode* objectName), (context, objectName))   \
    X(ZPRESULT, ZPDSChangeObjectPassword,                                                        \
      (ZPCONTEXT context, uint32_t optionsFlag, const zpunicode* objectName,                     \
       const char* oldPassword, const char* newPassword),                                        \
      (context, optionsFlag, objectName, oldPassword, newPassword))                              \
    X(ZPRESULT, ZPDSGenerateObjectKeyPair,                                                       \
      (ZPCONTEXT context, const zpunicode* objectName, const char* password,                     \
       uint32_t optionsFlag),                                                                    \
      (context, objectName, password, optionsFlag))                                              \
    X(ZPRESULT, ZPDSVerifyObjectPassword,                                                        \
      (ZPCONTEXT context, uint32_t optionsFlag, const zpunicode* objectName,                     \
       const char* password),                                                                    \
      (context, optionsFlag, objectName, password))                                              \
    /* Authentication state. */                                                       \
    X(ZPRESULT, ZPDSCanDSAuthenticate, (ZPCONTEXT context), (context))                           \
    X(ZPRESULT, ZPDSAuthenticateConn, (ZPCONTEXT context, ZPCONN conn), (context, conn))         \
    X(ZPRESULT, ZPDSGetServerDN, (ZPCONTEXT context, ZPCONN conn, zpunicode* serverDN),          \
      (context, conn, serverDN))                                                                 \
    /* Three 32-bit outs; reserved1 and reserved2 are optional outs the bridge passes as null. */\
    X(ZPRESULT, ZPDSGetDSVerInfo,                                                                \
      (ZPCONN conn, uint32_t* value1, uint32_t* value2, void* reserved1, uint32_t* value3,       \
       void* reserved2),                                                                         \
      (conn, value1, value2, reserved1, value3, reserved2))

ZP_DECLARE_FUNCTIONS(ZP_DIR_CONTEXT_FUNCTIONS)
