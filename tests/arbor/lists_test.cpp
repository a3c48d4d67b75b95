// The List natives: the temporary reply buffer, the listing flags changed and restored around
// the call, the iteration handle field, and the reply copied into the Java array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "arbor_fixture.h"
#include "dir_objects.h"
#include "dir_values.h"

namespace {

using namespace arbortest;

// Each test picks the natives from natives(), installs a script for the client function behind one
// of them, calls the native through the Java side and then compares two things: what the script
// recorded in flagsSeen and bufferSeen while the call ran, and what the context, the iteration
// object and the array hold afterwards. The two members are the only channel out of the script, so
// they hold the last recorded call until another script runs.
class Lists : public ArborTest {
protected:
    // Gives a reference into the simulated world, not a copy, so a test can plant infoFlags before
    // a call and read the same field after it. The lookup result is dereferenced unchecked, so the
    // fixture's context has to exist in the world.
    world::DirectoryContext& ctx() { return *world::arbor().context(static_cast<ZPCONTEXT>(context())); }

    // One List native, and a script for its client function: the flags it saw, then `code`
    // with the iteration handle set to `handle`.
    struct Native {
        const char* name;
        // Takes the fixture as a parameter because natives() is static and its lambdas capture
        // nothing.
        std::function<jint(Lists&, jobject iteration, jbyteArray reply)> call;
        std::function<void(Lists&, ZPRESULT code, ZPITERATION handle)> script;
        // Tells whether the listing itself was reached; tests that read it call
        // zpsim::clearCalls() first, so the previous native in the loop does not count.
        std::function<size_t()> calls;
    };
    // Recorded inside the client call, since the native has put the old flags back by the time the
    // test can look.
    uint32_t flagsSeen = 0;
    ZPDSBUF bufferSeen = nullptr;

