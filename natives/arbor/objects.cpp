// Operations on directory objects: servers and ids; adding, changing, renaming, moving,
// removing, backing up and restoring objects; reading, comparing, object information; rights
// and attribute streams.
#include "arbor.h"
#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_objects.h"
#include "frame.h"
#include "handles.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

// A client call that writes a name of 257 units, appended to the StringBuffer on 0.
template <class Call>
jint nameResult(JNIEnv* env, jobject buffer, Call&& call) {
    zpunicode name[ZP_DS_NAME_UNITS] = {};
    jint rc = call(name);
    if (rc != 0) return rc;
    return Outputs(env).appendUnicode(buffer, name, ZP_DS_NAME_UNITS).result();
}

// A continued call through the in-out iteration holder.
template <class Call>
jint withIterationHolder(JNIEnv* env, jobject iteration, Call&& call) {
    // The handle is read from Java before the call and written back after it, so Java continues a
    // listing by passing the same holder again. A holder that cannot be read stops the call before
    // the client starts an iteration.
    IterationHolder holder(env, iteration);
    if (!holder.ok()) return kJavaFailure;
    jint rc = call(holder.get());
    // Runs whatever the client returned, because finish decides from the result what the holder
    // gets. A failed write hides the client's result behind kJavaFailure, so Java does not go on
    // with a stale handle.
    if (!holder.finish(rc)) return kJavaFailure;
    return rc;
}

// (context, name, new name, flag) natives.
template <auto Client>
jint renameNative(JNIEnv* env, jint context, jstring objectName, jstring newName, jint deleteOldName) {
    // Both names are required. The client function is a template argument, so it must take exactly
    // context, name, new name and flag, in that order.
    if (jint rc = requireStrings(env, {objectName, newName})) return rc;
    ObjectName name(env, objectName);
    ObjectName target(env, newName);
    // The flag goes through unchanged, so the client judges its value, and its result is returned
    // as it is.
    return Client(contextOf(context), name, target, static_cast<uint32_t>(deleteOldName));
}

}  // namespace

// Servers, identity and ids --------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSOpenConnToArborServer)(JNIEnv* env, jclass, jint, jint context, jstring serverName,
                                                     jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {serverName})) return rc;
    // The holder is tested before the connection exists. Tested only afterwards, a bad holder
    // would leave an open connection whose number Java had not received.
    if (jint rc = OutputsReady(env).setInt(holder).result()) return rc;
    ObjectName name(env, serverName);
    ZPCONN conn = 0;
    // The number is written to conn first and passed on only after a result of 0, so a failed open
    // leaves the holder as it was.
    jint rc = ZPDSOpenConnToArborServer(contextOf(context), name, &conn);
    if (rc != 0) return rc;
    return Outputs(env).setInt(holder, static_cast<jint>(conn)).result();
}

// Takes no name from Java. The client works from the context alone, and nameResult does the
// buffering and the append.
JKRP_NATIVE(jint, NetJNI, ZPDSWhoami)(JNIEnv* env, jclass, jint, jint context, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    return nameResult(env, name, [&](zpunicode* out) { return ZPDSWhoami(contextOf(context), out); });
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetServerDN)(JNIEnv* env, jclass, jint, jint context, jint conn, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    return nameResult(
        env, name, [&](zpunicode* out) { return ZPDSGetServerDN(contextOf(context), static_cast<ZPCONN>(conn), out); });
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetServerAddresses)(JNIEnv* env, jclass, jint, jint context, jint conn, jobject count,
                                                  jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    // The reply buffer is resolved before the call because the client fills it directly. Only the
    // address count travels back through a holder.
    std::optional<ZPDSBUF> b = bufferArg(env, reply);
    if (!b) return kJavaFailure;
    uint32_t addresses = 0;
    jint rc = ZPDSGetServerAddresses(contextOf(context), static_cast<ZPCONN>(conn), &addresses, *b);
    if (rc != 0) return rc;
    return Outputs(env).setInt(count, static_cast<jint>(addresses)).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSMapIDToName)(JNIEnv* env, jclass, jint, jint context, jint conn, jint objectId,
                                           jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    // The id arrives as a signed int and is passed on with the same bits, so an id of -1 in Java
    // is 4294967295 to the client.
    return nameResult(env, name, [&](zpunicode* out) {
        return ZPDSMapIDToName(contextOf(context), static_cast<ZPCONN>(conn), static_cast<uint32_t>(objectId), out);
    });
}

