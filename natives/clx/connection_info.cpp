// Per-connection information (numbers, strings, versions, the transport address) and the
// scans for a connection whose information equals a value.
#include <limits>

#include "clx.h"
#include "conn_connections.h"
#include "frame.h"
#include "native.h"
#include "zptext.h"

using namespace jkrp;
using namespace jkrp::clx;

namespace {

// A connection named by its handle, or by its reference where the handle is 0.
struct ConnName {
    // A value other than 0 decides the lookup alone: {5, 7} asks about handle 5 and ignores 7.
    jint conn;
    // Read only when conn is 0: {0, 7} goes to the reference calls with 7.
    jint reference;

    // The caller must match type and size to the buffer, because nothing is checked here. The
    // client's code comes back unchanged, 0 meaning success.
    ZPRESULT info(jint type, uint32_t size, void* buffer) const {
        if (conn != 0) return ZPCGetConnInfo(static_cast<ZPCONN>(conn), static_cast<uint32_t>(type), size, buffer);
        return ZPCGetConnRefInfo(static_cast<ZPCONNREF>(reference), static_cast<uint32_t>(type), size, buffer);
    }
    // First half of an address fetch. The length it gives sizes the buffer that address() then
    // fills.
    ZPRESULT addressLength(uint32_t* length) const {
        if (conn != 0) return ZPCGetConnAddressLength(static_cast<ZPCONN>(conn), length);
        return ZPCGetConnRefAddressLength(static_cast<ZPCONNREF>(reference), length);
    }
    // The record must already point to a buffer of length bytes. After success the caller reads
    // the type and length from the record, so the length may differ from the one passed in.
    ZPRESULT address(uint32_t length, ZPTransportAddress* record) const {
        if (conn != 0) return ZPCGetConnAddress(static_cast<ZPCONN>(conn), length, record);
        return ZPCGetConnRefAddress(static_cast<ZPCONNREF>(reference), length, record);
    }
};

jint stringInfo(JNIEnv* env, ConnName connection, jint type, jobject value) {
    if (!isStringInfo(type)) return kUnsupportedInfoType;
    char text[ZP_CONN_INFO_TEXT_SIZE] = {};
    jint rc = connection.info(type, sizeof text, text);
    if (rc != 0) return rc;
    return Outputs(env).appendLocal(value, text, sizeof text).result();
}

// The search the three scans share: steps through the connections from the holder's scan
// index until match(reference, matched) sets matched, then writes the advanced index and the
// reference. A non-zero code of the step-through or of match ends it, nothing written.
template <class Match>
jint scan(JNIEnv* env, jobject scanIndex, jobject reference, const char* setter, Match match) {
    // An empty result means that reading the holder failed in Java, so the scan stops before any
    // client call.
    std::optional<jint> start = getInt(env, scanIndex, "getIntValue");
    if (!start) return kJavaFailure;
    // The index keeps its 32 bits on the way in and out: a Java -1 becomes 4294967295 here and
    // turns back into -1 when it is written.
    uint32_t index = static_cast<uint32_t>(*start);
    for (;;) {
        ZPCONNREF found = 0;
        // Reads the index and advances it in one call. Running out of connections also arrives
        // here as a non-zero code, which is how a search without a match ends.
        if (jint rc = ZPCScanConnRefs(&index, &found)) return rc;
        bool matched = false;
        // A failed query ends the whole search instead of skipping that connection. The holder
        // keeps its old index, so a repeated call starts from the same place.
        if (jint rc = match(found, matched)) return rc;
        // The index already lies past the match, so the next call with the same holder goes on
        // with the following connection. If the second connection stepped to matches, the third is
        // the next one examined.
        if (matched)
            return Outputs(env)
                .setInt(scanIndex, static_cast<jint>(index), setter)
                .setInt(reference, static_cast<jint>(found), setter)
                .result();
    }
}

}  // namespace

JKRP_NATIVE(jint, ClxJNI, ZPCGetConnInfoLong)(JNIEnv* env, jclass, jint conn, jint reference, jint infoType,
                                              jobject value) {
    CLIENT_GATE_OR_RETURN(env);
    // Keeps the fetch to types that fit the four-byte number below. Types 4 and 7, for example,
    // are refused before the client is asked.
    if (!isLongInfo(infoType)) return kUnsupportedInfoType;
    uint32_t number = 0;
    jint rc = ConnName{conn, reference}.info(infoType, sizeof number, &number);
    if (rc != 0) return rc;
    // The unsigned number keeps its bits in the Java int, so 4294967295 reaches the holder as -1.
    return Outputs(env).setInt(value, static_cast<jint>(number)).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPCGetConnInfoString)(JNIEnv* env, jclass, jint conn, jint reference, jint infoType,
                                                jobject value) {
    CLIENT_GATE_OR_RETURN(env);
    return stringInfo(env, ConnName{conn, reference}, infoType, value);
}

