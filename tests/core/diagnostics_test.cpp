// The harness's hold on wire reader diagnostics: one raised while a test expects it is captured,
// in order and from any thread, and counts as no unexpected diagnostic.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "jkrpWire.h"
#include "jvm.h"

namespace {

TEST(Diagnostics, ExpectedOnesAreCapturedFromEveryThreadAndFailNothing) {
    int unexpected = jt::unexpectedDiagnostics();
    jt::ExpectDiagnostics outer;
    jkrp::wireDiagnostic("first", "natives/unit", 1);
    {
        jt::ExpectDiagnostics inner;
        std::thread other([] { jkrp::wireReport("second", "natives/other", 2); });
        other.join();
        EXPECT_EQ(inner.seen(), std::vector<std::string>{"natives/other: second"}) << "only what came after it";
    }
    EXPECT_EQ(outer.seen(), (std::vector<std::string>{"natives/unit: first", "natives/other: second"}));
    EXPECT_EQ(jt::unexpectedDiagnostics(), unexpected);
}

TEST(Diagnostics, AScopeEndedForgetsWhatItCaptured) {
    {
        jt::ExpectDiagnostics expect;
        jkrp::wireDiagnostic("old", "natives/unit", 1);
    }
    jt::ExpectDiagnostics fresh;
    EXPECT_TRUE(fresh.seen().empty());
}

}  // namespace