JKRP_NATIVE(jint, NetJNI, ZPDSMapNameToID)(JNIEnv* env, jclass, jint, jint context, jint conn, jstring objectName,
                                           jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    // Converted as a LongName, as in ZPDSModifyObject, where most natives here use an ObjectName.
    LongName name(env, objectName);
    uint32_t id = 0;
    jint rc = ZPDSMapNameToID(contextOf(context), static_cast<ZPCONN>(conn), name, &id);
    if (rc != 0) return rc;
    return Outputs(env).setInt(holder, static_cast<jint>(id)).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSAuditGetObjectID)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                                jobject first, jobject auditId) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    uint32_t value = 0, audit = 0;
    jint rc = ZPDSAuditGetObjectID(contextOf(context), name, &value, &audit);
    if (rc != 0) return rc;
    // Both holders are required, unlike the optional ones in ZPDSResolveName. They are written in
    // one chain, and its single result covers both.
    return Outputs(env).setInt(first, static_cast<jint>(value)).setInt(auditId, static_cast<jint>(audit)).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetPartitionRoot)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                                jobject root) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    // The input name is captured by reference. That holds because nameResult runs the call before
    // it returns, while the name is still alive.
    return nameResult(env, root, [&](zpunicode* out) { return ZPDSGetPartitionRoot(contextOf(context), name, out); });
}

// Creating, changing and removing -----------------------------------------------------------------

// A name longer than 256 units is refused before anything else; the client gets no iteration
// handle.
JKRP_NATIVE(jint, NetJNI, ZPDSAddObject)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jint,
                                         jint moreIterations, jint request) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    // The null check above must come first, since the length is asked of the string itself. A
    // length of 256 units passes and 257 returns kNameTooLong, a plain code with no exception.
    // Units are UTF-16, so a character outside the basic plane counts as two.
    if (static_cast<size_t>(env->GetStringLength(objectName)) > kMaxTestedNameUnits) return kNameTooLong;
    std::optional<ZPDSBUF> b = bufferArg(env, request);
    if (!b) return kJavaFailure;
    ObjectName name(env, objectName);
    // The null stands where the other natives pass an iteration handle. The continuation flag is
    // still passed on as Java gave it.
    return ZPDSAddObject(contextOf(context), name, nullptr, static_cast<uint32_t>(moreIterations), *b);
}

JKRP_NATIVE(jint, NetJNI, ZPDSModifyObject)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                            jobject iteration, jint moreIterations, jint changes) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    // The changes are resolved before the iteration holder is touched, so a bad buffer leaves the
    // holder unread and unwritten.
    std::optional<ZPDSBUF> b = bufferArg(env, changes);
    if (!b) return kJavaFailure;
    LongName name(env, objectName);
    return withIterationHolder(env, iteration, [&](ZPITERATION* handle) {
        return ZPDSModifyObject(contextOf(context), name, handle, static_cast<uint32_t>(moreIterations), *b);
    });
}

JKRP_NATIVE(jint, NetJNI, ZPDSModifyDN)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jstring newDN,
                                        jint deleteOldName) {
    CLIENT_GATE_OR_RETURN(env);
    // Differs from ZPDSModifyRDN only in the client function. Both new names are converted as
    // ObjectName, so a change in renameNative affects both.
    return renameNative<ZPDSModifyDN>(env, context, objectName, newDN, deleteOldName);
}

