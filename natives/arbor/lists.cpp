// Listing the subordinates of an object into a Java byte array, and searching. The List
// natives ask for the dereferenced base class instead of the base class (context key 12) for
// the length of one call.
#include "arbor.h"
#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "frame.h"
#include "handles.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

constexpr uint32_t kBaseClass = 0x800;
constexpr uint32_t kDereferencedBaseClass = 0x20000;

// The frame of the List natives: the temporary reply buffer, the listing flags, the handle
// field around the call, the reply copied into the array on 0. The flags go back and the
// buffer is freed on every path.
template <class Call>
jint listNative(JNIEnv* env, jint context, jobject iteration, jbyteArray reply, Call&& call) {
    return replyIntoArray(env, reply, [&](ZPDSBUF buffer) -> jint {
        InfoFlagsChange flags(contextOf(context));
        if (jint rc = flags.change([](uint32_t old) { return (old & ~kBaseClass) | kDereferencedBaseClass; }))
            return rc;
        IterationField handle(env, iteration);
        if (!handle.ok()) return kJavaFailure;
        jint rc = call(buffer, handle.get());
        handle.store();
        return rc;
    });
}

}  // namespace

JKRP_NATIVE(jint, NetJNI, ZPDSList)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jobject iteration,
                                    jbyteArray reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    return listNative(env, context, iteration, reply, [&](ZPDSBUF buffer, ZPITERATION* handle) {
        return ZPDSList(contextOf(context), name, handle, buffer);
    });
}

JKRP_NATIVE(jint, NetJNI, ZPDSListContainers)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                              jobject iteration, jbyteArray reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    return listNative(env, context, iteration, reply, [&](ZPDSBUF buffer, ZPITERATION* handle) {
        return ZPDSListContainers(contextOf(context), name, handle, buffer);
    });
}

// Null class and subordinate names reach the client as null addresses.
JKRP_NATIVE(jint, NetJNI, ZPDSListByClassAndName)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                                  jstring className, jstring subordinateName, jobject iteration,
                                                  jbyteArray reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    SchemaName cls(env, className);
    ObjectName subordinate(env, subordinateName);
    return listNative(env, context, iteration, reply, [&](ZPDSBUF buffer, ZPITERATION* handle) {
        return ZPDSListByClassAndName(contextOf(context), name, cls.orNull(), subordinate.orNull(), handle, buffer);
    });
}

// The time stamp is a native memory block holding the client's time-stamp record, or 0 for none.
JKRP_NATIVE(jint, NetJNI, ZPDSExtSyncList)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                           jstring className, jstring subordinateName, jobject iteration,
                                           jint timeStamp, jboolean onlyContainers, jbyteArray reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    std::optional<void*> stamp = optionalBlockWithRoom(env, timeStamp, sizeof(ZPDSTimestamp));
    if (!stamp) return kJavaFailure;
    ObjectName name(env, objectName);
    SchemaName cls(env, className);
    ObjectName subordinate(env, subordinateName);
    return listNative(env, context, iteration, reply, [&](ZPDSBUF buffer, ZPITERATION* handle) {
        return ZPDSExtSyncList(contextOf(context), name, cls.orNull(), subordinate.orNull(), handle, *stamp,
                               static_cast<uint8_t>(onlyContainers), buffer);
    });
}

// On success the iteration handle, then the number of objects searched; on failure -1 into the
// iteration holder only.
JKRP_NATIVE(jint, NetJNI, ZPDSSearch)(JNIEnv* env, jclass, jint, jint context, jstring baseObjectName, jint scope,
                                      jint searchAliases, jint filter, jint infoType, jint allAttrs, jint attrNames,
                                      jobject iteration, jint countObjectsToSearch, jobject countObjectsSearched,
                                      jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {baseObjectName})) return rc;
    IterationHolder holder(env, iteration);
    if (!holder.ok()) return kJavaFailure;
    std::optional<ZPDSBUF> filterBuffer = bufferArg(env, filter);
    if (!filterBuffer) return kJavaFailure;
    std::optional<ZPDSBUF> names = bufferArg(env, attrNames);
    if (!names) return kJavaFailure;
    std::optional<ZPDSBUF> b = bufferArg(env, reply);
    if (!b) return kJavaFailure;
    ObjectName base(env, baseObjectName);
    uint32_t searched = 0;
    jint rc = ZPDSSearch(contextOf(context), base, static_cast<uint32_t>(scope), static_cast<uint32_t>(searchAliases),
                         *filterBuffer, static_cast<uint32_t>(infoType), static_cast<uint32_t>(allAttrs), *names,
                         holder.get(), static_cast<uint32_t>(countObjectsToSearch), &searched, *b);
    if (!holder.finish(rc)) return kJavaFailure;
    if (rc != 0) return rc;
    return Outputs(env).setInt(countObjectsSearched, static_cast<jint>(searched)).result();
}
