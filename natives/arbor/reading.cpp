// Reading a reply item by item: object names with their information, attribute names,
// definitions, class items, counts, partitions and servers, extended partition information and
// pieces of DSI information. Each read moves the reply's read position past its item, so every
// output is checked before the read: an item is never consumed for an output that cannot take it.
#include <cstdio>
#include <iterator>

#include "arbor.h"
#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_buffers.h"
#include "dir_values.h"
#include "frame.h"
#include "handles.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

// -302: a partition information type the bridge does not handle.
constexpr jint kUnhandledInfoType = kUnhandledContextKey;

// The kind settles two things in ZPDSGetPartitionExtInfo: which local the client writes into and
// which Java object is made from it. A new kind needs a branch in both places.
enum class PieceKind { Integer, Timestamp, Name, Unhandled };

// Matches whole values, not bits: 8 is a timestamp, 64 a name, 16 an integer, but 24 (8 and 16
// together) is Unhandled, as are 0 and 1. One call therefore reads one piece.
PieceKind partitionPiece(jint type) {
    switch (type) {
    case 2:
    case 4:
    case 16:
    case 32:
    case 128:
    case 256: return PieceKind::Integer;
    case 8: return PieceKind::Timestamp;
    case 64: return PieceKind::Name;
    default: return PieceKind::Unhandled;
    }
}

// The new array of 32 bytes for a definition's ASN.1 bytes, made before the read moves past the
// definition; null with OutOfMemoryError "<operation> - NATIVE" pending.
jbyteArray asn1Array(JNIEnv* env, const char* operation) {
    // The length has to agree with the 32-byte array type that writeAsn1 takes and with the region
    // it copies.
    jbyteArray array = env->NewByteArray(32);
    if (array == nullptr) throwOutOfMemory(env, operation);
    return array;
}

// The 32 ASN.1 bytes of a definition through setAsn1IDData, in the array made for them.
Outputs& writeAsn1(JNIEnv* env, Outputs& out, jobject receiver, const uint8_t (&data)[32], jbyteArray array) {
    // An earlier output in the chain may have failed with an exception pending, and JNI does not
    // allow SetByteArrayRegion in that state. The failed chain is handed back untouched, so its
    // result() still reports the first failure.
    if (!out.ok()) return out;
    env->SetByteArrayRegion(array, 0, 32, reinterpret_cast<const jbyte*>(data));
    return out.callObjectSetter(receiver, "setAsn1IDData", "([B)V", array);
}

// A new object of the class through its constructor, or null with an exception pending.
template <class... A>
jobject construct(JNIEnv* env, const char* className, const char* signature, A... args) {
    // FindClass, GetMethodID and NewObject each leave their own exception pending when they fail,
    // so the null returns below need no throw. The class reference is released on every path.
    LocalRef<jclass> cls(env, env->FindClass(className));
    if (!cls) return nullptr;
    jmethodID init = env->GetMethodID(cls.get(), "<init>", signature);
    if (init == nullptr) return nullptr;
    // The arguments travel as C varargs, with no conversion to the constructor's signature.
    // Callers must cast to exactly the JNI types it names: jlong for J, jint for I.
    return env->NewObject(cls.get(), init, args...);
}

// Largest piece of DSI information: a name of 256 units and its terminator.
constexpr uint32_t kDsiNameBytes = 2 * ZP_DS_NAME_UNITS;

// Gives the bytes a result block must have for one flag. Flag 0x20 needs a ZPDSTimestamp, 0x2000 a
// name of 257 two-byte units, which is 514 bytes, and flags not listed are measured as one 32-bit
// number. As in partitionPiece, the cases compare the whole value.
uint32_t dsiPieceSize(jint flag) {
    switch (static_cast<uint32_t>(flag)) {
    case 0x20:
    case 0x40: return sizeof(ZPDSTimestamp);
    case 0x800:
    case 0x1000:
    case 0x2000:
    case 0x4000:
    case 0x8000:
    case 0x20000: return kDsiNameBytes;
    default: return sizeof(uint32_t);
    }
}