JKRP_NATIVE(jint, NetJNI, ZPDSModifyRDN)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jstring newRDN,
                                         jint deleteOldName) {
    CLIENT_GATE_OR_RETURN(env);
    return renameNative<ZPDSModifyRDN>(env, context, objectName, newRDN, deleteOldName);
}

JKRP_NATIVE(jint, NetJNI, ZPDSMoveObject)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                          jstring destParentName, jstring destRDN) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName, destParentName, destRDN})) return rc;
    ObjectName name(env, objectName);
    ObjectName parent(env, destParentName);
    // The new name is a single component and so gets the relative-name type, while the object and
    // its new parent are converted as ObjectName.
    RelativeName rdn(env, destRDN);
    return ZPDSMoveObject(contextOf(context), name, parent, rdn);
}

JKRP_NATIVE(jint, NetJNI, ZPDSRemoveObject)(JNIEnv* env, jclass, jint, jint context, jstring objectName) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    return ZPDSRemoveObject(contextOf(context), name);
}

JKRP_NATIVE(jint, NetJNI, ZPDSBackupObject)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                            jobject iteration, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    std::optional<ZPDSBUF> b = bufferArg(env, reply);
    if (!b) return kJavaFailure;
    ObjectName name(env, objectName);
    // The client writes into the reply buffer, and the holder carries the position. Java takes
    // each portion out of the buffer before it calls again with the same holder.
    return withIterationHolder(
        env, iteration, [&](ZPITERATION* handle) { return ZPDSBackupObject(contextOf(context), name, handle, *b); });
}

// The data is a native memory block holding at least size bytes.
JKRP_NATIVE(jint, NetJNI, ZPDSRestoreObject)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                             jobject iteration, jint moreIterations, jint size, jint data) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    // A negative size fails here: -1 becomes 4294967295, while the largest block Java can allocate
    // is 2147483647 bytes. Handle 0 is no way round the check, because an empty block has no room
    // for a positive size.
    std::optional<void*> block = blockWithRoom(env, data, static_cast<uint32_t>(size));
    if (!block) return kJavaFailure;
    ObjectName name(env, objectName);
    return withIterationHolder(env, iteration, [&](ZPITERATION* handle) {
        // The client gets the size Java stated, not the size of the block, so a larger block can
        // be reused for a short last portion.
        return ZPDSRestoreObject(contextOf(context), name, handle, static_cast<uint32_t>(moreIterations),
                                 static_cast<uint32_t>(size), *block);
    });
}

// Reading and comparing -------------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSRead)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jint infoType,
                                    jint allAttrs, jint attrNames, jobject iteration, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    // The attribute names and the reply are separate buffers: the client reads the first and fills
    // the second. Both are resolved before the holder is read.
    std::optional<ZPDSBUF> names = bufferArg(env, attrNames);
    if (!names) return kJavaFailure;
    std::optional<ZPDSBUF> b = bufferArg(env, reply);
    if (!b) return kJavaFailure;
    ObjectName name(env, objectName);
    return withIterationHolder(env, iteration, [&](ZPITERATION* handle) {
        return ZPDSRead(contextOf(context), name, static_cast<uint32_t>(infoType), static_cast<uint32_t>(allAttrs),
                        *names, handle, *b);
    });
}

// A null receiver gets nothing, and the client a null address for it.
JKRP_NATIVE(jint, NetJNI, ZPDSReadObjectInfo)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jobject dn,
                                              jobject info) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    zpunicode distinguishedName[ZP_DS_NAME_UNITS] = {};
    ZPDSObjectInfo objectInfo{};
    jint rc =
        ZPDSReadObjectInfo(contextOf(context), name, dn ? distinguishedName : nullptr, info ? &objectInfo : nullptr);
    if (rc != 0) return rc;
    Outputs out(env);
    if (dn != nullptr) out.appendUnicode(dn, distinguishedName, ZP_DS_NAME_UNITS);
    if (info != nullptr) writeObjectInfo(env, out, info, objectInfo);
    return out.result();
}

