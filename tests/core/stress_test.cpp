// Sixteen Java threads making mixed native calls against the world at once: each call gives
// what it gives alone, and the handle table and native blocks end where they began.
#include <gtest/gtest.h>

#include "jvm.h"
#include "zpsim.h"

namespace {

class Concurrency : public ::testing::Test {
protected:
    // Unrecorded, as a program runs: read-only calls then share the world instead of queueing.
    void SetUp() override {
        zpsim::reset();
        zpsim::setRecording(false);
    }
    void TearDown() override {
        zpsim::setRecording(true);
        zpsim::reset();
    }
};

TEST_F(Concurrency, SixteenThreadsGetWhatEachCallGivesAlone) {
    jint handles = jt::call<jint>(jt::kProbe, "liveHandles");
    jlong blocks = jt::call<jlong>(jt::kProbe, "liveHeapBlocks");
    jstring report = jt::call<jstring>("jkrptest/Stress", "run", 16, 600);
    jt::Thrown thrown = jt::takeException();
    ASSERT_FALSE(thrown) << "the stress run itself failed: " << thrown.className << ": " << thrown.message;
    EXPECT_EQ(jt::utf8(report), "");
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "liveHandles"), handles);
    EXPECT_EQ(jt::call<jlong>(jt::kProbe, "liveHeapBlocks"), blocks);
}

}  // namespace
