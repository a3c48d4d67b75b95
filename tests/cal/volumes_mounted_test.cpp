// The mounted-volume list through CalJNI.ZPScanMountedVolumes (ZEPHRA2 has 40 mounted, ZEPHRA3
// 49 whose list takes three replies): the raw request's bytes, the decoding of the two reply
// fragments, and paging 15 volumes per Java call.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "server_fixture.h"
#include "svc_volumes.h"

namespace {

using namespace servertest;

class MountedVolumes : public WorldTest {
protected:
    struct Page {
        jint code = 0;
        std::vector<jint> numbers;
        std::vector<std::string> names;
        jint next = -1;
    };

    static Page scan(jint conn, jint start) {
        jobjectArray numbers = jt::objects(1, "[I");
        jobjectArray names = jt::objects(1, "[Ljava/lang/String;");
        jintArray next = jt::intArray({-1});
        Page p;
        p.code = jt::call<jint>(jt::kCal, "ZPScanMountedVolumes", conn, start, numbers, names, next);
        if (p.code != 0) return p;
        p.numbers = jt::intsOf(static_cast<jintArray>(element(numbers, 0)));
        auto strings = static_cast<jobjectArray>(element(names, 0));
        for (jsize i = 0; i < jt::env()->GetArrayLength(strings); ++i)
            p.names.push_back(jt::utf8(static_cast<jstring>(element(strings, i))));
        p.next = jt::intsOf(next)[0];
        return p;
    }

    // Every volume of the list, one Java call after another from start 0 (at most 10 calls);
    // the next value of each call into `nexts` when given.
    static std::vector<jint> scanAll(jint conn, std::vector<jint>* nexts = nullptr,
                                     std::vector<std::string>* names = nullptr) {
        std::vector<jint> seen;
        jint start = 0;
        for (int calls = 0; calls < 10; ++calls) {
            Page p = scan(conn, start);
            EXPECT_EQ(p.code, 0);
            if (p.code != 0) break;
            seen.insert(seen.end(), p.numbers.begin(), p.numbers.end());
            if (names != nullptr) names->insert(names->end(), p.names.begin(), p.names.end());
            if (nexts != nullptr) nexts->push_back(p.next);
            start = p.next;
            if (start == 0) break;
        }
        return seen;
    }

    // Scripts one reply: the head's count and next, and the raw item bytes.
    static void reply(uint32_t count, uint32_t next, std::vector<uint8_t> items) {
        zpsim::on(ZPKRPRequest, [=](ZPCONN, uint32_t, uint32_t, const ZPFragment*, uint32_t, ZPFragment* r) {
            uint32_t head[2] = {count, next};
            std::memcpy(r[0].data, head, sizeof head);
            std::memset(r[1].data, 0, r[1].length);
            std::memcpy(r[1].data, items.data(), std::min<size_t>(items.size(), r[1].length));
            return 0;
        });
    }

    static std::vector<uint8_t> item(uint32_t number, const std::string& name) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &number, 4);
        b.push_back(static_cast<uint8_t>(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        return b;
    }
};

TEST_F(MountedVolumes, ThePagesOfFortyVolumes) {
    jint conn = connect("ZEPHRA2");
    Page first = scan(conn, 0);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.numbers.size(), 15u);
    EXPECT_EQ(first.names[0], "SYS");
    EXPECT_EQ(first.names[1], "DATA");
    EXPECT_EQ(first.names[14], "VOL14");
    EXPECT_EQ(first.next, 15);

    Page second = scan(conn, first.next);
    EXPECT_EQ(second.numbers.front(), 15);
    EXPECT_EQ(second.numbers.back(), 29);
    EXPECT_EQ(second.next, 30);

    Page last = scan(conn, second.next);
    EXPECT_EQ(last.numbers.size(), 10u);
    EXPECT_EQ(last.names.back(), "VOL39");
    EXPECT_EQ(last.numbers.back(), 39);
    EXPECT_EQ(last.next, 0);
    for (size_t i = 0; i < last.numbers.size(); ++i)
        EXPECT_EQ(last.names[i], "VOL" + std::to_string(last.numbers[i])) << i;
}

// The server's own replies, asked for directly: (start, items, next, bytes of items).
struct ServerReply {
    uint32_t start, count, next;
    size_t bytes;
};

ServerReply askServer(jint conn, uint32_t start) {
    uint8_t request[15] = {0, 13, 0x34};
    std::memcpy(request + 3, &start, 4);
    request[7] = 1;
    uint8_t head[8] = {}, items[530] = {};
    ZPFragment q{request, sizeof request};
    ZPFragment r[2] = {{head, sizeof head}, {items, sizeof items}};
    EXPECT_EQ(ZPKRPRequest(static_cast<ZPCONN>(conn), 22, 1, &q, 2, r), 0);
    ServerReply out{start, 0, 0, 0};
    std::memcpy(&out.count, head, 4);
    std::memcpy(&out.next, head + 4, 4);
    for (uint32_t i = 0; i < out.count && out.bytes + 5 <= sizeof items; ++i) out.bytes += 5 + items[out.bytes + 4];
    return out;
}