    // Works for client functions whose last two parameters are the iteration pointer and the reply
    // buffer, whatever stands before them. A function with another tail needs its own script, as
    // scriptExtSync shows.
    template <class F>
    static std::function<void(Lists&, ZPRESULT, ZPITERATION)> scripted(F* client) {
        return [client](Lists& t, ZPRESULT code, ZPITERATION handle) {
            // The fixture is captured by reference, so the script must not run after the test's
            // fixture is gone; code and handle are copied. The first argument, the context, stays
            // outside the pack and is not counted in n.
            zpsim::on(client, [&t, code, handle](auto, auto... rest) {
                t.flagsSeen = t.ctx().infoFlags;
                auto args = std::make_tuple(rest...);
                // For ZPDSList the pack is name, handle, buffer, so n is 3 and the handle is
                // element 1, the buffer element 2. For ZPDSListByClassAndName two more names come
                // first, n is 5, and the same formulas give elements 3 and 4.
                constexpr size_t n = sizeof...(rest);
                *std::get<n - 2>(args) = handle;
                t.bufferSeen = std::get<n - 1>(args);
                return code;
            });
        };
    }
    // Builds the three natives that share the handle-then-buffer tail, so one test body covers
    // them. ZPDSExtSyncList is left out because more arguments follow its handle; tests that need
    // it call it separately.
    static std::vector<Native> natives() {
        return {
            {"ZPDSList",
             [](Lists& t, jobject it, jbyteArray r) {
                 return net("ZPDSList", kUnread, t.context(), jt::str("O=Zephra"), it, r);
             },
             scripted(ZPDSList), [] { return zpsim::callCount(ZPDSList); }},
            {"ZPDSListContainers",
             [](Lists& t, jobject it, jbyteArray r) {
                 return net("ZPDSListContainers", kUnread, t.context(), jt::str("O=Zephra"), it, r);
             },
             scripted(ZPDSListContainers), [] { return zpsim::callCount(ZPDSListContainers); }},
            {"ZPDSListByClassAndName",
             [](Lists& t, jobject it, jbyteArray r) {
                 // Both filter names are passed as null here, which the native accepts as
                 // optional, so the three natives can be driven with the same two varying
                 // arguments.
                 return net("ZPDSListByClassAndName", kUnread, t.context(), jt::str("O=Zephra"), nullptr, nullptr, it,
                            r);
             },
             scripted(ZPDSListByClassAndName), [] { return zpsim::callCount(ZPDSListByClassAndName); }},
        };
    }
};

// ZPDSExtSyncList's script: the iteration handle is not its second-last argument.
void scriptExtSync(jint context, uint32_t& flags, ZPDSBUF& seen, ZPRESULT code, ZPITERATION handle) {
    // The flags and buffer slots are captured by reference and the context as a plain int, so the
    // variables handed in must outlive the script; the caller passes the fixture's own members.
    zpsim::on(ZPDSExtSyncList,
              [context, &flags, &seen, code, handle](ZPCONTEXT, const zpunicode*, const zpunicode*, const zpunicode*,
                                                     ZPITERATION* it, const void*, uint8_t, ZPDSBUF reply) {
                  flags = world::arbor().context(static_cast<ZPCONTEXT>(context))->infoFlags;
                  *it = handle;
                  seen = reply;
                  return code;
              });
}

TEST_F(Lists, FlagsChangeForTheCallAndComeBackAfterIt) {
    // The flags set before the call and those the client should see: bit 0x800 is cleared and bit
    // 0x20000 is set for the duration.
    struct FlagCase {
        uint32_t before, during;
    };
    // 0x800 loses its only bit and gains 0x20000; 0x3 keeps both its bits and becomes 0x20003;
    // 0x2801C already has 0x20000 and lacks 0x800, so it passes through unchanged.
    for (const FlagCase& f : {FlagCase{0x800, 0x20000}, FlagCase{0x3, 0x20003}, FlagCase{0x2801C, 0x2801C & ~0x800u}}) {
        for (const Native& n : natives()) {
            SCOPED_TRACE(n.name);
            ctx().infoFlags = f.before;
            n.script(*this, 0, -1);
            jobject it = iteration(-1);
            EXPECT_EQ(n.call(*this, it, jt::byteArray(std::vector<uint8_t>(32, 0))), 0);
            EXPECT_EQ(flagsSeen, f.during | 0x20000);
            // Restoring must bring back the exact old value. Merely undoing the two bits would
            // turn 0x2801C into something else, as 0x20000 was set there beforehand.
            EXPECT_EQ(ctx().infoFlags, f.before);
        }
        // ZPDSExtSyncList runs with the same flag values, through its own script, to show that it
        // follows the same change-and-restore sequence.
        ctx().infoFlags = f.before;
        scriptExtSync(context(), flagsSeen, bufferSeen, 0, -1);
        EXPECT_EQ(net("ZPDSExtSyncList", kUnread, context(), jt::str("O=Zephra"), nullptr, nullptr, iteration(), 0,
                      true, jt::byteArray(std::vector<uint8_t>(32, 0))),
                  0);
        EXPECT_EQ(flagsSeen, f.during | 0x20000);
        EXPECT_EQ(ctx().infoFlags, f.before);
    }
}

TEST_F(Lists, FailingListingKeepsTheClientsHandleRestoresAndFrees) {
    for (const Native& n : natives()) {
        SCOPED_TRACE(n.name);
        // 0x81C contains 0x800, so the flags during the call would be 0x2001C. That difference
        // makes a forgotten restore visible on the error path.
        ctx().infoFlags = 0x81C;
        zpsim::clearCalls();
        // The client fails but still writes 0x4242 through the handle pointer, a value unlike the
        // -1 the object starts with, so the two cannot be confused.
        n.script(*this, ZP_ERR_DS_NO_SUCH_ENTRY, 0x4242);
        jobject it = iteration(-1);
        // The filler bytes differ from zero, so a reply copied in spite of the error would show;
        // the length of four is also what the allocation size is compared with below.
        jbyteArray reply = jt::byteArray({9, 9, 9, 9});
        EXPECT_EQ(n.call(*this, it, reply), ZP_ERR_DS_NO_SUCH_ENTRY);
        EXPECT_EQ(iterationValue(it), 0x4242) << "stored back whatever the call returned";
        EXPECT_EQ(jt::bytesOf(reply), (std::vector<uint8_t>{9, 9, 9, 9})) << "the array untouched";
        EXPECT_EQ(ctx().infoFlags, 0x81Cu);
        EXPECT_EQ(zpsim::lastCall(ZPDSAllocBuf).i(0), 4) << "as many bytes as the array is long";
        // An assertion rather than an expectation, because the next line reads the arguments of
        // that call. Exactly one free rules out both a leak and a double free.
        ASSERT_EQ(zpsim::callCount(ZPDSFreeBuf), 1u);
        // The buffer freed must be the very one the client was given, not just some buffer.
        EXPECT_EQ(zpsim::lastCall(ZPDSFreeBuf).at(0).address, reinterpret_cast<uintptr_t>(bufferSeen));
        EXPECT_EQ(world::liveBufferCount(), 0u);
    }
}

TEST_F(Lists, FailedAllocationTouchesNeitherContextNorHandle) {
    for (const Native& n : natives()) {
        SCOPED_TRACE(n.name);
        zpsim::clearCalls();
        zpsim::returns(ZPDSAllocBuf, ZP_ERR_INVALID_PARAMETER);
        // 77 is neither the starting value -1 nor something the client hands out here, so finding
        // it again means the field was not written.
        jobject it = iteration(77);
        EXPECT_EQ(n.call(*this, it, jt::byteArray({0})), ZP_ERR_INVALID_PARAMETER);
        EXPECT_EQ(iterationValue(it), 77);
        // The whole call log is compared: allocation comes first, and when it fails there is no
        // context read, no listing and no free of a buffer that was never obtained.
        EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPDSAllocBuf"});
    }
}

TEST_F(Lists, FailedFlagReadOrWriteEndsBeforeTheListing) {
    // The two functions have the same pointer type, which lets one loop variable stand for either.
    // Each pass makes one of the two steps before the listing fail.
    for (auto* step : {&ZPDSGetContext, &ZPDSSetContext}) {
        for (const Native& n : natives()) {
            SCOPED_TRACE(n.name);
            zpsim::clearCalls();
            ctx().infoFlags = 0x5;
            zpsim::returns(*step, ZP_ERR_DS_BAD_CONTEXT);
            jobject it = iteration(-1);
            EXPECT_EQ(n.call(*this, it, jt::byteArray({0, 0})), ZP_ERR_DS_BAD_CONTEXT);
            EXPECT_EQ(n.calls(), 0u);
            EXPECT_EQ(iterationValue(it), -1);
            EXPECT_EQ(ctx().infoFlags, 0x5u);
            // The buffer is allocated before the flags are read, so both early exits still owe its
            // release.
            EXPECT_EQ(zpsim::callCount(ZPDSFreeBuf), 1u);
            // When the read fails no write is attempted at all. When the write fails the count is
            // one, the failed attempt itself, with no second write to restore flags that did not
            // change.
            EXPECT_EQ(zpsim::callCount(ZPDSSetContext), step == &ZPDSSetContext ? 1u : 0u) << "nothing to restore";
        }
    }
}

TEST_F(Lists, HandleObjectWithoutTheFieldStopsAfterRestoring) {
    for (const Native& n : natives()) {
        SCOPED_TRACE(n.name);
        zpsim::clearCalls();
        ctx().infoFlags = 0x800;
        // An int holder has no iteration field, so the field lookup raises the Java error. The
        // return value is ignored because an exception is pending.
        n.call(*this, jt::intHolder(1), jt::byteArray({0}));
        // The pending exception is taken before the other checks, so it cannot leak into the next
        // native's JNI calls.
        EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError");
        EXPECT_EQ(n.calls(), 0u);
        // The lookup error comes after the flags were changed, so this exit has to undo both the
        // flag change and the allocation.
        EXPECT_EQ(ctx().infoFlags, 0x800u);
        EXPECT_EQ(zpsim::callCount(ZPDSFreeBuf), 1u);
    }
}

TEST_F(Lists, OptionalNamesAndTheOnlyContainersFlag) {
    jint stamp = valueBlock(world::AttrValue{ZP_SYNTAX_TIMESTAMP, {}, {5, 0, 0}, {}});
    EXPECT_EQ(net("ZPDSExtSyncList", kUnread, context(), jt::str("O=Zephra"), nullptr, nullptr, iteration(), stamp,
                  true, jt::byteArray(std::vector<uint8_t>(256, 0))),
              0);
    auto call = zpsim::lastCall(ZPDSExtSyncList);
    EXPECT_TRUE(call.isNull(2));
    EXPECT_TRUE(call.isNull(3));
    // The time stamp reaches the client as the address of the native block itself, not of a copy.
    EXPECT_EQ(call.at(5).address, reinterpret_cast<uintptr_t>(blockBytes(stamp)));
    EXPECT_EQ(call.i(6), 1);

    // Forty units exceed the class name buffer, so the native has to cut: 33 units with the
    // terminator leave 32 for the text.
    std::u16string longClass(40, u'c');
    EXPECT_EQ(net("ZPDSListByClassAndName", kUnread, context(), jt::str("O=Zephra"), jt::str(longClass),
                  jt::str("Adm*"), iteration(), jt::byteArray(std::vector<uint8_t>(256, 0))),
              0);
    auto byClass = zpsim::lastCall(ZPDSListByClassAndName);
    EXPECT_EQ(byClass.u(2), longClass.substr(0, 32)) << "class names in 33 units";
    EXPECT_EQ(byClass.u(3), u"Adm*");
}

TEST_F(Lists, ReplyCopyIsBoundedByTheBuffer) {
    // A client whose length field exceeds what it was given still fills only the array.
    zpsim::on(ZPDSList, [](ZPCONTEXT, const zpunicode*, ZPITERATION* it, ZPDSBUF reply) {
        for (int i = 0; i < 8; ++i) reply->data[i] = static_cast<uint8_t>(0xA0 + i);
        // The bytes written are 0xA0 to 0xA7 and reading starts at the third. With the length
        // capped at the buffer's 8 bytes, 8 - 2 = 6 bytes are copied and the last two array
        // elements keep their zeros.
        reply->readPosition = reply->data + 2;
        reply->dataLength = 0x10000;
        *it = -1;
        return 0;
    });
    jbyteArray reply = jt::byteArray(std::vector<uint8_t>(8, 0));
    EXPECT_EQ(net("ZPDSList", kUnread, context(), jt::str("O=Zephra"), iteration(), reply), 0);
    EXPECT_EQ(jt::bytesOf(reply), (std::vector<uint8_t>{0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0, 0}))
        << "from the read position to the end of the buffer";
}

// A listing that needs several arrays: each call continues where the last one stopped.
TEST_F(Lists, LongListingContinuesThroughTheHandle) {
    ctx().infoFlags = 0x2000;  // DN only
    std::vector<std::u16string> names;
    // One iteration object serves the whole loop: the native reads the handle from it and writes
    // the next one back, which is what makes the calls continue rather than start over.
    jobject it = iteration(-1);
    int calls = 0;
    do {
        jbyteArray reply = jt::byteArray(std::vector<uint8_t>(200, 0));
        ASSERT_EQ(net("ZPDSList", kUnread, context(), jt::str("O=Zephra"), it, reply), 0);
        std::vector<uint8_t> bytes = jt::bytesOf(reply);
        world::WireReader in(bytes.data(), bytes.data(), bytes.data() + bytes.size());
        uint32_t count = in.u32();
        // A page without entries would let the loop turn without progress, so it ends the test.
        ASSERT_GE(count, 1u);
        for (uint32_t i = 0; i < count; ++i) {
            in.align();
            // 0x22000 is the 0x2000 set above plus the 0x20000 that the native adds for the call.
            EXPECT_EQ(in.u32(), 0x22000u) << "DN, and the dereferenced base class the listing asks for";
            in.align();
            names.push_back(in.string());
            in.align();
            // The base class string is read only to move the reader on to the next entry.
            in.string();
        }
        // The limit of 20 below ends the loop if the handle should not come back as -1.
        ++calls;
    } while (iterationValue(it) != -1 && calls < 20);
    EXPECT_GT(calls, 1);
    // Comparing the ordered list catches an entry lost or repeated at a page boundary as well as a
    // wrong order.
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"OU=Staff.O=Zephra", u"CN=Admin.O=Zephra", u"CN=ZEPHRA1.O=Zephra",
                                           u"CN=ZEPHRA2.O=Zephra", u"CN=ZEPHRA3.O=Zephra", u"CN=Samples.O=Zephra"}));
    EXPECT_EQ(ctx().infoFlags, 0x2000u);
}

}  // namespace

