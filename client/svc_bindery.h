// Bindery objects, properties, property values and sets (ZPSVC32.DLL).
//
// Names are local strings of at most 48 bytes (49-byte buffers, outputs included). Object
// types, IDs, flags, security values and segment numbers go in as 32-bit values; the client
// uses the low bits. Its outputs are narrower: object types 16 bits, flags and security 8 bits.
#pragma once

#include "zpdefs.h"

// One segment of a property value: ZPReadPropertyValue writes and ZPWritePropertyValue reads
// this many bytes. A set property's segments hold its members' IDs, 32-bit big-endian, 0 after
// the last.
inline constexpr size_t ZP_PROPERTY_SEGMENT_SIZE = 128;

// Object types (16 bits) of the bindery objects a server keeps.
inline constexpr uint16_t ZP_OBJECT_TYPE_USER = 1;          // a user
inline constexpr uint16_t ZP_OBJECT_TYPE_GROUP = 2;         // a group of users
inline constexpr uint16_t ZP_OBJECT_TYPE_PRINT_QUEUE = 3;   // a print queue
inline constexpr uint16_t ZP_OBJECT_TYPE_FILE_SERVER = 4;   // a file server
inline constexpr uint16_t ZP_OBJECT_TYPE_JOB_SERVER = 5;    // a job server
inline constexpr uint16_t ZP_OBJECT_TYPE_PRINT_SERVER = 7;  // a print server
inline constexpr uint16_t ZP_OBJECT_TYPE_WILD = 0xFFFF;     // any type, in scans

// Object name enumeration handle (ZPGetObjectNamesBeginA ... EndA).
using ZPOBJNAMESHANDLE = uint32_t;

#define ZP_SVC_BINDERY_FUNCTIONS(X)                                                              \
    X(ZPRESULT, ZPOpenBindery, (ZPCONN conn), (conn))                                            \
    X(ZPRESULT, ZPCloseBindery, (ZPCONN conn), (conn))                                           \
    /* accessLevel: 8 bits; objectId: the caller's object. */                                    \
    X(ZPRESULT, ZPGetBinderyAccessLevel, (ZPCONN conn, uint8_t* accessLevel, uint32_t* objectId), \
      (conn, accessLevel, objectId))                                                             \
    /* Objects. */                                                                               \
    X(ZPRESULT, ZPCreateObject,                                                                  \
      (ZPCONN conn, const char* objectName, uint32_t objectType, uint32_t objectFlags,           \
       uint32_t objectSecurity),                                                                 \
      (conn, objectName, objectType, objectFlags, objectSecurity))                               \
    X(ZPRESULT, ZPDeleteObject, (ZPCONN conn, const char* objectName, uint32_t objectType),      \
      (conn, objectName, objectType))                                                            \
    X(ZPRESULT, ZPRenameObject,                                                                  \
      (ZPCONN conn, const char* oldName, const char* newName, uint32_t objectType),              \
      (conn, oldName, newName, objectType))                                                      \
    X(ZPRESULT, ZPChangeObjectSecurity,                                                          \
      (ZPCONN conn, const char* objectName, uint32_t objectType, uint32_t security),             \
      (conn, objectName, objectType, security))                                                  \
    X(ZPRESULT, ZPDisallowObjectPassword,                                                        \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* password),          \
      (conn, objectName, objectType, password))                                                  \
    X(ZPRESULT, ZPGetObjectID,                                                                   \
      (ZPCONN conn, const char* objectName, uint32_t objectType, uint32_t* objectId),            \
      (conn, objectName, objectType, objectId))                                                  \
    X(ZPRESULT, ZPGetObjectName,                                                                 \
      (ZPCONN conn, uint32_t objectId, char* objectName, uint16_t* objectType),                  \
      (conn, objectId, objectName, objectType))                                                  \
    X(ZPRESULT, ZPGetObjectDiskSpaceLeft,                                                        \
      (ZPCONN conn, uint32_t objectId, uint32_t* value1, uint32_t* value2, uint8_t* value3),     \
      (conn, objectId, value1, value2, value3))                                                  \
    /* objectId: in, the last ID found (0xFFFFFFFF starts); out, the next one. */                \
    X(ZPRESULT, ZPScanObject,                                                                    \
      (ZPCONN conn, const char* searchName, uint32_t searchType, uint32_t* objectId,             \
       char* objectName, uint16_t* objectType, uint8_t* value1, uint8_t* value2,                 \
       uint8_t* value3),                                                                         \
      (conn, searchName, searchType, objectId, objectName, objectType, value1, value2, value3))  \
    /* Object name enumeration. size: in, the buffer's bytes; out, on 0x880E (buffer too         \
       small), the bytes needed. */                                                              \
    X(ZPRESULT, ZPGetObjectNamesBeginA, (ZPCONN conn, ZPOBJNAMESHANDLE * handle),                \
      (conn, handle))                                                                            \
    X(ZPRESULT, ZPGetObjectNamesNextA,                                                           \
      (ZPOBJNAMESHANDLE handle, uint32_t* size, char* buffer), (handle, size, buffer))           \
    X(ZPRESULT, ZPGetObjectNamesEndA, (ZPOBJNAMESHANDLE handle), (handle))                       \
    /* Properties. */                                                                            \
    X(ZPRESULT, ZPCreateProperty,                                                                \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       uint32_t propertyFlags, uint32_t propertySecurity),                                       \
      (conn, objectName, objectType, propertyName, propertyFlags, propertySecurity))             \
    X(ZPRESULT, ZPDeleteProperty,                                                                \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName),      \
      (conn, objectName, objectType, propertyName))                                              \
    X(ZPRESULT, ZPChangePropertySecurity,                                                        \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       uint32_t security),                                                                       \
      (conn, objectName, objectType, propertyName, security))                                    \
    /* iterHandle: in, 0xFFFFFFFF starts; out, the position of the property found. */            \
    X(ZPRESULT, ZPScanProperty,                                                                  \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* searchPattern,      \
       uint32_t* iterHandle, char* propertyName, uint8_t* propertyFlags,                         \
       uint8_t* propertySecurity, uint8_t* valueAvailable, uint8_t* moreProperties),             \
      (conn, objectName, objectType, searchPattern, iterHandle, propertyName, propertyFlags,     \
       propertySecurity, valueAvailable, moreProperties))                                        \
    /* Property values, one whole segment per call. */                                           \
    X(ZPRESULT, ZPReadPropertyValue,                                                             \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       uint32_t segmentNumber, uint8_t* segmentData, uint8_t* moreSegments,                      \
       uint8_t* propertyFlags),                                                                  \
      (conn, objectName, objectType, propertyName, segmentNumber, segmentData, moreSegments,     \
       propertyFlags))                                                                           \
    /* moreSegments: 255 when further segments follow, else 0. */                                \
    X(ZPRESULT, ZPWritePropertyValue,                                                            \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       uint32_t segmentNumber, const uint8_t* segmentData, uint8_t moreSegments),                \
      (conn, objectName, objectType, propertyName, segmentNumber, segmentData, moreSegments))    \
    /* Set properties. */                                                                        \
    X(ZPRESULT, ZPAddObjectToSet,                                                                \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       const char* memberName, uint32_t memberType),                                             \
      (conn, objectName, objectType, propertyName, memberName, memberType))                      \
    X(ZPRESULT, ZPDeleteObjectFromSet,                                                           \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       const char* memberName, uint32_t memberType),                                             \
      (conn, objectName, objectType, propertyName, memberName, memberType))                      \
    /* 0 when the member is in the set, ZP_ERR_NOT_IN_SET when it is not. */                     \
    X(ZPRESULT, ZPIsObjectInSet,                                                                 \
      (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName,       \
       const char* memberName, uint32_t memberType),                                             \
      (conn, objectName, objectType, propertyName, memberName, memberType))