TEST_F(MountedVolumes, AListOfSeveralRepliesComesWholeInOrderOnceEach) {
    jint conn = connect("ZEPHRA3");
    // The server: a reply holds what fits its 530 bytes; the one from volume 18 fills them
    // exactly and still names the next volume.
    ServerReply first = askServer(conn, 0), exact = askServer(conn, 18);
    EXPECT_EQ(first.count, 28u);
    EXPECT_EQ(first.next, 34u);
    EXPECT_EQ(exact.count, 27u);
    EXPECT_EQ(exact.bytes, 530u);
    EXPECT_EQ(exact.next, 52u);

    std::vector<std::string> names;
    std::vector<jint> nexts;
    zpsim::clearCalls();
    std::vector<jint> seen = scanAll(conn, &nexts, &names);
    EXPECT_EQ(nexts, (std::vector<jint>{18, 37, 55, 0})) << "after the last volume each call gave";
    EXPECT_EQ(zpsim::callCount(ZPKRPRequest), 4u);
    std::vector<jint> expected{0, 1};
    for (jint n = 2; n < 60; ++n)
        if (n % 5 != 0) expected.push_back(n);
    EXPECT_EQ(seen, expected) << "every mounted volume once, in order, across the gaps";
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 2; i < names.size(); ++i) {
        std::string digits = std::to_string(expected[i]);
        size_t length = expected[i] % 3 == 0 ? 14 : 15;
        EXPECT_EQ(names[i], "POOL" + std::string(length - 4 - digits.size(), '0') + digits) << i;
    }
}

TEST_F(MountedVolumes, AReplyThatFillsExactlyAtTheEndIsFollowedByAnEmptyOne) {
    // A server of volumes whose whole list is 530 bytes: 26 names of 15 and one of 5.
    std::string file = "[[server]]\nname = \"FULL1\"\n";
    for (int n = 0; n < 27; ++n) {
        std::string digits = std::to_string(n);
        size_t length = n == 26 ? 5 : 15;
        file += "[[server.volume]]\nname = \"V" + std::string(length - 1 - digits.size(), '0') + digits + "\"\n";
    }
    struct DefaultWorldAfter {
        ~DefaultWorldAfter() { zpsim::useDefaultWorld(); }
    } restore;
    zpsim::loadWorldText(file, "full.toml");
    jint conn = connect("FULL1");
    ServerReply whole = askServer(conn, 0);
    EXPECT_EQ(whole.count, 27u);
    EXPECT_EQ(whole.bytes, 530u);
    EXPECT_EQ(whole.next, 27u) << "a full reply looks no further";
    ServerReply after = askServer(conn, 27);
    EXPECT_EQ(after.count, 0u);
    EXPECT_EQ(after.next, 0u);

    std::vector<jint> seen = scanAll(conn);
    EXPECT_EQ(seen.size(), 27u);
    EXPECT_EQ(std::set<jint>(seen.begin(), seen.end()).size(), 27u);
}