namespace {

using namespace arbortest;

// Adds an independent measurement of a reply: the client is asked directly, and the tests compare
// that size with what the native copies into the array.
class ListReplies : public Lists {
protected:
    // The bytes a listing of O=Zephra leaves to read in a buffer of `capacity` (from the
    // first call), asked of the client directly under the listing flags.
    size_t unreadBytesOfListing(uint32_t capacity) {
        uint32_t old = ctx().infoFlags;
        // The same change the natives make, so that the directly requested reply has the same
        // entries and length as theirs.
        ctx().infoFlags = (old & ~0x800u) | 0x20000u;
        ZPDSBUF b = nullptr;
        // Expectations are used here because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_EQ(ZPDSAllocBuf(capacity, &b), 0);
        ZPITERATION it = -1;
        EXPECT_EQ(ZPDSList(static_cast<ZPCONTEXT>(context()), u"O=Zephra", &it, b), 0);
        // The length counts from the start of the data, so the part already consumed is
        // subtracted.
        size_t unread = b->dataLength - static_cast<size_t>(b->readPosition - b->data);
        EXPECT_GT(b->readPosition, b->data) << "the library has read the reply's head";
        // An unfinished listing would leave its iteration open in the world; at -1 there is
        // nothing to close.
        if (it != -1) ZPDSCloseIteration(static_cast<ZPCONTEXT>(context()), it, 0);
        ZPDSFreeBuf(b);
        ctx().infoFlags = old;
        return unread;
    }
    static uint32_t countOf(const std::vector<uint8_t>& bytes) {
        uint32_t n;
        // Copied rather than cast, as the vector's bytes carry no alignment promise for a 32-bit
        // read. The caller must supply at least four bytes.
        std::memcpy(&n, bytes.data(), 4);
        return n;
    }
};

TEST_F(ListReplies, WhatIsCopiedIsTheReplyFromItsReadPositionToItsEnd) {
    // From the world: the count comes first, and nothing past the reply reaches the array.
    const size_t unread = unreadBytesOfListing(4096);
    // More than the count's four bytes must remain, or the checks on the last byte and on the tail
    // would say little.
    ASSERT_GT(unread, 8u);
    jbyteArray reply = jt::byteArray(std::vector<uint8_t>(4096, 0x5A));
    ASSERT_EQ(net("ZPDSList", kUnread, context(), jt::str("O=Zephra"), iteration(), reply), 0);
    std::vector<uint8_t> bytes = jt::bytesOf(reply);
    EXPECT_EQ(countOf(bytes), 6u) << "the count, not the head before the read position";
    EXPECT_NE(bytes[unread - 1], 0x5A);
    // Each byte after the reply must still be the filler, so a native that copied its whole buffer
    // would fail here.
    EXPECT_EQ(std::count(bytes.begin() + static_cast<long>(unread), bytes.end(), 0x5A),
              4096 - static_cast<long>(unread))
        << "the array past the reply is untouched";

    // From a client that leaves its read position anywhere in the reply.
    struct Case {
        // The expected copy is min(length, capacity) - readAt bytes, or nothing when that is not
        // positive. For 2, 6, 16 that gives 4 bytes, 0xA2 to 0xA5; for 7, 6, 16 an unsigned
        // subtraction would wrap to a huge count instead of stopping.
        uint32_t readAt, length, capacity;
        std::vector<uint8_t> expected;  // the first 8 bytes of the array
    } cases[] = {
        {0, 6, 16, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5A, 0x5A}},
        {2, 6, 16, {0xA2, 0xA3, 0xA4, 0xA5, 0x5A, 0x5A, 0x5A, 0x5A}},
        {5, 6, 16, {0xA5, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}},
        {6, 6, 16, {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}},
        {7, 6, 16, {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}},       // past the end: nothing
        {2, 0x10000, 8, {0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0x5A, 0x5A}},  // a length beyond the buffer
    };
    for (const Case& c : cases) {
        zpsim::on(ZPDSList, [c](ZPCONTEXT, const zpunicode*, ZPITERATION* it, ZPDSBUF b) {
            for (uint32_t i = 0; i < 16 && i < c.capacity; ++i) b->data[i] = static_cast<uint8_t>(0xA0 + i);
            b->readPosition = b->data + c.readAt;
            b->dataLength = c.length;
            *it = -1;
            return 0;
        });
        jbyteArray r = jt::byteArray(std::vector<uint8_t>(c.capacity, 0x5A));
        ASSERT_EQ(net("ZPDSList", kUnread, context(), jt::str("O=Zephra"), iteration(), r), 0);
        std::vector<uint8_t> got = jt::bytesOf(r);
        // Arrays are 16 or 8 bytes long; only the first eight are listed in the table.
        got.resize(8);
        EXPECT_EQ(got, c.expected) << c.readAt << " of " << c.length;
    }
}

