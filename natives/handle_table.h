// The table behind the int handles of a 64-bit process (handles.h).
//
// handle = generation << IndexBits | slot index. Slot 0 is never used, so 0 stays null, and the
// generation (1 to 2^(31 - IndexBits) - 1) keeps every handle positive. A slot's tag holds its
// generation, whether it is live, and the kind of its object; releasing a slot moves its
// generation on, so the released int no longer matches.
//
// Registration takes a slot never used yet while the current capacity has one, else the free
// slot released longest ago: released slots wait in a queue, linked through the upper half of
// their tags. The capacity grows (doubling, up to 2^IndexBits slots) whenever more than half
// its slots would be live, which brings new unused slots. Registration, release and the refusal
// of a full table take constant time at any fill. Between two uses of one slot every other free
// slot is used once, so an int comes back only after (2^(31 - IndexBits) - 1) uses of its slot,
// each at least capacity / 2 registrations apart.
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
#include <thread>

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
        uint32_t index = 0;
        Slot* slot = nullptr;
        if (unused_ < capacity_ && (slot = slotAt(unused_, true)) != nullptr) {
            index = unused_++;
        } else if (head_ != 0) {
            index = head_;
            slot = slotAt(index);
            head_ = static_cast<uint32_t>(slot->tag.load(std::memory_order_relaxed) >> kNextShift);
            if (head_ == 0) tail_ = 0;
        } else {
            return -1;
        }
        uint64_t generation = (slot->tag.load(std::memory_order_relaxed) & kGenerationMask) >> kGenerationShift;
        if (generation == 0) generation = 1;  // a slot never used
        // A lookup of a stale int that reads this address must then see the slot's tag no older
        // than its release (the mutex orders that release before this store): the fence pairs
        // with the acquire fence of find(), whose second tag load then refuses the stale int.
        std::atomic_thread_fence(std::memory_order_release);
        slot->address.store(address, std::memory_order_relaxed);
        slot->tag.store(liveTag(generation, kind), std::memory_order_release);
        ++live_;
        return static_cast<jint>(generation << IndexBits | index);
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
        // To the end of the queue of released slots: a free tag links to the next one.
        uint32_t index = h & kIndexMask;
        if (tail_ != 0) {
            Slot* last = slotAt(tail_);
            last->tag.store(last->tag.load(std::memory_order_relaxed) | uint64_t{index} << kNextShift,
                            std::memory_order_relaxed);
        } else {
            head_ = index;
        }
        tail_ = index;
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
    static constexpr unsigned kNextShift = 32;
    static constexpr uint64_t kGenerationMask =
        ((uint64_t{1} << kNextShift) - 1) & ~((uint64_t{1} << kGenerationShift) - 1);
    static constexpr uint64_t kLive = 1u << 8;

    struct Slot {
        // Live: generation << 9 | 1 << 8 | kind. Free: next released slot << 32 | generation << 9.
        std::atomic<uint64_t> tag{0};
        std::atomic<const void*> address{nullptr};
    };

    static uint64_t liveTag(uint64_t generation, uint8_t kind) { return generation << kGenerationShift | kLive | kind; }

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
    uint32_t capacity_ = MinCapacity;  // under the mutex, as the four below
    uint32_t unused_ = 1;              // the first slot never used
    uint32_t head_ = 0, tail_ = 0;     // the queue of released slots; 0 when empty
    uint32_t live_ = 0;
};

// The process's table (handles.cpp): 2^20 slots, 1,048,575 of them usable.
using ProcessHandleTable = HandleTable<20, 1u << 18>;

}  // namespace jkrp

namespace jkrp {

// The registry behind the int handles of a 32-bit process, where the int is the address: the
// live (address, kind) pairs, each with the number of registrations not yet released. An int
// that was never registered, or whose registrations were all released, is refused.
//
// Pairs are spread over 2^ShardBits shards by their address. A shard is an open-addressing
// table (linear probing, deletion by shifting back, so there are no tombstones) that grows by
// doubling; a grown-out table is kept until the registry goes, so a lookup still reading it
// reads live memory. Writers take the shard's mutex; lookups take no lock: they read the shard
// between two reads of its sequence number, which a writer makes odd for the time of a change,
// and read again when it changed.
template <unsigned ShardBits>
class AddressRegistry {
    static_assert(ShardBits <= 8);

public:
    static constexpr uint32_t kMaxCount = (1u << 24) - 1;  // registrations of one pair