// Every entry-information item is asked for while the block is filled.
JKRP_NATIVE(jint, NetJNI, ZPDSReadObjectDSIInfo)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                                 jobject memory) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    ObjectName name(env, objectName);
    // The block is resolved before the flags change, so a refused memory object leaves the context
    // untouched. An object with handle 0 passes only with a claim of 0 or less, and the client
    // then gets a null address and size 0.
    std::optional<NativeBlock> block = memoryObjectArg(env, memory);
    if (!block) return kJavaFailure;
    InfoFlagsChange flags(contextOf(context));
    // The old flags are ignored here, not extended. The guard must stay in scope until the client
    // has returned, because its end puts the old flags back.
    if (jint rc = flags.change([](uint32_t) { return kAllEntryInformation; })) return rc;
    return ZPDSReadObjectDSIInfo(contextOf(context), name, static_cast<uint32_t>(block->size), block->data);
}

JKRP_NATIVE(jint, NetJNI, ZPDSCompare)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jint buffer,
                                       jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    ObjectName name(env, objectName);
    // The verdict is separate from the result: a comparison that ran and found no match returns 0
    // and puts 0 in the holder.
    uint8_t matched = 0;
    jint rc = ZPDSCompare(contextOf(context), name, *b, &matched);
    if (rc != 0) return rc;
    return Outputs(env).setInt(holder, matched).result();
}

// Rights and streams -------------------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSGetEffectiveRights)(JNIEnv* env, jclass, jint, jint context, jstring subjectName,
                                                  jstring objectName, jstring attrName, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    // Subject comes before object here, the reverse of ZPDSListAttrsEffectiveRights. All three are
    // plain strings, so swapped arguments would compile and ask about the wrong pair.
    if (jint rc = requireStrings(env, {subjectName, objectName, attrName})) return rc;
    ObjectName subject(env, subjectName);
    ObjectName name(env, objectName);
    SchemaName attribute(env, attrName);
    uint32_t rights = 0;
    jint rc = ZPDSGetEffectiveRights(contextOf(context), subject, name, attribute, &rights);
    if (rc != 0) return rc;
    return Outputs(env).setInt(holder, static_cast<jint>(rights)).result();
}

// Object comes before subject, both in the Java arguments and in the client call. The rights
// arrive in the reply buffer, portion by portion, instead of in a single int holder.
JKRP_NATIVE(jint, NetJNI, ZPDSListAttrsEffectiveRights)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                                        jstring subjectName, jint allAttrs, jint attrNames,
                                                        jobject iteration, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName, subjectName})) return rc;
    std::optional<ZPDSBUF> names = bufferArg(env, attrNames);
    if (!names) return kJavaFailure;
    std::optional<ZPDSBUF> b = bufferArg(env, reply);
    if (!b) return kJavaFailure;
    ObjectName name(env, objectName);
    ObjectName subject(env, subjectName);
    return withIterationHolder(env, iteration, [&](ZPITERATION* handle) {
        return ZPDSListAttrsEffectiveRights(contextOf(context), name, subject, static_cast<uint32_t>(allAttrs), *names,
                                            handle, *b);
    });
}

JKRP_NATIVE(jint, NetJNI, ZPDSOpenStream)(JNIEnv* env, jclass, jint, jint context, jstring objectName, jstring attrName,
                                          jint flags, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName, attrName})) return rc;
    // Tested before the stream is opened, for the same reason as in ZPDSOpenConnToArborServer: an
    // open file handle that cannot reach Java could not be closed from there.
    if (jint rc = OutputsReady(env).setInt(holder).result()) return rc;
    ObjectName name(env, objectName);
    SchemaName attribute(env, attrName);
    ZPFILEHANDLE file = 0;
    jint rc = ZPDSOpenStream(contextOf(context), name, attribute, static_cast<uint32_t>(flags), &file);
    if (rc != 0) return rc;
    // The handle is passed to Java as an int, and the stream stays open after this native returns.
    // Closing it is up to the holder of that number.
    return Outputs(env).setInt(holder, static_cast<jint>(file)).result();
}
