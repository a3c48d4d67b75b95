// Java int names for native addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
    EXPECT_GT(ha, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(jkrp::lookupHandle(ha, HandleKind::NativeBlock), &a);
    EXPECT_EQ(jkrp::lookupHandle(hb, HandleKind::DirectoryBuffer), &b);
    if (sizeof(void*) > 4) {
        EXPECT_EQ(jkrp::lookupHandle(ha, HandleKind::DirectoryBuffer), nullptr) << "wrong kind";
        EXPECT_EQ(jkrp::lookupHandle(12345, HandleKind::NativeBlock), nullptr) << "never issued";
        EXPECT_EQ(jkrp::lookupHandle(-7, HandleKind::NativeBlock), nullptr);
    }
    EXPECT_EQ(jkrp::handleFor(nullptr, HandleKind::NativeBlock), 0);
    EXPECT_EQ(jkrp::lookupHandle(0, HandleKind::NativeBlock), nullptr);
    EXPECT_TRUE(jkrp::releaseHandle(ha, HandleKind::NativeBlock));
    EXPECT_TRUE(jkrp::releaseHandle(hb, HandleKind::DirectoryBuffer));
}

TEST(Handles, ReleasedHandleStaysDeadWhenItsSlotIsReused) {
    if (sizeof(void*) == 4) GTEST_SKIP() << "the int is the address";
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
    if (sizeof(void*) == 4) GTEST_SKIP() << "the int is the address";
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

}  // namespace
