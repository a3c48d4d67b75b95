// Schema definitions: attribute and class definitions built from Java definition objects,
// changed, removed, and read back.
#include "arbor.h"
#include "dir_schema.h"
#include "frame.h"
#include "handles.h"
#include "text.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

constexpr const char* kAsn1IdClass = "com/tarvex/service/session/net/NetAsn1ID";
constexpr const char* kGetAsn1Id = "()Lcom/tarvex/service/session/net/NetAsn1ID;";

// The definition's ASN.1 id object (non-null), or null with an exception pending.
jobject asn1IdOf(JNIEnv* env, jobject definition) {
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
        throwJavaException(env, "java/lang/IllegalArgumentException", "ASN.1 id shorter than 32 bytes - NATIVE");
        return false;
    }
    boundedCopy(data, sizeof data, elements.bytes(), static_cast<size_t>(elements.length()));
    return true;
}

jmethodID getDataOf(JNIEnv* env, jclass cls) { return cls ? env->GetMethodID(cls, "getData", "()[B") : nullptr; }

// A buffer the Java side holds as an int; 0 passes no buffer.
bool bufferArgument(JNIEnv* env, jint handle, ZPDSBUF& buffer) {
    buffer = static_cast<ZPDSBUF>(addressOf(env, handle, HandleKind::DirectoryBuffer));
    return buffer != nullptr || handle == 0;
}

}  // namespace

NET_NATIVE(ZPDSDefineAttr)(JNIEnv* env, jclass, jint, jint context, jstring attrName, jobject definition) {
    if (attrName == nullptr) return throwNullArgument(env, "attribute name");
    UnicodeText<66> name(env, attrName);
    ZPDSAttrDef record{};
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
    record.attrFlags = static_cast<uint32_t>(*flags);
    record.syntaxId = static_cast<uint32_t>(*syntax);
    record.lowerLimit = static_cast<uint32_t>(*lower);
    record.upperLimit = static_cast<uint32_t>(*upper);
    record.asn1IdLength = sizeof record.asn1IdData;
    return ZPDSDefineAttr(static_cast<ZPCONTEXT>(context), name, &record);
}

NET_NATIVE(ZPDSDefineClass)(JNIEnv* env, jclass, jint, jint context, jstring className, jobject definition,
                            jint classItems) {
    if (className == nullptr) return throwNullArgument(env, "class name");
    UnicodeText<66> name(env, className);
    ZPDSClassDef record{};
    auto flags = getInt(env, definition, "getFlags");
    if (!flags) return kJavaFailure;
    jobject id = asn1IdOf(env, definition);
    if (id == nullptr) return kJavaFailure;
    LocalRef<jclass> idClass(env, env->FindClass(kAsn1IdClass));
    jmethodID getData = getDataOf(env, idClass.get());
    if (getData == nullptr || !copyAsn1Id(env, id, getData, record.asn1IdData)) return kJavaFailure;
    ZPDSBUF items = nullptr;
    if (!bufferArgument(env, classItems, items)) return kJavaFailure;
    record.classFlags = static_cast<uint32_t>(*flags);
    record.asn1IdLength = sizeof record.asn1IdData;
    return ZPDSDefineClass(static_cast<ZPCONTEXT>(context), name, &record, items);
}

NET_NATIVE(ZPDSModifyClassDef)(JNIEnv* env, jclass, jint, jint context, jstring className, jint optionalAttrs) {
    if (className == nullptr) return throwNullArgument(env, "class name");
    UnicodeText<66> name(env, className);
    ZPDSBUF attrs = nullptr;
    if (!bufferArgument(env, optionalAttrs, attrs)) return kJavaFailure;
    return ZPDSModifyClassDef(static_cast<ZPCONTEXT>(context), name, attrs);
}

NET_NATIVE(ZPDSRemoveAttrDef)(JNIEnv* env, jclass, jint, jint context, jstring attrName) {
    if (attrName == nullptr) return throwNullArgument(env, "attribute name");
    UnicodeText<66> name(env, attrName);
    return ZPDSRemoveAttrDef(static_cast<ZPCONTEXT>(context), name);
}

NET_NATIVE(ZPDSRemoveClassDef)(JNIEnv* env, jclass, jint, jint context, jstring className) {
    if (className == nullptr) return throwNullArgument(env, "class name");
    UnicodeText<66> name(env, className);
    return ZPDSRemoveClassDef(static_cast<ZPCONTEXT>(context), name);
}
