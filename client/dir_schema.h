// Arbor directory (ZPDIR32.DLL): attribute and class definitions of the schema. The
// definition records are declared with the buffer readers.
#pragma once

#include "dir_buffers.h"
#include "zpdefs.h"

// Attribute and class names are zero-terminated Unicode of up to 32 units. Replies of the two
// read functions are read with ZPDSGetAttrDef, ZPDSGetClassDefCount and ZPDSGetClassDef.
#define ZP_DIR_SCHEMA_FUNCTIONS(X)                                                               \
    X(ZPRESULT, ZPDSDefineAttr,                                                                  \
      (ZPCONTEXT context, const zpunicode* attrName, const ZPDSAttrDef* attrDef),                \
      (context, attrName, attrDef))                                                              \
    /* classItems: the class's item lists, put with ZPDSBeginClassItem / ZPDSPutClassItem. */    \
    X(ZPRESULT, ZPDSDefineClass,                                                                 \
      (ZPCONTEXT context, const zpunicode* className, const ZPDSClassDef* classDef,              \
       ZPDSBUF classItems),                                                                      \
      (context, className, classDef, classItems))                                                \
    /* optionalAttrs: attribute names to add to the class. */                                    \
    X(ZPRESULT, ZPDSModifyClassDef,                                                              \
      (ZPCONTEXT context, const zpunicode* className, ZPDSBUF optionalAttrs),                    \
      (context, className, optionalAttrs))                                                       \
    X(ZPRESULT, ZPDSRemoveAttrDef, (ZPCONTEXT context, const zpunicode* attrName),               \
      (context, attrName))                                                                       \
    X(ZPRESULT, ZPDSRemoveClassDef, (ZPCONTEXT context, const zpunicode* className),             \
      (context, className))                                                                      \
    /* attrNames / classNames: null with the all flag set. */                                    \
    X(ZPRESULT, ZPDSReadAttrDef,                                                                 \
      (ZPCONTEXT context, uint32_t infoType, uint32_t allAttrs, ZPDSBUF attrNames,               \
       ZPITERATION* iterationHandle, ZPDSBUF attrDefs),                                          \
      (context, infoType, allAttrs, attrNames, iterationHandle, attrDefs))                       \
    X(ZPRESULT, ZPDSReadClassDef,                                                                \
      (ZPCONTEXT context, uint32_t infoType, uint32_t allClasses, ZPDSBUF classNames,            \
       ZPITERATION* iterationHandle, ZPDSBUF classDefs),                                         \
      (context, infoType, allClasses, classNames, iterationHandle, classDefs))

ZP_DECLARE_FUNCTIONS(ZP_DIR_SCHEMA_FUNCTIONS)