// (context, buffer, out name of 257 units, out number) natives.
template <auto Client>
jint nameAndNumber(JNIEnv* env, jint context, jint buffer, jobject name, jobject holder) {
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env).appendUnicode(name).setInt(holder).result()) return rc;
    zpunicode text[ZP_DS_NAME_UNITS] = {};
    uint32_t number = 0;
    jint rc = Client(contextOf(context), *b, text, &number);
    if (rc != 0) return rc;
    return Outputs(env).appendUnicode(name, text, ZP_DS_NAME_UNITS).setInt(holder, static_cast<jint>(number)).result();
}

}  // namespace

// Objects and attributes ------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSGetObjectCount)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    // The object, class definition, class item and syntax counts share countNative and differ only
    // in the client function given to it.
    return countNative<ZPDSGetObjectCount>(env, context, buffer, holder);
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetObjectName)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject name,
                                             jobject attrCount, jobject info) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    OutputsReady ready(env);
    if (jint rc = objectInfoReady(ready.appendUnicode(name).setInt(attrCount), info).result()) return rc;
    zpunicode objectName[ZP_DS_NAME_UNITS] = {};
    uint32_t count = 0;
    ZPDSObjectInfo objectInfo{};
    jint rc = ZPDSGetObjectName(contextOf(context), *b, objectName, &count, &objectInfo);
    if (rc != 0) return rc;
    Outputs out(env);
    out.appendUnicode(name, objectName, ZP_DS_NAME_UNITS).setInt(attrCount, static_cast<jint>(count));
    return writeObjectInfo(env, out, info, objectInfo).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetAttrName)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject name,
                                           jobject valueCount, jobject syntaxId) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env).appendUnicode(name).setOptionalInt(valueCount).setOptionalInt(syntaxId).result())
        return rc;
    zpunicode attrName[ZP_DS_NAME_UNITS] = {};
    uint32_t count = 0, syntax = 0;
    jint rc = ZPDSGetAttrName(contextOf(context), *b, attrName, &count, &syntax);
    if (rc != 0) return rc;
    return Outputs(env)
        .appendUnicode(name, attrName, ZP_DS_NAME_UNITS)
        .setOptionalInt(valueCount, static_cast<jint>(count))
        .setOptionalInt(syntaxId, static_cast<jint>(syntax))
        .result();
}

