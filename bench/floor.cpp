// Natives of the benchmark only: the JNI floor, the least a property read must do, a client
// that returns at once, and handle lookups against plain loads.
#include <jni.h>

#include <cstdint>

#include "handles.h"
#include "svc_bindery.h"
#include "text.h"
#include "zpsim.h"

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
    if (id == nullptr) return false;
    env->CallVoidMethod(holder, id, value);
    return !env->ExceptionCheck();
}

}  // namespace

// The mandated floor of CalJNI.ZPReadPropertyValue: the same conversions and client call, and
// only the JNI calls the frame requires, written out by hand.
BENCH(jint, readPropertyValue)(JNIEnv* env, jclass, jint conn, jstring name, jint type, jstring property,
                               jint segmentNumber, jbyteArray segmentData, jobject more, jobject flags) {
    const jchar* nameChars = env->GetStringChars(name, nullptr);
    jsize nameLength = env->GetStringLength(name);
    const jchar* propertyChars = env->GetStringChars(property, nullptr);
    jsize propertyLength = env->GetStringLength(property);
    char localName[49], localProperty[49];
    jint rc = jkrp::toLocalText(localName, sizeof localName, nameChars, nameLength);
    if (rc == 0) rc = jkrp::toLocalText(localProperty, sizeof localProperty, propertyChars, propertyLength);
    if (rc == 0) {
        jbyte* segment = env->GetByteArrayElements(segmentData, nullptr);
        uint8_t moreValue = 0, flagsValue = 0;
        rc = ZPReadPropertyValue(static_cast<ZPCONN>(conn), localName, static_cast<uint32_t>(type), localProperty,
                                 static_cast<uint32_t>(segmentNumber), reinterpret_cast<uint8_t*>(segment),
                                 &moreValue, &flagsValue);
        env->ReleaseByteArrayElements(segmentData, segment, 0);
        if (rc == 0 && !(setValue(env, more, moreValue) && setValue(env, flags, flagsValue))) rc = -1;
    }
    env->ReleaseStringChars(property, propertyChars);
    env->ReleaseStringChars(name, nameChars);
    return rc;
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
