// Server information through CalJNI: every field of the version and server information records
// from its own offset and width, the four description strings, the 7-byte date, login status.
#include <gtest/gtest.h>

#include <cstring>

#include "server_fixture.h"
#include "svc_server.h"

namespace {

using namespace servertest;

// Checks the server natives from both sides. Replaced client calls write known bytes at fixed
// offsets of a native structure, and the tests then read the Java object's fields by name, which
// ties each field to its offset, width and extension. Other tests run against the simulated
// servers, opening a connection first and logging in as supervisor where the call changes the
// server. Failure cases check that Java objects keep the contents they had before the call.
class ServerInformation : public WorldTest {};

TEST_F(ServerInformation, VersionInfoFieldByField) {
    zpsim::on(ZPGetFileServerVersionInfo, [](ZPCONN, ZPServerVersionInfo* v) {
        auto* bytes = reinterpret_cast<uint8_t*>(v);
        std::memset(bytes, 0xEE, sizeof *v);  // offsets no field reads
        // Every value from here on differs from the others and from the 0xEE filler, so a field
        // read from a neighbour's offset or from a gap shows up in the comparison.
        bytes[48] = 11;
        bytes[49] = 12;
        // Three 16-bit values for offsets 50, 52 and 54. Their two bytes differ, so reading only
        // one byte, or swapping them, is noticed.
        uint16_t wide[] = {0x1314, 0x1516, 0x1718};
        std::memcpy(bytes + 50, wide, sizeof wide);
        bytes[56] = 19;
        bytes[57] = 20;
        bytes[58] = 21;
        uint16_t ever = 0xFFFF;
        // Offset 59 before this value and 63 after the next keep the filler; 0xFFFF must come out
        // as 65535, not -1.
        std::memcpy(bytes + 60, &ever, 2);
        bytes[62] = 22;
        // Offsets 64 to 68 receive 23 to 27, the last five numbers in the expected list.
        for (uint8_t i = 0; i < 5; ++i) bytes[64 + i] = static_cast<uint8_t>(23 + i);
        return 0;
    });
    jobject info = jt::make(kVersionInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerVersionInfo", 6, info), 0);
    EXPECT_EQ(intFields(info, {"iFileVersion", "iFileSubVersion", "iMaximumConnections", "iConnectionsInUse",
                               "iMaxVolumes", "iRevision", "iSFTLevel", "iTTSLevel", "iMaxConnectionsEverUsed",
                               "iAccountVersion", "iQueueVersion", "iPrintVersion", "iVirtualConsoleVersion",
                               "iSecurityVersion", "iInternetBridgeVersion"}),
              (std::vector<jint>{11, 12, 0x1314, 0x1516, 0x1718, 19, 20, 21, 65535, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(zpsim::lastCall(ZPGetFileServerVersionInfo).i(0), 6);

    zpsim::returns(ZPGetFileServerVersionInfo, ZP_ERR_INVALID_CONNECTION);
    // A new record, because the first one already holds 11 and could not show whether the failed
    // call wrote to it.
    jobject untouched = jt::make(kVersionInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerVersionInfo", 6, untouched), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::intField(untouched, "iFileVersion"), 0);
}

TEST_F(ServerInformation, ServerInfoFieldByField) {
    // The order is part of the test: name i is expected at offset 20 + 4 * i, so the first is read
    // from 20 and the last, with i = 25, from 120.
    static const char* const k32[] = {"numOfKRPRequests",
                                      "serverCPUUtilization",
                                      "replyCanceledCount",
                                      "writeHeldOffCount",
                                      "writeHeldOffWithDupRequest",
                                      "invalidRequestTypeCount",
                                      "beingAbortedCount",
                                      "alreadyDoingReallocCount",
                                      "deAllocInvalidSlotCount",
                                      "deAllocBeingProcessedCount",
                                      "deAllocForgedPacketCount",
                                      "deAllocStillTransmittingCount",
                                      "startStationErrorCount",
                                      "invalidSlotCount",
                                      "beingProcessedCount",
                                      "forgedPacketCount",
                                      "stillTransmittingCount",
                                      "reExecuteRequestCount",
                                      "invalidSequenceNumCount",
                                      "duplicateIsBeingSentAlreadyCount",
                                      "sentPositiveAcknowledgeCount",
                                      "sentDuplicateReplyCount",
                                      "noMemForStationCtrlCount",
                                      "noAvailableConnsCount",
                                      "reallocSlotCount",
                                      "reallocSlotCameTooSoonCount"};
    // These follow on directly from offset 124, two bytes apart, with the last at 132.
    static const char* const k16[] = {"tooManyHops", "unknownNetwork", "noSpaceForService", "noReceiveBuffers",
                                      "notMyNetwork"};
    zpsim::on(ZPGetFileServerInfo, [](ZPCONN, ZPServerInfo* s) {
        auto* bytes = reinterpret_cast<uint8_t*>(s);
        std::memset(bytes, 0xEE, sizeof *s);
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(bytes + at, &v, 4); };
        auto put16 = [&](size_t at, uint16_t v) { std::memcpy(bytes + at, &v, 2); };
        // All ones in a 32-bit field arrive in Java as -1, since a jint has no room for the
        // unsigned value.
        put32(0, 0xFFFFFFFF);
        // Gives each counter its own value with a non-zero upper half: i = 3 writes 0x40003 at
        // offset 32. A 16-bit read would return just 3.
        for (uint32_t i = 0; i < 26; ++i) put32(20 + 4 * i, 0x10000 * (i + 1) + i);
        // Values from 0xFFF0 to 0xFFF4 have the top bit set, so sign extension would turn them
        // into small negative numbers.
        for (uint16_t i = 0; i < 5; ++i) put16(124 + 2 * i, static_cast<uint16_t>(0xFFF0 + i));
        // Starts at 136 because the 16-bit fields end at 134; the two bytes between keep the
        // filler.
        put32(136, 0x88888888);
        put32(140, 0x01020304);
        put32(144, 0x7FFFFFFF);
        return 0;
    });
    jobject info = jt::make(kServerInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerInfo", 6, info), 0);
    EXPECT_EQ(jt::intField(info, "serverUpTime"), -1);
    // Repeats the handler's formula, so a change to the pattern has to be made in both places.
    for (jint i = 0; i < 26; ++i) EXPECT_EQ(jt::intField(info, k32[i]), 0x10000 * (i + 1) + i) << k32[i];
    for (jint i = 0; i < 5; ++i) EXPECT_EQ(jt::intField(info, k16[i]), 0xFFF0 + i) << k16[i];
    EXPECT_EQ(intFields(info, {"netBIOSProgatedCount", "totalPacketsServiced", "totalPacketsRouted"}),
              (std::vector<jint>{static_cast<jint>(0x88888888), 0x01020304, 0x7FFFFFFF}));
}

TEST_F(ServerInformation, TheWorldsServer) {
    jint conn = connect("ZEPHRA2");
    jobject version = jt::make(kVersionInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerVersionInfo", conn, version), 0);
    EXPECT_EQ(jt::intField(version, "iFileVersion"), 5);
    EXPECT_EQ(jt::intField(version, "iConnectionsInUse"), 1);
    EXPECT_EQ(jt::intField(version, "iMaxConnectionsEverUsed"), 24);
    jobject info = jt::make(kServerInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerInfo", conn, info), 0);
    EXPECT_EQ(jt::intField(info, "serverUpTime"), 2 * 86400);
    EXPECT_EQ(jt::intField(info, "numOfKRPRequests"), 200);

    // Starts at -1 so that the 1 expected below must have been written by the call.
    jobject status = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerLoginStatus", conn, status), 0);
    EXPECT_EQ(jt::intValue(status), 1);
    // A status above 127 shows the byte is treated as unsigned; sign-extended, 200 would become
    // -56.
    zpsim::on(ZPGetFileServerLoginStatus, [](ZPCONN, uint8_t* s) {
        *s = 200;
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerLoginStatus", conn, status), 0);
    EXPECT_EQ(jt::intValue(status), 200);
    // This holder lacks a method the native looks up. The return value is ignored, as it means
    // nothing once an exception is pending.
    jt::call<jint>(jt::kCal, "ZPGetFileServerLoginStatus", conn, jt::make("jkrptest/Holders$BrokenGetter"));
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
}

TEST_F(ServerInformation, TheFourDescriptionsAreAppendedInTurn) {
    jint conn = connect("ZEPHRA3");
    // Two of the buffers already hold text, which must still be there in front of the new text:
    // the native appends and does not replace.
    jobject buffers[4] = {jt::stringBuffer(u"company: "), jt::stringBuffer(), jt::stringBuffer(u"["),
                          jt::stringBuffer()};
    EXPECT_EQ(
        jt::call<jint>(jt::kCal, "ZPGetFileServerDescription", conn, buffers[0], buffers[1], buffers[2], buffers[3]),
        0);
    EXPECT_EQ(jt::bufferText(buffers[0]), u"company: Tarvex Zephra Systems");
    EXPECT_EQ(jt::bufferText(buffers[1]), u"Zephra File Server 5.00 on ZEPHRA3");
    EXPECT_EQ(jt::bufferText(buffers[2]), u"[December 1, 2026");
    EXPECT_EQ(jt::bufferText(buffers[3]), u"(C) Copyright 2026 Tarvex Zephra Systems. All rights reserved.");

    // Unterminated strings fill their buffers: 84, 84, 28 and 84 bytes.
    zpsim::on(ZPGetFileServerDescription, [](ZPCONN, char* a, char* b, char* c, char* d) {
        // Every byte is filled and no terminator is left, so the native has to stop at each
        // buffer's size. The third is shorter than the others, which would expose one shared limit
        // of 84.
        std::memset(a, 'a', 84), std::memset(b, 'b', 84), std::memset(c, 'c', 28), std::memset(d, 'd', 84);
        return 0;
    });
    // Empty buffers make the lengths exact: any extra character read past the end would show.
    jobject fresh[4] = {jt::stringBuffer(), jt::stringBuffer(), jt::stringBuffer(), jt::stringBuffer()};
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerDescription", conn, fresh[0], fresh[1], fresh[2], fresh[3]), 0);
    EXPECT_EQ(jt::bufferText(fresh[1]), std::u16string(84, u'b'));
    EXPECT_EQ(jt::bufferText(fresh[2]), std::u16string(28, u'c'));
    EXPECT_EQ(jt::bufferText(fresh[3]), std::u16string(84, u'd'));

    // A failed call touches no buffer; a buffer that is not one stops after those before it.
    zpsim::returns(ZPGetFileServerDescription, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerDescription", conn, fresh[0], fresh[1], fresh[2], fresh[3]),
              ZP_ERR_INVALID_CONNECTION);
    // Covers two calls at once: the successful one put 84 characters here, and the failed one
    // added nothing.
    EXPECT_EQ(jt::bufferText(fresh[0]), std::u16string(84, u'a'));
    jobject partial[2] = {jt::stringBuffer(), jt::stringBuffer()};
    // The third argument is an int holder, not a string buffer. partial[1] is passed as both
    // second and fourth, so finding only the second description in it shows that the fourth was
    // not appended.
    jt::call<jint>(jt::kCal, "ZPGetFileServerDescription", conn, partial[0], partial[1], jt::intHolder(), partial[1]);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::bufferText(partial[0]), u"Tarvex Zephra Systems");
    EXPECT_EQ(jt::bufferText(partial[1]), u"Zephra File Server 5.00 on ZEPHRA3");
}

TEST_F(ServerInformation, TheDateIsSevenBytes) {
    jint conn = connect();
    jobjectArray out = jt::objects(1, "[B");
    // The native creates the byte array itself and stores it in element 0. The year counts from
    // 1900, so 126 is 2026, and the weekday counts from Sunday as 0, so 3 is Wednesday.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerDateAndTime", conn, out), 0);
    // 2026-12-23 09:30:00, a Wednesday; the world's eighth byte (0xA5) stays behind.
    EXPECT_EQ(jt::bytesOf(static_cast<jbyteArray>(element(out, 0))), (std::vector<uint8_t>{126, 12, 23, 9, 30, 0, 3}));

    zpsim::returns(ZPGetFileServerDateAndTime, ZP_ERR_INVALID_CONNECTION);
    jobjectArray untouched = jt::objects(1, "[B");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerDateAndTime", conn, untouched), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(element(untouched, 0), nullptr);
    {
        // The block limits the hook's life: byte arrays can be created again once it ends, before
        // the exception is examined.
        jt::JniHooks hooks;
        hooks.failNewByteArray();
        jt::call<jint>(jt::kCal, "ZPGetFileServerDateAndTime", conn, untouched);
    }
    EXPECT_EQ(jt::takeException().className, "java.lang.OutOfMemoryError");
    // Neither the failed client call nor the failed allocation may put anything into the caller's
    // array.
    EXPECT_EQ(element(untouched, 0), nullptr);
}

// These natives change the server, so the tests log in as supervisor; a connection without that
// login gets ZP_ERR_NO_CONSOLE_RIGHTS.
class ServerManagement : public WorldTest {};

TEST_F(ServerManagement, SetTheClockAndReadItBack) {
    jint conn = connect("ZEPHRA1", true);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetFileServerDateAndTime", conn, 127, 2, 28, 23, 59, 58), 0);
    auto set = zpsim::lastCall(ZPSetFileServerDateAndTime);
    // The leading 0 only fills the connection's place, so that index i is both the argument's
    // position in the log and its place in the list.
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(set.i(i), (std::vector<int64_t>{0, 127, 2, 28, 23, 59, 58})[i]);
    jobjectArray out = jt::objects(1, "[B");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetFileServerDateAndTime", conn, out), 0);
    // The seventh byte was not among the six values set: 28 February 2027 is a Sunday, hence 0.
    EXPECT_EQ(jt::bytesOf(static_cast<jbyteArray>(element(out, 0))), (std::vector<uint8_t>{127, 2, 28, 23, 59, 58, 0}));

    // 2027 is not a leap year, so 29 February does not exist. The refusal comes from the client
    // side, as the native passes the numbers on unchecked.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetFileServerDateAndTime", conn, 127, 2, 29, 0, 0, 0),
              ZP_ERR_INVALID_DATE_TIME);
    // Six ints reach the client unchanged, negative ones too.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetFileServerDateAndTime", conn, -1, 1, 1, 0, 0, 0),
              ZP_ERR_INVALID_DATE_TIME);
    // The same 32 bits appear in the log as an unsigned number, 4294967295.
    EXPECT_EQ(zpsim::lastCall(ZPSetFileServerDateAndTime).i(1), 0xFFFFFFFF);
    // The date itself is valid, so only the missing supervisor login can cause the refusal.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetFileServerDateAndTime", connect("ZEPHRA2"), 127, 1, 1, 0, 0, 0),
              ZP_ERR_NO_CONSOLE_RIGHTS);
}

TEST_F(ServerManagement, LoadAndUnloadModules) {
    jint conn = connect("ZEPHRA1", true);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMLoadKMOD", conn, jt::str("backup -tape 2")), 0);
    EXPECT_EQ(zpsim::lastCall(ZPSMLoadKMOD).s(1), "backup -tape 2");
    // The module counts as loaded under the first word of the earlier command, whatever its case,
    // so a second load fails and the unload below works exactly once.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMLoadKMOD", conn, jt::str("BACKUP")), ZP_ERR_KMOD_LOAD_FAILED);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMUnloadKMOD", conn, jt::str("backup")), 0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMUnloadKMOD", conn, jt::str("backup")), ZP_ERR_NO_SUCH_KMOD);
    // Connects without logging in as supervisor, so the refusal is about rights and not about the
    // module.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMUnloadKMOD", connect("ZEPHRA3"), jt::str("CLIB")),
              ZP_ERR_NO_CONSOLE_RIGHTS);

    // The text goes into 483 bytes; one that cannot be converted is not sent.
    std::string longText = "MODULE " + std::string(600, 'x');
    jt::call<jint>(jt::kCal, "ZPSMLoadKMOD", conn, jt::str(longText.c_str()));
    // One of the 483 bytes is for the terminator, which leaves 482 characters: "MODULE " is 7 of
    // them and 475 of the 600 x's follow. The load's result does not matter here, only the text
    // that was sent.
    EXPECT_EQ(zpsim::lastCall(ZPSMLoadKMOD).s(1), longText.substr(0, 482));
    // The earlier unloads are in the log too and would spoil the count of 0 below.
    zpsim::clearCalls();
    EXPECT_NE(jt::call<jint>(jt::kCal, "ZPSMUnloadKMOD", conn, jt::str(u"\u4e00\u4e01")), 0);
    EXPECT_EQ(zpsim::callCount(ZPSMUnloadKMOD), 0u);
}

}  // namespace
