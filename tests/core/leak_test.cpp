// Many calls leave the process where they began: the bytes the bridge and the simulated client
// hold through the C++ allocator, the handle table and the bridge's native blocks.
#include <gtest/gtest.h>

#include <cstdio>

#include "dir_context.h"
#include "jvm.h"
#include "live_bytes.h"
#include "zpsim.h"

namespace {

constexpr int kCalls = 1000000;

class Leaks : public ::testing::Test {
protected:
    void SetUp() override {
        zpsim::reset();
        zpsim::setRecording(false);  // the call log would grow with every call
        JNIEnv* e = jt::env();
        ASSERT_EQ(e->PushLocalFrame(64), 0);
    }
    void TearDown() override {
        jt::env()->PopLocalFrame(nullptr);
        zpsim::reset();
    }

    struct Mark {
        int64_t bytes;
        jint handles;
        jlong blocks;
    };
    static Mark mark() {
        return {jt::liveAllocatedBytes(), jt::call<jint>(jt::kProbe, "liveHandles"),
                jt::call<jlong>(jt::kProbe, "liveHeapBlocks")};
    }
    // Runs the calls for a warm-up, then `count` times, and holds the second mark against the
    // first. The warm-up lets the caches settle and takes the handle table once round its
    // 262,144 slots, whose memory it keeps once made. What the JVM allocates is not counted, so
    // its compilations and arenas move nothing; by default a leak of one block per call exceeds
    // the slack. A window can still grow once (a container of the world reaching a new capacity),
    // so a window that grew by the slack or more, or moved a count, is run again, up to kWindows
    // times: a leak grows every window, and only that fails.
    static constexpr int kWindows = 4;
    template <class Calls>
    static void expectNoGrowth(Calls calls, int count = kCalls, int warmUp = 300000, long slack = kCalls / 2) {
        calls(warmUp);
        Mark before{}, after{};
        for (int window = 1; window <= kWindows; ++window) {
            before = mark();
            calls(count);
            after = mark();
            std::printf("allocated bytes %+lld, handles %+d, blocks %+lld over %d calls (window %d)\n",
                        static_cast<long long>(after.bytes - before.bytes), after.handles - before.handles,
                        static_cast<long long>(after.blocks - before.blocks), count, window);
            if (after.bytes - before.bytes < slack && after.handles == before.handles && after.blocks == before.blocks)
                break;
        }
        EXPECT_LT(after.bytes - before.bytes, slack)
            << "allocated bytes grew over " << count << " calls in each of " << kWindows << " windows";
        EXPECT_EQ(after.handles, before.handles);
        EXPECT_EQ(after.blocks, before.blocks);
    }
    // JDSReadObjectAttributes of one object, `count` times after `warmUp`: every call reads as many
    // attributes as the first, and the process keeps nothing of it. Gives the attribute count.
    static jsize expectBulkReadsKeepNothing(const char* object, jint replySize, int count, int warmUp, long slack) {
        ZPCONTEXT context = 0;
        EXPECT_EQ(ZPDSCreateContextHandle(&context), 0);
        jint cache = jt::call<jint>(jt::kNet, "JDSGetAttrRecordStruct");
        jt::NativeMethod read = jt::staticMethod(jt::kNet, "JDSReadObjectAttributes");
        jobjectArray result = jt::objects(1);
        jvalue args[] = {jt::jv(jint{0}),   jt::jv(static_cast<jint>(context)),
                         jt::jv(cache),     jt::jv(jt::str(object)),
                         jt::jv(jint{1}),   jt::jv(jint{0}),
                         jt::jv(replySize), jt::jv(result)};
        JNIEnv* e = jt::env();
        EXPECT_EQ(e->CallStaticIntMethodA(read.cls, read.id, args), 0);
        if (e->ExceptionCheck()) return 0;
        jobject records = e->GetObjectArrayElement(result, 0);
        if (records == nullptr) return 0;
        jsize attributes = e->GetArrayLength(static_cast<jarray>(records));
        e->DeleteLocalRef(records);
        int failed = 0;
        expectNoGrowth(
            [&](int n) {
                for (int i = 0; i < n; ++i) {
                    e->SetObjectArrayElement(result, 0, nullptr);
                    failed += e->CallStaticIntMethodA(read.cls, read.id, args) != 0;
                    if (e->ExceptionCheck()) return void(++failed);
                    jobject got = e->GetObjectArrayElement(result, 0);
                    failed += got == nullptr || e->GetArrayLength(static_cast<jarray>(got)) != attributes;
                    e->DeleteLocalRef(got);
                }
            },
            count, warmUp, slack);
        EXPECT_EQ(failed, 0) << "every call reads all " << attributes << " attributes";
        EXPECT_FALSE(e->ExceptionCheck());
        return attributes;
    }
};

TEST_F(Leaks, AMillionPropertyReads) {
    jobject handle = jt::intHolder(-1);
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle), 0);
    jint conn = jt::intValue(handle);
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), 1, jt::str("")), 0);
    jt::NativeMethod read = jt::staticMethod(jt::kCal, "ZPReadPropertyValue");
    jvalue args[] = {jt::jv(conn),
                     jt::jv(jt::str("SUPERVISOR")),
                     jt::jv(jint{1}),
                     jt::jv(jt::str("SECURITY_EQUALS")),
                     jt::jv(jint{1}),
                     jt::jv(jt::byteArray(std::vector<uint8_t>(128))),
                     jt::jv(jt::intHolder(-1)),
                     jt::jv(jt::intHolder(-1))};
    JNIEnv* e = jt::env();
    jint first = e->CallStaticIntMethodA(read.cls, read.id, args);
    ASSERT_FALSE(e->ExceptionCheck());
    int differing = 0;
    expectNoGrowth([&](int n) {
        for (int i = 0; i < n; ++i) {
            differing += e->CallStaticIntMethodA(read.cls, read.id, args) != first;
            differing += e->ExceptionCheck();
        }
    });
    EXPECT_EQ(differing, 0) << "every call gives the first call's code, " << first;
    EXPECT_FALSE(e->ExceptionCheck());
}

