// Java int names for native addresses.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "handles.h"
#include "jvm.h"

namespace {

using jkrp::HandleKind;

TEST(Handles, NameLiveAddressesOfTheirKindOnly) {
    int a = 0, b = 0;
    jint ha = jkrp::handleFor(&a, HandleKind::NativeBlock);
    jint hb = jkrp::handleFor(&b, HandleKind::DirectoryBuffer);
    if (sizeof(void*) == 4) {
        EXPECT_EQ(ha, static_cast<jint>(reinterpret_cast<uintptr_t>(&a))) << "the int is the address";
    } else {
        EXPECT_GT(ha, 0);
    }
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

TEST(Handles, JavaGetsIllegalArgumentExceptionForADeadHandle) {
    if (sizeof(void*) == 4) GTEST_SKIP() << "the int is the address: a freed block cannot be told";
    jint h = jt::call<jint>(jt::kProbe, "newBlock");
    EXPECT_GE(jt::call<jint>(jt::kProbe, "resolveBlock", h), 0);
    EXPECT_EQ(jt::call<jboolean>(jt::kProbe, "freeBlock", h), JNI_TRUE);
    jt::call<jint>(jt::kProbe, "resolveBlock", h);
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.IllegalArgumentException");
    EXPECT_NE(t.message.find(" - NATIVE"), std::string::npos);
}

}  // namespace