// Definitions ---------------------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSGetAttrDef)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject name,
                                          jobject def) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env)
                      .appendUnicode(name)
                      .callSetter(def, "setFlags")
                      .callSetter(def, "setSyntaxID")
                      .callSetter(def, "setLowerLimit")
                      .callSetter(def, "setUpperLimit")
                      .callObjectSetter(def, "setAsn1IDData", "([B)V")
                      .result())
        return rc;
    LocalRef<jbyteArray> asn1(env, asn1Array(env, "ArborNatives.ZPDSGetAttrDef"));
    if (!asn1) return kJavaFailure;
    zpunicode attrName[ZP_DS_SCHEMA_NAME_UNITS] = {};
    ZPDSAttrDef record{};
    jint rc = ZPDSGetAttrDef(contextOf(context), *b, attrName, &record);
    if (rc != 0) return rc;
    Outputs out(env);
    out.appendUnicode(name, attrName, ZP_DS_SCHEMA_NAME_UNITS)
        .callSetter(def, "setFlags", static_cast<jint>(record.attrFlags))
        .callSetter(def, "setSyntaxID", static_cast<jint>(record.syntaxId))
        .callSetter(def, "setLowerLimit", static_cast<jint>(record.lowerLimit))
        .callSetter(def, "setUpperLimit", static_cast<jint>(record.upperLimit));
    return writeAsn1(env, out, def, record.asn1IdData, asn1.get()).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetClassDefCount)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    return countNative<ZPDSGetClassDefCount>(env, context, buffer, holder);
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetClassDef)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject name,
                                           jobject def) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env)
                      .appendUnicode(name)
                      .callSetter(def, "setFlags")
                      .callObjectSetter(def, "setAsn1IDData", "([B)V")
                      .result())
        return rc;
    LocalRef<jbyteArray> asn1(env, asn1Array(env, "ArborNatives.ZPDSGetClassDef"));
    if (!asn1) return kJavaFailure;
    zpunicode className[ZP_DS_SCHEMA_NAME_UNITS] = {};
    ZPDSClassDef record{};
    jint rc = ZPDSGetClassDef(contextOf(context), *b, className, &record);
    if (rc != 0) return rc;
    Outputs out(env);
    out.appendUnicode(name, className, ZP_DS_SCHEMA_NAME_UNITS)
        .callSetter(def, "setFlags", static_cast<jint>(record.classFlags));
    return writeAsn1(env, out, def, record.asn1IdData, asn1.get()).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetClassItemCount)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    return countNative<ZPDSGetClassItemCount>(env, context, buffer, holder);
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetClassItem)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env).appendUnicode(name).result()) return rc;
    zpunicode itemName[ZP_DS_SCHEMA_NAME_UNITS] = {};
    jint rc = ZPDSGetClassItem(contextOf(context), *b, itemName);
    if (rc != 0) return rc;
    return Outputs(env).appendUnicode(name, itemName, ZP_DS_SCHEMA_NAME_UNITS).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetSyntaxCount)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    return countNative<ZPDSGetSyntaxCount>(env, context, buffer, holder);
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetSyntaxDef)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject name,
                                            jobject def) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env)
                      .appendUnicode(name)
                      .callSetter(def, "setID")
                      .callSetter(def, "setFlags")
                      .callObjectSetter(def, "setDefStr", "(Ljava/lang/String;)V")
                      .result())
        return rc;
    zpunicode syntaxName[ZP_DS_SCHEMA_NAME_UNITS] = {};
    ZPDSSyntaxDef record{};
    jint rc = ZPDSGetSyntaxDef(contextOf(context), *b, syntaxName, &record);
    if (rc != 0) return rc;
    Outputs out(env);
    out.appendUnicode(name, syntaxName, ZP_DS_SCHEMA_NAME_UNITS)
        .callSetter(def, "setID", static_cast<jint>(record.id))
        .callSetter(def, "setFlags", static_cast<jint>(record.flags));
    return callWithText(env, out, def, "setDefStr", record.defStr, std::size(record.defStr)).result();
}

// Partitions and servers --------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSGetPartitionInfo)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject root,
                                                jobject replicaType) {
    CLIENT_GATE_OR_RETURN(env);
    // The number is the replica type. ZPDSGetServerName uses the same helper, and there it is the
    // server's partition count.
    return nameAndNumber<ZPDSGetPartitionInfo>(env, context, buffer, root, replicaType);
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetServerName)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject server,
                                             jobject partitionCount) {
    CLIENT_GATE_OR_RETURN(env);
    return nameAndNumber<ZPDSGetServerName>(env, context, buffer, server, partitionCount);
}

