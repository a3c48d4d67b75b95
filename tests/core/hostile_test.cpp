// Every native of every declaring class, called with hostile arguments: no crash, no JNI
// warning, and only the exceptions the bridge documents.
#include <gtest/gtest.h>

#include "jvm.h"
#include "zpsim.h"

namespace {

class HostileArguments : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

TEST_P(HostileArguments, EveryNativeReturnsOrThrowsADocumentedException) {
    jstring report = jt::call<jstring>("jkrptest/HostileSweep", "sweep", jt::str(GetParam()));
    ASSERT_FALSE(jt::takeException()) << "the sweep itself failed";
    EXPECT_EQ(jt::utf8(report), "");
}

INSTANTIATE_TEST_SUITE_P(DeclaringClasses, HostileArguments,
                         ::testing::Values("com.tarvex.service.jkrp.cal.CalJNI", "com.tarvex.service.jkrp.clx.ClxJNI",
                                           "com.tarvex.zephra.sim.World"));

}  // namespace
