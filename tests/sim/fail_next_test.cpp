// Failures scripted by name (the Java test double's failNext): runs of codes in order, each a
// count however long it is, dropped by reset().
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <fstream>

#include "conn_connections.h"
#include "zpsim.h"

namespace {

class FailNext : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

// The process may map what it maps now and `more` bytes besides, until the end of the scope.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(size_t more) {
        getrlimit(RLIMIT_AS, &saved_);
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limited = saved_;
        limited.rlim_cur = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + more;
        if (saved_.rlim_cur == RLIM_INFINITY || limited.rlim_cur < saved_.rlim_cur) setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit saved_{};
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

// A code per call for 2^31 - 1 calls would take 8 GiB; 64 MiB more than the process maps is plenty.
TEST_F(FailNext, EveryLaterCallIsOneCountAndResetDropsIt) {
    {
        AddressSpaceLimit limit(64 << 20);
        ASSERT_TRUE(zpsim::failNext("ZPCOpenConnByName", 0x8801, INT_MAX));
    }
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(open(), 0x8801) << i;
    zpsim::reset();
    EXPECT_EQ(open(), 0);
}

}  // namespace
