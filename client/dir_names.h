// Arbor directory (ZPDIR32.DLL): name transformations and resolution, attribute syntaxes,
// and a file server's time.
#pragma once

#include "dir_buffers.h"
#include "zpdefs.h"

// Output names go into caller buffers of the same capacity as the input: 129 units for
// abbreviated names and attribute-name abbreviations, 257 units for canonical and type-free
// names.
#define ZP_DIR_NAME_FUNCTIONS(X)                                                                 \
    X(ZPRESULT, ZPDSAbbreviateName,                                                              \
      (ZPCONTEXT context, const zpunicode* name, zpunicode* abbreviatedName),                    \
      (context, name, abbreviatedName))                                                          \
    X(ZPRESULT, ZPDSCanonicalizeName,                                                            \
      (ZPCONTEXT context, const zpunicode* name, zpunicode* canonicalName),                      \
      (context, name, canonicalName))                                                            \
    X(ZPRESULT, ZPDSRemoveAllTypes,                                                              \
      (ZPCONTEXT context, const zpunicode* name, zpunicode* typelessName),                       \
      (context, name, typelessName))                                                             \
    X(ZPRESULT, ZPDSReplaceAttrNameAbbrev,                                                       \
      (ZPCONTEXT context, const zpunicode* text, zpunicode* replacedText),                       \
      (context, text, replacedText))                                                             \
    /* Either output may be null. */                                                             \
    X(ZPRESULT, ZPDSResolveName,                                                                 \
      (ZPCONTEXT context, const zpunicode* objectName, ZPCONN* conn, uint32_t* objectId),        \
      (context, objectName, conn, objectId))                                                     \
    X(ZPRESULT, ZPDSGetSyntaxID,                                                                 \
      (ZPCONTEXT context, const zpunicode* attrName, uint32_t* syntax),                          \
      (context, attrName, syntax))                                                               \
    /* syntaxNames: null with allSyntaxes set. */                                                \
    X(ZPRESULT, ZPDSReadSyntaxes,                                                                \
      (ZPCONTEXT context, uint32_t infoType, uint32_t allSyntaxes, ZPDSBUF syntaxNames,          \
       ZPITERATION* iterationHandle, ZPDSBUF reply),                                             \
      (context, infoType, allSyntaxes, syntaxNames, iterationHandle, reply))                     \
    X(ZPRESULT, ZPGetFileServerUTCTime, (ZPCONN conn, uint32_t* time), (conn, time))

// The four functions that rewrite a name or text receive no capacity, so the caller must supply
// the full output buffer beforehand: 257 units for a canonical name, for example, which leaves 256
// for text once the terminator is counted. ZPDSResolveName gives its results through two pointers,
// and a caller wanting just the connection passes null for objectId. ZPDSReadSyntaxes takes
// iterationHandle by pointer because its state carries over between calls, so the same variable
// has to be passed again to continue a reading. ZPGetFileServerUTCTime is the one function here
// that takes a connection in place of a directory context.
ZP_DECLARE_FUNCTIONS(ZP_DIR_NAME_FUNCTIONS)
