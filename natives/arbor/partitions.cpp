// Partitions and replicas: create, split, join and remove partitions, add, remove and retype
// replicas, list what a server holds, and drive synchronisation. Names are cut to 256 units.
#include "arbor.h"
#include "dir_partitions.h"
#include "frame.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

// The unnamed jint before the context is not read, here or in the other natives of this group. The
// order of steps is fixed: gate, argument check, name conversion, client call. The client's return
// code goes back to Java unchanged.
JKRP_NATIVE(jint, NetJNI, ZPDSRemovePartition)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot) {
    CLIENT_GATE_OR_RETURN(env);
    // Zero lets the call go on; another result is returned as it stands, before a name is
    // converted or the client is reached.
    if (jint rc = requireStrings(env, {partitionRoot})) return rc;
    ObjectName root(env, partitionRoot);
    return ZPDSRemovePartition(contextOf(context), root);
}

JKRP_NATIVE(jint, NetJNI, ZPDSSplitPartition)(JNIEnv* env, jclass, jint, jint context, jstring newPartitionRoot,
                                              jint flags) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {newPartitionRoot})) return rc;
    ObjectName root(env, newPartitionRoot);
    // No flag value is tested here, so Java sees whatever code the client gives for it.
    return ZPDSSplitPartition(contextOf(context), root, u32(flags));
}

JKRP_NATIVE(jint, NetJNI, ZPDSJoinPartitions)(JNIEnv* env, jclass, jint, jint context, jstring subordinatePartition,
                                              jint flags) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {subordinatePartition})) return rc;
    ObjectName root(env, subordinatePartition);
    return ZPDSJoinPartitions(contextOf(context), root, u32(flags));
}

JKRP_NATIVE(jint, NetJNI, ZPDSAddReplica)(JNIEnv* env, jclass, jint, jint context, jstring server,
                                          jstring partitionRoot, jint replicaType) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {server, partitionRoot})) return rc;
    // Both names are locals, so the converted text lives until the client has returned.
    ObjectName serverName(env, server), root(env, partitionRoot);
    // Server first, partition root second. Both are ObjectName, so the compiler would accept them
    // swapped.
    return ZPDSAddReplica(contextOf(context), serverName, root, u32(replicaType));
}

JKRP_NATIVE(jint, NetJNI, ZPDSRemoveReplica)(JNIEnv* env, jclass, jint, jint context, jstring server,
                                             jstring partitionRoot) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {server, partitionRoot})) return rc;
    ObjectName serverName(env, server), root(env, partitionRoot);
    return ZPDSRemoveReplica(contextOf(context), serverName, root);
}

JKRP_NATIVE(jint, NetJNI, ZPDSChangeReplicaType)(JNIEnv* env, jclass, jint, jint context, jstring replicaName,
                                                 jstring server, jint newReplicaType) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {replicaName, server})) return rc;
    // Built in the opposite order to the Java parameters, which makes no difference to the call:
    // the client still gets the replica name before the server.
    ObjectName serverName(env, server), replica(env, replicaName);
    return ZPDSChangeReplicaType(contextOf(context), replica, serverName, u32(newReplicaType));
}

// The partition root comes before the server here and in ZPDSPartitionSendAllUpdates, on the Java
// side and in the client call. The replica natives above and ZPDSSyncPartition below have the
// server first, so a call copied from one group to the other needs its arguments turned round.
JKRP_NATIVE(jint, NetJNI, ZPDSPartitionReceiveAllUpdates)(JNIEnv* env, jclass, jint, jint context,
                                                          jstring partitionRoot, jstring server) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {partitionRoot, server})) return rc;
    ObjectName root(env, partitionRoot), serverName(env, server);
    return ZPDSPartitionReceiveAllUpdates(contextOf(context), root, serverName);
}

JKRP_NATIVE(jint, NetJNI, ZPDSPartitionSendAllUpdates)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot,
                                                       jstring server) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {partitionRoot, server})) return rc;
    ObjectName root(env, partitionRoot), serverName(env, server);
    return ZPDSPartitionSendAllUpdates(contextOf(context), root, serverName);
}

JKRP_NATIVE(jint, NetJNI, ZPDSSyncPartition)(JNIEnv* env, jclass, jint, jint context, jstring server,
                                             jstring partitionRoot, jint seconds) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {server, partitionRoot})) return rc;
    ObjectName serverName(env, server), root(env, partitionRoot);
    // The seconds pass through the same unsigned conversion as flags do and are not range-checked
    // here.
    return ZPDSSyncPartition(contextOf(context), serverName, root, u32(seconds));
}