// By handle only, also for handle 0.
JKRP_NATIVE(jint, ClxJNI, ZPCGetInfoString)(JNIEnv* env, jclass, jint conn, jint infoType, jobject value) {
    CLIENT_GATE_OR_RETURN(env);
    if (!isStringInfo(infoType)) return kUnsupportedInfoType;
    char text[ZP_CONN_INFO_TEXT_SIZE] = {};
    jint rc = ZPCGetConnInfo(static_cast<ZPCONN>(conn), static_cast<uint32_t>(infoType), sizeof text, text);
    if (rc != 0) return rc;
    return Outputs(env).appendLocal(value, text, sizeof text).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPCGetConnInfoVersion)(JNIEnv* env, jclass, jint conn, jint reference, jint infoType,
                                                 jobject version) {
    CLIENT_GATE_OR_RETURN(env);
    if (!isVersionInfo(infoType)) return kUnsupportedInfoType;
    // Starts zeroed, and its full size goes to the client. The version type is the only one let
    // through, since the setters below read this structure's fields.
    ZPConnVersion v{};
    jint rc = ConnName{conn, reference}.info(infoType, sizeof v, &v);
    if (rc != 0) return rc;
    return Outputs(env)
        .callSetter(version, "setMajor", static_cast<jint>(v.majorVersion))
        .callSetter(version, "setMinor", static_cast<jint>(v.minorVersion))
        .callSetter(version, "setRevision", static_cast<jint>(v.revision))
        .result();
}

// The address bytes reach Java through a new array of the length the client gave first; the
// copy is bounded by that array and by the heap buffer, whatever length the second call
// reports. The array is complete (elements copied back) before setAddress sees it.
JKRP_NATIVE(jint, ClxJNI, ZPCGetConnInfoAddress)(JNIEnv* env, jclass, jint conn, jint reference, jobject address) {
    CLIENT_GATE_OR_RETURN(env);
    ConnName connection{conn, reference};
    uint32_t length = 0;
    if (jint rc = connection.addressLength(&length)) return rc;
    // Java array lengths are signed: 2147483647 still passes, while 2147483648 would turn negative
    // in the cast to jsize.
    if (length > static_cast<uint32_t>(std::numeric_limits<jsize>::max())) {
        throwJniOutOfMemory(env);
        return kJavaFailure;
    }
    LocalRef<jbyteArray> array(env, env->NewByteArray(static_cast<jsize>(length)));
    if (!array) {
        throwJniOutOfMemory(env);
        return kJavaFailure;
    }
    // The client fills native memory, so no array elements are held during its call.
    HeapBuffer buffer(length);
    if (!buffer) return throwOutOfMemory(env, "address buffer");
    // The fields are type, length and data pointer. Type and length start at 0 and are read back
    // after the call.
    ZPTransportAddress record{0, 0, buffer.get()};
    if (jint rc = connection.address(length, &record)) return rc;
    {
        ByteElements elements(env, array.get(), Release::CopyBack);
        if (!elements.taken()) return kJavaFailure;  // OutOfMemoryError pending
        // With a first length of 12 and a reported length of 20, 12 bytes are copied. With a
        // reported length of 6, the last 6 bytes of the new array stay zero.
        boundedCopy(elements.get(), static_cast<size_t>(elements.length()), buffer.get(),
                    std::min<size_t>(record.length, buffer.size()));
    }
    // Tested only after the fetch, so a client failure code is returned before a null holder is
    // noticed.
    if (address == nullptr) return throwNullArgument(env, "address");
    LocalRef<jclass> cls(env, env->GetObjectClass(address));
    // Looked up on the object's own class, which must have a setAddress taking an int and a byte
    // array. Otherwise the lookup leaves an exception pending.
    jmethodID setAddress = env->GetMethodID(cls.get(), "setAddress", "(I[B)V");
    if (setAddress == nullptr) return kJavaFailure;
    env->CallVoidMethod(address, setAddress, static_cast<jint>(record.type), array.get());
    // An exception thrown inside setAddress must not be reported as success.
    if (env->ExceptionCheck()) return kJavaFailure;
    return 0;
}

