// Base types, calling convention and the declaration scheme of the Zephra client libraries.
//
// Every client function is listed once, in a per-subject X-macro table:
//
//   #define ZP_CONN_HANDLE_FUNCTIONS(X)
//       X(ZPRESULT, ZPCCloseConn, (ZPCONN conn), (conn))
//       X(ZPRESULT, ZPCGetPrimConnRef, (ZPCONNREF * reference), (reference))
//   (each line but the last ending in a backslash)
//   ZP_DECLARE_FUNCTIONS(ZP_CONN_HANDLE_FUNCTIONS)
//
// X(return type, name, (typed parameters), (parameter names)). The bridge sees plain
// declarations; the simulated client expands the same table into recording stubs, so a
// declaration and its stand-in cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zpsizes.h"

#if defined(_WIN32)
#define ZPAPI __stdcall
#ifndef ZP_IMPORT  // the simulated client, which defines these functions, sets it empty
#define ZP_IMPORT __declspec(dllimport)
#endif
#else
#define ZPAPI
#define ZP_IMPORT
#endif

// Layout asserts pin records to the client's 32-bit layout; on 64-bit hosts pointers widen
// the records and the bridge only ever uses their members.
#if defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 4
#define ZP_LAYOUT_32 1
#else
#define ZP_LAYOUT_32 0
#endif

#if ZP_LAYOUT_32
#define ZP_ASSERT_SIZE(T, n) static_assert(sizeof(T) == (n), #T " size")
#define ZP_ASSERT_OFFSET(T, m, n) static_assert(offsetof(T, m) == (n), #T "." #m " offset")
#else
#define ZP_ASSERT_SIZE(T, n) static_assert(true)
#define ZP_ASSERT_OFFSET(T, m, n) static_assert(true)
#endif

// Completion code: 0 = success.
using ZPRESULT = int32_t;
// UTF-16 code unit of the directory and text libraries.
using zpunicode = char16_t;

// Opaque 32-bit client handles.
using ZPCONN = uint32_t;      // connection handle
using ZPCONNREF = uint32_t;   // connection reference
using ZPCONTEXT = uint32_t;   // directory context handle
using ZPITERATION = int32_t;  // directory iteration handle (-1 starts and ends an iteration)
using ZPDIRHANDLE = uint8_t;  // server directory handle
using ZPEAHANDLE = uint32_t;  // extended-attribute handle
using ZPSEMHANDLE = uint32_t; // semaphore handle
using ZPFILEHANDLE = uint32_t;// server file handle
using ZPTEXTHANDLE = void*;   // text conversion table handle

#define ZP_DECLARE_ONE(ret, name, params, args) extern "C" ZP_IMPORT ret ZPAPI name params;
#define ZP_DECLARE_FUNCTIONS(TABLE) TABLE(ZP_DECLARE_ONE)
