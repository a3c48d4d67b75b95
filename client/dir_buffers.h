// Arbor directory (ZPDIR32.DLL): request and reply buffers, search filters, and the readers
// that take names, counts and definitions out of a reply. Also the completion codes of the
// directory library for objects, schema, buffers and iterations.
#pragma once

#include "zpdefs.h"

// Buffer record behind a directory buffer handle (a Java int holding its address). The
// client owns and formats it; the bridge reads only these three fields. The client's record
// may be longer.
struct ZPDSBuffer {
    uint8_t reserved0[12];
    uint32_t dataLength;    // offset 12: number of data bytes (the length of a reply)
    uint32_t reserved1;
    uint8_t* readPosition;  // offset 20: next byte to be read; reading advances it
    uint8_t* data;          // offset 24: first data byte
};
ZP_ASSERT_OFFSET(ZPDSBuffer, dataLength, 12);
ZP_ASSERT_OFFSET(ZPDSBuffer, readPosition, 20);
ZP_ASSERT_OFFSET(ZPDSBuffer, data, 24);

using ZPDSBUF = ZPDSBuffer*;
// Search-filter cursor; opaque to the bridge.
using ZPDSFILTER = void*;
// Releases a value record that a filter token carried (called by the client when the filter
// is put into a buffer or discarded). A plain function, not ZPAPI.
using ZPDSFreeValueFn = void (*)(uint32_t syntax, void* value);

// Filter tokens, in infix order with END last. VALUE carries a value record of the token's
// syntax and ATTR_NAME a string; the others carry no value.
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_END = 0;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_OR = 1;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_AND = 2;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_NOT = 3;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_OPEN = 4;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_CLOSE = 5;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_VALUE = 6;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_EQUAL = 7;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_GREATER_OR_EQUAL = 8;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_LESS_OR_EQUAL = 9;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_APPROX = 10;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_ATTR_NAME = 14;
inline constexpr uint32_t ZP_DS_FILTER_TOKEN_PRESENT = 15;

// Buffer operations of ZPDSInitBuf: what a request or reply buffer is prepared for.
inline constexpr uint32_t ZP_DS_OP_READ = 3;           // attribute names to read
inline constexpr uint32_t ZP_DS_OP_COMPARE = 4;        // one attribute name and value
inline constexpr uint32_t ZP_DS_OP_LIST = 5;           // no request items; closes a listing's iteration
inline constexpr uint32_t ZP_DS_OP_SEARCH = 6;         // attribute names to return; filters
inline constexpr uint32_t ZP_DS_OP_ADD_ENTRY = 7;      // attribute names and values
inline constexpr uint32_t ZP_DS_OP_MODIFY_ENTRY = 9;   // changes, each with its values
inline constexpr uint32_t ZP_DS_OP_SEARCH_FILTER = 10; // a search filter
inline constexpr uint32_t ZP_DS_OP_READ_ATTR_DEF = 12; // attribute names of a schema read
inline constexpr uint32_t ZP_DS_OP_DEFINE_CLASS = 14;  // class items of a class definition
inline constexpr uint32_t ZP_DS_OP_READ_CLASS_DEF = 15;// class names of a schema read
inline constexpr uint32_t ZP_DS_OP_MODIFY_CLASS_DEF = 16; // class items to add
inline constexpr uint32_t ZP_DS_OP_LIST_ATTRS_EFFECTIVE_RIGHTS = 19;
inline constexpr uint32_t ZP_DS_OP_READ_SYNTAXES = 40; // syntax names of a schema read

// Change types of ZPDSPutChange.
inline constexpr uint32_t ZP_DS_CHANGE_ADD_ATTRIBUTE = 0;
inline constexpr uint32_t ZP_DS_CHANGE_REMOVE_ATTRIBUTE = 1;
inline constexpr uint32_t ZP_DS_CHANGE_ADD_VALUE = 2;
inline constexpr uint32_t ZP_DS_CHANGE_REMOVE_VALUE = 3;
inline constexpr uint32_t ZP_DS_CHANGE_CLEAR_ATTRIBUTE = 6;

