// Schema definitions: attribute and class definitions built from Java definition objects,
// changed, removed, and read back.
#include "arbor.h"
#include "dir_schema.h"
#include "frame.h"
#include "native.h"
#include "text.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

// Needed by name in one place only: the class definition path looks the class up with FindClass,
// while the attribute path takes the class from the id object itself.
constexpr const char* kAsn1IdClass = "com/tarvex/service/session/net/NetAsn1ID";
constexpr const char* kGetAsn1Id = "()Lcom/tarvex/service/session/net/NetAsn1ID;";

// The definition's ASN.1 id object (non-null), or null with an exception pending.
jobject asn1IdOf(JNIEnv* env, jobject definition) {
    // An empty result means the call failed and its exception is already pending. A null object is
    // a successful call with no id, so an exception is raised for it here. Callers therefore need
    // a single test: null means stop and return to Java.
    auto id = getObject(env, definition, "getAsn1ID", kGetAsn1Id);
    if (!id) return nullptr;
    if (*id == nullptr) throwNullArgument(env, "getAsn1ID()");
    return *id;
}

// Copies the 32 bytes of the id's getData() array into data. An array shorter than 32 bytes
// is refused: an id is never padded or read past its end.
bool copyAsn1Id(JNIEnv* env, jobject id, jmethodID getData, uint8_t (&data)[32]) {
    LocalRef<jbyteArray> bytes(env, static_cast<jbyteArray>(env->CallObjectMethod(id, getData)));
    if (env->ExceptionCheck()) return false;
    if (!bytes) return throwNullArgument(env, "NetAsn1ID.getData()"), false;
    ByteElements elements(env, bytes.get(), Release::Discard);
    if (!elements.taken()) return false;
    if (elements.length() < static_cast<jsize>(sizeof data)) {
        elements.release();
        throwIllegalArgument(env, "ASN.1 id shorter than 32 bytes");
        return false;
    }
    boundedCopy(data, sizeof data, elements.bytes(), static_cast<size_t>(elements.length()));
    return true;
}

// A null class gives a null method ID without calling into the VM, so the exception of a failed
// class lookup stays pending and callers need to test only the method ID.
jmethodID getDataOf(JNIEnv* env, jclass cls) { return cls ? env->GetMethodID(cls, "getData", "()[B") : nullptr; }

}  // namespace

JKRP_NATIVE(jint, NetJNI, ZPDSDefineAttr)(JNIEnv* env, jclass, jint, jint context, jstring attrName,
                                          jobject definition) {
    CLIENT_GATE_OR_RETURN(env);
    // Runs before the name is converted, so a null string never reaches SchemaName. Zero means go
    // on; any other value is returned to Java as the result.
    if (jint rc = requireStrings(env, {attrName})) return rc;
    SchemaName name(env, attrName);
    ZPDSAttrDef record{};
    // Each getter runs only if the one before it gave a value, so no further Java call is made
    // after a failure. An empty result passes down the chain: if getSyntaxID fails, lower and
    // upper are empty too, and testing upper alone covers all four.
    auto flags = getInt(env, definition, "getFlags");
    auto syntax = flags ? getInt(env, definition, "getSyntaxID") : std::nullopt;
    auto lower = syntax ? getInt(env, definition, "getLowerLimit") : std::nullopt;
    auto upper = lower ? getInt(env, definition, "getUpperLimit") : std::nullopt;
    if (!upper) return kJavaFailure;
    jobject id = asn1IdOf(env, definition);
    if (id == nullptr) return kJavaFailure;
    LocalRef<jclass> idClass(env, env->GetObjectClass(id));
    jmethodID getData = getDataOf(env, idClass.get());
    if (getData == nullptr || !copyAsn1Id(env, id, getData, record.asn1IdData)) return kJavaFailure;
    // The casts keep the bit pattern of the Java int, so an upper limit of -1 reaches the record
    // as 4294967295.
    record.attrFlags = static_cast<uint32_t>(*flags);
    record.syntaxId = static_cast<uint32_t>(*syntax);
    record.lowerLimit = static_cast<uint32_t>(*lower);
    record.upperLimit = static_cast<uint32_t>(*upper);
    record.asn1IdLength = sizeof record.asn1IdData;
    return ZPDSDefineAttr(contextOf(context), name, &record);
}

