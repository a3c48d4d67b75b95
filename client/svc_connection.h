// Core services (ZPSVC32.DLL): library initialisation and termination, the default
// connection, the connection count limit and broadcast mode, file-server login and
// bindery passwords.
#pragma once

#include "zpdefs.h"

// Object types are 16 bits wide in the client; the bridge passes the low bits.
// Passwords are local strings (converted with toLocalPathText), names local strings.
// Codes these functions return (bad password, not logged in, invalid connection) are
// declared with the connection codes in conn_connections.h.
#define ZP_SVC_CONNECTION_FUNCTIONS(X)                                                           \
    /* Library lifecycle: the bridge passes null for every argument. */                         \
    X(ZPRESULT, ZPInitialize, (void* reserved1, void* reserved2), (reserved1, reserved2))        \
    X(ZPRESULT, ZPTerminate, (void* reserved), (reserved))                                       \
    /* Connections. */                                                                \
    X(ZPRESULT, ZPGetDefaultConnectionID, (ZPCONN * conn), (conn))                               \
    /* The one 16-bit out-value that ClxJNI.ZPCGetNumConns reports first. */                     \
    X(ZPRESULT, ZPGetMaxConns, (uint16_t * maxConns), (maxConns))                                \
    /* ZPCSetConnInfoLong with information type 2 (broadcast state). */                          \
    X(ZPRESULT, ZPSetBroadcastMode, (ZPCONN conn, uint32_t mode), (conn, mode))                  \
    /* File-server login and bindery passwords. */                                    \
    X(ZPRESULT, ZPLoginToFileServer,                                                             \
      (ZPCONN conn, const char* objectName, uint16_t objectType, const char* password),          \
      (conn, objectName, objectType, password))                                                  \
    X(ZPRESULT, ZPChangeObjectPassword,                                                          \
      (ZPCONN conn, const char* objectName, uint16_t objectType, const char* oldPassword,        \
       const char* newPassword),                                                                 \
      (conn, objectName, objectType, oldPassword, newPassword))                                  \
    X(ZPRESULT, ZPVerifyObjectPassword,                                                          \
      (ZPCONN conn, const char* objectName, uint16_t objectType, const char* password),          \
      (conn, objectName, objectType, password))                                                  \
    X(ZPRESULT, ZPLogoutFromFileServer, (ZPCONN conn), (conn))

ZP_DECLARE_FUNCTIONS(ZP_SVC_CONNECTION_FUNCTIONS)
