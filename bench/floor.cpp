// Natives of the benchmark only: the JNI floor, the cheapest-calls floors of the typical
// natives, the conversion path alone, a client that returns at once, and handle lookups against
// plain loads.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conn_connections.h"
#include "frame.h"
#include "handles.h"
#include "svc_bindery.h"
#include "svc_volumes.h"
#include "text.h"
#include "zpsim.h"
#include "zptext.h"

#define BENCH(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jkrpbench_Floor_##name

BENCH(jint, f)(JNIEnv*, jclass, jint x) { return x; }

// Every later ZPReadPropertyValue returns 0 at once, writing nothing.
BENCH(void, stubPropertyReads)(JNIEnv*, jclass) {
    zpsim::always(ZPReadPropertyValue,
                  [](ZPCONN, const char*, uint32_t, const char*, uint32_t, uint8_t*, uint8_t*, uint8_t*) { return 0; });
}

// The client call alone, with the names already converted.
BENCH(jint, clientAlone)(JNIEnv*, jclass, jint conn) {
    uint8_t segment[ZP_PROPERTY_SEGMENT_SIZE], more = 0, flags = 0;
    return ZPReadPropertyValue(static_cast<ZPCONN>(conn), "SUPERVISOR", 1, "NOTES", 1, segment, &more, &flags);
}

namespace {

bool setValue(JNIEnv* env, jobject holder, jint value) {
    jclass cls = env->GetObjectClass(holder);
    jmethodID id = env->GetMethodID(cls, "setValue", "(I)V");
    env->DeleteLocalRef(cls);
    if (id == nullptr) return false;
    env->CallVoidMethod(holder, id, value);
    return !env->ExceptionCheck();
}

}  // namespace

// The cheapest-calls floors of the typical natives: the same client calls (the conversion's
// included, called directly), the same class and method look-ups per call and the same local
// references given back as the bridge, strings and arrays through region copies into stack
// buffers. Each gives the
// bridge's observable result for the bench inputs.
namespace {

// A String's first units, terminated, in a stack buffer of Size + 1 units: what a Size-byte
// local buffer can take, cut at a whole character. nullptr for a null String (NPE pending).
template <size_t Size>
struct Units {
    zpunicode data[Size + 1];
    bool ok = true;
    Units(JNIEnv* env, jstring s) {
        if (s == nullptr) {
            ok = false;
            env->ThrowNew(env->FindClass("java/lang/NullPointerException"), "String argument is null - NATIVE");
            return;
        }
        jsize length = env->GetStringLength(s);
        size_t n = std::min<size_t>(static_cast<size_t>(length), Size + 1);
        env->GetStringRegion(s, 0, static_cast<jsize>(n), reinterpret_cast<jchar*>(data));
        n = jkrp::cutAtWholeCharacter(reinterpret_cast<const jchar*>(data), n, Size);
        data[n] = 0;
    }
};

template <size_t Size>
jint toLocal(JNIEnv* env, jstring s, char (&local)[Size]) {
    Units<Size> units(env, s);
    if (!units.ok) return -1;
    uint32_t length = 0;
    return ZPUSUnicodeToByte(local, Size, units.data, &length);
}

// A String of the client's local text (at most Size bytes, maybe unterminated).
template <size_t Size>
jstring fromLocal(JNIEnv* env, const char (&local)[Size]) {
    char terminated[Size + 1];
    size_t n = strnlen(local, Size);
    std::memcpy(terminated, local, n);
    terminated[n] = 0;
    zpunicode work[Size + 1];
    uint32_t length = 0;
    auto capacity = static_cast<uint32_t>(std::min<size_t>(ZPTextLength(terminated) + 1, Size + 1));
    if (ZPUSByteToUnicode(work, capacity, terminated, &length) != 0) return nullptr;
    return env->NewString(reinterpret_cast<const jchar*>(work), static_cast<jsize>(length));
}

}  // namespace

BENCH(jint, readPropertyValue)
(JNIEnv* env, jclass, jint conn, jstring name, jint type, jstring property, jint segmentNumber, jbyteArray segmentData,
 jobject more, jobject flags) {
    char localName[49], localProperty[49];
    jint rc = toLocal(env, name, localName);
    if (rc == 0) rc = toLocal(env, property, localProperty);
    if (rc != 0) return rc;
    uint8_t segment[ZP_PROPERTY_SEGMENT_SIZE] = {};
    jsize n = std::min<jsize>(env->GetArrayLength(segmentData), ZP_PROPERTY_SEGMENT_SIZE);
    env->GetByteArrayRegion(segmentData, 0, n, reinterpret_cast<jbyte*>(segment));
    uint8_t moreValue = 0, flagsValue = 0;
    rc = ZPReadPropertyValue(static_cast<ZPCONN>(conn), localName, static_cast<uint32_t>(type), localProperty,
                             static_cast<uint32_t>(segmentNumber), segment, &moreValue, &flagsValue);
    env->SetByteArrayRegion(segmentData, 0, n, reinterpret_cast<const jbyte*>(segment));
    if (rc != 0) return rc;
    return setValue(env, more, moreValue) && setValue(env, flags, flagsValue) ? 0 : -1;
}