TEST_F(MountedVolumes, TheRequestIsLaidOutByteForByte) {
    std::vector<uint8_t> sent;
    uint32_t function = 0, fragments = 0, replies = 0, headLength = 0, itemsLength = 0;
    zpsim::on(ZPKRPRequest, [&](ZPCONN, uint32_t f, uint32_t n, const ZPFragment* q, uint32_t m, ZPFragment* r) {
        function = f, fragments = n, replies = m;
        sent.assign(static_cast<const uint8_t*>(q->data), static_cast<const uint8_t*>(q->data) + q->length);
        headLength = r[0].length, itemsLength = r[1].length;
        std::memset(r[0].data, 0, r[0].length);
        return 0;
    });
    Page p = scan(connect("ZEPHRA2"), 0x01020304);
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(function, 22u);
    EXPECT_EQ(fragments, 1u);
    EXPECT_EQ(replies, 2u);
    EXPECT_EQ(headLength, 8u);
    EXPECT_EQ(itemsLength, 530u);
    EXPECT_EQ(sent, (std::vector<uint8_t>{0x00, 0x0D, 0x34, 0x04, 0x03, 0x02, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(p.numbers.empty());  // no volumes: empty arrays and next 0
    EXPECT_TRUE(p.names.empty());
    EXPECT_EQ(p.next, 0);
}

TEST_F(MountedVolumes, ADismountedVolumeInThePageRepeatsAndSkipsNothing) {
    jint conn = connect("ZEPHRA2", true);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPSMDismountVolumeByName", conn, jt::str("VOL05")), 0);
    std::vector<jint> seen = scanAll(conn);
    EXPECT_EQ(seen.size(), 39u);
    EXPECT_EQ(std::set<jint>(seen.begin(), seen.end()).size(), 39u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 5), 0);
}

TEST_F(MountedVolumes, RepliesBeyondTheirRecordsAreBounded) {
    jint conn = connect("ZEPHRA2");
    // A count far above what the items hold, and a name longer than an entry keeps.
    std::vector<uint8_t> items = item(7, "A_VERY_LONG_VOLUME_NAME_INDEED");
    auto more = item(8, "B");
    items.insert(items.end(), more.begin(), more.end());
    reply(1000, 0, items);
    Page p = scan(conn, 0);
    ASSERT_EQ(p.code, 0);
    // The rest of the 530 bytes are zeros: items of volume 0 with empty names, as far as fit.
    ASSERT_EQ(p.numbers.size(), 15u);
    EXPECT_EQ(p.numbers[0], 7);
    EXPECT_EQ(p.names[0], "A_VERY_LONG_VOLUME_");  // 19 bytes
    EXPECT_EQ(p.numbers[1], 8);
    EXPECT_EQ(p.names[1], "B");

    // A name length that runs past the items ends the decoding there: two items of 260 bytes,
    // then one at 520 whose name would end far past 530.
    std::vector<uint8_t> runaway = item(3, std::string(255, 'y'));
    auto second = item(4, std::string(255, 'z'));
    runaway.insert(runaway.end(), second.begin(), second.end());
    auto third = item(9, "");
    third[4] = 200;
    runaway.insert(runaway.end(), third.begin(), third.end());
    reply(3, 0, runaway);
    p = scan(conn, 0);
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.numbers, (std::vector<jint>{3, 4}));
    EXPECT_EQ(p.names, (std::vector<std::string>{std::string(19, 'y'), std::string(19, 'z')}));
    EXPECT_EQ(p.next, 0);
}

TEST_F(MountedVolumes, AnItemEndingOnTheLastByteOfTheReplyIsKeptOneByteMoreIsNot) {
    jint conn = connect("ZEPHRA2");
    // Two items of 260 bytes, then one of 10 (ends at byte 530) or of 11 (would end at 531).
    struct Case {
        size_t lastName;
        std::vector<jint> numbers;
    } cases[] = {{5, {3, 4, 5}}, {6, {3, 4}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> items = item(3, std::string(255, 'y'));
        auto second = item(4, std::string(255, 'z'));
        auto third = item(5, std::string(c.lastName, 'L'));
        items.insert(items.end(), second.begin(), second.end());
        items.insert(items.end(), third.begin(), third.end());
        reply(3, 0, items);
        Page p = scan(conn, 0);
        ASSERT_EQ(p.code, 0);
        EXPECT_EQ(p.numbers, c.numbers) << c.lastName;
        if (p.names.size() == 3) {
            EXPECT_EQ(p.names[2], std::string(c.lastName, 'L'));
        }
    }
}

TEST_F(MountedVolumes, PagingAcrossRequestsAndItsEnds) {
    jint conn = connect("ZEPHRA2");
    // Two requests fill one call: 10 items, then the server's next value, then 10 more.
    std::vector<uint8_t> a, b;
    for (uint32_t n = 100; n < 110; ++n) {
        auto i = item(n, "A" + std::to_string(n));
        a.insert(a.end(), i.begin(), i.end());
    }
    for (uint32_t n = 200; n < 210; ++n) {
        auto i = item(n, "B" + std::to_string(n));
        b.insert(b.end(), i.begin(), i.end());
    }
    reply(10, 200, a);
    reply(10, 300, b);
    std::vector<uint32_t> starts;
    zpsim::clearCalls();
    Page p = scan(conn, 100);
    ASSERT_EQ(p.code, 0);
    ASSERT_EQ(p.numbers.size(), 15u);
    EXPECT_EQ(p.numbers[9], 109);
    EXPECT_EQ(p.numbers[10], 200);
    EXPECT_EQ(p.numbers[14], 204);
    EXPECT_EQ(p.next, 205);  // the call after the last volume given
    EXPECT_EQ(zpsim::callCount(ZPKRPRequest), 2u);

    // A failure on the second request: its code, nothing stored.
    reply(3, 50, item(40, "X"));
    zpsim::returns(ZPKRPRequest, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(scan(conn, 40).code, ZP_ERR_INVALID_CONNECTION);

    // A next value that does not move forward ends the list instead of asking forever.
    reply(1, 60, item(60, "Y"));
    zpsim::clearCalls();
    p = scan(conn, 60);
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.numbers, (std::vector<jint>{60}));
    EXPECT_EQ(p.next, 0);
    EXPECT_EQ(zpsim::callCount(ZPKRPRequest), 1u);
}

TEST_F(MountedVolumes, OutArraysAreRequired) {
    jint conn = connect("ZEPHRA2");
    jobjectArray names = jt::objects(1, "[Ljava/lang/String;");
    jintArray next = jt::intArray({-1});
    jt::call<jint>(jt::kCal, "ZPScanMountedVolumes", conn, 0, nullptr, names, next);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(jt::intsOf(next)[0], -1);
}

}  // namespace
