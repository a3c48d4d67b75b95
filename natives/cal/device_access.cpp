// Raw access to files that Java holds open as operating-system handles, through two classes:
// NativeDeviceAccessor (the handle in its fileHandle field) and DeviceAccessJNI (the handle as
// an argument). No client library is called; every failure is -1 and no system error code
// reaches Java. Negative offsets and counts are refused before any I/O.
#include "com_tarvex_service_file_zp_calls_NativeDeviceAccessor.h"
#include "com_tarvex_service_jkrp_cal_DeviceAccessJNI.h"
#include "files.h"
#include "frame.h"
#include "heap.h"
#include "native.h"

using namespace jkrp;
namespace os = jkrp::platform;

namespace {

constexpr jint kFailed = -1;

jint result(bool ok) { return ok ? 0 : kFailed; }

// The accessor's fileHandle field; nullopt with NoSuchFieldError pending.
std::optional<os::OsFile> handleOf(JNIEnv* env, jobject accessor) {
    Record record(env, accessor);
    jint handle = record.getInt("fileHandle");
    if (!record.ok()) return std::nullopt;
    return handle;
}

// The eight operations, shared by both classes.

jint lengthOf(JNIEnv* env, os::OsFile file, jintArray out) {
    if (out == nullptr) return throwNullArgument(env, "int[] length");
    uint32_t length = 0;
    if (!os::fileLength(file, &length)) return kFailed;
    return Outputs(env).setFirstInt(out, static_cast<jint>(length)).result();
}

jint positionOf(JNIEnv* env, os::OsFile file, jintArray out) {
    if (out == nullptr) return throwNullArgument(env, "int[] position");
    uint32_t position = 0;
    if (!os::filePosition(file, &position)) return kFailed;
    return Outputs(env).setFirstInt(out, static_cast<jint>(position)).result();
}

jint setLength(os::OsFile file, jint length) { return result(os::fileSetLength(file, static_cast<uint32_t>(length))); }

jint setPosition(os::OsFile file, jint method, jint distance) {
    return result(os::fileSeek(file, static_cast<uint32_t>(method), distance));
}

// Whether [offset, offset + count) lies in an array of `length` elements.
bool inArray(jint offset, jint count, jsize length) {
    return offset >= 0 && count >= 0 && static_cast<int64_t>(offset) + count <= length;
}

enum class Direction { Read, Write };

// Reads or writes count bytes of the array from offset, straight through its elements; a read
// gives the number of bytes read to element 0 of bytesRead.
jint transfer(JNIEnv* env, Direction direction, os::OsFile file, jint offset, jint count, jbyteArray buffer,
              jintArray bytesRead = nullptr) {
    bool reading = direction == Direction::Read;
    if (buffer == nullptr) return throwNullArgument(env, "byte[] buffer");
    // A count Java cannot be told of would lose the bytes the read moved past.
    if (reading && OutputsReady(env).setFirstInt(bytesRead).result() != 0) return kFailed;
    if (!inArray(offset, count, env->GetArrayLength(buffer))) return kFailed;
    ByteElements elements(env, buffer, Release::CopyBack);
    if (!elements.taken()) return kFailed;
    uint32_t done = 0;
    void* at = elements.bytes() + offset;
    bool ok =
        reading ? os::fileRead(file, at, static_cast<uint32_t>(count), &done)
                : os::fileWrite(file, at, static_cast<uint32_t>(count), &done) && done == static_cast<uint32_t>(count);
    elements.release();
    if (!ok) return kFailed;
    return reading ? Outputs(env).setFirstInt(bytesRead, static_cast<jint>(done)).result() : 0;
}

// A block from the process heap, freed with its owner.
class OsBuffer {
public:
    explicit OsBuffer(size_t size) : data_(os::heapAlloc(size)) {}
    ~OsBuffer() { os::heapFree(data_); }
    OsBuffer(const OsBuffer&) = delete;
    OsBuffer& operator=(const OsBuffer&) = delete;
    void* get() const { return data_; }

private:
    void* data_;
};

}  // namespace

// DeviceAccessJNI --------------------------------------------------------------------------

JKRP_NATIVE(jint, DeviceAccessJNI, JDAClose)(JNIEnv*, jclass, jint handle) { return result(os::fileClose(handle)); }

