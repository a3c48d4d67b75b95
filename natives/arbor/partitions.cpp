// Partitions and replicas: create, split, join and remove partitions, add, remove and retype
// replicas, list what a server holds, and drive synchronisation. Names are cut to 256 units.
#include <initializer_list>

#include "arbor.h"
#include "dir_partitions.h"
#include "frame.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

using Name = UnicodeText<514>;

// False, with NullPointerException pending, when a required name is null.
bool namesGiven(JNIEnv* env, std::initializer_list<jstring> names) {
    for (jstring name : names)
        if (name == nullptr) return throwNullArgument(env, "name"), false;
    return true;
}

ZPCONTEXT ctx(jint context) { return static_cast<ZPCONTEXT>(context); }
uint32_t u32(jint value) { return static_cast<uint32_t>(value); }

}  // namespace

NET_NATIVE(ZPDSRemovePartition)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot) {
    if (!namesGiven(env, {partitionRoot})) return kJavaFailure;
    Name root(env, partitionRoot);
    return ZPDSRemovePartition(ctx(context), root);
}

NET_NATIVE(ZPDSSplitPartition)(JNIEnv* env, jclass, jint, jint context, jstring newPartitionRoot, jint flags) {
    if (!namesGiven(env, {newPartitionRoot})) return kJavaFailure;
    Name root(env, newPartitionRoot);
    return ZPDSSplitPartition(ctx(context), root, u32(flags));
}

NET_NATIVE(ZPDSJoinPartitions)(JNIEnv* env, jclass, jint, jint context, jstring subordinatePartition, jint flags) {
    if (!namesGiven(env, {subordinatePartition})) return kJavaFailure;
    Name root(env, subordinatePartition);
    return ZPDSJoinPartitions(ctx(context), root, u32(flags));
}

NET_NATIVE(ZPDSAddReplica)(JNIEnv* env, jclass, jint, jint context, jstring server, jstring partitionRoot,
                           jint replicaType) {
    if (!namesGiven(env, {server, partitionRoot})) return kJavaFailure;
    Name serverName(env, server), root(env, partitionRoot);
    return ZPDSAddReplica(ctx(context), serverName, root, u32(replicaType));
}

NET_NATIVE(ZPDSRemoveReplica)(JNIEnv* env, jclass, jint, jint context, jstring server, jstring partitionRoot) {
    if (!namesGiven(env, {server, partitionRoot})) return kJavaFailure;
    Name serverName(env, server), root(env, partitionRoot);
    return ZPDSRemoveReplica(ctx(context), serverName, root);
}

NET_NATIVE(ZPDSChangeReplicaType)(JNIEnv* env, jclass, jint, jint context, jstring replicaName, jstring server,
                                  jint newReplicaType) {
    if (!namesGiven(env, {replicaName, server})) return kJavaFailure;
    Name serverName(env, server), replica(env, replicaName);
    return ZPDSChangeReplicaType(ctx(context), replica, serverName, u32(newReplicaType));
}

NET_NATIVE(ZPDSPartitionReceiveAllUpdates)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot,
                                           jstring server) {
    if (!namesGiven(env, {partitionRoot, server})) return kJavaFailure;
    Name root(env, partitionRoot), serverName(env, server);
    return ZPDSPartitionReceiveAllUpdates(ctx(context), root, serverName);
}

NET_NATIVE(ZPDSPartitionSendAllUpdates)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot,
                                        jstring server) {
    if (!namesGiven(env, {partitionRoot, server})) return kJavaFailure;
    Name root(env, partitionRoot), serverName(env, server);
    return ZPDSPartitionSendAllUpdates(ctx(context), root, serverName);
}

NET_NATIVE(ZPDSSyncPartition)(JNIEnv* env, jclass, jint, jint context, jstring server, jstring partitionRoot,
                              jint seconds) {
    if (!namesGiven(env, {server, partitionRoot})) return kJavaFailure;
    Name serverName(env, server), root(env, partitionRoot);
    return ZPDSSyncPartition(ctx(context), serverName, root, u32(seconds));
}

NET_NATIVE(ZPDSSyncReplicaToServer)(JNIEnv* env, jclass, jint, jint context, jstring server, jstring partitionRoot,
                                    jstring destinationServer, jint actionFlags, jint delaySeconds) {
    if (!namesGiven(env, {server, partitionRoot, destinationServer})) return kJavaFailure;
    Name serverName(env, server), root(env, partitionRoot), destination(env, destinationServer);
    return ZPDSSyncReplicaToServer(ctx(context), serverName, root, destination, u32(actionFlags), u32(delaySeconds));
}

NET_NATIVE(ZPDSAbortPartitionOperation)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot) {
    if (!namesGiven(env, {partitionRoot})) return kJavaFailure;
    Name root(env, partitionRoot);
    return ZPDSAbortPartitionOperation(ctx(context), root);
}