JKRP_NATIVE(jint, NetJNI, ZPDSDefineClass)(JNIEnv* env, jclass, jint, jint context, jstring className,
                                           jobject definition, jint classItems) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {className})) return rc;
    SchemaName name(env, className);
    ZPDSClassDef record{};
    auto flags = getInt(env, definition, "getFlags");
    if (!flags) return kJavaFailure;
    jobject id = asn1IdOf(env, definition);
    if (id == nullptr) return kJavaFailure;
    LocalRef<jclass> idClass(env, env->FindClass(kAsn1IdClass));
    jmethodID getData = getDataOf(env, idClass.get());
    if (getData == nullptr || !copyAsn1Id(env, id, getData, record.asn1IdData)) return kJavaFailure;
    // Resolved after the definition has been read, so a bad definition is reported ahead of a bad
    // buffer handle.
    std::optional<ZPDSBUF> items = bufferArg(env, classItems);
    if (!items) return kJavaFailure;
    record.classFlags = static_cast<uint32_t>(*flags);
    record.asn1IdLength = sizeof record.asn1IdData;
    return ZPDSDefineClass(contextOf(context), name, &record, *items);
}

JKRP_NATIVE(jint, NetJNI, ZPDSModifyClassDef)(JNIEnv* env, jclass, jint, jint context, jstring className,
                                              jint optionalAttrs) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {className})) return rc;
    SchemaName name(env, className);
    // The handle must resolve to a buffer before the directory call is made; otherwise the class
    // is left untouched.
    std::optional<ZPDSBUF> attrs = bufferArg(env, optionalAttrs);
    if (!attrs) return kJavaFailure;
    return ZPDSModifyClassDef(contextOf(context), name, *attrs);
}

JKRP_NATIVE(jint, NetJNI, ZPDSRemoveAttrDef)(JNIEnv* env, jclass, jint, jint context, jstring attrName) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {attrName})) return rc;
    SchemaName name(env, attrName);
    return ZPDSRemoveAttrDef(contextOf(context), name);
}

JKRP_NATIVE(jint, NetJNI, ZPDSRemoveClassDef)(JNIEnv* env, jclass, jint, jint context, jstring className) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {className})) return rc;
    SchemaName name(env, className);
    return ZPDSRemoveClassDef(contextOf(context), name);
}

namespace {

// The reply copy with the iteration-handle exchange; no context flags change.
template <class Read>
jint readDefinitions(JNIEnv* env, Read* read, jint context, jint infoType, jint all, jint names,
                     jobject iterationHandle, jbyteArray reply) {
    // The arguments are checked in a fixed order, names buffer, reply array, then iteration
    // handle, and the first bad one ends the call before anything is read.
    std::optional<ZPDSBUF> namesBuffer = bufferArg(env, names);
    if (!namesBuffer) return kJavaFailure;
    if (reply == nullptr) return throwNullArgument(env, "byte[] reply");
    IterationField handle(env, iterationHandle);
    if (!handle.ok()) return kJavaFailure;
    // The lambda is handed the buffer to fill and returns the read's result code to
    // replyIntoArray.
    return replyIntoArray(env, reply, [&](ZPDSBUF buffer) {
        jint rc = read(contextOf(context), static_cast<uint32_t>(infoType), static_cast<uint32_t>(all), *namesBuffer,
                       handle.get(), buffer);
        // Done whatever rc is, and before returning, so the Java object holds the handle as the
        // read left it and the caller can pass it to the next call.
        handle.store();
        return rc;
    });
}

}  // namespace

JKRP_NATIVE(jint, NetJNI, ZPDSReadAttrDef)(JNIEnv* env, jclass, jint, jint context, jint infoType, jint allAttrs,
                                           jint attrNames, jobject iterationHandle, jbyteArray reply) {
    // The gate is taken here because readDefinitions does not take it; another caller of that
    // template would have to do the same.
    CLIENT_GATE_OR_RETURN(env);
    return readDefinitions(env, ZPDSReadAttrDef, context, infoType, allAttrs, attrNames, iterationHandle, reply);
}

JKRP_NATIVE(jint, NetJNI, ZPDSReadClassDef)(JNIEnv* env, jclass, jint, jint context, jint infoType, jint allClasses,
                                            jint classNames, jobject iterationHandle, jbyteArray reply) {
    CLIENT_GATE_OR_RETURN(env);
    // Differs from the attribute version only in the function passed, whose type the template
    // deduces, so both reads share one set of checks and one handle exchange.
    return readDefinitions(env, ZPDSReadClassDef, context, infoType, allClasses, classNames, iterationHandle, reply);
}