ZP_DECLARE_FUNCTIONS(ZP_SVC_BINDERY_FUNCTIONS)

// Completion codes of the bindery functions.
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_OBJECT = 0x89D0;      // no object of that name and type or ID
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_PROPERTY = 0x89D1;    // the object has no such property
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_SEGMENT = 0x89D2;     // the value has no segment of that number
inline constexpr ZPRESULT ZP_ERR_NOT_IN_SET = 0x89D3;          // the member is not in the set
inline constexpr ZPRESULT ZP_ERR_OBJECT_EXISTS = 0x89D4;       // an object of that name and type exists
inline constexpr ZPRESULT ZP_ERR_PROPERTY_EXISTS = 0x89D5;     // the object has that property already
inline constexpr ZPRESULT ZP_ERR_ALREADY_IN_SET = 0x89D6;      // the member is in the set already
inline constexpr ZPRESULT ZP_ERR_NOT_A_SET = 0x89D7;           // the property is an item, not a set
inline constexpr ZPRESULT ZP_ERR_NOT_AN_ITEM = 0x89D8;         // the property is a set, not an item
inline constexpr ZPRESULT ZP_ERR_NO_MORE_BINDERY_ENTRIES = 0x89D9; // an object, property or name scan is over
inline constexpr ZPRESULT ZP_ERR_BINDERY_ACCESS_DENIED = 0x89DA;   // security does not allow the access
inline constexpr ZPRESULT ZP_ERR_BINDERY_CLOSED = 0x89DB;      // the bindery is closed
inline constexpr ZPRESULT ZP_ERR_WILDCARD_NOT_ALLOWED = 0x89DC; // a wildcard where a single name is needed
inline constexpr ZPRESULT ZP_ERR_BAD_NAMES_HANDLE = 0x89DD;    // not a live name enumeration handle
inline constexpr ZPRESULT ZP_ERR_PASSWORD_NOT_ALLOWED = 0x89DF; // the object may not take that password
inline constexpr ZPRESULT ZP_ERR_NAMES_BUFFER_TOO_SMALL = 0x880E; // ZPGetObjectNamesNextA: size now holds the bytes needed