BENCH(jint, getConnInfoStringFloor)(JNIEnv* env, jclass, jint conn, jint, jint infoType, jobject value) {
    char text[49] = {};
    jint rc = ZPCGetConnInfo(static_cast<ZPCONN>(conn), static_cast<uint32_t>(infoType), sizeof text, text);
    if (rc != 0) return rc;
    jstring s = fromLocal(env, text);
    if (s == nullptr) return -1;
    jclass cls = env->GetObjectClass(value);
    jmethodID append = env->GetMethodID(cls, "append", "(Ljava/lang/String;)Ljava/lang/StringBuffer;");
    env->DeleteLocalRef(cls);
    if (append == nullptr) return -1;
    jobject self = env->CallObjectMethod(value, append, s);
    bool failed = env->ExceptionCheck();
    env->DeleteLocalRef(self);
    env->DeleteLocalRef(s);
    return failed ? -1 : 0;
}

BENCH(jint, setPrefServerNameFloor)(JNIEnv* env, jclass, jstring name) {
    char server[49];
    if (jint rc = toLocal(env, name, server)) return rc;
    return ZPCSetPrefServerName(server);
}

BENCH(jint, getVolumeNameFloor)(JNIEnv* env, jclass, jint conn, jint volume, jobjectArray out) {
    char name[ZP_VOLUME_NAME_BUFFER_SIZE] = {};
    jint rc = ZPGetVolumeName(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), name);
    if (rc != 0) return rc;
    jstring s = fromLocal(env, name);
    if (s == nullptr) return -1;
    env->SetObjectArrayElement(out, 0, s);
    bool failed = env->ExceptionCheck();
    env->DeleteLocalRef(s);
    return failed ? -1 : 0;
}

// The bridge's conversion path alone: the client gate and one 49-byte local text.
BENCH(jint, convertName)(JNIEnv* env, jclass, jstring name) {
    CLIENT_GATE_OR_RETURN(env);
    jkrp::LocalText<49> text(env, name);
    return text.convert();
}

namespace {
uint32_t fnv(uint32_t h, const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
    return h;
}
}  // namespace

// A digest of what the bridge's text conversion makes of the strings, both ways: the local
// bytes of each (codes included), and the String made back from them. Equal under every client
// that converts them alike.
BENCH(jlong, textDigest)(JNIEnv* env, jclass, jobjectArray strings) {
    jkrp::ClientGate gate(env);
    if (!gate) return -1;
    uint32_t h = 2166136261u;
    for (jsize i = 0, n = env->GetArrayLength(strings); i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(strings, i));
        jkrp::LocalText<49> text(env, s);
        jint rc = text.convert();
        env->DeleteLocalRef(s);
        if (env->ExceptionCheck()) return -1;
        h = fnv(fnv(h, &rc, sizeof rc), text.get(), sizeof(char) * 49);
        jstring back = nullptr;
        zpunicode work[50];
        rc = jkrp::newJavaStringFromLocal(env, &back, work, 50, text.get());
        h = fnv(h, &rc, sizeof rc);
        if (back == nullptr) return -1;
        jchar units[50] = {};
        jsize length = std::min<jsize>(env->GetStringLength(back), 50);
        env->GetStringRegion(back, 0, length, units);
        h = fnv(fnv(h, &length, sizeof length), units, sizeof units);
        env->DeleteLocalRef(back);
    }
    return h;
}

namespace {
constexpr int kBlocks = 1024;
int blocks[kBlocks];
jint handles[kBlocks];
}  // namespace

// Registers the blocks the lookups resolve; their addresses go to plainLoads as a long.
BENCH(jlong, registerBlocks)(JNIEnv*, jclass) {
    for (int i = 0; i < kBlocks; ++i) {
        blocks[i] = i;
        handles[i] = jkrp::handleFor(&blocks[i], jkrp::HandleKind::NativeBlock);
    }
    return static_cast<jlong>(reinterpret_cast<uintptr_t>(blocks));
}

// n handle lookups, each read through; the sum keeps them.
BENCH(jint, lookups)(JNIEnv*, jclass, jint n) {
    jint sum = 0;
    for (jint i = 0; i < n; ++i)
        sum += *static_cast<int*>(jkrp::lookupHandle(handles[i & (kBlocks - 1)], jkrp::HandleKind::NativeBlock));
    return sum;
}

// n plain loads through the address cast from a long, as a 32-bit int handle would be used.
BENCH(jint, plainLoads)(JNIEnv*, jclass, jlong address, jint n) {
    jint sum = 0;
    for (jint i = 0; i < n; ++i) {
        auto* base = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(address));
        sum += base[i & (kBlocks - 1)];
    }
    return sum;
}
