// Failures scripted by name (the Java test double's failNext): runs of codes in order, each a
// count however long it is, dropped by reset().
#include <gtest/gtest.h>

#include <climits>

#include "conn_connections.h"
#include "zpsim.h"

namespace {

class FailNext : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

ZPRESULT open() {
    ZPCONN conn = 0;
    return ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn);
}

TEST_F(FailNext, RunsAnswerInTheOrderGivenThenTheWorldAgain) {
    ASSERT_TRUE(zpsim::failNext("ZPCOpenConnByName", 0x8801, 2));
    ASSERT_TRUE(zpsim::failNext("ZPCOpenConnByName", 0x8802, 0));  // none
    ASSERT_TRUE(zpsim::failNext("ZPCOpenConnByName", 0x8803, 1));
    EXPECT_EQ(open(), 0x8801);
    EXPECT_EQ(open(), 0x8801);
    EXPECT_EQ(open(), 0x8803);
    EXPECT_EQ(open(), 0);
    EXPECT_FALSE(zpsim::failNext("ZPNoSuchFunction", 1, 1));
}

TEST_F(FailNext, EveryLaterCallIsOneCountAndResetDropsIt) {
    ASSERT_TRUE(zpsim::failNext("ZPCOpenConnByName", 0x8801, INT_MAX));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(open(), 0x8801) << i;
    zpsim::reset();
    EXPECT_EQ(open(), 0);
}

}  // namespace