// The two addresses are inside the buffer's reply: their ints live no longer than it.
JKRP_NATIVE(jint, NetJNI, ZPDSGetPartitionExtInfoPtr)(JNIEnv* env, jclass, jint, jint context, jint buffer,
                                                      jobject start, jobject end) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    // Both holders are checked before the client is asked, so Java does not end up with a start
    // address that has no end.
    if (jint rc = OutputsReady(env).setInt(start).setInt(end).result()) return rc;
    const void* startAddress = nullptr;
    const void* endAddress = nullptr;
    jint rc = ZPDSGetPartitionExtInfoPtr(contextOf(context), *b, &startAddress, &endAddress);
    if (rc != 0) return rc;
    // Java gets an int that stands for each address, tied to this buffer. ZPDSGetPartitionExtInfo
    // turns the ints back into addresses with HandleKind::ReplyAddress.
    jint startHandle = replyAddressFor(*b, startAddress);
    jint endHandle = replyAddressFor(*b, endAddress);
    // -1 means no int could be made. Both are tested before either is written, so a failure on the
    // second leaves the first holder unchanged. kJavaFailure is returned although the client call
    // succeeded.
    if (startHandle == -1 || endHandle == -1) {
        throwOutOfMemory(env, "NetJNI.ZPDSGetPartitionExtInfoPtr");
        return kJavaFailure;
    }
    return Outputs(env).setInt(start, startHandle).setInt(end, endHandle).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetPartitionExtInfo)(JNIEnv* env, jclass, jint, jint context, jint start, jint end,
                                                   jint infoType, jint, jobject result) {
    CLIENT_GATE_OR_RETURN(env);
    PieceKind kind = partitionPiece(infoType);
    if (kind == PieceKind::Unhandled) return kUnhandledInfoType;
    std::optional<ReplyRange> range = replyRangeArg(env, start, end);
    if (!range) return kJavaFailure;
    uint32_t length = 0;
    uint32_t number = 0;
    ZPDSTimestamp stamp{};
    zpunicode name[ZP_DS_NAME_UNITS] = {};
    void* data = kind == PieceKind::Integer     ? static_cast<void*>(&number)
                 : kind == PieceKind::Timestamp ? static_cast<void*>(&stamp)
                                                : static_cast<void*>(name);
    jint rc = ZPDSGetPartitionExtInfo(contextOf(context), range->start, range->end, static_cast<uint32_t>(infoType),
                                      &length, data);
    if (rc != 0) return rc;
    jobject piece = nullptr;
    switch (kind) {
    case PieceKind::Integer:
        piece = construct(env, "com/tarvex/java/lang/IntegerBuffer", "(I)V", static_cast<jint>(number));
        break;
    case PieceKind::Timestamp:
        // The event id (offset 6) before the replica number (offset 4).
        piece =
            construct(env, "com/tarvex/service/arbor/ArborTimestamp", "(JII)V", static_cast<jlong>(stamp.wholeSeconds),
                      static_cast<jint>(stamp.eventId), static_cast<jint>(stamp.replicaNumber));
        break;
    default: piece = newUnicodeString(env, name, ZP_DS_NAME_UNITS); break;
    }
    LocalRef<jobject> owned(env, piece);
    if (!owned) return kJavaFailure;
    return Outputs(env).setObject(result, owned.get()).result();
}

// DSI information -------------------------------------------------------------------------------------

// The result block must hold the piece the flag asks for.
JKRP_NATIVE(jint, NetJNI, ZPDSGetDSIInfo)(JNIEnv* env, jclass, jint, jint context, jobject dsiInfo, jint infoFlag,
                                          jobject result) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<NativeBlock> dsi = memoryObjectArg(env, dsiInfo);
    if (!dsi) return kJavaFailure;
    std::optional<NativeBlock> piece = memoryObjectArg(env, result);
    // The order matters: `*piece` may be used only once the optional is known to be filled. The
    // client call gets no size for the result block, so this comparison is what bounds its write.
    // For flag 0x800, for example, the block must hold 514 bytes.
    if (!piece || !blockHolds(env, *piece, dsiPieceSize(infoFlag))) return kJavaFailure;
    // The client writes straight into the caller's block, so no Outputs step follows and its
    // return code is the result. The information block, unlike the result, is passed together with
    // its size.
    return ZPDSGetDSIInfo(contextOf(context), dsi->data, static_cast<uint32_t>(dsi->size),
                          static_cast<uint32_t>(infoFlag), piece->data);
}
