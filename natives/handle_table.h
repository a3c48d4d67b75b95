// The table behind the int handles of a 64-bit process (handles.h).
//
// handle = generation << IndexBits | slot index. Slot 0 is never used, so 0 stays null, and the
// generation (1 to 2^(31 - IndexBits) - 1) keeps every handle positive. A slot's tag holds its
// generation, whether it is live, and the kind of its object; releasing a slot moves its
// generation on, so the released int no longer matches.
//
// Slots are given out in turn, round the current capacity; the table grows (doubling, up to
// 2^IndexBits slots) whenever more than half its slots would be live. Between two uses of one
// slot every other free slot is used once, so an int comes back only after
// (2^(31 - IndexBits) - 1) uses of its slot, each at least capacity / 2 registrations apart.
//
// Lookups take no lock: a slot's address is read between two reads of its tag, and the
// address counts only when both reads show the handle's tag. Release clears the tag before the
// address, registration writes the address before the tag, so a lookup racing a release and a
// new registration of the slot gives the released object or nothing, never the new one.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace jkrp {

template <unsigned IndexBits, uint32_t MinCapacity>
class HandleTable {
    static_assert(IndexBits >= 2 && IndexBits <= 24);
    static constexpr uint32_t kMaxCapacity = 1u << IndexBits;
    static_assert(MinCapacity >= 4 && MinCapacity <= kMaxCapacity && (MinCapacity & (MinCapacity - 1)) == 0);

public:
    static constexpr uint32_t kIndexMask = kMaxCapacity - 1;
    static constexpr uint32_t kMaxGeneration = (1u << (31 - IndexBits)) - 1;

    HandleTable() noexcept = default;
    ~HandleTable() {
        for (auto& chunk : chunks_) delete[] chunk.load(std::memory_order_relaxed);
    }
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // The int for the address, 0 for null; -1 when every slot is live or no memory is left.
    jint add(const void* address, uint8_t kind) noexcept {
        if (address == nullptr) return 0;
        std::lock_guard guard(mutex_);
        if (live_ + 1 > capacity_ / 2 && capacity_ < kMaxCapacity) capacity_ *= 2;
        for (uint32_t step = 1; step < capacity_; ++step) {
            uint32_t index = cursor_;
            cursor_ = cursor_ + 1 < capacity_ ? cursor_ + 1 : 1;
            Slot* slot = slotAt(index, true);
            if (slot == nullptr) return -1;
            uint64_t tag = slot->tag.load(std::memory_order_relaxed);
            if (tag & kLive) continue;
            uint64_t generation = tag >> kGenerationShift;
            if (generation == 0) generation = 1;  // a slot never used
            slot->address.store(address, std::memory_order_relaxed);
            slot->tag.store(liveTag(generation, kind), std::memory_order_release);
            ++live_;
            return static_cast<jint>(generation << IndexBits | index);
        }
        return -1;
    }

    // The address the int names if it names a live entry of that kind, else null.
    void* find(jint handle, uint8_t kind) const noexcept {
        if (handle <= 0) return nullptr;
        auto h = static_cast<uint32_t>(handle);
        const Slot* slot = slotAt(h & kIndexMask);
        if (slot == nullptr) return nullptr;
        uint64_t expected = liveTag(h >> IndexBits, kind);
        if (slot->tag.load(std::memory_order_acquire) != expected) return nullptr;
        const void* address = slot->address.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot->tag.load(std::memory_order_relaxed) != expected) return nullptr;
        return const_cast<void*>(address);
    }

    // Frees the slot the int names; false when it names no live entry of that kind.
    bool remove(jint handle, uint8_t kind) noexcept {
        if (handle <= 0) return false;
        auto h = static_cast<uint32_t>(handle);
        std::lock_guard guard(mutex_);
        Slot* slot = slotAt(h & kIndexMask);
        uint64_t generation = h >> IndexBits;
        if (slot == nullptr || slot->tag.load(std::memory_order_relaxed) != liveTag(generation, kind)) return false;
        uint64_t next = generation == kMaxGeneration ? 1 : generation + 1;
        slot->tag.store(next << kGenerationShift, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        slot->address.store(nullptr, std::memory_order_relaxed);
        --live_;
        return true;
    }

    // Entries live now (a snapshot; for tests and leak checks).
    uint32_t live() const noexcept {
        std::lock_guard guard(mutex_);
        return live_;
    }

private:
    static constexpr unsigned kChunkBits = IndexBits < 12 ? IndexBits : 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunks = kMaxCapacity / kChunkSize;
    static constexpr unsigned kGenerationShift = 9;
    static constexpr uint64_t kLive = 1u << 8;

    struct Slot {
        std::atomic<uint64_t> tag{0};  // generation << 9 | live << 8 | kind
        std::atomic<const void*> address{nullptr};
    };

    static uint64_t liveTag(uint64_t generation, uint8_t kind) {
        return generation << kGenerationShift | kLive | kind;
    }

    Slot* slotAt(uint32_t index, bool create = false) const noexcept {
        auto& chunk = chunks_[index >> kChunkBits];
        Slot* slots = chunk.load(std::memory_order_acquire);
        if (slots == nullptr && create) {  // under the mutex
            slots = new (std::nothrow) Slot[kChunkSize];
            if (slots == nullptr) return nullptr;
            chunk.store(slots, std::memory_order_release);
        }
        return slots ? &slots[index & (kChunkSize - 1)] : nullptr;
    }

    mutable std::atomic<Slot*> chunks_[kChunks] = {};
    mutable std::mutex mutex_;
    uint32_t capacity_ = MinCapacity;  // under the mutex, as the two below
    uint32_t cursor_ = 1;
    uint32_t live_ = 0;
};

}  // namespace jkrp
