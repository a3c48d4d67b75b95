// The workstation's requester: versions, preferred server and tree, default name context,
// security flags and features.
#include "clx.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "frame.h"
#include "native.h"
#include "zptext.h"

using namespace jkrp;
using namespace jkrp::clx;

namespace {

using VersionCall = ZPRESULT(ZPAPI*)(uint8_t*, uint8_t*, uint8_t*, uint8_t*);

// The client's result is not examined: the outs start at 0, so a failed call reports 0.0.0.
jint versionResult(JNIEnv* env, VersionCall call, jobject version) {
    uint8_t major = 0, minor = 0, revision = 0, beta = 0;
    call(&major, &minor, &revision, &beta);
    return Outputs(env)
        .callSetter(version, "setMajor", major)
        .callSetter(version, "setMinor", minor)
        .callSetter(version, "setRevision", revision)
        .result();
}

// A name setting read into a Size-byte buffer (the client is told its size) and appended.
template <size_t Size>
jint getName(JNIEnv* env, ZPRESULT(ZPAPI* call)(uint32_t, char*), jobject buffer) {
    char name[Size] = {};
    jint rc = call(Size, name);
    if (rc != 0) return rc;
    return Outputs(env).appendLocal(buffer, name, Size).result();
}

// A name setting taken as a length and the name, the length bounded by the buffer.
template <size_t Size>
jint setNameWithLength(JNIEnv* env, ZPRESULT(ZPAPI* call)(uint32_t, const char*), jstring name) {
    LocalText<Size> text(env, name);
    if (jint rc = text.convert()) return rc;
    return call(ZPTextBoundedLength(text, Size), text);
}

}  // namespace

JKRP_NATIVE(jint, ClxJNI, ZPCGetRequesterVersion)(JNIEnv* env, jclass, jobject version) {
    CLIENT_GATE_OR_RETURN(env);
    return versionResult(env, ZPCGetRequesterVersion, version);
}

JKRP_NATIVE(jint, ClxJNI, ZPGetZPNetVersion)(JNIEnv* env, jclass, jobject version) {
    CLIENT_GATE_OR_RETURN(env);
    return versionResult(env, ZPGetZPNetVersion, version);
}

JKRP_NATIVE(jint, ClxJNI, ZPCGetDefNameContext)(JNIEnv* env, jclass, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    return getName<ZP_NAME_CONTEXT_SIZE>(env, ZPCGetDefNameContext, name);
}

JKRP_NATIVE(jint, ClxJNI, ZPCSetDefNameContext)(JNIEnv* env, jclass, jstring name) {
    CLIENT_GATE_OR_RETURN(env);
    return setNameWithLength<ZP_NAME_CONTEXT_SIZE>(env, ZPCSetDefNameContext, name);
}

JKRP_NATIVE(jint, ClxJNI, ZPCGetPrefServerName)(JNIEnv* env, jclass, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    return getName<ZP_BINDERY_NAME_SIZE>(env, ZPCGetPrefServerName, name);
}

JKRP_NATIVE(jint, ClxJNI, ZPCSetPrefServerName)(JNIEnv* env, jclass, jstring name) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_BINDERY_NAME_SIZE> server(env, name);
    if (jint rc = server.convert()) return rc;
    return ZPCSetPrefServerName(server);
}

// A failed call returns the client's code unchanged, whatever the flag: the flag starts at 0
// so that a call which fails without setting it cannot be read as "set", and a failure is
// never reported as "no preferred tree". Nothing is appended then.
JKRP_NATIVE(jint, ClxJNI, ZPCGetPrefDsTreeName)(JNIEnv* env, jclass, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    char tree[ZP_TREE_NAME_REPLY_SIZE] = {};
    uint8_t isSet = 0;
    jint rc = ZPCGetPrefDsTreeName(tree, &isSet);
    if (rc != 0) return rc;
    if (isSet != 1) return kNoPreferredTree;
    return Outputs(env).appendLocal(name, tree, sizeof tree).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPCSetPrefDsTreeName)(JNIEnv* env, jclass, jstring name) {
    CLIENT_GATE_OR_RETURN(env);
    return setNameWithLength<ZP_TREE_NAME_SIZE>(env, ZPCSetPrefDsTreeName, name);
}

JKRP_NATIVE(jint, ClxJNI, ZPCGetSecurityFlags)(JNIEnv* env, jclass, jobject enabled, jobject preferred,
                                               jobject required) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t enabledFlags = 0, preferredFlags = 0, requiredFlags = 0;
    jint rc = ZPCGetSecurityFlags(&enabledFlags, &preferredFlags, &requiredFlags);
    if (rc != 0) return rc;
    return Outputs(env)
        .setOptionalInt(enabled, static_cast<jint>(enabledFlags))
        .setOptionalInt(preferred, static_cast<jint>(preferredFlags))
        .setOptionalInt(required, static_cast<jint>(requiredFlags))
        .result();
}

JKRP_NATIVE(jint, ClxJNI, ZPCSetSecurityFlags)(JNIEnv* env, jclass, jint enabled, jint preferred) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPCSetSecurityFlags(static_cast<uint32_t>(enabled), static_cast<uint32_t>(preferred));
}

JKRP_NATIVE(jint, ClxJNI, ZPCQueryFeature)(JNIEnv* env, jclass, jint feature) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPCQueryFeature(static_cast<uint32_t>(feature));
}
