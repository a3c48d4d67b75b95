// Arbor directory (ZPDIR32.DLL): partitions, replicas and their synchronisation.
#pragma once

#include "dir_buffers.h"
#include "zpdefs.h"

// Server, partition root and replica names are zero-terminated Unicode of up to 256 units.
// Listing replies are read with ZPDSGetServerName, ZPDSGetPartitionInfo and the extended
// partition information readers.
#define ZP_DIR_PARTITION_FUNCTIONS(X)                                                            \
    X(ZPRESULT, ZPDSAddPartition,                                                                \
      (ZPCONTEXT context, const zpunicode* serverName, const zpunicode* partitionRoot,           \
       ZPITERATION* iterationHandle, uint32_t moreIterations, ZPDSBUF request),                  \
      (context, serverName, partitionRoot, iterationHandle, moreIterations, request))            \
    X(ZPRESULT, ZPDSRemovePartition, (ZPCONTEXT context, const zpunicode* partitionRoot),        \
      (context, partitionRoot))                                                                  \
    X(ZPRESULT, ZPDSSplitPartition,                                                              \
      (ZPCONTEXT context, const zpunicode* newPartitionRoot, uint32_t flags),                    \
      (context, newPartitionRoot, flags))                                                        \
    X(ZPRESULT, ZPDSJoinPartitions,                                                              \
      (ZPCONTEXT context, const zpunicode* subordinatePartition, uint32_t flags),                \
      (context, subordinatePartition, flags))                                                    \
    X(ZPRESULT, ZPDSAddReplica,                                                                  \
      (ZPCONTEXT context, const zpunicode* serverName, const zpunicode* partitionRoot,           \
       uint32_t replicaType),                                                                    \
      (context, serverName, partitionRoot, replicaType))                                         \
    X(ZPRESULT, ZPDSRemoveReplica,                                                               \
      (ZPCONTEXT context, const zpunicode* serverName, const zpunicode* partitionRoot),          \
      (context, serverName, partitionRoot))                                                      \
    X(ZPRESULT, ZPDSChangeReplicaType,                                                           \
      (ZPCONTEXT context, const zpunicode* replicaName, const zpunicode* serverName,             \
       uint32_t newReplicaType),                                                                 \
      (context, replicaName, serverName, newReplicaType))                                        \
    X(ZPRESULT, ZPDSListPartitions,                                                              \
      (ZPCONTEXT context, ZPITERATION* iterationHandle, const zpunicode* serverName,             \
       ZPDSBUF reply),                                                                           \
      (context, iterationHandle, serverName, reply))                                             \
    X(ZPRESULT, ZPDSListPartitionsExtInfo,                                                       \
      (ZPCONTEXT context, ZPITERATION* iterationHandle, const zpunicode* serverName,             \
       uint32_t infoFlags, ZPDSBUF reply),                                                       \
      (context, iterationHandle, serverName, infoFlags, reply))                                  \
    X(ZPRESULT, ZPDSPartitionReceiveAllUpdates,                                                  \
      (ZPCONTEXT context, const zpunicode* partitionRoot, const zpunicode* serverName),          \
      (context, partitionRoot, serverName))                                                      \
    X(ZPRESULT, ZPDSPartitionSendAllUpdates,                                                     \
      (ZPCONTEXT context, const zpunicode* partitionRoot, const zpunicode* serverName),          \
      (context, partitionRoot, serverName))                                                      \
    X(ZPRESULT, ZPDSSyncPartition,                                                               \
      (ZPCONTEXT context, const zpunicode* serverName, const zpunicode* partitionRoot,           \
       uint32_t seconds),                                                                        \
      (context, serverName, partitionRoot, seconds))                                             \
    X(ZPRESULT, ZPDSSyncReplicaToServer,                                                         \
      (ZPCONTEXT context, const zpunicode* serverName, const zpunicode* partitionRoot,           \
       const zpunicode* destServerName, uint32_t actionFlags, uint32_t delaySeconds),            \
      (context, serverName, partitionRoot, destServerName, actionFlags, delaySeconds))           \
    X(ZPRESULT, ZPDSAbortPartitionOperation, (ZPCONTEXT context, const zpunicode* partitionRoot),\
      (context, partitionRoot))

// Rows have the same four parts as in the object list, so a changed parameter must be changed in
// the argument names too, and every row but the last needs its trailing backslash to stay in the
// macro. Parameter order differs between rows, and the compiler cannot catch two swapped names of
// type const zpunicode*. ZPDSAddReplica, ZPDSRemoveReplica and ZPDSSyncPartition take serverName
// before partitionRoot; ZPDSPartitionReceiveAllUpdates and ZPDSPartitionSendAllUpdates take
// partitionRoot first, and ZPDSChangeReplicaType takes replicaName before serverName. The
// iteration handle also moves: it precedes serverName in the two listing calls but follows both
// names in ZPDSAddPartition.
ZP_DECLARE_FUNCTIONS(ZP_DIR_PARTITION_FUNCTIONS)