// Information types of ZPDSRead and ZPDSSearch: attribute names only, or names and values.
inline constexpr uint32_t ZP_DS_INFO_ATTRIBUTE_NAMES = 0;
inline constexpr uint32_t ZP_DS_INFO_ATTRIBUTE_VALUES = 1;

// Search scopes.
inline constexpr uint32_t ZP_DS_SEARCH_ENTRY = 0;
inline constexpr uint32_t ZP_DS_SEARCH_SUBORDINATES = 1;
inline constexpr uint32_t ZP_DS_SEARCH_SUBTREE = 2;

// Entry-information bits of context key 12: each selects one item of an entry record.
inline constexpr uint32_t ZP_DSI_OUTPUT_FIELDS = 0x1;
inline constexpr uint32_t ZP_DSI_ENTRY_ID = 0x2;
inline constexpr uint32_t ZP_DSI_ENTRY_FLAGS = 0x4;
inline constexpr uint32_t ZP_DSI_SUBORDINATE_COUNT = 0x8;
inline constexpr uint32_t ZP_DSI_MODIFICATION_TIME = 0x10;
inline constexpr uint32_t ZP_DSI_MODIFICATION_TIMESTAMP = 0x20;
inline constexpr uint32_t ZP_DSI_CREATION_TIMESTAMP = 0x40;
inline constexpr uint32_t ZP_DSI_PARTITION_ROOT_ID = 0x80;
inline constexpr uint32_t ZP_DSI_PARENT_ID = 0x100;
inline constexpr uint32_t ZP_DSI_REVISION_COUNT = 0x200;
inline constexpr uint32_t ZP_DSI_REPLICA_TYPE = 0x400;
inline constexpr uint32_t ZP_DSI_BASE_CLASS = 0x800;
inline constexpr uint32_t ZP_DSI_ENTRY_RDN = 0x1000;
inline constexpr uint32_t ZP_DSI_ENTRY_DN = 0x2000;
inline constexpr uint32_t ZP_DSI_PARTITION_ROOT_DN = 0x4000;
inline constexpr uint32_t ZP_DSI_PARENT_DN = 0x8000;
inline constexpr uint32_t ZP_DSI_PURGE_TIME = 0x10000;
inline constexpr uint32_t ZP_DSI_DEREFERENCE_BASE_CLASS = 0x20000;
inline constexpr uint32_t ZP_DSI_REPLICA_NUMBER = 0x40000;
inline constexpr uint32_t ZP_DSI_REPLICA_STATE = 0x80000;

// Entry flags of an entry record and of the object information record.
inline constexpr uint32_t ZP_DS_ENTRY_ALIAS = 0x1;
inline constexpr uint32_t ZP_DS_ENTRY_PARTITION_ROOT = 0x2;
inline constexpr uint32_t ZP_DS_ENTRY_CONTAINER = 0x4;

// Attribute definition, as ZPDSGetAttrDef fills it and ZPDSDefineAttr takes it.
struct ZPDSAttrDef {
    uint32_t attrFlags;       // offset 0
    uint32_t syntaxId;        // offset 4
    uint32_t lowerLimit;      // offset 8
    uint32_t upperLimit;      // offset 12
    uint32_t asn1IdLength;    // offset 16: bytes of asn1IdData in use
    uint8_t asn1IdData[32];   // offset 20
};
ZP_ASSERT_SIZE(ZPDSAttrDef, 52);
ZP_ASSERT_OFFSET(ZPDSAttrDef, attrFlags, 0);
ZP_ASSERT_OFFSET(ZPDSAttrDef, syntaxId, 4);
ZP_ASSERT_OFFSET(ZPDSAttrDef, lowerLimit, 8);
ZP_ASSERT_OFFSET(ZPDSAttrDef, upperLimit, 12);
ZP_ASSERT_OFFSET(ZPDSAttrDef, asn1IdLength, 16);
ZP_ASSERT_OFFSET(ZPDSAttrDef, asn1IdData, 20);

