// Natives of the benchmark only, for the attribute read roads: a prepared read reply that the
// client hands out at once, the client's per-item reading functions as a minimal cursor over
// it, a hand-written builder of the same Java objects from the same bytes, and the process's
// native heap and handle count.
#include <jni.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "attr_bench.h"
#include "dir_buffers.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "handles.h"
#include "zpsim.h"

#define BENCH(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jkrpbench_Floor_##name

namespace {

// The prepared reply and the one buffer the client hands out. In heap mode every read gets a
// heap copy of the reply, freed with the buffer, and the heap in use is noted at that moment.
struct Prepared {
    std::vector<uint8_t> bytes;
    ZPDSBuffer buffer{};
    bool heapMode = false;
    long heapAtRelease = 0;
    long replyBlock = 0;  // what the heap copy of the reply took, with the allocator's overhead
};
Prepared prepared;

long heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
}

uint32_t u32At(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The client's reading functions over its own read position; each checks the room it reads.
void align(ZPDSBUF b) { b->readPosition = b->data + ((b->readPosition - b->data + 3) & ~static_cast<ptrdiff_t>(3)); }
size_t room(ZPDSBUF b) {
    const uint8_t* limit = b->data + b->dataLength;
    return b->readPosition < limit ? static_cast<size_t>(limit - b->readPosition) : 0;
}
bool take(ZPDSBUF b, uint32_t& v) {
    if (room(b) < 4) return false;
    v = u32At(b->readPosition);
    b->readPosition += 4;
    return true;
}

// The size of the next value's record, its wire length through `length`; false past the end.
bool nextValue(ZPDSBUF b, uint32_t syntax, uint32_t& length, uint32_t& size) {
    align(b);
    if (room(b) < 4) return false;
    length = u32At(b->readPosition);
    size = syntax == ZP_SYNTAX_INTEGER ? 4 : length;
    return room(b) - 4 >= (syntax == ZP_SYNTAX_INTEGER ? 4 : length);
}

void stubClient() {
    zpsim::always(ZPDSAllocBuf, [](uint32_t, ZPDSBUF* out) -> ZPRESULT {
        *out = &prepared.buffer;
        return 0;
    });
    zpsim::always(ZPDSFreeBuf, [](ZPDSBUF b) -> ZPRESULT {
        if (prepared.heapMode) {
            prepared.heapAtRelease = heapInUse();
            std::free(b->data);
        }
        b->data = b->readPosition = nullptr;
        return 0;
    });
    zpsim::always(
        ZPDSRead,
        [](ZPCONTEXT, const zpunicode*, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it, ZPDSBUF reply) -> ZPRESULT {
            uint8_t* data = prepared.bytes.data();
            if (prepared.heapMode) {
                long before = heapInUse();
                data = static_cast<uint8_t*>(std::malloc(prepared.bytes.size()));
                if (data == nullptr) return ZP_ERR_DS_BUFFER_EMPTY;
                prepared.replyBlock = heapInUse() - before;
                std::memcpy(data, prepared.bytes.data(), prepared.bytes.size());
            }
            reply->data = reply->readPosition = data;
            reply->dataLength = static_cast<uint32_t>(prepared.bytes.size());
            *it = -1;
            return 0;
        });
    zpsim::always(ZPDSGetAttrCount, [](ZPCONTEXT, ZPDSBUF b, uint32_t* count) -> ZPRESULT {
        return take(b, *count) ? 0 : ZP_ERR_DS_BUFFER_EMPTY;
    });
    zpsim::always(ZPDSGetAttrName,
                  [](ZPCONTEXT, ZPDSBUF b, zpunicode* name, uint32_t* valueCount, uint32_t* syntaxId) -> ZPRESULT {
                      align(b);
                      uint32_t syntax = 0, length = 0, count = 0;
                      if (!take(b, syntax) || !take(b, length) || room(b) < length) return ZP_ERR_DS_BUFFER_EMPTY;
                      size_t units = length / 2 > 0 ? length / 2 - 1 : 0;
                      if (units > 256) units = 256;
                      std::memcpy(name, b->readPosition, 2 * units);
                      name[units] = 0;
                      b->readPosition += length;
                      align(b);
                      if (!take(b, count)) return ZP_ERR_DS_BUFFER_EMPTY;
                      if (valueCount != nullptr) *valueCount = count;
                      if (syntaxId != nullptr) *syntaxId = syntax;
                      return 0;
                  });
    zpsim::always(ZPDSComputeAttrValSize, [](ZPCONTEXT, ZPDSBUF b, uint32_t syntax, uint32_t* size) -> ZPRESULT {
        uint32_t length = 0;
        return nextValue(b, syntax, length, *size) ? 0 : ZP_ERR_DS_BUFFER_EMPTY;
    });
    zpsim::always(ZPDSGetAttrVal, [](ZPCONTEXT, ZPDSBUF b, uint32_t syntax, void* value) -> ZPRESULT {
        uint32_t length = 0, size = 0;
        if (!nextValue(b, syntax, length, size)) return ZP_ERR_DS_BUFFER_EMPTY;
        b->readPosition += 4;
        if (value != nullptr) std::memcpy(value, b->readPosition, size);
        b->readPosition += syntax == ZP_SYNTAX_INTEGER ? 4 : length;
        return 0;
    });
}

uint32_t next(const uint8_t*& p) {
    uint32_t v = u32At(p);
    p += 4;
    return v;
}
void alignAt(const uint8_t*& p, const uint8_t* base) { p += (4 - ((p - base) & 3)) & 3; }

jstring text(JNIEnv* env, const uint8_t*& p) {
    uint32_t length = next(p);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(p), static_cast<jsize>(length / 2 - 1));
    p += length;
    return s;
}

}  // namespace