JKRP_NATIVE(jint, ClxJNI, ZPCScanConnInfoLong)(JNIEnv* env, jclass, jobject scanIndex, jint infoType, jobject value,
                                               jint, jobject reference) {
    CLIENT_GATE_OR_RETURN(env);
    // A null value means any connection, and infoType is then ignored: type 4 with null finds the
    // next connection, but type 4 with a value is refused.
    jint type = value == nullptr ? 0 : infoType;
    if (type != 0 && !isLongInfo(type)) return kUnsupportedInfoType;
    uint32_t wanted = 0;
    if (value != nullptr) {
        // Read once before the scan, so the match function makes no Java calls.
        std::optional<jint> v = getInt(env, value, "getIntValue");
        if (!v) return kJavaFailure;
        wanted = static_cast<uint32_t>(*v);
    }
    // The setter name serves both holders, the index and the reference, so both classes need it.
    // The version scan asks for setIntValue instead.
    return scan(env, scanIndex, reference, "setValue", [&](ZPCONNREF found, bool& matched) -> jint {
        if (type == 0) {
            matched = true;
            return 0;
        }
        uint32_t number = 0;
        if (jint rc = ZPCGetConnRefInfo(found, static_cast<uint32_t>(type), sizeof number, &number)) return rc;
        // Both sides are unsigned, so a Java value of -1 matches 4294967295.
        matched = number == wanted;
        return 0;
    });
}

// The information is fetched also for type 0, which then matches whatever it gave.
JKRP_NATIVE(jint, ClxJNI, ZPCScanConnInfoString)(JNIEnv* env, jclass, jobject scanIndex, jint infoType, jstring value,
                                                 jint, jobject reference) {
    CLIENT_GATE_OR_RETURN(env);
    jint type = value == nullptr ? 0 : infoType;
    if (type != 0 && !isStringInfo(type)) return kUnsupportedInfoType;
    LocalText<ZP_CONN_INFO_TEXT_SIZE> wanted(env, value);
    if (value != nullptr) {
        jint rc = wanted.convert();
        wanted.releaseChars();
        if (rc == ZP_ERR_UNMAPPABLE_CHAR) return kScanValueUnconvertible;
        if (rc != 0) return rc;
    }
    return scan(env, scanIndex, reference, "setValue", [&](ZPCONNREF found, bool& matched) -> jint {
        char text[ZP_CONN_INFO_TEXT_SIZE] = {};
        if (jint rc = ZPCGetConnRefInfo(found, static_cast<uint32_t>(type), sizeof text, text)) return rc;
        text[sizeof text - 1] = 0;  // compare within the buffer, terminated or not
        matched = type == 0 || ZPTextCompare(wanted, text) == 0;
        return 0;
    });
}

// Type 0 fetches with size 0 and no buffer.
JKRP_NATIVE(jint, ClxJNI, ZPCScanConnInfoVersion)(JNIEnv* env, jclass, jobject scanIndex, jint infoType,
                                                  jobject version, jint, jobject reference) {
    CLIENT_GATE_OR_RETURN(env);
    jint type = version == nullptr ? 0 : infoType;
    if (type != 0 && !isVersionInfo(type)) return kUnsupportedInfoType;
    ZPConnVersion wanted{};
    if (version != nullptr) {
        // Each getter can leave an exception pending, so a failure returns before the next Java
        // call is made.
        std::optional<jint> major = getInt(env, version, "getMajor");
        if (!major) return kJavaFailure;
        std::optional<jint> minor = getInt(env, version, "getMinor");
        if (!minor) return kJavaFailure;
        std::optional<jint> revision = getInt(env, version, "getRevision");
        if (!revision) return kJavaFailure;
        // Filled by position, so the order major, minor, revision must follow the fields of the
        // structure.
        wanted = {static_cast<uint32_t>(*major), static_cast<uint32_t>(*minor), static_cast<uint32_t>(*revision)};
    }
    return scan(env, scanIndex, reference, "setIntValue", [&](ZPCONNREF found, bool& matched) -> jint {
        if (type == 0) {
            // The result still counts: a non-zero code ends the scan even though no value is
            // compared.
            if (jint rc = ZPCGetConnRefInfo(found, 0, 0, nullptr)) return rc;
            matched = true;
            return 0;
        }
        ZPConnVersion v{};
        if (jint rc = ZPCGetConnRefInfo(found, static_cast<uint32_t>(type), sizeof v, &v)) return rc;
        // The parts must be equal one by one: a wanted 5.1.2 does not match 5.1.3, nor is a newer
        // version accepted.
        matched = v.majorVersion == wanted.majorVersion && v.minorVersion == wanted.minorVersion &&
                  v.revision == wanted.revision;
        return 0;
    });
}
