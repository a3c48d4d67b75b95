// The world's lock as a server takes it: read-only client calls beside each other, calls that
// change the world alone, and a read-only call that has something to count, record, refuse or
// script taken the long way.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <shared_mutex>
#include <string>

#include "conn_connections.h"
#include "dispatch.h"
#include "svc_connection.h"
#include "svc_semaphores.h"
#include "svc_volumes.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

using namespace std::chrono_literals;

class WorldLock : public ::testing::Test {
protected:
    void SetUp() override {
        zpsim::reset();
        zpsim::setRecording(false);
        ASSERT_EQ(ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn), 0);
    }
    void TearDown() override {
        zpsim::setRecording(true);
        zpsim::reset();
    }
    ZPCONN conn = 0;
};

ZPRESULT volumeName(ZPCONN conn, std::string& name) {
    char buffer[ZP_VOLUME_NAME_BUFFER_SIZE];
    ZPRESULT rc = ZPGetVolumeName(conn, 0, buffer);
    name = rc == 0 ? buffer : "";
    return rc;
}

ZPRESULT serverName(ZPCONN conn, std::string& name) {
    char buffer[64] = {};
    ZPRESULT rc = ZPCGetConnInfo(conn, ZP_CONN_INFO_SERVER_NAME, sizeof buffer, buffer);
    name = rc == 0 ? buffer : "";
    return rc;
}

ZPRESULT localForm(ZPCONN, std::string& text) {
    char buffer[16];
    uint32_t length = 0;
    ZPRESULT rc = ZPUSUnicodeToByte(buffer, sizeof buffer, u"SYS", &length);
    text = rc == 0 ? std::string(buffer, length) : "";
    return rc;
}

struct ReadOnlyCall {
    const char* name;
    ZPRESULT (*call)(ZPCONN, std::string&);
    const char* gives;
};
const ReadOnlyCall kReadOnlyCalls[] = {
    {"ZPGetVolumeName", volumeName, "SYS"},
    {"ZPCGetConnInfo", serverName, "ZEPHRA1"},
    {"ZPUSUnicodeToByte", localForm, "SYS"},
};

// Another thread's reader in the middle of its call: a read-only call goes on beside it.
TEST_F(WorldLock, ReadOnlyCallsRunBesideAReader) {
    std::shared_lock reader(zpsim::lock());
    for (const auto& c : kReadOnlyCalls) {
        auto beside = std::async(std::launch::async, [&] {
            std::string got;
            ZPRESULT rc = c.call(conn, got);
            return std::to_string(rc) + " " + got;
        });
        ASSERT_EQ(beside.wait_for(20s), std::future_status::ready) << c.name << " waited for the reader";
        EXPECT_EQ(beside.get(), std::string("0 ") + c.gives) << c.name;
    }
}

// Text conversions read nothing the lock guards: with nothing scripted they do not wait even for
// a writer in the middle of its call.
TEST_F(WorldLock, TextConversionsRunBesideAWriter) {
    std::unique_lock writer(zpsim::lock());
    auto beside = std::async(std::launch::async, [&] {
        std::string local;
        ZPRESULT rc = localForm(conn, local);
        zpunicode wide[8] = {};
        uint32_t units = 0;
        if (rc == 0) rc = ZPUSByteToUnicode(wide, 8, "DATA", &units);
        return std::to_string(rc) + " " + local + " " + std::to_string(units) + " " +
               std::to_string(ZPTextLength("PUBLIC")) + " " + std::to_string(wide[3]);
    });
    std::future_status status = beside.wait_for(10s);
    writer.unlock();  // a call that waited ends now
    ASSERT_EQ(status, std::future_status::ready) << "a text conversion waited for the writer";
    EXPECT_EQ(beside.get(), "0 SYS 4 6 " + std::to_string(u'A'));
}

// Once anything is scripted they take the long way, which waits for the writer and answers
// the script; a reset clears the way again.
TEST_F(WorldLock, TextConversionsWaitForAWriterOnceAnythingIsScripted) {
    ASSERT_TRUE(zpsim::failNext("ZPGetVolumeName", 0x8977, 1));
    std::future<ZPRESULT> converting;
    {
        std::unique_lock writer(zpsim::lock());
        converting = std::async(std::launch::async, [&] {
            std::string local;
            return localForm(conn, local);
        });
        EXPECT_EQ(converting.wait_for(100ms), std::future_status::timeout) << "ran beside the writer";
    }
    ASSERT_EQ(converting.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(converting.get(), 0);
    std::string name;
    EXPECT_EQ(volumeName(conn, name), 0x8977);
}

TEST_F(WorldLock, CallsThatChangeTheWorldWaitForReaders) {
    std::future<ZPRESULT> opening;
    ZPCONN second = 0;
    {
        std::shared_lock reader(zpsim::lock());
        opening = std::async(std::launch::async, [&] { return ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &second); });
        EXPECT_EQ(opening.wait_for(100ms), std::future_status::timeout) << "a connection opened beside a reader";
    }
    ASSERT_EQ(opening.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(opening.get(), 0);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, conn);
}

