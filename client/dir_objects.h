// Arbor directory (ZPDIR32.DLL): directory servers, object ids, and operations on objects
// (add, modify, rename, move, remove, back up, restore, read, compare, list, search, rights,
// attribute streams). The object information record is declared with the buffer readers.
#pragma once

#include "dir_buffers.h"
#include "zpdefs.h"

// Names are zero-terminated Unicode. Output names go into caller buffers of 257 units. A
// continued operation takes its iteration handle by address (-1 starts it; the client leaves
// -1 when the reply is complete); ZPDSAddObject takes none (null). Null class and subordinate
// names select every class and every name.
#define ZP_DIR_OBJECT_FUNCTIONS(X)                                                               \
    /* Servers and ids. */                                                                       \
    X(ZPRESULT, ZPDSOpenConnToArborServer,                                                       \
      (ZPCONTEXT context, const zpunicode* serverName, ZPCONN* conn),                            \
      (context, serverName, conn))                                                               \
    /* The addresses go into the reply buffer. */                                                \
    X(ZPRESULT, ZPDSGetServerAddresses,                                                          \
      (ZPCONTEXT context, ZPCONN conn, uint32_t* addressCount, ZPDSBUF reply),                   \
      (context, conn, addressCount, reply))                                                      \
    X(ZPRESULT, ZPDSMapIDToName,                                                                 \
      (ZPCONTEXT context, ZPCONN conn, uint32_t objectId, zpunicode* objectName),                \
      (context, conn, objectId, objectName))                                                     \
    X(ZPRESULT, ZPDSMapNameToID,                                                                 \
      (ZPCONTEXT context, ZPCONN conn, const zpunicode* objectName, uint32_t* objectId),         \
      (context, conn, objectName, objectId))                                                     \
    X(ZPRESULT, ZPDSAuditGetObjectID,                                                            \
      (ZPCONTEXT context, const zpunicode* objectName, uint32_t* value, uint32_t* auditId),      \
      (context, objectName, value, auditId))                                                     \
    X(ZPRESULT, ZPDSGetPartitionRoot,                                                            \
      (ZPCONTEXT context, const zpunicode* objectName, zpunicode* partitionRoot),                \
      (context, objectName, partitionRoot))                                                      \
    /* Creating, changing and removing objects. */                                               \
    X(ZPRESULT, ZPDSAddObject,                                                                   \
      (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle,             \
       uint32_t moreIterations, ZPDSBUF request),                                                \
      (context, objectName, iterationHandle, moreIterations, request))                           \
    X(ZPRESULT, ZPDSModifyObject,                                                                \
      (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle,             \
       uint32_t moreIterations, ZPDSBUF changes),                                                \
      (context, objectName, iterationHandle, moreIterations, changes))                           \
    X(ZPRESULT, ZPDSModifyDN,                                                                    \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* newDN,                   \
       uint32_t deleteOldName),                                                                  \
      (context, objectName, newDN, deleteOldName))                                               \
    X(ZPRESULT, ZPDSModifyRDN,                                                                   \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* newRDN,                  \
       uint32_t deleteOldName),                                                                  \
      (context, objectName, newRDN, deleteOldName))                                              \
    X(ZPRESULT, ZPDSMoveObject,                                                                  \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* destParent,              \
       const zpunicode* destRDN),                                                                \
      (context, objectName, destParent, destRDN))                                                \
    X(ZPRESULT, ZPDSRemoveObject, (ZPCONTEXT context, const zpunicode* objectName),              \
      (context, objectName))                                                                     \
    X(ZPRESULT, ZPDSBackupObject,                                                                \
      (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle,             \
       ZPDSBUF reply),                                                                           \
      (context, objectName, iterationHandle, reply))                                             \
    /* data: size bytes of backup data. */                                                       \
    X(ZPRESULT, ZPDSRestoreObject,                                                               \
      (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle,             \
       uint32_t moreIterations, uint32_t size, const void* data),                                \
      (context, objectName, iterationHandle, moreIterations, size, data))                        \
    /* Reading and comparing. attrNames: null with allAttrs set. */                              \
    X(ZPRESULT, ZPDSRead,                                                                        \
      (ZPCONTEXT context, const zpunicode* objectName, uint32_t infoType, uint32_t allAttrs,     \
       ZPDSBUF attrNames, ZPITERATION* iterationHandle, ZPDSBUF reply),                          \
      (context, objectName, infoType, allAttrs, attrNames, iterationHandle, reply))              \
    /* Either output may be null. */                                                             \
    X(ZPRESULT, ZPDSReadObjectInfo,                                                              \
      (ZPCONTEXT context, const zpunicode* objectName, zpunicode* distinguishedName,             \
       ZPDSObjectInfo* objectInfo),                                                              \
      (context, objectName, distinguishedName, objectInfo))                                      \
    /* Fills info (size bytes) with the entry information the context's DSI flags select. */    \
    X(ZPRESULT, ZPDSReadObjectDSIInfo,                                                           \
      (ZPCONTEXT context, const zpunicode* objectName, uint32_t size, void* info),               \
      (context, objectName, size, info))                                                         \
    /* matched: 1 when the object has the attribute value in buffer, else 0. */                  \
    X(ZPRESULT, ZPDSCompare,                                                                     \
      (ZPCONTEXT context, const zpunicode* objectName, ZPDSBUF buffer, uint8_t* matched),        \
      (context, objectName, buffer, matched))                                                    \
    /* Listing and searching. */                                                                 \
    X(ZPRESULT, ZPDSList,                                                                        \
      (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle,             \
       ZPDSBUF reply),                                                                           \
      (context, objectName, iterationHandle, reply))                                             \
    X(ZPRESULT, ZPDSListContainers,                                                              \
      (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle,             \
       ZPDSBUF reply),                                                                           \
      (context, objectName, iterationHandle, reply))                                             \
    X(ZPRESULT, ZPDSListByClassAndName,                                                          \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* className,               \
       const zpunicode* subordinateName, ZPITERATION* iterationHandle, ZPDSBUF reply),           \
      (context, objectName, className, subordinateName, iterationHandle, reply))                 \
    /* timeStamp: the client's time-stamp record; lists what changed after it. */                \
    X(ZPRESULT, ZPDSExtSyncList,                                                                 \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* className,               \
       const zpunicode* subordinateName, ZPITERATION* iterationHandle, const void* timeStamp,    \
       uint8_t onlyContainers, ZPDSBUF reply),                                                   \
      (context, objectName, className, subordinateName, iterationHandle, timeStamp,              \
       onlyContainers, reply))                                                                   \
    X(ZPRESULT, ZPDSSearch,                                                                      \
      (ZPCONTEXT context, const zpunicode* baseObjectName, uint32_t scope,                       \
       uint32_t searchAliases, ZPDSBUF filter, uint32_t infoType, uint32_t allAttrs,             \
       ZPDSBUF attrNames, ZPITERATION* iterationHandle, uint32_t countObjectsToSearch,           \
       uint32_t* countObjectsSearched, ZPDSBUF reply),                                           \
      (context, baseObjectName, scope, searchAliases, filter, infoType, allAttrs, attrNames,     \
       iterationHandle, countObjectsToSearch, countObjectsSearched, reply))                      \
    /* Rights and streams. attrName of ZPDSGetEffectiveRights: up to 32 units. */                \
    X(ZPRESULT, ZPDSGetEffectiveRights,                                                          \
      (ZPCONTEXT context, const zpunicode* subjectName, const zpunicode* objectName,             \
       const zpunicode* attrName, uint32_t* rights),                                             \
      (context, subjectName, objectName, attrName, rights))                                      \
    X(ZPRESULT, ZPDSListAttrsEffectiveRights,                                                    \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* subjectName,             \
       uint32_t allAttrs, ZPDSBUF attrNames, ZPITERATION* iterationHandle, ZPDSBUF reply),       \
      (context, objectName, subjectName, allAttrs, attrNames, iterationHandle, reply))           \
    X(ZPRESULT, ZPDSOpenStream,                                                                  \
      (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* attrName,                \
       uint32_t flags, ZPFILEHANDLE* file),                                                      \
      (context, objectName, attrName, flags, file))

// Every row of the list hands X four arguments: return type, name, parameter list and argument
// names. The inner parentheses keep the commas of a list inside one argument, and the names must
// repeat the parameters in the same order, as in ZPDSMapIDToName with (context, conn, objectId,
// objectName). Notes between rows use the block form because a line comment ending in a backslash
// would swallow the next row. Take care with neighbouring names of one type, since the compiler
// accepts them swapped: ZPDSGetEffectiveRights takes subjectName before objectName, while
// ZPDSListAttrsEffectiveRights takes objectName first.
ZP_DECLARE_FUNCTIONS(ZP_DIR_OBJECT_FUNCTIONS)
