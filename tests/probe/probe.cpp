// Natives of jkrptest.Probe: the bridge's core helpers, driven from Java in a real JVM.
#include <jni.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "frame.h"
#include "handles.h"
#include "heap.h"
#include "svc_bindery.h"
#include "text.h"
#include "zpsim.h"

using namespace jkrp;

namespace {

// The array's bytes, copied here so that no heap buffer of the bridge is spent on them.
std::vector<char> bytesOf(JNIEnv* env, jbyteArray array) {
    std::vector<char> bytes(static_cast<size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

}  // namespace

#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jkrptest_Probe_##name

// The whole String's units and the destination are copied on the stack and in a vector, so
// that the conversion's own scratch is the first heap buffer taken.
PROBE(jint, toLocal)(JNIEnv* env, jclass, jstring s, jint destSize, jboolean path, jbyteArray dest) {
    StringUnits<4096> chars(env, s);
    if (!chars.taken() || static_cast<size_t>(chars.length()) != chars.held()) return -2;
    std::vector<char> out = bytesOf(env, dest);
    if (destSize < 0 || static_cast<size_t>(destSize) > out.size()) return -2;
    jint rc = path ? toLocalPathText(out.data(), static_cast<uint32_t>(destSize), chars.chars(), chars.length())
                   : toLocalText(out.data(), static_cast<uint32_t>(destSize), chars.chars(), chars.length());
    jthrowable pending = env->ExceptionOccurred();
    if (pending) env->ExceptionClear();
    env->SetByteArrayRegion(dest, 0, static_cast<jsize>(out.size()), reinterpret_cast<const jbyte*>(out.data()));
    if (pending) env->Throw(pending);
    return rc;
}

// toLocalText for a native (OutOfMemoryError when no scratch was left), into a scratch vector.
PROBE(jint, toLocalEnv)(JNIEnv* env, jclass, jstring s, jint destSize) {
    StringUnits<4096> chars(env, s);
    std::vector<char> out(static_cast<size_t>(destSize > 0 ? destSize : 1));
    return toLocalText(env, out.data(), static_cast<uint32_t>(out.size()), chars.chars(), chars.length());
}

// A String through LocalText<49>: the code, and the 49 bytes of the local buffer into out.
PROBE(jint, convertName)(JNIEnv* env, jclass, jstring s, jbyteArray out) {
    LocalText<49> text(env, s);
    jint rc = text.convert();
    if (env->ExceptionCheck()) return rc;
    env->SetByteArrayRegion(out, 0, 49, reinterpret_cast<const jbyte*>(text.get()));
    return rc;
}

// The string owner: held units into out (from 0), the held count returned; -1 for a null String,
// -2 with an exception pending when the units could not be taken.
PROBE(jint, stringUnits)(JNIEnv* env, jclass, jstring s, jint limit, jcharArray out) {
    StringChars chars(env, s, limit < 0 ? SIZE_MAX : static_cast<size_t>(limit));
    if (chars.isNull()) return -1;
    if (!chars.taken()) return -2;
    if (chars.held() > 0) env->SetCharArrayRegion(out, 0, static_cast<jsize>(chars.held()), chars.chars());
    return env->ExceptionCheck() ? -2 : static_cast<jint>(chars.held());
}

PROBE(jint, convertLong)(JNIEnv* env, jclass, jstring s) {
    LocalText<2048> text(env, s);
    if (jint rc = text.convert()) return rc;
    return static_cast<jint>(std::strlen(text));
}

PROBE(jint, fromLocal)(JNIEnv* env, jclass, jbyteArray local, jint workUnits, jobjectArray result) {
    std::vector<char> text = bytesOf(env, local);
    text.push_back(0);
    std::vector<zpunicode> work(static_cast<size_t>(workUnits));
    jstring made = reinterpret_cast<jstring>(env->NewStringUTF("untouched"));
    jint rc = newJavaStringFromLocal(env, &made, work.data(), work.size(), text.data());
    // Show the result slot also with an exception pending: set it aside, write, raise again.
    jthrowable pending = env->ExceptionOccurred();
    if (pending) env->ExceptionClear();
    env->SetObjectArrayElement(result, 0, made);
    if (pending) env->Throw(pending);
    return rc;
}

PROBE(jcharArray, copyToUnicode)(JNIEnv* env, jclass, jstring s, jint destSize, jint destUnits) {
    std::vector<zpunicode> dest(static_cast<size_t>(destUnits), u'\xCCCC');
    copyJavaStringToUnicode(env, s, dest.data(), static_cast<size_t>(destSize));
    jcharArray out = env->NewCharArray(destUnits);
    env->SetCharArrayRegion(out, 0, destUnits, reinterpret_cast<const jchar*>(dest.data()));
    return out;
}

PROBE(jint, lookupObject)(JNIEnv* env, jclass, jint conn, jstring name, jstring password, jobject id, jobject type) {
    LocalText<49> objectName(env, name);
    SecretText<129> secret(env, password);
    if (jint rc = convertAll(objectName, secret)) return rc;
    uint32_t objectId = 0;
    jint rc = ZPGetObjectID(static_cast<ZPCONN>(conn), objectName, 1, &objectId);
    secret.wipe();
    if (rc != 0) return rc;
    // The low 16 bits widen with zero fill, as every narrow client value does.
    return Outputs(env).setInt(id, static_cast<jint>(objectId)).setInt(type, static_cast<uint16_t>(objectId)).result();
}

PROBE(jint, writeOutputs)(JNIEnv* env, jclass, jobject first, jobject second, jobject buffer, jbyteArray local) {
    std::vector<char> text = bytesOf(env, local);
    return Outputs(env).setInt(first, 1).setInt(second, 2).appendLocal(buffer, text.data(), text.size()).result();
}

PROBE(jint, writeOptional)(JNIEnv* env, jclass, jobject holder, jint value) {
    return Outputs(env).setOptionalInt(holder, value).result();
}

PROBE(jint, replaceText)(JNIEnv* env, jclass, jobject buffer, jbyteArray local) {
    char text[49];
    {
        ByteElements in(env, local, Release::Discard);
        std::memset(text, 'x', sizeof text);  // unterminated when the array fills it
        boundedCopy(text, sizeof text, in.get(), static_cast<size_t>(in.length()));
    }
    return Outputs(env).replaceLocal(buffer, text, sizeof text).result();
}

PROBE(jint, appendUnicode)(JNIEnv* env, jclass, jobject buffer, jcharArray units) {
    std::vector<zpunicode> text(static_cast<size_t>(env->GetArrayLength(units)));
    env->GetCharArrayRegion(units, 0, static_cast<jsize>(text.size()), reinterpret_cast<jchar*>(text.data()));
    return Outputs(env).appendUnicode(buffer, text.data(), text.size()).result();
}

PROBE(jint, readInt)(JNIEnv* env, jclass, jobject getter, jstring method, jintArray out) {
    const char* name = env->GetStringUTFChars(method, nullptr);
    std::optional<jint> value = getInt(env, getter, name);
    env->ReleaseStringUTFChars(method, name);
    if (!value) return kJavaFailure;
    return Outputs(env).setFirstInt(out, *value).result();
}

// Adds one to every element; with raise, an IllegalStateException is pending at the release.
// -2 when the elements could not be taken.
PROBE(jint, bumpBytes)(JNIEnv* env, jclass, jbyteArray array, jboolean copyBack, jboolean raise) {
    ByteElements bytes(env, array, copyBack ? Release::CopyBack : Release::Discard);
    if (!bytes.taken()) return -2;
    for (jsize i = 0; i < bytes.length(); ++i) bytes.get()[i] = static_cast<jbyte>(bytes.get()[i] + 1);
    if (raise) throwJavaException(env, "java/lang/IllegalStateException", "raised inside");
    return 0;
}

PROBE(jint, sumRecord)(JNIEnv* env, jclass, jobject object) {
    Record record(env, object);
    record.setInt("total", record.getInt("count") + 1);
    return record.ok() ? 0 : kJavaFailure;
}

PROBE(jint, setVersion)(JNIEnv* env, jclass, jobject object, jint major, jint minor, jint revision) {
    return Outputs(env)
        .callSetter(object, "setMajor", major)
        .callSetter(object, "setMinor", minor)
        .callSetter(object, "setRevision", revision)
        .result();
}

PROBE(jint, setInteger)(JNIEnv* env, jclass, jobject holder, jint value) {
    return Outputs(env).setInteger(holder, value).result();
}

PROBE(jint, setFirstInt)(JNIEnv* env, jclass, jintArray array, jint value) {
    return Outputs(env).setFirstInt(array, value).result();
}

// OutputsReady over a one-element object array for that element class (null: any), and over
// an integer holder.
PROBE(jint, readyFirstObject)(JNIEnv* env, jclass, jobjectArray array, jstring elementClass) {
    const char* name = elementClass ? env->GetStringUTFChars(elementClass, nullptr) : nullptr;
    jint rc = OutputsReady(env).setFirstObject(array, name).result();
    if (name != nullptr) env->ReleaseStringUTFChars(elementClass, name);
    return rc;
}

PROBE(jint, readyIntHolder)(JNIEnv* env, jclass, jobject holder) { return OutputsReady(env).setInt(holder).result(); }

PROBE(jbyteArray, copyBytes)(JNIEnv* env, jclass, jbyteArray source) {
    std::vector<jbyte> data(static_cast<size_t>(env->GetArrayLength(source)));
    env->GetByteArrayRegion(source, 0, static_cast<jsize>(data.size()), data.data());
    return newByteArray(env, data.data(), static_cast<jsize>(data.size()));
}

PROBE(jint, apiNotPresent)(JNIEnv* env, jclass, jstring name) {
    const char* text = env->GetStringUTFChars(name, nullptr);
    std::string copy = text;
    env->ReleaseStringUTFChars(name, text);
    throwApiNotPresent(env, copy.c_str());
    return -1;
}

namespace {
// Given out in turn, so that where an int is an address no two threads hold one block unless
// 65,536 others were made meanwhile.
constexpr unsigned kBlocks = 1u << 16;
int blocks[kBlocks];
std::atomic<unsigned> nextBlock{0};
}  // namespace

PROBE(jint, newBlock)(JNIEnv*, jclass) {
    return handleFor(&blocks[nextBlock.fetch_add(1, std::memory_order_relaxed) % kBlocks], HandleKind::NativeBlock);
}

PROBE(jint, resolveBlock)(JNIEnv* env, jclass, jint handle) {
    void* address = addressOf(env, handle, HandleKind::NativeBlock);
    if (address == nullptr) return -1;
    return static_cast<jint>(static_cast<int*>(address) - blocks);
}

PROBE(jboolean, freeBlock)(JNIEnv*, jclass, jint handle) {
    return releaseHandle(handle, HandleKind::NativeBlock) ? JNI_TRUE : JNI_FALSE;
}

// Sweep and leak checks: what the bridge holds now, and ints that name nothing a native may use.
PROBE(jint, liveHandles)(JNIEnv*, jclass) { return static_cast<jint>(liveHandleCount()); }

PROBE(jlong, liveHeapBlocks)(JNIEnv*, jclass) { return static_cast<jlong>(platform::heapBlocksLive()); }

PROBE(jstring, worldOpenCounts)(JNIEnv* env, jclass) {
    return env->NewStringUTF(zpsim::describe(zpsim::openCounts()).c_str());
}

// A released int of that kind: its slot is free or given to someone else.
PROBE(jint, staleHandle)(JNIEnv*, jclass, jint kind) {
    static int target;
    auto k = static_cast<HandleKind>(kind);
    jint h = handleFor(&target, k);
    releaseHandle(h, k);
    return h;
}

// A live int of a kind no native accepts, so every native must refuse it.
constexpr auto kForeignKind = static_cast<HandleKind>(200);
PROBE(jint, foreignHandle)(JNIEnv*, jclass) {
    static int target;
    return handleFor(&target, kForeignKind);
}

PROBE(jboolean, releaseForeign)(JNIEnv*, jclass, jint handle) {
    return releaseHandle(handle, kForeignKind) ? JNI_TRUE : JNI_FALSE;
}

PROBE(jint, closedDescriptor)(JNIEnv*, jclass) {
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int high = fcntl(fd, F_DUPFD_CLOEXEC, 900);
    close(fd);
    if (high >= 0) close(high);
    return high;
}