TEST_F(ListReplies, AListingThatFillsItsBufferExactlyEndsWithAnEmptyPage) {
    const size_t unread = unreadBytesOfListing(4096);
    // With unread bytes after a four-byte head, this capacity holds the whole reply and not a byte
    // more.
    const auto exact = static_cast<uint32_t>(unread + 4);  // the head, then the count and entries
    // One byte of difference separates the two outcomes: both pages carry the six entries, but
    // only the larger buffer lets the listing end in the first call.
    for (uint32_t capacity : {exact, exact + 1}) {
        SCOPED_TRACE(capacity);
        jobject it = iteration(-1);
        jbyteArray reply = jt::byteArray(std::vector<uint8_t>(capacity, 0x5A));
        ASSERT_EQ(net("ZPDSList", kUnread, context(), jt::str("O=Zephra"), it, reply), 0);
        EXPECT_EQ(countOf(jt::bytesOf(reply)), 6u);
        if (capacity != exact) {
            EXPECT_EQ(iterationValue(it), -1) << "room to spare: the server saw the end";
            continue;
        }
        ASSERT_NE(iterationValue(it), -1) << "a full buffer: the server goes on";
        // The second call goes on with the handle left by the first and finds no entries, so a
        // caller must accept a page whose count is zero.
        jbyteArray last = jt::byteArray(std::vector<uint8_t>(capacity, 0x5A));
        ASSERT_EQ(net("ZPDSList", kUnread, context(), jt::str("O=Zephra"), it, last), 0);
        std::vector<uint8_t> bytes = jt::bytesOf(last);
        EXPECT_EQ(countOf(bytes), 0u) << "an empty page";
        // Only the four bytes of the count were written.
        EXPECT_EQ(std::count(bytes.begin() + 4, bytes.end(), 0x5A), static_cast<long>(capacity) - 4);
        EXPECT_EQ(iterationValue(it), -1);
    }
}

}  // namespace