    AddressRegistry() noexcept = default;
    ~AddressRegistry() {
        for (Shard& shard : shards_) {
            for (Table* t = shard.table.load(std::memory_order_relaxed); t != nullptr;) {
                Table* older = t->older;
                freeTable(t);
                t = older;
            }
        }
    }
    AddressRegistry(const AddressRegistry&) = delete;
    AddressRegistry& operator=(const AddressRegistry&) = delete;

    // Registers the pair once more; false when no memory is left or the pair is at kMaxCount.
    bool add(uintptr_t address, uint8_t kind) noexcept {
        if (address == 0) return false;
        Shard& shard = shardOf(address);
        std::lock_guard guard(shard.mutex);
        Table* t = shard.table.load(std::memory_order_relaxed);
        if (t != nullptr) {
            if (Slot* slot = find(t, address, kind)) {
                uint32_t info = slot->info.load(std::memory_order_relaxed);
                if ((info >> 8) == kMaxCount) return false;
                slot->info.store(info + (1u << 8), std::memory_order_relaxed);  // no reader looks at the count
                ++shard.live;
                return true;
            }
        }
        if (t == nullptr || (shard.pairs + 1) * 4 > (t->mask + 1) * 3) {
            Table* grown = newTable(t == nullptr ? kFirstCapacity : 2 * (t->mask + 1));
            if (grown == nullptr) return false;
            if (t != nullptr)
                for (uint32_t i = 0; i <= t->mask; ++i) {
                    uintptr_t a = t->slots[i].address.load(std::memory_order_relaxed);
                    if (a != 0) place(grown, a, t->slots[i].info.load(std::memory_order_relaxed));
                }
            grown->older = t;
            beginWrite(shard);
            shard.table.store(grown, std::memory_order_release);
            place(grown, address, 1u << 8 | kind);
            endWrite(shard);
        } else {
            beginWrite(shard);
            place(t, address, 1u << 8 | kind);
            endWrite(shard);
        }
        ++shard.pairs;
        ++shard.live;
        return true;
    }

    // Whether the pair is registered now.
    bool contains(uintptr_t address, uint8_t kind) const noexcept {
        if (address == 0) return false;
        const Shard& shard = shardOf(address);
        for (unsigned spins = 0;; ++spins) {
            uint32_t before = shard.sequence.load(std::memory_order_acquire);
            if ((before & 1) == 0) {
                const Table* t = shard.table.load(std::memory_order_acquire);
                bool found = t != nullptr && find(t, address, kind) != nullptr;
                std::atomic_thread_fence(std::memory_order_acquire);
                if (shard.sequence.load(std::memory_order_relaxed) == before) return found;
            }
            if (spins >= 64) std::this_thread::yield();
        }
    }

    // Undoes one registration of the pair; false when it is not registered.
    bool remove(uintptr_t address, uint8_t kind) noexcept {
        if (address == 0) return false;
        Shard& shard = shardOf(address);
        std::lock_guard guard(shard.mutex);
        Table* t = shard.table.load(std::memory_order_relaxed);
        Slot* slot = t == nullptr ? nullptr : find(t, address, kind);
        if (slot == nullptr) return false;
        --shard.live;
        uint32_t info = slot->info.load(std::memory_order_relaxed);
        if ((info >> 8) > 1) {
            slot->info.store(info - (1u << 8), std::memory_order_relaxed);
            return true;
        }
        beginWrite(shard);
        // Shift later entries of the run back over the hole, so every entry stays reachable
        // from its home slot without a gap.
        uint32_t hole = static_cast<uint32_t>(slot - t->slots);
        for (uint32_t i = (hole + 1) & t->mask;; i = (i + 1) & t->mask) {
            uintptr_t a = t->slots[i].address.load(std::memory_order_relaxed);
            if (a == 0) break;
            uint32_t home = homeOf(t, a);
            // The entry at i may move to the hole when its home is not in (hole, i].
            bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
            if (!movable) continue;
            t->slots[hole].address.store(a, std::memory_order_relaxed);
            t->slots[hole].info.store(t->slots[i].info.load(std::memory_order_relaxed), std::memory_order_relaxed);
            hole = i;
        }
        t->slots[hole].address.store(0, std::memory_order_relaxed);
        t->slots[hole].info.store(0, std::memory_order_relaxed);
        endWrite(shard);
        --shard.pairs;
        return true;
    }

