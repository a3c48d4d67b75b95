// Java int names for native addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "handle_table.h"
#include "handles.h"
#include "jvm.h"

namespace {

using jkrp::HandleKind;

TEST(Handles, NameLiveAddressesOfTheirKindOnly) {
    int a = 0, b = 0;
    jint ha = jkrp::handleFor(&a, HandleKind::NativeBlock);
    jint hb = jkrp::handleFor(&b, HandleKind::DirectoryBuffer);
    if (jt::kIntIsAddress) {
        EXPECT_EQ(ha, static_cast<jint>(reinterpret_cast<uintptr_t>(&a))) << "the int is the address";
    } else {
        EXPECT_GT(ha, 0);
    }
    EXPECT_NE(ha, hb);
    EXPECT_EQ(jkrp::lookupHandle(ha, HandleKind::NativeBlock), &a);
    EXPECT_EQ(jkrp::lookupHandle(hb, HandleKind::DirectoryBuffer), &b);
    EXPECT_EQ(jkrp::lookupHandle(ha, HandleKind::DirectoryBuffer), nullptr) << "wrong kind";
    EXPECT_EQ(jkrp::lookupHandle(12345, HandleKind::NativeBlock), nullptr) << "never issued";
    EXPECT_EQ(jkrp::lookupHandle(-7, HandleKind::NativeBlock), nullptr);
    EXPECT_EQ(jkrp::handleFor(nullptr, HandleKind::NativeBlock), 0);
    EXPECT_EQ(jkrp::lookupHandle(0, HandleKind::NativeBlock), nullptr);
    EXPECT_TRUE(jkrp::releaseHandle(ha, HandleKind::NativeBlock));
    EXPECT_TRUE(jkrp::releaseHandle(hb, HandleKind::DirectoryBuffer));
    EXPECT_EQ(jkrp::lookupHandle(ha, HandleKind::NativeBlock), nullptr) << "released";
    EXPECT_FALSE(jkrp::releaseHandle(ha, HandleKind::NativeBlock)) << "released twice";
}

TEST(Handles, ReleasedHandleStaysDeadWhenItsSlotIsReused) {
    int a = 0, b = 0;
    jint first = jkrp::handleFor(&a, HandleKind::NativeBlock);
    ASSERT_TRUE(jkrp::releaseHandle(first, HandleKind::NativeBlock));
    EXPECT_FALSE(jkrp::releaseHandle(first, HandleKind::NativeBlock)) << "a second release is refused";
    jint second = jkrp::handleFor(&b, HandleKind::NativeBlock);
    EXPECT_NE(second, first);
    EXPECT_EQ(jkrp::lookupHandle(first, HandleKind::NativeBlock), nullptr);
    EXPECT_EQ(jkrp::lookupHandle(second, HandleKind::NativeBlock), &b);
    jkrp::releaseHandle(second, HandleKind::NativeBlock);
}

TEST(Handles, ManyThreadsRegisterLookUpAndRelease) {
    constexpr int kThreads = 8, kRounds = 5000;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&wrong] {
            int slots[16];
            for (int r = 0; r < kRounds; ++r) {
                int* p = &slots[r % 16];
                jint h = jkrp::handleFor(p, HandleKind::Cache);
                if (jkrp::lookupHandle(h, HandleKind::Cache) != p) ++wrong;
                if (!jkrp::releaseHandle(h, HandleKind::Cache)) ++wrong;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Handles, ReleasedIntStaysDeadLongAfterTheGenerationWrapped) {
    if (jt::kIntIsAddress) GTEST_SKIP() << "the int is the address: one address always gives one int";
    // More cycles than a slot's generation counts (2,047), and than the slots given out in turn
    // (262,144), so that slots are reused too: no int comes back.
    constexpr int kCycles = 300000;
    int a = 0, b = 0;
    jint first = jkrp::handleFor(&a, HandleKind::NativeBlock);
    ASSERT_TRUE(jkrp::releaseHandle(first, HandleKind::NativeBlock));
    std::vector<jint> issued;
    issued.reserve(kCycles + 1);
    issued.push_back(first);
    int revived = 0;
    for (int i = 0; i < kCycles; ++i) {
        jint h = jkrp::handleFor(&b, HandleKind::NativeBlock);
        ASSERT_GT(h, 0);
        if (jkrp::lookupHandle(first, HandleKind::NativeBlock) != nullptr) ++revived;
        issued.push_back(h);
        ASSERT_TRUE(jkrp::releaseHandle(h, HandleKind::NativeBlock));
    }
    EXPECT_EQ(revived, 0);
    std::sort(issued.begin(), issued.end());
    EXPECT_EQ(std::adjacent_find(issued.begin(), issued.end()), issued.end()) << "an int was given out twice";
}

// Churners register and release objects of two kinds in a table of three slots while lookers
// resolve ints they saw published: each lookup gives the int's own object or nothing.
TEST(Handles, LookupRacingReleaseAndReuseGivesItsObjectOrNothing) {
    jkrp::HandleTable<4, 4> table;
    constexpr int kChurners = 2, kLookers = 3, kObjects = 8;
    static int objects[kChurners][kObjects];
    std::atomic<uint64_t> published[kChurners] = {};  // handle << 8 | object
    std::atomic<bool> stop{false};
    std::atomic<long> wrong{0}, hits{0}, lookups{0};

    std::vector<std::thread> threads;
    for (int c = 0; c < kChurners; ++c) {
        threads.emplace_back([&, c] {
            for (unsigned n = 0; !stop.load(std::memory_order_relaxed); ++n) {
                int i = static_cast<int>(n % kObjects);
                auto kind = static_cast<uint8_t>(1 + n % 2);  // every other one of another kind
                jint h = table.add(&objects[c][i], kind);
                if (kind == 1) published[c].store(static_cast<uint64_t>(h) << 8 | static_cast<uint64_t>(i));
                if (!table.remove(h, kind)) ++wrong;
            }
        });
    }
    for (int l = 0; l < kLookers; ++l) {
        threads.emplace_back([&, l] {
            long found = 0, made = 0, bad = 0;
            for (unsigned n = static_cast<unsigned>(l); !stop.load(std::memory_order_relaxed); ++n) {
                int c = static_cast<int>(n % kChurners);
                uint64_t seen = published[c].load(std::memory_order_relaxed);
                if (seen == 0) continue;
                void* p = table.find(static_cast<jint>(seen >> 8), 1);
                ++made;
                if (p == nullptr) continue;
                ++found;
                if (p != &objects[c][seen & 0xFF]) ++bad;
            }
            hits += found;
            lookups += made;
            wrong += bad;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0) << "of " << hits.load() << " hits in " << lookups.load() << " lookups";
    EXPECT_GT(hits.load(), 0) << "the lookers never caught a live entry";
}

TEST(Handles, JavaGetsIllegalArgumentExceptionForADeadHandle) {
    jint h = jt::call<jint>(jt::kProbe, "newBlock");
    EXPECT_GE(jt::call<jint>(jt::kProbe, "resolveBlock", h), 0);
    EXPECT_EQ(jt::call<jboolean>(jt::kProbe, "freeBlock", h), JNI_TRUE);
    jt::call<jint>(jt::kProbe, "resolveBlock", h);
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.IllegalArgumentException");
    EXPECT_NE(t.message.find(" - NATIVE"), std::string::npos);
}

// A table of 15 usable slots filled up: the next registration is refused; each release lets
// exactly one more in, into the slot released longest ago, and every int released before
// names nothing although its slot is live again under a new int.
TEST(Handles, AFullTableRefusesUntilAReleaseAndReusedSlotsKeepOldIntsDead) {
    using Table = jkrp::HandleTable<4, 4>;
    constexpr uint32_t kSlots = 15;
    Table table;
    int objects[kSlots + 1] = {};
    std::vector<jint> live;
    for (uint32_t i = 0; i < kSlots; ++i) {
        jint h = table.add(&objects[i], 1);
        ASSERT_GT(h, 0) << "registration " << i;
        live.push_back(h);
    }
    EXPECT_EQ(table.live(), kSlots);
    EXPECT_EQ(table.add(&objects[kSlots], 1), -1) << "full";
    EXPECT_EQ(table.add(&objects[kSlots], 2), -1) << "full for every kind";

    std::vector<jint> released;
    for (size_t i : {size_t{4}, size_t{9}}) {
        ASSERT_TRUE(table.remove(live[i], 1));
        released.push_back(live[i]);
    }
    jint first = table.add(&objects[kSlots], 2);
    ASSERT_GT(first, 0);
    EXPECT_EQ(static_cast<uint32_t>(first) & Table::kIndexMask, static_cast<uint32_t>(live[4]) & Table::kIndexMask)
        << "the slot released first";
    jint second = table.add(&objects[0], 1);
    ASSERT_GT(second, 0);
    EXPECT_EQ(static_cast<uint32_t>(second) & Table::kIndexMask, static_cast<uint32_t>(live[9]) & Table::kIndexMask);
    EXPECT_EQ(table.add(&objects[1], 1), -1) << "full again after two releases and two registrations";

    EXPECT_EQ(table.find(first, 2), &objects[kSlots]);
    EXPECT_EQ(table.find(second, 1), &objects[0]);
    for (jint old : released) {
        EXPECT_EQ(table.find(old, 1), nullptr) << old;
        EXPECT_EQ(table.find(old, 2), nullptr) << old;
        EXPECT_FALSE(table.remove(old, 1)) << old;
    }
    EXPECT_EQ(table.find(live[3], 1), &objects[3]) << "its neighbours untouched";
    EXPECT_EQ(table.find(live[10], 1), &objects[10]);
    EXPECT_EQ(table.live(), kSlots);
}

// The registry of a 32-bit process, tested on every target.
using Registry = jkrp::AddressRegistry<2>;

TEST(AddressRegistry, KnowsEachPairByAddressAndKindAndCountsItsRegistrations) {
    Registry r;
    constexpr uintptr_t kA = 0x10000, kB = 0x10010;
    struct Step {
        const char* what;
        char op;  // + add, - remove
        uintptr_t address;
        uint8_t kind;
        bool result;
    };
    const Step steps[] = {
        {"a new pair", '+', kA, 1, true},
        {"the same address of another kind", '+', kA, 2, true},
        {"a pair registered twice", '+', kB, 1, true},
        {"", '+', kB, 1, true},
        {"null is never registered", '+', 0, 1, false},
        {"a kind never registered at that address", '-', kA, 3, false},
        {"an address never registered", '-', kA + 8, 1, false},
        {"one of the two registrations", '-', kB, 1, true},
        {"the second", '-', kB, 1, true},
        {"a third release", '-', kB, 1, false},
        {"one kind of the address", '-', kA, 2, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.op == '+' ? r.add(s.address, s.kind) : r.remove(s.address, s.kind), s.result);
    }
    EXPECT_TRUE(r.contains(kA, 1)) << "the other kind of the address stays";
    EXPECT_FALSE(r.contains(kA, 2));
    EXPECT_FALSE(r.contains(kB, 1));
    EXPECT_FALSE(r.contains(0, 1));
    EXPECT_EQ(r.live(), 1u);
}

// Random adds and removes of many pairs, held against a plain count per pair: the tables grow,
// and removal shifts runs back (across the end of a table too), so every live pair stays
// reachable and no removed one is found.
TEST(AddressRegistry, AgreesWithACountPerPairThroughGrowthAndRemoval) {
    Registry r;
    std::map<std::pair<uintptr_t, uint8_t>, int> model;
    std::mt19937 random(7);
    constexpr int kAddresses = 3000;
    auto pick = [&] {
        // Addresses 16 apart, as heap blocks are, and a few of a second kind.
        uintptr_t address = 0x100000 + 16 * (random() % kAddresses);
        return std::pair{address, static_cast<uint8_t>(random() % 8 == 0 ? 2 : 1)};
    };
    int mismatches = 0;
    for (int i = 0; i < 60000; ++i) {
        auto key = pick();
        bool grow = i < 30000 ? random() % 4 != 0 : random() % 4 == 0;  // fill, then drain
        if (grow) {
            ASSERT_TRUE(r.add(key.first, key.second));
            ++model[key];
        } else {
            bool was = model[key] > 0;
            if (r.remove(key.first, key.second) != was) ++mismatches;
            if (was) --model[key];
        }
        if (i % 1000 == 999) {
            uint32_t live = 0;
            for (const auto& [k, n] : model) {
                if (r.contains(k.first, k.second) != (n > 0)) ++mismatches;
                live += static_cast<uint32_t>(n);
            }
            EXPECT_EQ(r.live(), live);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Lookups of pairs that stay live while other threads add and remove pairs around them (in the
// same shards, growing and shifting their tables) always find them, and never find a pair that
// was never added.
TEST(AddressRegistry, LookupsRacingChangesFindEveryLivePairAndNoOther) {
    Registry r;
    constexpr int kStable = 64, kChurners = 2, kLookers = 3;
    auto stable = [](int i) { return static_cast<uintptr_t>(0x200000 + 48 * i); };
    for (int i = 0; i < kStable; ++i) ASSERT_TRUE(r.add(stable(i), 1));
    std::atomic<bool> stop{false};
    std::atomic<long> missed{0}, phantom{0}, lookups{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < kChurners; ++c) {
        threads.emplace_back([&, c] {
            // A rolling population of 1,000 pairs among the stable ones: each new pair goes in
            // as the oldest goes out, so the tables stay as full as growth lets them, and
            // removals shift stable pairs back along their runs.
            uintptr_t base = 0x200000 + 16 * static_cast<uintptr_t>(c + 1);
            constexpr unsigned kLive = 1000, kRing = 4096;
            for (unsigned i = 0; i < kLive; ++i) r.add(base + 48 * i, 1);
            for (unsigned n = kLive; !stop.load(std::memory_order_relaxed); ++n) {
                r.add(base + 48 * (n % kRing), 1);
                r.remove(base + 48 * ((n - kLive) % kRing), 1);
            }
            for (unsigned i = 0; i < kRing; ++i) r.remove(base + 48 * i, 1);
        });
    }
    for (int l = 0; l < kLookers; ++l) {
        threads.emplace_back([&, l] {
            long made = 0, miss = 0, extra = 0;
            for (unsigned n = static_cast<unsigned>(l); !stop.load(std::memory_order_relaxed); ++n) {
                int i = static_cast<int>(n % kStable);
                if (!r.contains(stable(i), 1)) ++miss;
                if (r.contains(stable(i) + 8, 1) || r.contains(stable(i), 2)) ++extra;
                ++made;
            }
            missed += miss;
            phantom += extra;
            lookups += made;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(missed.load(), 0) << "of " << lookups.load() << " lookups";
    EXPECT_EQ(phantom.load(), 0);
    EXPECT_GT(lookups.load(), 0);
    EXPECT_EQ(r.live(), static_cast<uint32_t>(kStable));
}

}  // namespace
