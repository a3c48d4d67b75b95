// The simulated client's control API: what tests rely on when they script and read calls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "conn_connections.h"
#include "dir_objects.h"
#include "dir_partitions.h"
#include "dir_schema.h"
#include "dispatch.h"
#include "svc_bindery.h"
#include "svc_semaphores.h"
#include "zpsim.h"

namespace {

// Calls the simulated client directly, without Java, to pin down how its controls behave. A script
// replaces a client function for a given number of calls or until reset, the world answers where
// no script applies, and calls are recorded with copies of their arguments while recording is on.
// Scripts, records and open connections are shared state, so the fixture resets them before and
// after each test.
class Simulator : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

TEST_F(Simulator, FunctionsWithoutWorldBehaviourNeverPretendToSucceed) {
    // Families gain world behaviour over time: the first candidate still without it is used.
    struct Candidate {
        // The name finds the simulator's entry for the function. The call and the count are
        // wrapped in std::function because the client functions have different signatures and
        // could not share one pointer field.
        const char* name;
        std::function<ZPRESULT()> call;
        std::function<size_t()> count;
    };
    const Candidate candidates[] = {
        {"ZPSignalSemaphore", [] { return ZPSignalSemaphore(1, 7); },
         [] { return zpsim::callCount(ZPSignalSemaphore); }},
        {"ZPDSAbortPartitionOperation", [] { return ZPDSAbortPartitionOperation(1, u"O=Zephra"); },
         [] { return zpsim::callCount(ZPDSAbortPartitionOperation); }},
        {"ZPDSRemoveClassDef", [] { return ZPDSRemoveClassDef(1, u"Printer"); },
         [] { return zpsim::callCount(ZPDSRemoveClassDef); }},
        {"ZPDSOpenStream",
         [] {
             ZPFILEHANDLE file = 0;
             return ZPDSOpenStream(1, u"O=Zephra", u"Login Script", 0, &file);
         },
         [] { return zpsim::callCount(ZPDSOpenStream); }},
    };
    const Candidate* unsimulated = nullptr;
    for (const auto& c : candidates) {
        // The lock covers only the look at the entry and is released at the end of each pass, so
        // it is not held when the chosen function is called below.
        std::lock_guard guard(zpsim::lock());
        if (!zpsim::entry(c.name).world.has_value()) {
            unsimulated = &c;
            break;
        }
    }
    ASSERT_NE(unsimulated, nullptr) << "every candidate has world behaviour now: name others";
    EXPECT_EQ(unsimulated->call(), ZP_ERR_NOT_SIMULATED) << unsimulated->name;
    // If this code were 0, an unsimulated function would look like a success to its caller.
    EXPECT_NE(ZP_ERR_NOT_SIMULATED, 0);
    EXPECT_EQ(unsimulated->count(), 1u) << "still recorded";
}

// A program that only runs against the world (not a test) keeps no log of its calls.
TEST_F(Simulator, NothingIsRecordedWhileRecordingIsOff) {
    zpsim::setRecording(false);
    ZPCONN conn = 0;
    EXPECT_EQ(ZPCOpenConnByPref(1, 0, 0, &conn), 0) << "the world still answers";
    EXPECT_NE(conn, 0u);
    EXPECT_TRUE(zpsim::allCalls().empty());
    // Turning recording on again does not bring back the earlier open, so the list below holds the
    // close alone.
    zpsim::setRecording(true);
    EXPECT_EQ(ZPCCloseConn(conn), 0);
    EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPCCloseConn"});
}

TEST_F(Simulator, ScriptsRunForTheirCallsThenTheWorldResumes) {
    // The last argument limits the script to two calls. The loop uses both up, and the third call
    // reaches the world.
    zpsim::on(
        ZPCOpenConnByPref,
        [](uint32_t, uint32_t, uint32_t, ZPCONN* conn) {
            *conn = 77;
            return 0;
        },
        2);
    ZPCONN conn = 0;
    for (int i = 0; i < 2; ++i) {
        // Cleared on each pass, so the 77 must have been written by this very call.
        conn = 0;
        EXPECT_EQ(ZPCOpenConnByPref(1, 0, 0, &conn), 0);
        EXPECT_EQ(conn, 77u);
    }
    conn = 0;
    EXPECT_EQ(ZPCOpenConnByPref(1, 0, 0, &conn), 0) << "the world opens the preferred server";
    EXPECT_NE(conn, 77u);

    // The connection is a valid one in the world, so the error can only come from the script.
    zpsim::always(ZPCCloseConn, [](ZPCONN) { return ZP_ERR_INVALID_CONNECTION; });
    EXPECT_EQ(ZPCCloseConn(conn), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(ZPCCloseConn(conn), ZP_ERR_INVALID_CONNECTION);
    zpsim::reset();
    EXPECT_TRUE(zpsim::callNames().empty());
    EXPECT_EQ(ZPCCloseConn(conn), ZP_ERR_INVALID_CONNECTION) << "reset also dropped the connection";
    zpsim::returns(ZPCCloseConn, ZPRESULT{0});
    EXPECT_EQ(ZPCCloseConn(conn), 0) << "the always-script went with reset";
}

TEST_F(Simulator, ArgumentsAreCapturedByValueAtCallTime) {
    char name[49] = "ZEPHRA2";
    ZPCONN conn = 0;
    ZPCOpenConnByName(0, name, 2, 3, 0, &conn);
    std::strcpy(name, "CHANGED");
    uint8_t bytes[] = {10, 0, 0, 9};
    // The length is 4 here and is set to 0 after the call. Reading 4 from the record later proves
    // that it was copied when the call was made.
    ZPTransportAddress address{1, sizeof bytes, bytes};
    ZPCOpenConnByAddress(&address, 5, 0, &conn);
    address.length = 0;

    auto byName = zpsim::lastCall(ZPCOpenConnByName);
    EXPECT_EQ(byName.s(1), "ZEPHRA2");
    EXPECT_EQ(byName.i(2), 2);
    EXPECT_EQ(byName.i(3), 3);
    auto record = zpsim::lastCall(ZPCOpenConnByAddress).as<ZPTransportAddress>(0);
    EXPECT_EQ(record.type, 1u);
    EXPECT_EQ(record.length, 4u);
    EXPECT_EQ(zpsim::callNames(), (std::vector<std::string>{"ZPCOpenConnByName", "ZPCOpenConnByAddress"}));
    EXPECT_THROW(byName.u(1), std::logic_error) << "a local string is not Unicode";
}

}  // namespace