    // Registrations live now (a snapshot; for tests and leak checks).
    uint32_t live() const noexcept {
        uint32_t n = 0;
        for (const Shard& shard : shards_) {
            std::lock_guard guard(shard.mutex);
            n += shard.live;
        }
        return n;
    }

private:
    static constexpr uint32_t kShards = 1u << ShardBits;
    static constexpr uint32_t kFirstCapacity = 64;

    struct Slot {
        std::atomic<uintptr_t> address{0};  // 0: empty
        std::atomic<uint32_t> info{0};      // count << 8 | kind
    };
    struct Table {
        Table* older;
        Slot* slots;  // mask + 1 of them, right after the table
        uint32_t mask;
    };
    struct alignas(64) Shard {
        mutable std::mutex mutex;
        std::atomic<uint32_t> sequence{0};
        std::atomic<Table*> table{nullptr};
        uint32_t pairs = 0;  // under the mutex, as live
        uint32_t live = 0;
    };

    static uint32_t mix(uintptr_t address) {
        auto a = static_cast<uint64_t>(address >> 3);
        return static_cast<uint32_t>((a * 0x9E3779B97F4A7C15ull) >> 32);
    }
    Shard& shardOf(uintptr_t address) { return shards_[mix(address) & (kShards - 1)]; }
    const Shard& shardOf(uintptr_t address) const { return shards_[mix(address) & (kShards - 1)]; }
    static uint32_t homeOf(const Table* t, uintptr_t address) { return (mix(address) >> ShardBits) & t->mask; }

    static Table* newTable(uint32_t capacity) noexcept {
        static_assert(sizeof(Table) % alignof(Slot) == 0);
        void* memory = ::operator new(sizeof(Table) + capacity * sizeof(Slot), std::nothrow);
        if (memory == nullptr) return nullptr;
        auto* t = new (memory) Table{nullptr, nullptr, capacity - 1};
        t->slots = reinterpret_cast<Slot*>(t + 1);
        for (uint32_t i = 0; i < capacity; ++i) new (&t->slots[i]) Slot();
        return t;
    }
    static void freeTable(Table* t) noexcept { ::operator delete(t); }

    // The slot of the pair, or null. Reads at most the whole table, however it changes.
    static Slot* find(const Table* t, uintptr_t address, uint8_t kind) noexcept {
        uint32_t i = homeOf(t, address);
        for (uint32_t step = 0; step <= t->mask; ++step, i = (i + 1) & t->mask) {
            const Slot& slot = t->slots[i];
            uintptr_t a = slot.address.load(std::memory_order_relaxed);
            if (a == 0) return nullptr;
            if (a == address && (slot.info.load(std::memory_order_relaxed) & 0xFF) == kind)
                return const_cast<Slot*>(&slot);
        }
        return nullptr;
    }
    // Puts a pair that is not in the table into its first free slot (there is one).
    static void place(Table* t, uintptr_t address, uint32_t info) noexcept {
        uint32_t i = homeOf(t, address);
        while (t->slots[i].address.load(std::memory_order_relaxed) != 0) i = (i + 1) & t->mask;
        t->slots[i].info.store(info, std::memory_order_relaxed);
        t->slots[i].address.store(address, std::memory_order_relaxed);
    }

    static void beginWrite(Shard& shard) noexcept {
        shard.sequence.store(shard.sequence.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    static void endWrite(Shard& shard) noexcept {
        shard.sequence.store(shard.sequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    Shard shards_[kShards];
};

}  // namespace jkrp