// Class definition, as ZPDSGetClassDef fills it and ZPDSDefineClass takes it.
struct ZPDSClassDef {
    uint32_t classFlags;      // offset 0
    uint32_t asn1IdLength;    // offset 4
    uint8_t asn1IdData[32];   // offset 8
};
ZP_ASSERT_SIZE(ZPDSClassDef, 40);
ZP_ASSERT_OFFSET(ZPDSClassDef, classFlags, 0);
ZP_ASSERT_OFFSET(ZPDSClassDef, asn1IdLength, 4);
ZP_ASSERT_OFFSET(ZPDSClassDef, asn1IdData, 8);

// Syntax definition, filled by ZPDSGetSyntaxDef.
struct ZPDSSyntaxDef {
    uint32_t id;              // offset 0
    zpunicode defStr[34];     // offset 4: up to 33 units and the terminator
    uint16_t flags;           // offset 72
};
ZP_ASSERT_SIZE(ZPDSSyntaxDef, 76);
ZP_ASSERT_OFFSET(ZPDSSyntaxDef, id, 0);
ZP_ASSERT_OFFSET(ZPDSSyntaxDef, defStr, 4);
ZP_ASSERT_OFFSET(ZPDSSyntaxDef, flags, 72);

// Object information, filled by ZPDSGetObjectName (from a listing reply) and
// ZPDSReadObjectInfo.
struct ZPDSObjectInfo {
    uint32_t objectFlags;       // offset 0
    uint32_t subordinateCount;  // offset 4
    uint32_t modificationTime;  // offset 8
    zpunicode baseClass[ZP_DS_SCHEMA_NAME_UNITS];  // offset 12: up to 32 units and the terminator
    uint8_t filler[2];          // offset 78
};
ZP_ASSERT_SIZE(ZPDSObjectInfo, 80);
ZP_ASSERT_OFFSET(ZPDSObjectInfo, objectFlags, 0);
ZP_ASSERT_OFFSET(ZPDSObjectInfo, subordinateCount, 4);
ZP_ASSERT_OFFSET(ZPDSObjectInfo, modificationTime, 8);
ZP_ASSERT_OFFSET(ZPDSObjectInfo, baseClass, 12);
ZP_ASSERT_OFFSET(ZPDSObjectInfo, filler, 78);

// Completion codes of the directory library (negative; the bridge's own -1, -302, -353 and
// -753 are not among them). ZP_ERR_DS_NO_SUCH_ENTRY and the context and authentication codes
// are declared with the context functions.
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_ATTRIBUTE = -603;      // the object has no such attribute
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_VALUE = -611;          // the attribute has no such value
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_CLASS = -612;          // no class definition of that name
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_SYNTAX = -613;         // unknown syntax id or name
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_PARTITION = -614;      // no partition rooted there
inline constexpr ZPRESULT ZP_ERR_DS_NO_SUCH_REPLICA = -615;        // the server holds no such replica
inline constexpr ZPRESULT ZP_ERR_DS_ENTRY_EXISTS = -616;           // an object of that name exists
inline constexpr ZPRESULT ZP_ERR_DS_ATTRIBUTE_EXISTS = -617;       // attribute definition exists
inline constexpr ZPRESULT ZP_ERR_DS_CLASS_EXISTS = -618;           // class definition exists
inline constexpr ZPRESULT ZP_ERR_DS_REPLICA_EXISTS = -619;         // the server holds a replica already
inline constexpr ZPRESULT ZP_ERR_DS_VALUE_EXISTS = -620;           // the attribute has that value already
inline constexpr ZPRESULT ZP_ERR_DS_ATTRIBUTE_NOT_ALLOWED = -621;  // not in the object's class
inline constexpr ZPRESULT ZP_ERR_DS_MANDATORY_MISSING = -622;      // a mandatory attribute has no value
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_NAME = -623;           // a name that cannot be parsed
inline constexpr ZPRESULT ZP_ERR_DS_SYNTAX_MISMATCH = -624;        // a value does not fit its syntax
inline constexpr ZPRESULT ZP_ERR_DS_HAS_SUBORDINATES = -625;       // remove of a non-leaf object
inline constexpr ZPRESULT ZP_ERR_DS_NO_ACCESS = -626;              // the caller lacks the rights
inline constexpr ZPRESULT ZP_ERR_DS_PARTITION_BUSY = -627;         // a partition operation is under way
inline constexpr ZPRESULT ZP_ERR_DS_BUFFER_FULL = -640;            // no room for the item in the buffer
inline constexpr ZPRESULT ZP_ERR_DS_BUFFER_EMPTY = -641;           // no further item in the reply
inline constexpr ZPRESULT ZP_ERR_DS_WRONG_BUFFER_OPERATION = -642; // buffer initialised for another operation
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_ITERATION = -643;      // not a live iteration handle
inline constexpr ZPRESULT ZP_ERR_DS_END_OF_ITERATION = -644;       // an iterator has no further entry
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_ITERATOR = -645;       // not a live iterator handle
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_FILTER = -646;         // filter tokens out of order
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_INFO_TYPE = -647;      // information type not known
inline constexpr ZPRESULT ZP_ERR_DS_REPLY_TOO_LARGE = -648;        // one reply item exceeds the buffer
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_BUFFER = -638;         // not a live directory buffer
inline constexpr ZPRESULT ZP_ERR_DS_INVALID_CURSOR = -639;         // not a live filter cursor