TEST_F(Leaks, AMillionBlocksAllocatedAndFreed) {
    jt::NativeMethod alloc = jt::staticMethod(jt::kCal, "allocEAHandle");
    jt::NativeMethod free = jt::staticMethod(jt::kCal, "freePtr");
    JNIEnv* e = jt::env();
    int failed = 0;
    expectNoGrowth([&](int n) {
        for (int i = 0; i < n; ++i) {
            jvalue block = jt::jv(e->CallStaticIntMethodA(alloc.cls, alloc.id, nullptr));
            failed += block.i <= 0 || e->ExceptionCheck();
            e->CallStaticVoidMethodA(free.cls, free.id, &block);
            failed += e->ExceptionCheck();
        }
    });
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(e->ExceptionCheck());
}

// A small object (its attribute names and values in one reply), a million times (a quarter of
// that under the sanitizers, which count every live byte exactly). The read registers no handle,
// so a short warm-up settles it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kBulkReads = kCalls / 4;
#else
constexpr int kBulkReads = kCalls;
#endif

TEST_F(Leaks, AMillionObjectAttributeReads) {
    EXPECT_GE(expectBulkReadsKeepNothing("CN=Alice.OU=Staff.O=Zephra", 4096, kBulkReads, 20000, kBulkReads / 2), 2);
}

// Every attribute of the sample object (one value of each syntax), across several reply buffers
// a call. Each call makes dozens of blocks, so a leak of even one (16 bytes at least) a call
// exceeds the slack.
constexpr int kReads = 6000;

TEST_F(Leaks, ObjectAttributesReadAgainAndAgain) {
    EXPECT_GT(expectBulkReadsKeepNothing("CN=Samples.O=Zephra", 512, kReads, 6000, kReads * 8L), 28);
}

}  // namespace
