// The server's registered KRP extensions: look one up by name, walk the list, send one a
// request. The extension object is read and written through its getters and setters.
#include <algorithm>

#include "cal.h"
#include "native.h"
#include "svc_semaphores.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// Length of the query data in ExtensionInfo and of the byte array passed to setQueryData. The two
// have to agree, because the whole buffer is copied.
constexpr size_t kQuerySize = ZP_KRP_EXTENSION_QUERY_DATA_SIZE;

// Collects what the client reports before any of it goes into the Java object. In a scan the id is
// also input: it holds the ID to continue after.
struct ExtensionInfo {
    uint32_t id = 0;
    uint8_t major = 0, minor = 0, revision = 0;
    uint8_t query[kQuerySize] = {};
};

// A void setter with one object argument.
Outputs& setObjectWith(Outputs& out, JNIEnv* env, jobject target, const char* setter, const char* signature,
                       jobject value) {
    // An earlier failure makes this a no-op, so calls can follow one another and the first failure
    // is kept, with no JNI call made while its exception is pending.
    if (!out.ok()) return out;
    LocalRef<jclass> cls(env, env->GetObjectClass(target));
    jmethodID id = env->GetMethodID(cls.get(), setter, signature);
    // A missing setter leaves NoSuchMethodError pending, so it is enough to mark out as failed.
    if (id == nullptr) return out.failUnless(false);
    env->CallVoidMethod(target, id, value);
    // The setter is Java code and may throw. The pending exception is left for the caller and
    // recorded in out.
    return out.failUnless(!env->ExceptionCheck());
}

// setMajorVersion, setMinorVersion, setRevision, then setQueryData with a new 32-byte array.
jint setVersionAndQuery(JNIEnv* env, Outputs& out, jobject extension, const ExtensionInfo& info) {
    out.callSetter(extension, "setMajorVersion", info.major)
        .callSetter(extension, "setMinorVersion", info.minor)
        .callSetter(extension, "setRevision", info.revision);
    // Tested before the byte array is created, since a setter's exception may be pending.
    if (!out.ok()) return out.result();
    LocalRef<jbyteArray> query(env, newByteArray(env, info.query, kQuerySize));
    if (!query) return kJavaFailure;
    return setObjectWith(out, env, extension, "setQueryData", "([B)V", query.get()).result();
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPGetKRPExtensionInfoByName)(JNIEnv* env, jclass, jint conn, jobject extension) {
    CLIENT_GATE_OR_RETURN(env);
    if (extension == nullptr) return throwNullArgument(env, "extension object");
    auto name = getObject(env, extension, "getExtensionName", "()Ljava/lang/String;");
    if (!name) return kJavaFailure;
    LocalRef<jstring> nameRef(env, static_cast<jstring>(*name));
    LocalText<ZP_EXTENSION_NAME_SIZE> text(env, nameRef.get());
    if (jint rc = text.convert()) return rc;
    ExtensionInfo info;
    jint rc = ZPGetKRPExtensionInfoByName(static_cast<ZPCONN>(conn), text, &info.id, &info.major, &info.minor,
                                          &info.revision, info.query);
    if (rc != 0) return rc;
    Outputs out(env);
    out.callSetter(extension, "setExtensionID", static_cast<jint>(info.id));
    return setVersionAndQuery(env, out, extension, info);
}

// One extension per call: the one after the object's current ID, written into the object.
JKRP_NATIVE(jint, CalJNI, ZPScanKRPExtensions)(JNIEnv* env, jclass, jint conn, jobject extension) {
    CLIENT_GATE_OR_RETURN(env);
    if (extension == nullptr) return throwNullArgument(env, "extension object");
    auto from = getInt(env, extension, "getExtensionID");
    if (!from) return kJavaFailure;
    ExtensionInfo info;
    // The same field carries the ID in and the found ID out, so repeated calls with one object
    // walk the list.
    info.id = static_cast<uint32_t>(*from);
    char name[ZP_KRP_EXTENSION_NAME_BUFFER_SIZE] = {};
    jint rc = ZPScanKRPExtensions(static_cast<ZPCONN>(conn), &info.id, name, &info.major, &info.minor, &info.revision,
                                  info.query);
    if (rc != 0) return rc;
    Outputs out(env);
    // Checked at once because a new string is made next, and that must not happen with an
    // exception pending.
    if (!out.callSetter(extension, "setExtensionID", static_cast<jint>(info.id)).ok()) return out.result();
    jstring text = nullptr;
    // The size of the buffer is passed as a template argument to bound the conversion.
    if (jint code = newStringFromLocal<sizeof name>(env, &text, name)) return code;
    LocalRef<jstring> textRef(env, text);
    // The result is not tested here: out carries it into setVersionAndQuery, which returns before
    // making the query array.
    setObjectWith(out, env, extension, "setExtensionName", "(Ljava/lang/String;)V", textRef.get());
    return setVersionAndQuery(env, out, extension, info);
}

// The reply buffer is the Java reply size cut to 16 bits; the reply reaching Java is bounded
// by that buffer whatever length the client reports.
JKRP_NATIVE(jint, CalJNI, ZPKRPExtensionRequest)(JNIEnv* env, jclass, jint conn, jint extensionId, jbyteArray request,
                                                 jint replySize, jobjectArray reply) {
    CLIENT_GATE_OR_RETURN(env);
    if (request == nullptr) return throwNullArgument(env, "byte[] request");
    if (reply == nullptr) return throwNullArgument(env, "byte[][] reply");
    ByteElements requestBytes(env, request, Release::CopyBack);
    if (!requestBytes.taken()) return kJavaFailure;
    // 70000 becomes 4464 and 65536 becomes 0, so the buffer can be smaller than Java asked for.
    uint16_t size = static_cast<uint16_t>(replySize);
    HeapBuffer buffer(size);
    if (!buffer) return kNoExtensionReplyBuffer;
    // Tells the client the room in the buffer and comes back as the length of the reply.
    uint16_t length = size;
    jint rc = ZPKRPExtensionRequest(static_cast<ZPCONN>(conn), static_cast<uint32_t>(extensionId), requestBytes.bytes(),
                                    static_cast<uint16_t>(requestBytes.length()), buffer.get(), &length);
    // Lets go of the request array as soon as the client is done with it, before the reply array
    // is made.
    requestBytes.release();
    if (rc != 0) return rc;
    // With a 100-byte buffer, a reported length of 40 gives 40 bytes and a reported 300 gives 100.
    LocalRef<jbyteArray> bytes(env, newByteArray(env, buffer.get(), std::min(length, size)));
    if (!bytes) return kJavaFailure;
    return Outputs(env).setFirstObject(reply, bytes.get()).result();
}
