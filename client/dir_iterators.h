// Arbor directory (ZPDIR32.DLL): iterators over listings and searches. An installed
// directory library may lack these functions, so the bridge binds them by name at load
// (ZP_DS_ITERATOR_FUNCTION_NAMES) through the pointer types below, never by import.
#pragma once

#include "dir_buffers.h"
#include "zpdefs.h"

// Iterator handle; -1 when none was made.
using ZPDSITERATOR = int32_t;

// Every function returns a completion code; ZPDSItrAtFirst and ZPDSItrAtEOF return a flag in
// the low byte instead. Integer arguments without a documented role are passed through as
// the caller gives them. Optional names may be null. The fetch functions put the entries
// into reply and continue across calls through iterationHandle.
#define ZP_DIR_ITERATOR_FUNCTIONS(X)                                                             \
    /* firstName: up to 32 units; secondName: up to 100 units. */                                \
    X(ZPRESULT, ZPDSItrCreateSearch,                                                             \
      (ZPCONTEXT context, const zpunicode* baseObjectName, uint32_t value1, uint32_t value2,     \
       uint32_t value3, uint32_t value4, uint32_t value5, uint32_t value6, uint32_t value7,      \
       const zpunicode* firstName, const zpunicode* secondName, uint32_t value8,                 \
       uint32_t value9, ZPDSITERATOR* iterator),                                                 \
      (context, baseObjectName, value1, value2, value3, value4, value5, value6, value7,          \
       firstName, secondName, value8, value9, iterator))                                         \
    X(ZPRESULT, ZPDSItrCreateList,                                                               \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* className,               \
       const zpunicode* subordinateName, uint32_t value1, uint32_t value2,                       \
       ZPDSITERATOR* iterator),                                                                  \
      (context, objectName, className, subordinateName, value1, value2, iterator))               \
    X(ZPRESULT, ZPDSItrDestroy, (ZPDSITERATOR iterator), (iterator))                             \
    X(ZPRESULT, ZPDSItrClone, (ZPDSITERATOR iterator, ZPDSITERATOR * newIterator),               \
      (iterator, newIterator))                                                                   \
    X(ZPRESULT, ZPDSItrAtFirst, (ZPDSITERATOR iterator), (iterator))                             \
    X(ZPRESULT, ZPDSItrAtEOF, (ZPDSITERATOR iterator), (iterator))                               \
    X(ZPRESULT, ZPDSItrGetInfo,                                                                  \
      (ZPDSITERATOR iterator, uint8_t * firstFlag, uint8_t * secondFlag),                        \
      (iterator, firstFlag, secondFlag))                                                         \
    X(ZPRESULT, ZPDSItrGetPosition,                                                              \
      (ZPDSITERATOR iterator, uint32_t * position, uint32_t value),                              \
      (iterator, position, value))                                                               \
    X(ZPRESULT, ZPDSItrSetPosition,                                                              \
      (ZPDSITERATOR iterator, uint32_t position, uint32_t value),                                \
      (iterator, position, value))                                                               \
    X(ZPRESULT, ZPDSItrSetPositionFromIterator,                                                  \
      (ZPDSITERATOR iterator, ZPDSITERATOR source, uint32_t value),                              \
      (iterator, source, value))                                                                 \
    /* attrName: up to 32 units; reserved: 0. */                                                 \
    X(ZPRESULT, ZPDSItrTypeDown,                                                                 \
      (ZPDSITERATOR iterator, const zpunicode* attrName, const zpunicode* value,                 \
       uint32_t reserved, uint32_t option),                                                      \
      (iterator, attrName, value, reserved, option))                                             \
    X(ZPRESULT, ZPDSItrSkip,                                                                     \
      (ZPDSITERATOR iterator, int32_t count, uint32_t value, int32_t * skipped),                 \
      (iterator, count, value, skipped))                                                         \
    X(ZPRESULT, ZPDSItrGetNext,                                                                  \
      (ZPDSITERATOR iterator, uint32_t count, uint32_t value, ZPITERATION* iterationHandle,      \
       ZPDSBUF reply),                                                                           \
      (iterator, count, value, iterationHandle, reply))                                          \
    X(ZPRESULT, ZPDSItrGetPrev,                                                                  \
      (ZPDSITERATOR iterator, uint32_t count, uint32_t value, ZPITERATION* iterationHandle,      \
       ZPDSBUF reply),                                                                           \
      (iterator, count, value, iterationHandle, reply))                                          \
    X(ZPRESULT, ZPDSItrGetCurrent,                                                               \
      (ZPDSITERATOR iterator, ZPITERATION * iterationHandle, ZPDSBUF reply),                     \
      (iterator, iterationHandle, reply))                                                        \
    X(ZPRESULT, ZPDSItrCount,                                                                    \
      (ZPDSITERATOR iterator, uint32_t value1, uint32_t value2, uint32_t value3,                 \
       uint32_t * count),                                                                        \
      (iterator, value1, value2, value3, count))

ZP_DECLARE_FUNCTIONS(ZP_DIR_ITERATOR_FUNCTIONS)

// Export names, in the order of the table above (the order in which they are looked up).
#define ZP_DS_ITERATOR_NAME(ret, name, params, args) #name,
inline constexpr const char* ZP_DS_ITERATOR_FUNCTION_NAMES[16] = {
    ZP_DIR_ITERATOR_FUNCTIONS(ZP_DS_ITERATOR_NAME)};
#undef ZP_DS_ITERATOR_NAME
static_assert(ZP_DS_ITERATOR_FUNCTION_NAMES[15] != nullptr, "sixteen iterator functions");
