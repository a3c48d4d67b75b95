// Native memory blocks for Java: allocated from the process heap, named in Java by an int
// through the handle table. Each block remembers its size, so neither a copy nor the client
// reaches past it; an int that names no live block (stale, freed, never made) is refused,
// never dereferenced.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "arbor.h"
#include "com_tarvex_service_session_net_NetMemory.h"
#include "frame.h"
#include "handles.h"
#include "heap.h"
#include "native.h"

using namespace jkrp;

namespace {

// The block's size lies in front of the bytes Java's int names.
struct alignas(16) BlockHeader {
    // Counts the payload only. The alignment pads this header to 16 bytes, so a block of 10 bytes
    // takes 26 from the heap.
    size_t size;
};

// Returns 0 when either the heap or the handle table fails, and raises no exception for it. A size
// of 0 still makes a real block, just a header, with a handle of its own. Null bytes leave the
// payload as the heap delivered it.
jint newBlock(size_t size, const void* bytes) {
    auto* header = static_cast<BlockHeader*>(platform::heapAlloc(sizeof(BlockHeader) + size));
    if (header == nullptr) return 0;
    header->size = size;
    void* data = header + 1;
    if (size > 0 && bytes != nullptr) std::memcpy(data, bytes, size);
    jint handle = handleFor(data, HandleKind::NativeBlock);
    // Without a handle Java could not name the block again, so it goes back to the heap here.
    if (handle == -1) {
        platform::heapFree(header);
        return 0;
    }
    return handle;
}

// Valid only for the data pointer newBlock made, because it steps back over the 16 header bytes.
BlockHeader* headerOf(void* data) { return static_cast<BlockHeader*>(data) - 1; }

// Frees the block the int names; false when it names none.
bool freeBlock(jint handle) {
    void* data = lookupHandle(handle, HandleKind::NativeBlock);
    // The handle is given up before the memory is, so the int stops naming the block before its
    // bytes are gone. If the release fails, the block is left alone.
    if (data == nullptr || !releaseHandle(handle, HandleKind::NativeBlock)) return false;
    platform::heapFree(headerOf(data));
    return true;
}

// A size a Java object claims for a block that does not hold it.
void throwClaimDoesNotFit(JNIEnv* env, jint claim, size_t size) {
    throwIllegalArgument(env, "size %d does not fit the native block of %zu bytes", static_cast<int>(claim), size);
}

}  // namespace

namespace jkrp::arbor {

// Three outcomes: handle 0 gives an empty block, a live handle gives its address and recorded
// size, and nullopt means the handle was refused.
std::optional<NativeBlock> blockArg(JNIEnv* env, jint handle) {
    if (handle == 0) return NativeBlock{};
    void* data = addressOf(env, handle, HandleKind::NativeBlock);
    if (data == nullptr) return std::nullopt;
    return NativeBlock{data, headerOf(data)->size};
}

// The object may claim less than the block holds, and the claim then becomes the limit. With a
// block of 64 bytes, a claim of 40 returns 40, and a claim of 100 is refused.
std::optional<NativeBlock> memoryObjectArg(JNIEnv* env, jobject memory) {
    std::optional<jint> handle = getInt(env, memory, "getHandle");
    if (!handle) return std::nullopt;
    std::optional<jint> size = getInt(env, memory, "getSize");
    if (!size) return std::nullopt;
    std::optional<NativeBlock> block = blockArg(env, *handle);
    if (!block) return std::nullopt;
    auto claimed = static_cast<size_t>(*size < 0 ? 0 : *size);
    if (claimed > block->size) {
        throwClaimDoesNotFit(env, *size, block->size);
        return std::nullopt;
    }
    block->size = claimed;
    return block;
}

bool blockHolds(JNIEnv* env, const NativeBlock& block, uint64_t needed) {
    if (needed <= block.size) return true;
    throwIllegalArgument(env, "native block of %zu bytes is smaller than the %" PRIu64 " bytes needed", block.size,
                         needed);
    return false;
}

std::optional<void*> blockWithRoom(JNIEnv* env, jint handle, uint64_t needed) {
    std::optional<NativeBlock> block = blockArg(env, handle);
    if (!block || !blockHolds(env, *block, needed)) return std::nullopt;
    return block->data;
}

// Here 0 means that no block is given and skips the room check, whereas blockWithRoom measures the
// empty block against the need.
std::optional<void*> optionalBlockWithRoom(JNIEnv* env, jint handle, uint64_t needed) {
    return handle == 0 ? std::optional<void*>(nullptr) : blockWithRoom(env, handle, needed);
}

std::optional<void*> valueBlockArg(JNIEnv* env, jint handle, uint32_t syntaxId) {
    std::optional<NativeBlock> block = blockArg(env, handle);
    if (!block) return std::nullopt;
    if (block->data == nullptr || valueRecordWithin(block->data, syntaxId, static_cast<uint32_t>(block->size)))
        return block->data;
    throwIllegalArgument(env, "value record of syntax %u reaches outside its native block of %zu bytes", syntaxId,
                         block->size);
    return std::nullopt;
}

}  // namespace jkrp::arbor

extern "C" {

JKRP_NATIVE(jint, NetMemory, allocMemory)(JNIEnv*, jclass, jint size) {
    if (size < 0) return 0;
    return newBlock(static_cast<size_t>(size), nullptr);
}

JKRP_NATIVE(jint, NetMemory, allocByteArray)(JNIEnv* env, jclass, jbyteArray bytes) {
    if (bytes == nullptr) return throwNullArgument(env, "byte[] bytes"), 0;
    ByteElements elements(env, bytes, Release::Discard);
    if (!elements.taken()) return 0;
    return newBlock(static_cast<size_t>(elements.length()), elements.get());
}

JKRP_NATIVE(void, NetMemory, freeMemory)(JNIEnv*, jclass, jint address) { freeBlock(address); }

JKRP_NATIVE(jbyteArray, NetMemory, getByteArray)(JNIEnv* env, jobject self) {
    std::optional<jint> handle = getInt(env, self, "getHandle");
    if (!handle) return nullptr;
    std::optional<jint> size = getInt(env, self, "getSize");
    if (!size) return nullptr;
    void* data = addressOf(env, *handle, HandleKind::NativeBlock);
    if (data == nullptr) {
        if (!env->ExceptionCheck()) throwIllegalArgument(env, "no native block for handle 0");
        return nullptr;
    }
    if (*size < 0 || static_cast<size_t>(*size) > headerOf(data)->size) {
        throwClaimDoesNotFit(env, *size, headerOf(data)->size);
        return nullptr;
    }
    jbyteArray array = newByteArray(env, data, *size);
    if (array == nullptr) return nullptr;  // the block and the object stay as they were
    LocalRef<jclass> cls(env, env->GetObjectClass(self));
    jfieldID valid = env->GetFieldID(cls.get(), "validHandle", "Z");
    if (valid == nullptr) return nullptr;
    env->SetBooleanField(self, valid, JNI_FALSE);
    freeBlock(*handle);
    return array;
}

}  // extern "C"
