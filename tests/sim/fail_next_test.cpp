// Failures scripted by name (the Java test double's failNext): runs of codes in order, each a
// count however long it is, dropped by reset().
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "conn_connections.h"
#include "dir_context.h"
#include "dir_objects.h"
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

// No C++ exception leaves a client function: a failed allocation is the client's out-of-memory
// code, any other failure the simulator's fault code, and the world serves the next call.
TEST_F(FailNext, AnExceptionInsideACallBecomesItsCode) {
    struct Case {
        std::function<ZPRESULT()> thrower;
        ZPRESULT code;
    } cases[] = {
        {[]() -> ZPRESULT { throw std::bad_alloc(); }, ZP_ERR_OUT_OF_MEMORY},
        {[]() -> ZPRESULT { throw std::length_error("too long"); }, ZP_ERR_SIMULATOR_FAULT},
        {[]() -> ZPRESULT { throw 7; }, ZP_ERR_SIMULATOR_FAULT},
    };
    for (const Case& c : cases) {
        zpsim::on(ZPCOpenConnByName,
                  [&](ZPCONN, const char*, uint32_t, uint32_t, uint32_t, ZPCONN*) { return c.thrower(); });
        testing::internal::CaptureStderr();
        EXPECT_EQ(open(), c.code);
        std::string said = testing::internal::GetCapturedStderr();
        if (c.code == ZP_ERR_SIMULATOR_FAULT) {
            EXPECT_NE(said.find("zpsim: ZPCOpenConnByName"), std::string::npos) << said;
        }
        EXPECT_EQ(open(), 0) << "the next call reaches the world";
    }
}

// The entry information of an object written into a large room in place: under a limit that
// leaves no room for a copy of it, the call still succeeds and fills the room.
TEST_F(FailNext, DirectoryInformationFillsALargeRoomWithoutACopy) {
    constexpr size_t kRoom = 96u << 20;
    void* room = mmap(nullptr, kRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(room, MAP_FAILED);
    std::memset(room, 0xA5, kRoom);
    ZPCONTEXT context = 0;
    ASSERT_EQ(ZPDSCreateContextHandle(&context), 0);
    ZPRESULT rc;
    {
        AddressSpaceLimit limit(16 << 20);
        rc = ZPDSReadObjectDSIInfo(context, u"CN=Admin.O=Zephra", static_cast<uint32_t>(kRoom), room);
    }
    EXPECT_EQ(rc, 0);
    auto* bytes = static_cast<const uint8_t*>(room);
    EXPECT_EQ(bytes[kRoom - 1], 0) << "the room is written to its end";
    EXPECT_EQ(ZPDSFreeContext(context), 0);
    munmap(room, kRoom);
}