JKRP_NATIVE(jint, NetJNI, ZPDSSyncReplicaToServer)(JNIEnv* env, jclass, jint, jint context, jstring server,
                                                   jstring partitionRoot, jstring destinationServer, jint actionFlags,
                                                   jint delaySeconds) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {server, partitionRoot, destinationServer})) return rc;
    // Three names of one type: the source server, the partition root and the destination server
    // keep the Java order up to the client. One requireStrings call covers them, so no name is
    // converted while another still fails the check.
    ObjectName serverName(env, server), root(env, partitionRoot), destination(env, destinationServer);
    return ZPDSSyncReplicaToServer(contextOf(context), serverName, root, destination, u32(actionFlags),
                                   u32(delaySeconds));
}

JKRP_NATIVE(jint, NetJNI, ZPDSAbortPartitionOperation)(JNIEnv* env, jclass, jint, jint context, jstring partitionRoot) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {partitionRoot})) return rc;
    ObjectName root(env, partitionRoot);
    return ZPDSAbortPartitionOperation(contextOf(context), root);
}

JKRP_NATIVE(jint, NetJNI, ZPDSAddPartition)(JNIEnv* env, jclass, jint, jint context, jstring server,
                                            jstring partitionRoot, jobject iterationHandle, jint moreIterations,
                                            jint request) {
    CLIENT_GATE_OR_RETURN(env);
    // The holder takes the iteration handle out of the Java object before the call and puts the
    // outcome back through finish() after it. It is tested first, so a bad holder ends the call
    // before the strings and the buffer are looked at.
    IterationHolder iteration(env, iterationHandle);
    if (!iteration.ok()) return kJavaFailure;
    if (jint rc = requireStrings(env, {server, partitionRoot})) return rc;
    // An empty optional means the int did not give a buffer. The test has to come before `*buffer`
    // is used.
    std::optional<ZPDSBUF> buffer = bufferArg(env, request);
    if (!buffer) return kJavaFailure;
    ObjectName serverName(env, server), root(env, partitionRoot);
    jint rc = ZPDSAddPartition(contextOf(context), serverName, root, iteration.get(), u32(moreIterations), *buffer);
    // finish() runs whatever the client returned, since it is given rc itself. When it fails,
    // kJavaFailure takes the place of rc, even of a client error; otherwise rc reaches Java as it
    // is, zero or not.
    return iteration.finish(rc) ? rc : kJavaFailure;
}

JKRP_NATIVE(jint, NetJNI, ZPDSListPartitions)(JNIEnv* env, jclass, jint, jint context, jobject iterationHandle,
                                              jstring server, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    IterationHolder iteration(env, iterationHandle);
    if (!iteration.ok()) return kJavaFailure;
    if (jint rc = requireStrings(env, {server})) return rc;
    std::optional<ZPDSBUF> buffer = bufferArg(env, reply);
    if (!buffer) return kJavaFailure;
    ObjectName serverName(env, server);
    // The iteration handle comes before the server name here, while ZPDSAddPartition takes it
    // after both names.
    jint rc = ZPDSListPartitions(contextOf(context), iteration.get(), serverName, *buffer);
    return iteration.finish(rc) ? rc : kJavaFailure;
}

JKRP_NATIVE(jint, NetJNI, ZPDSListPartitionsExtInfo)(JNIEnv* env, jclass, jint, jint context, jobject iterationHandle,
                                                     jstring server, jint infoFlags, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    IterationHolder iteration(env, iterationHandle);
    if (!iteration.ok()) return kJavaFailure;
    if (jint rc = requireStrings(env, {server})) return rc;
    std::optional<ZPDSBUF> buffer = bufferArg(env, reply);
    if (!buffer) return kJavaFailure;
    ObjectName serverName(env, server);
    // Same sequence as ZPDSListPartitions, with the information flags between the server and the
    // reply buffer. The reply is read afterwards through natives such as
    // ZPDSGetPartitionExtInfoPtr, not here.
    jint rc = ZPDSListPartitionsExtInfo(contextOf(context), iteration.get(), serverName, u32(infoFlags), *buffer);
    return iteration.finish(rc) ? rc : kJavaFailure;
}