// A thread that holds the lock shared (or exclusively) and makes a read-only call takes it again
// without queueing behind a writer that waits for it.
TEST_F(WorldLock, AHolderTakesItAgainPastAWaitingWriter) {
    std::future<ZPRESULT> opening;
    ZPCONN second = 0;
    {
        std::shared_lock reader(zpsim::lock());
        opening = std::async(std::launch::async, [&] { return ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &second); });
        ASSERT_EQ(opening.wait_for(50ms), std::future_status::timeout);
        std::string got;
        EXPECT_EQ(volumeName(conn, got), 0);  // on this thread, with the writer waiting
        EXPECT_EQ(got, "SYS");
    }
    ASSERT_EQ(opening.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(opening.get(), 0);
    {
        std::lock_guard writer(zpsim::lock());
        std::string got;
        EXPECT_EQ(serverName(second, got), 0);
        EXPECT_EQ(got, "ZEPHRA1");
    }
}

// The shared road is only for a call with nothing to do but read: each of these must still
// answer a code set for it, a script and the log.
TEST_F(WorldLock, ReadOnlyCallsStillTakeCodesScriptsAndTheLog) {
    for (const auto& c : kReadOnlyCalls) {
        std::string got;
        ASSERT_TRUE(zpsim::failNext(c.name, 0x8977, 1)) << c.name;
        EXPECT_EQ(c.call(conn, got), 0x8977) << c.name << ": the code set for it";
        EXPECT_EQ(c.call(conn, got), 0) << c.name << ": the code is used once";
        EXPECT_EQ(got, c.gives) << c.name;

        zpsim::setRecording(true);
        zpsim::clearCalls();
        c.call(conn, got);
        EXPECT_EQ(zpsim::callCount(std::string(c.name)), 1u) << c.name << ": recorded";
        zpsim::setRecording(false);
    }
    zpsim::on(ZPGetVolumeName, [](ZPCONN, uint32_t, char* name) {
        std::strcpy(name, "SCRIPTED");
        return ZPRESULT{0};
    });
    std::string got;
    EXPECT_EQ(volumeName(conn, got), 0);
    EXPECT_EQ(got, "SCRIPTED");
    EXPECT_EQ(volumeName(conn, got), 0);
    EXPECT_EQ(got, "SYS") << "the script was for one call";
}

// A waiter gives up the lock while it waits: readers and the signal reach the world meanwhile.
TEST_F(WorldLock, AWaitOnASemaphoreHoldsNoLock) {
    ZPSEMHANDLE semaphore = 0;
    uint16_t opened = 0;
    ASSERT_EQ(ZPOpenSemaphore(conn, "WORLD.LOCK", 0, &semaphore, &opened), 0);
    auto waiting = std::async(std::launch::async, [&] { return ZPWaitOnSemaphore(conn, semaphore, 20000); });
    int16_t value = 0;
    for (int i = 0; i < 2000 && value != -1; ++i) {
        ASSERT_EQ(ZPExamineSemaphore(conn, semaphore, &value, &opened), 0);
        if (value != -1) std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(value, -1) << "the waiter took its place";
    std::string name;
    EXPECT_EQ(volumeName(conn, name), 0);
    EXPECT_EQ(ZPSignalSemaphore(conn, semaphore), 0);
    ASSERT_EQ(waiting.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);
    EXPECT_EQ(ZPCloseSemaphore(conn, semaphore), 0);
}

// The log is kept only while recording: the formatter too leaves nothing behind.
TEST_F(WorldLock, FormattingUnrecordedLeavesNoCallInTheLog) {
    char out[32];
    EXPECT_EQ(ZPTextFormat(out, "%s-%d", "VOL", 7), 5);
    EXPECT_STREQ(out, "VOL-7");
    zpsim::setRecording(true);
    EXPECT_EQ(zpsim::allCalls().size(), 0u);
    EXPECT_EQ(ZPTextFormat(out, "%d", 42), 2);
    ASSERT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPTextFormat"});
}

}  // namespace