JKRP_NATIVE(jint, DeviceAccessJNI, JDAFlush)(JNIEnv*, jclass, jint handle) { return result(os::fileFlush(handle)); }

JKRP_NATIVE(jint, DeviceAccessJNI, JDAGetLength)(JNIEnv* env, jclass, jint handle, jintArray out) {
    return lengthOf(env, handle, out);
}

JKRP_NATIVE(jint, DeviceAccessJNI, JDASetLength)(JNIEnv*, jclass, jint handle, jint length) {
    return setLength(handle, length);
}

JKRP_NATIVE(jint, DeviceAccessJNI, JDAGetPosition)(JNIEnv* env, jclass, jint handle, jintArray out) {
    return positionOf(env, handle, out);
}

JKRP_NATIVE(jint, DeviceAccessJNI, JDASetPosition)(JNIEnv*, jclass, jint handle, jint method, jint distance) {
    return setPosition(handle, method, distance);
}

// Reads into a native buffer, then into a new array of exactly the bytes read. The result array
// is checked before the read; when the new array cannot be made, the file position goes back
// by what was read, so that no byte is consumed and lost.
JKRP_NATIVE(jint, DeviceAccessJNI, JDARead)(JNIEnv* env, jclass, jint handle, jint count, jobjectArray out) {
    if (out == nullptr) return throwNullArgument(env, "byte[][] result");
    if (OutputsReady(env).setFirstObject(out, "[B").result() != 0) return kFailed;
    if (count < 0) return kFailed;
    OsBuffer buffer(static_cast<size_t>(count));
    if (buffer.get() == nullptr) return kFailed;
    uint32_t done = 0;
    if (!os::fileRead(handle, buffer.get(), static_cast<uint32_t>(count), &done)) return kFailed;
    LocalRef<jbyteArray> bytes(env, newByteArray(env, buffer.get(), static_cast<jsize>(done)));
    if (!bytes) {
        os::fileSeek(handle, 1, -static_cast<int32_t>(done));
        return kFailed;
    }
    return Outputs(env).setFirstObject(out, bytes.get()).result();
}

JKRP_NATIVE(jint, DeviceAccessJNI, JDAWrite)(JNIEnv* env, jclass, jint handle, jbyteArray data) {
    if (data == nullptr) return throwNullArgument(env, "byte[] data");
    return transfer(env, Direction::Write, handle, 0, env->GetArrayLength(data), data);
}

// NativeDeviceAccessor ---------------------------------------------------------------------

JKRP_NATIVE(jint, NativeDeviceAccessor, _1closeFile)(JNIEnv* env, jobject self) {
    auto file = handleOf(env, self);
    return file ? result(os::fileClose(*file)) : kFailed;
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1flushFile)(JNIEnv* env, jobject self) {
    auto file = handleOf(env, self);
    return file ? result(os::fileFlush(*file)) : kFailed;
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1getLength)(JNIEnv* env, jobject self, jintArray out) {
    auto file = handleOf(env, self);
    return file ? lengthOf(env, *file, out) : kFailed;
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1setFileLength)(JNIEnv* env, jobject self, jint length) {
    auto file = handleOf(env, self);
    return file ? setLength(*file, length) : kFailed;
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1getFilePos)(JNIEnv* env, jobject self, jintArray out) {
    auto file = handleOf(env, self);
    return file ? positionOf(env, *file, out) : kFailed;
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1setFilePos)(JNIEnv* env, jobject self, jint method, jint distance) {
    auto file = handleOf(env, self);
    return file ? setPosition(*file, method, distance) : kFailed;
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1readBytes)(JNIEnv* env, jobject self, jint offset, jint count,
                                                     jbyteArray buffer, jintArray bytesRead) {
    auto file = handleOf(env, self);
    if (!file) return kFailed;
    if (bytesRead == nullptr) return throwNullArgument(env, "int[] bytes read");
    return transfer(env, Direction::Read, *file, offset, count, buffer, bytesRead);
}

JKRP_NATIVE(jint, NativeDeviceAccessor, _1writeBytes)(JNIEnv* env, jobject self, jint offset, jint count,
                                                      jbyteArray buffer) {
    auto file = handleOf(env, self);
    return file ? transfer(env, Direction::Write, *file, offset, count, buffer) : kFailed;
}
