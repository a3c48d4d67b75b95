#include "handles.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "text.h"

namespace jkrp {

#if UINTPTR_MAX == 0xFFFFFFFFu

jint handleFor(const void* address, HandleKind) { return static_cast<jint>(reinterpret_cast<uintptr_t>(address)); }
void* lookupHandle(jint handle, HandleKind) { return reinterpret_cast<void*>(static_cast<uintptr_t>(handle)); }
void* addressOf(JNIEnv*, jint handle, HandleKind kind) { return lookupHandle(handle, kind); }
bool releaseHandle(jint, HandleKind) { return true; }

#else

namespace {

// handle = generation << 20 | slot index; index 0 is never used, so 0 stays null and every
// handle is positive. A released slot's generation moves on, so a stale int names nothing.
constexpr unsigned kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = 0x7FF;
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunks = (kIndexMask + 1) / kChunkSize;

struct Slot {
    std::atomic<const void*> address{nullptr};
    std::atomic<uint32_t> tag{0};  // generation << 8 | kind; 0 while free
    uint32_t generation = 1;       // under the table's mutex
};

struct Table {
    std::atomic<Slot*> chunks[kChunks] = {};
    std::mutex mutex;
    std::vector<uint32_t> freeSlots;
    uint32_t next = 1;
};

Table& table() {
    static Table* t = new Table();  // lives as long as the process: handles may outlive statics
    return *t;
}

uint32_t tagOf(uint32_t generation, HandleKind kind) { return generation << 8 | static_cast<uint32_t>(kind); }

Slot* slotAt(uint32_t index) {
    Slot* chunk = table().chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

}  // namespace

jint handleFor(const void* address, HandleKind kind) {
    if (address == nullptr) return 0;
    Table& t = table();
    std::lock_guard guard(t.mutex);
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        if (t.next > kIndexMask) return -1;
        index = t.next++;
        auto& chunk = t.chunks[index >> kChunkBits];
        if (chunk.load(std::memory_order_relaxed) == nullptr) chunk.store(new Slot[kChunkSize], std::memory_order_release);
    }
    Slot* slot = slotAt(index);
    slot->address.store(address, std::memory_order_relaxed);
    slot->tag.store(tagOf(slot->generation, kind), std::memory_order_release);
    return static_cast<jint>(slot->generation << kIndexBits | index);
}

void* lookupHandle(jint handle, HandleKind kind) {
    if (handle <= 0) return nullptr;
    auto h = static_cast<uint32_t>(handle);
    Slot* slot = slotAt(h & kIndexMask);
    if (slot == nullptr) return nullptr;
    if (slot->tag.load(std::memory_order_acquire) != tagOf(h >> kIndexBits & kGenerationMask, kind)) return nullptr;
    return const_cast<void*>(slot->address.load(std::memory_order_relaxed));
}

void* addressOf(JNIEnv* env, jint handle, HandleKind kind) {
    if (handle == 0) return nullptr;
    void* address = lookupHandle(handle, kind);
    if (address == nullptr) {
        char message[96];
        std::snprintf(message, sizeof message, "no live native object for handle %d - NATIVE", handle);
        throwJavaException(env, "java/lang/IllegalArgumentException", message);
    }
    return address;
}

bool releaseHandle(jint handle, HandleKind kind) {
    if (handle <= 0) return false;
    auto h = static_cast<uint32_t>(handle);
    Table& t = table();
    std::lock_guard guard(t.mutex);
    Slot* slot = slotAt(h & kIndexMask);
    if (slot == nullptr || slot->tag.load(std::memory_order_relaxed) != tagOf(h >> kIndexBits & kGenerationMask, kind))
        return false;
    slot->tag.store(0, std::memory_order_release);
    slot->address.store(nullptr, std::memory_order_relaxed);
    slot->generation = (slot->generation & kGenerationMask) + 1;
    if (slot->generation > kGenerationMask) slot->generation = 1;
    t.freeSlots.push_back(h & kIndexMask);
    return true;
}

#endif

}  // namespace jkrp
