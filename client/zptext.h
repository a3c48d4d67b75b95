// Locale and Unicode (ZPTEXT32.DLL).
#pragma once

#include "zpdefs.h"

// Filled by ZPTextLocaleInfo; the bridge reads only the two values the tables are built for.
struct ZPLocaleInfo {
    // Fifty-six opaque bytes that place country at offset 56. ZPTextLocaleInfo receives only a
    // pointer and no size, so these bytes have to stay even though nothing here reads them;
    // dropping or resizing them would shift both values below.
    uint8_t reserved0[56];
    // Paired with codePage for ZPTextInitTables, which takes the two in the opposite order:
    // codePage first, country second. Both are int32_t, so a swapped call would still compile.
    int32_t country;    // offset 56
    int32_t codePage;   // offset 60
    // Pads the record from offset 64, where codePage ends, to its full 128 bytes, so that a
    // caller's variable has room for the whole record.
    uint8_t reserved1[64];
};
// Checked on every host, unlike ZP_ASSERT_SIZE, which checks nothing on 64-bit builds. The record
// holds no pointers, so its size is the same on both: 56 + 4 + 4 + 64 = 128.
static_assert(sizeof(ZPLocaleInfo) == 128);
static_assert(offsetof(ZPLocaleInfo, country) == 56 && offsetof(ZPLocaleInfo, codePage) == 60);

// Notes inside the table must be block comments: the backslashes join all rows into one logical
// line, so a line comment would swallow every row after it. The two families count differently:
// for a two-unit result, ZPUSByteToUnicode reports length 2, while ZPTextLocalToUnicode reports 3
// because it includes the terminator. Both table handles are plain ZPTEXTHANDLE pointers, so the
// compiler cannot catch one direction's handle passed to the other's conversion. ZPTextCopyCount
// limits characters rather than bytes, so with multi-byte text the destination may need more bytes
// than count.
#define ZP_TEXT_FUNCTIONS(X)                                                                     \
    /* Standard conversion service. */                                                           \
    X(ZPRESULT, ZPUSStandardUnicodeInit, (void), ())                                             \
    X(ZPRESULT, ZPUSStandardUnicodeRelease, (void), ())                                          \
    X(ZPRESULT, ZPUSUnicodeToByte,                                                               \
      (char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length),                \
      (dest, destSize, source, length))                                                          \
    X(ZPRESULT, ZPUSUnicodeToBytePath,                                                           \
      (char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length),                \
      (dest, destSize, source, length))                                                          \
    /* length: units written, without the terminator. */                                         \
    X(ZPRESULT, ZPUSByteToUnicode,                                                               \
      (zpunicode* dest, uint32_t capacity, const char* source, uint32_t* length),                \
      (dest, capacity, source, length))                                                          \
    /* Locale and conversion tables. */                                                          \
    X(char*, ZPTextSetLocale, (int32_t category, const char* locale), (category, locale))        \
    X(ZPLocaleInfo*, ZPTextLocaleInfo, (ZPLocaleInfo * info), (info))                            \
    X(ZPRESULT, ZPTextInitTables, (int32_t codePage, int32_t country), (codePage, country))      \
    X(ZPRESULT, ZPTextFreeTables, (void), ())                                                    \
    X(ZPRESULT, ZPTextUnicodeToLocalHandle, (ZPTEXTHANDLE * handle), (handle))                   \
    X(ZPRESULT, ZPTextLocalToUnicodeHandle, (ZPTEXTHANDLE * handle), (handle))                   \
    /* length: bytes or units written, with the terminator. */                                   \
    X(ZPRESULT, ZPTextUnicodeToLocal,                                                            \
      (ZPTEXTHANDLE handle, char* dest, uint32_t destSize, const zpunicode* source,              \
       uint32_t noMap, uint32_t* length),                                                        \
      (handle, dest, destSize, source, noMap, length))                                           \
    X(ZPRESULT, ZPTextLocalToUnicode,                                                            \
      (ZPTEXTHANDLE handle, zpunicode* dest, uint32_t capacity, const char* source,              \
       uint32_t noMap, uint32_t* length),                                                        \
      (handle, dest, capacity, source, noMap, length))                                           \
    /* Local strings, multi-byte aware. */                                                       \
    X(char*, ZPTextFitString, (char* string, uint32_t size), (string, size))                     \
    X(uint32_t, ZPTextLength, (const char* string), (string))                                    \
    X(uint32_t, ZPTextByteLength, (const char* string), (string))                                \
    X(uint32_t, ZPTextBoundedLength, (const char* string, uint32_t limit), (string, limit))      \
    X(uint32_t, ZPTextCharValue, (const char* position), (position))                             \
    X(char*, ZPTextNextChar, (const char* position), (position))                                 \
    X(char*, ZPTextPrevChar, (const char* start, const char* position), (start, position))       \
    X(char*, ZPTextBoundedCopy, (char* dest, const char* source, uint32_t size),                 \
      (dest, source, size))                                                                      \
    /* count: characters, the terminator counting as one. */                                    \
    X(char*, ZPTextCopyCount, (char* dest, const char* source, uint32_t count),                  \
      (dest, source, count))                                                                     \
    X(int32_t, ZPTextCompare, (const char* a, const char* b), (a, b))                            \
    /* Unicode strings. */                                                                       \
    X(uint32_t, ZPTextUniLength, (const zpunicode* string), (string))                            \
    X(uint32_t, ZPTextUniSize, (const zpunicode* string), (string))                              \
    X(zpunicode*, ZPTextUniCopy, (zpunicode * dest, const zpunicode* source), (dest, source))

// Turns each row into one prototype; the ZPTextLength row becomes extern "C" ZP_IMPORT uint32_t
// ZPAPI ZPTextLength (const char* string). The fourth column is dropped here and serves only
// expansions that forward the arguments. ZPTextFormat stays outside the table because a variable
// argument list has no names to forward, and because ZPAPI is __stdcall on Windows, where the
// callee removes a fixed number of arguments.
ZP_DECLARE_FUNCTIONS(ZP_TEXT_FUNCTIONS)

// Formats into dest like sprintf, over local strings; returns the bytes written (cdecl).
extern "C" ZP_IMPORT int32_t ZPTextFormat(char* dest, const char* format, ...);