// Prepares a read reply of `records` attributes of the syntax (Integer or Case Ignore
// String, one value each; or attrbench::kObjectShape, the attributes of a user object), and
// stubs the client over it; returns the reply's bytes.
BENCH(jbyteArray, stubAttributeReply)(JNIEnv* env, jclass, jint records, jint syntax) {
    prepared.bytes = syntax == attrbench::kObjectShape
                         ? attrbench::objectReply(static_cast<uint32_t>(records))
                         : attrbench::readReply(static_cast<uint32_t>(records), static_cast<uint32_t>(syntax));
    stubClient();
    jbyteArray out = env->NewByteArray(static_cast<jsize>(prepared.bytes.size()));
    if (out != nullptr)
        env->SetByteArrayRegion(out, 0, static_cast<jsize>(prepared.bytes.size()),
                                reinterpret_cast<const jbyte*>(prepared.bytes.data()));
    return out;
}

// The NetAttrRecord[] of the prepared reply (records of one syntax and one value each), built
// by hand with no checks and the cheapest JNI calls, in the order a read gives them (the
// reply's last record first): local frames instead of deleting each reference, one String for
// a name met again in the record before, a single value as its array's initial element.
BENCH(jobjectArray, handBuiltAttributes)(JNIEnv* env, jclass) {
    static const attrbench::AttrClasses b(env);
    const uint8_t* base = prepared.bytes.data();
    const uint8_t* p = base;
    uint32_t count = next(p);
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(count), b.record, nullptr);
    jstring shared = nullptr;  // a global reference
    const uint8_t* sharedUnits = nullptr;
    uint32_t sharedLength = 0;
    env->PushLocalFrame(1024);
    for (uint32_t i = 0; i < count; ++i) {
        if (i % 256 == 255) {
            env->PopLocalFrame(nullptr);
            env->PushLocalFrame(1024);
        }
        alignAt(p, base);
        jobject r = env->AllocObject(b.record);
        uint32_t syntax = next(p);
        env->SetIntField(r, b.syntaxId, static_cast<jint>(syntax));
        uint32_t length = u32At(p);
        if (shared == nullptr || length != sharedLength || std::memcmp(p + 4, sharedUnits, length) != 0) {
            if (shared != nullptr) env->DeleteGlobalRef(shared);
            sharedUnits = p + 4;
            sharedLength = length;
            shared = static_cast<jstring>(env->NewGlobalRef(text(env, p)));
        } else {
            p += 4 + length;
        }
        env->SetObjectField(r, b.name, shared);
        alignAt(p, base);
        next(p);  // one value
        alignAt(p, base);
        jobject v;
        if (syntax == ZP_SYNTAX_INTEGER) {
            p += 4;
            v = env->AllocObject(b.integer);
            env->SetIntField(v, b.integerValue, static_cast<jint>(next(p)));
        } else {
            v = env->AllocObject(b.string);
            env->SetObjectField(v, b.stringValue, text(env, p));
        }
        env->SetObjectField(r, b.values, env->NewObjectArray(1, b.value, v));
        env->SetObjectArrayElement(out, static_cast<jsize>(count - 1 - i), r);
    }
    env->PopLocalFrame(nullptr);
    if (shared != nullptr) env->DeleteGlobalRef(shared);
    return out;
}

// Heap mode: each read gets a heap copy of the reply, and the heap in use is noted when the
// reply buffer is freed (every record built, the collector not yet released).
BENCH(void, replyOnHeap)(JNIEnv*, jclass, jboolean on) { prepared.heapMode = on; }
BENCH(jlong, heapAtRelease)(JNIEnv*, jclass) { return prepared.heapAtRelease; }
BENCH(jlong, replyBlockBytes)(JNIEnv*, jclass) { return prepared.replyBlock; }
BENCH(jint, replyBytes)(JNIEnv*, jclass) { return static_cast<jint>(prepared.bytes.size()); }

// Bytes of the process's native heap in use, mapped blocks included.
BENCH(jlong, nativeHeapInUse)(JNIEnv*, jclass) { return heapInUse(); }
BENCH(jint, liveHandles)(JNIEnv*, jclass) { return static_cast<jint>(jkrp::liveHandleCount()); }