// Names are zero-terminated Unicode; output names go into caller buffers of 257 units (object,
// attribute, partition and server names) or 33 units (definition, class item and syntax
// names). Reading functions advance the buffer's read position past the item.
#define ZP_DIR_BUFFER_FUNCTIONS(X)                                                               \
    /* Buffers. */                                                                               \
    X(ZPRESULT, ZPDSAllocBuf, (uint32_t size, ZPDSBUF * buffer), (size, buffer))                 \
    X(ZPRESULT, ZPDSFreeBuf, (ZPDSBUF buffer), (buffer))                                         \
    X(ZPRESULT, ZPDSInitBuf, (ZPCONTEXT context, uint32_t operation, ZPDSBUF buffer),            \
      (context, operation, buffer))                                                              \
    /* Request items. value: a value record of the syntax. */                                    \
    X(ZPRESULT, ZPDSPutAttrName, (ZPCONTEXT context, ZPDSBUF buffer, const zpunicode* attrName), \
      (context, buffer, attrName))                                                               \
    X(ZPRESULT, ZPDSPutAttrVal,                                                                  \
      (ZPCONTEXT context, ZPDSBUF buffer, uint32_t syntax, const void* value),                   \
      (context, buffer, syntax, value))                                                          \
    X(ZPRESULT, ZPDSPutChange,                                                                   \
      (ZPCONTEXT context, ZPDSBUF buffer, uint32_t changeType, const zpunicode* attrName),       \
      (context, buffer, changeType, attrName))                                                   \
    X(ZPRESULT, ZPDSBeginClassItem, (ZPCONTEXT context, ZPDSBUF buffer), (context, buffer))      \
    X(ZPRESULT, ZPDSPutClassItem, (ZPCONTEXT context, ZPDSBUF buffer, const zpunicode* itemName),\
      (context, buffer, itemName))                                                               \
    /* Search filters. value: what the token needs (a value record, a name, or null); after a    \
       successful call it belongs to the filter, which releases it through freeValue. */         \
    X(ZPRESULT, ZPDSAllocFilter, (ZPDSFILTER * cursor), (cursor))                                \
    X(ZPRESULT, ZPDSAddFilterToken,                                                              \
      (ZPDSFILTER cursor, uint32_t token, void* value, uint32_t syntax),                         \
      (cursor, token, value, syntax))                                                            \
    X(ZPRESULT, ZPDSPutFilter,                                                                   \
      (ZPCONTEXT context, ZPDSBUF buffer, ZPDSFILTER cursor, ZPDSFreeValueFn freeValue),         \
      (context, buffer, cursor, freeValue))                                                      \
    /* Attribute values. size: bytes of the next value's record; value: room for it. */          \
    X(ZPRESULT, ZPDSComputeAttrValSize,                                                          \
      (ZPCONTEXT context, ZPDSBUF buffer, uint32_t syntax, uint32_t* size),                      \
      (context, buffer, syntax, size))                                                           \
    X(ZPRESULT, ZPDSGetAttrCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count),          \
      (context, buffer, count))                                                                  \
    X(ZPRESULT, ZPDSGetAttrVal, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t syntax, void* value),\
      (context, buffer, syntax, value))                                                          \
    /* Ends a continued operation early. */                                                      \
    X(ZPRESULT, ZPDSCloseIteration,                                                              \
      (ZPCONTEXT context, ZPITERATION iterationHandle, uint32_t operation),                      \
      (context, iterationHandle, operation))                                                     \
    /* Names and definitions. */                                                                 \
    X(ZPRESULT, ZPDSGetObjectCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count),        \
      (context, buffer, count))                                                                  \
    X(ZPRESULT, ZPDSGetObjectName,                                                               \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* objectName, uint32_t* attrCount,            \
       ZPDSObjectInfo* objectInfo),                                                              \
      (context, buffer, objectName, attrCount, objectInfo))                                      \
    X(ZPRESULT, ZPDSGetAttrName,                                                                 \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* attrName, uint32_t* valueCount,             \
       uint32_t* syntax),                                                                        \
      (context, buffer, attrName, valueCount, syntax))                                           \
    X(ZPRESULT, ZPDSGetAttrDef,                                                                  \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* attrName, ZPDSAttrDef* attrDef),            \
      (context, buffer, attrName, attrDef))                                                      \
    X(ZPRESULT, ZPDSGetClassDefCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count),      \
      (context, buffer, count))                                                                  \
    X(ZPRESULT, ZPDSGetClassDef,                                                                 \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* className, ZPDSClassDef* classDef),         \
      (context, buffer, className, classDef))                                                    \
    X(ZPRESULT, ZPDSGetClassItemCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count),     \
      (context, buffer, count))                                                                  \
    X(ZPRESULT, ZPDSGetClassItem, (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* itemName),      \
      (context, buffer, itemName))                                                               \
    X(ZPRESULT, ZPDSGetSyntaxCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count),        \
      (context, buffer, count))                                                                  \
    X(ZPRESULT, ZPDSGetSyntaxDef,                                                                \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* syntaxName, ZPDSSyntaxDef* syntaxDef),      \
      (context, buffer, syntaxName, syntaxDef))                                                  \
    /* Partition listings. */                                                                    \
    X(ZPRESULT, ZPDSGetPartitionInfo,                                                            \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* partitionRoot, uint32_t* replicaType),      \
      (context, buffer, partitionRoot, replicaType))                                             \
    X(ZPRESULT, ZPDSGetServerName,                                                               \
      (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* serverName, uint32_t* partitionCount),      \
      (context, buffer, serverName, partitionCount))                                             \
    /* start, end: one partition's extended information inside the reply data. */               \
    X(ZPRESULT, ZPDSGetPartitionExtInfoPtr,                                                      \
      (ZPCONTEXT context, ZPDSBUF buffer, const void** start, const void** end),                 \
      (context, buffer, start, end))                                                             \
    /* data: a 32-bit value, a ZPDSTimestamp or a 257-unit name, by infoType. */                 \
    X(ZPRESULT, ZPDSGetPartitionExtInfo,                                                         \
      (ZPCONTEXT context, const void* start, const void* end, uint32_t infoType,                 \
       uint32_t* length, void* data),                                                            \
      (context, start, end, infoType, length, data))                                             \
    /* dsiInfo: the block ZPDSReadObjectDSIInfo filled; result: room for the piece asked for. */ \
    X(ZPRESULT, ZPDSGetDSIInfo,                                                                  \
      (ZPCONTEXT context, const void* dsiInfo, uint32_t dsiInfoSize, uint32_t infoFlag,          \
       void* result),                                                                            \
      (context, dsiInfo, dsiInfoSize, infoFlag, result))

ZP_DECLARE_FUNCTIONS(ZP_DIR_BUFFER_FUNCTIONS)
