// Directory buffers, request items, filters, values and counts of replies, closing iterations.
#include <gtest/gtest.h>

#include "arbor_fixture.h"
#include "dir_objects.h"
#include "dir_values.h"

namespace {

using namespace arbortest;

// Takes directory buffers through their life as Java sees them: allocated as an int, filled with
// request items or a filter, read as a reply, and freed. The tests call the natives and then look
// at both sides, the recorded client call and the world's own buffer behind the int. Three rules
// recur: a bad int or object is refused with a Java exception before the client is called, a
// failing call leaves its holders untouched, and native memory or a cursor changes owner only
// where a test says so. clearCalls() before a refused call is what lets an empty log prove that
// the client was not reached.
class Buffers : public ArborTest {};

TEST_F(Buffers, AllocatedIntNamesTheClientBufferUntilItIsFreed) {
    jint b = buffer(512);
    ASSERT_NE(b, 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSAllocBuf).i(0), 512);
    world::DirBuffer* w = worldBuffer(b);
    ASSERT_NE(w, nullptr) << "the int names the buffer the client made";
    EXPECT_EQ(w->capacity, 512u);

    EXPECT_EQ(net("ZPDSInitBuf", kUnread, context(), static_cast<jint>(ZP_DS_OP_READ), b), 0);
    auto init = zpsim::lastCall(ZPDSInitBuf);
    EXPECT_EQ(init.i(0), context());
    EXPECT_EQ(init.i(1), static_cast<jint>(ZP_DS_OP_READ));
    // The client is given the address of the record inside the world's buffer, so the native must
    // have turned the int back into that pointer.
    EXPECT_EQ(init.at(2).address, reinterpret_cast<uintptr_t>(&w->record));

    EXPECT_EQ(net("ZPDSFreeBuf", b), 0);
    EXPECT_EQ(world::liveBufferCount(), 0u);
    // A freed int, and an int of another kind, name no buffer: refused before the client.
    zpsim::clearCalls();
    // The log was cleared once for both refusals, so the check at the end covers the freed int and
    // the foreign one together. The foreign int is a live handle, but to a memory block, so being
    // live is not enough: the kind must match too.
    net("ZPDSFreeBuf", b);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    jint foreign = block(8);
    net("ZPDSInitBuf", kUnread, context(), 3, foreign);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_TRUE(zpsim::callNames().empty());
}

TEST_F(Buffers, FailedOrUnwritableAllocation) {
    zpsim::returns(ZPDSAllocBuf, ZP_ERR_INVALID_PARAMETER);
    jobject holder = jt::intHolder(-5);
    EXPECT_EQ(net("ZPDSAllocBuf", 16, holder), ZP_ERR_INVALID_PARAMETER);
    EXPECT_EQ(jt::intValue(holder), -5);

    jobject noSetter = jt::make("jkrptest/Holders$NoSetter");
    net("ZPDSAllocBuf", 16, noSetter);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(world::liveBufferCount(), 0u) << "a buffer whose handle Java never got is freed";

    // A holder that keeps the int and then throws: the buffer is freed and the int it kept names
    // nothing, for every native that takes a buffer.
    jobject refusing = jt::make("jkrptest/Holders$Refusing");
    net("ZPDSAllocBuf", 16, refusing);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalStateException");
    EXPECT_EQ(world::liveBufferCount(), 0u);
    jint kept = jt::intField(refusing, "kept");
    ASSERT_NE(kept, -1) << "the holder took the int";
    zpsim::clearCalls();
    net("ZPDSInitBuf", kUnread, context(), static_cast<jint>(ZP_DS_OP_READ), kept);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    net("ZPDSFreeBuf", kept);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_TRUE(zpsim::callNames().empty());

    // No holder at all: refused before anything is made.
    net("ZPDSAllocBuf", 16, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_TRUE(zpsim::callNames().empty());
}

TEST_F(Buffers, NamesGoInAsUnicodeOf256UnitsAtMost) {
    struct Case {
        jt::NetName native;
        decltype(&ZPDSPutAttrName) client;
    };
    std::u16string longName(300, u'n');
    // A repeating alphabet makes a shifted or wrongly cut name visible, which a run of one letter
    // would hide. Units 0 to 255 are kept, so the name must end in 'v' (255 % 26 = 21) and the 'w'
    // after it is dropped.
    for (int i = 0; i < 300; ++i) longName[i] = static_cast<char16_t>(u'a' + i % 26);
    // Three of the four natives end in the same client function, ZPDSPutClassItem, so the expected
    // client is listed beside the native's name.
    for (const Case& c : {Case{"ZPDSPutAttrName", ZPDSPutAttrName}, Case{"ZPDSPutClassItem", ZPDSPutClassItem},
                          Case{"ZPDSPutClassName", ZPDSPutClassItem}, Case{"ZPDSPutSyntaxName", ZPDSPutClassItem}}) {
        SCOPED_TRACE(c.native);
        jint b = buffer(4096, ZP_DS_OP_READ);
        // buffer() itself calls the client to allocate and initialise, so the log is cleared after
        // it. The comparison of the whole log below then proves that one client call was made and
        // no other.
        zpsim::clearCalls();
        EXPECT_EQ(net(c.native, -1, context(), b, jt::str(longName)), 0);
        ASSERT_EQ(zpsim::callNames(),
                  std::vector<std::string>{zpsim::detail::nameOf(reinterpret_cast<const void*>(c.client))});
        auto call = zpsim::lastCall(c.client);
        EXPECT_EQ(call.i(0), context());
        EXPECT_EQ(call.u(2), longName.substr(0, 256));
        EXPECT_EQ(worldBuffer(b)->items.back().name, longName.substr(0, 256));
    }
    net("ZPDSPutAttrName", kUnread, context(), buffer(64, 3), nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

TEST_F(Buffers, ValuesAndChangesGoIntoTheRequest) {
    jint b = buffer(4096, ZP_DS_OP_MODIFY_ENTRY);
    EXPECT_EQ(net("ZPDSPutChange", kUnread, context(), b, static_cast<jint>(ZP_DS_CHANGE_ADD_VALUE),
                  jt::str("Login Grace Limit")),
              0);
    EXPECT_EQ(zpsim::lastCall(ZPDSPutChange).i(2), static_cast<jint>(ZP_DS_CHANGE_ADD_VALUE));
    jint value = valueBlock(world::integerValue(ZP_SYNTAX_INTEGER, 6));
    // ZPDSPutChange opened an item with the attribute's name, and this value joins that latest
    // item. The order matters: the change comes first, then its values.
    EXPECT_EQ(net("ZPDSPutAttrVal", kUnread, context(), b, static_cast<jint>(ZP_SYNTAX_INTEGER), value), 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSPutAttrVal).at(3).address, reinterpret_cast<uintptr_t>(blockBytes(value)));
    // This is a reference into the buffer's items, so it is read before ZPDSBeginClassItem below
    // appends another one.
    const auto& item = worldBuffer(b)->items.back();
    EXPECT_EQ(item.name, u"Login Grace Limit");
    ASSERT_EQ(item.values.size(), 1u);
    EXPECT_EQ(item.values[0], world::integerValue(ZP_SYNTAX_INTEGER, 6));

    // The value int names native memory, nothing else.
    zpsim::clearCalls();
    // The buffer's own int is passed as the value. It is live but of the wrong kind, and passing
    // its address on would have the client read a buffer record as a value.
    net("ZPDSPutAttrVal", kUnread, context(), b, 8, b);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(zpsim::callCount(ZPDSPutAttrVal), 0u);
    EXPECT_EQ(net("ZPDSBeginClassItem", kUnread, context(), b), 0);
    EXPECT_EQ(worldBuffer(b)->items.back().kind, world::RequestItem::Kind::ClassItemsBegin);
}

// A reply of two attributes the world laid out: counts, sizes and values read through natives.
TEST_F(Buffers, ReadsCountsSizesAndValuesOutOfAReply) {
    jint b = buffer(1024, ZP_DS_OP_READ);
    world::ArborObject* alice = world::arbor().find(u"CN=Alice.OU=Staff.O=Zephra");
    ZPITERATION iteration = -1;
    ASSERT_EQ(world::putReply(*worldBuffer(b), world::ReplyKind::Read, ZP_DS_INFO_ATTRIBUTE_VALUES, &iteration,
                              [&] { return world::attributeRecords(*alice, 1, nullptr); }),
              0);
    jobject count = jt::intHolder(-1);
    EXPECT_EQ(net("ZPDSGetAttrCount", kUnread, context(), b, count), 0);
    EXPECT_EQ(jt::intValue(count), 3) << "Object Class, Surname, Telephone Number";

    jobject name = jt::stringBuffer(), values = jt::intHolder(-1), syntax = jt::intHolder(-1);
    ASSERT_EQ(net("ZPDSGetAttrName", kUnread, context(), b, name, values, syntax), 0);
    EXPECT_EQ(jt::bufferText(name), u"Object Class");
    EXPECT_EQ(jt::intValue(values), 2);
    EXPECT_EQ(jt::intValue(syntax), static_cast<jint>(ZP_SYNTAX_CLASS_NAME));

    jobject size = jt::intHolder(-1);
    EXPECT_EQ(net("ZPDSComputeAttrValSize", kUnread, context(), b, static_cast<jint>(ZP_SYNTAX_CLASS_NAME), size), 0);
    EXPECT_EQ(jt::intValue(size), 10) << "\"User\" and its terminator";

    // A block too small for the value is refused before the client writes into it.
    jint small = block(4);
    zpsim::clearCalls();
    net("ZPDSGetAttrVal", kUnread, context(), b, 20, memory(small, 4));
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(zpsim::callCount(ZPDSGetAttrVal), 0u);

    // One byte short of the value's 10, then exactly 10 (a block of 64 claimed as 9 and 10).
    jint room = block(64);
    zpsim::clearCalls();
    net("ZPDSGetAttrVal", kUnread, context(), b, 20, memory(room, 9));
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(zpsim::callCount(ZPDSGetAttrVal), 0u);
    EXPECT_EQ(net("ZPDSGetAttrVal", kUnread, context(), b, 20, memory(room, 10)), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(blockBytes(room))), u"User");
    EXPECT_EQ(zpsim::lastCall(ZPDSGetAttrVal).at(3).address, reinterpret_cast<uintptr_t>(blockBytes(room)));

    // A memory object of handle 0, or none: the client is called with address 0 (the world then
    // skips the value).
    EXPECT_EQ(net("ZPDSGetAttrVal", kUnread, context(), b, 20, memory(0, 0)), 0);
    EXPECT_TRUE(zpsim::lastCall(ZPDSGetAttrVal).isNull(3));
    jobject next = jt::stringBuffer();
    EXPECT_EQ(net("ZPDSGetAttrName", kUnread, context(), b, next, nullptr, nullptr), 0);
    EXPECT_EQ(jt::bufferText(next), u"Surname") << "both values of Object Class read";
    EXPECT_EQ(net("ZPDSGetAttrVal", kUnread, context(), b, 20, nullptr), 0);
    EXPECT_TRUE(zpsim::lastCall(ZPDSGetAttrVal).isNull(3));
    // A memory object without getHandle: -1 before the client.
    zpsim::clearCalls();
    net("ZPDSGetAttrVal", kUnread, context(), b, 20, jt::intHolder(1));
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_TRUE(zpsim::callNames().empty());
}

TEST_F(Buffers, FailuresLeaveTheHoldersAlone) {
    // The buffer is prepared for a read but holds no reply, so the client reports it empty. The -9
    // in the holders is neither a count nor a size, so any write to them would show.
    jint b = buffer(64, ZP_DS_OP_READ);
    for (jt::NetName native : jt::NetNames{"ZPDSGetAttrCount"}) {
        jobject holder = jt::intHolder(-9);
        EXPECT_EQ(net(native, kUnread, context(), b, holder), ZP_ERR_DS_BUFFER_EMPTY) << "no reply yet";
        EXPECT_EQ(jt::intValue(holder), -9);
    }
    jobject size = jt::intHolder(-9);
    EXPECT_EQ(net("ZPDSComputeAttrValSize", kUnread, context(), b, 8, size), ZP_ERR_DS_BUFFER_EMPTY);
    EXPECT_EQ(jt::intValue(size), -9);
}

TEST_F(Buffers, FilterCursorTokensAndPuttingTheFilter) {
    jobject holder = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSAllocFilter", holder), 0);
    jint cursor = jt::intValue(holder);
    void* address = jkrp::lookupHandle(cursor, jkrp::HandleKind::FilterCursor);
    ASSERT_NE(address, nullptr);

    jint name = textBlock(u"Surname");
    jint value = valueBlock(world::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"liddell"));
    // The token's value travels as the int of a memory block, and the client must receive the
    // block's address. For a token without a value the int is 0 and has to become a null pointer,
    // as the EQUAL token below shows.
    EXPECT_EQ(net("ZPDSAddFilterToken", cursor, static_cast<jint>(ZP_DS_FILTER_TOKEN_ATTR_NAME), name, 0), 0);
    auto call = zpsim::lastCall(ZPDSAddFilterToken);
    EXPECT_EQ(call.at(0).address, reinterpret_cast<uintptr_t>(address)) << "the first parameter is the cursor";
    EXPECT_EQ(call.i(1), static_cast<jint>(ZP_DS_FILTER_TOKEN_ATTR_NAME));
    EXPECT_EQ(call.at(2).address, reinterpret_cast<uintptr_t>(blockBytes(name)));
    EXPECT_EQ(net("ZPDSAddFilterToken", cursor, static_cast<jint>(ZP_DS_FILTER_TOKEN_EQUAL), 0, 0), 0);
    EXPECT_TRUE(zpsim::lastCall(ZPDSAddFilterToken).isNull(2));
    EXPECT_EQ(net("ZPDSAddFilterToken", cursor, static_cast<jint>(ZP_DS_FILTER_TOKEN_VALUE), value,
                  static_cast<jint>(ZP_SYNTAX_CASE_IGNORE_STRING)),
              0);
    EXPECT_EQ(zpsim::lastCall(ZPDSAddFilterToken).i(3), static_cast<jint>(ZP_SYNTAX_CASE_IGNORE_STRING));
    EXPECT_EQ(net("ZPDSAddFilterToken", cursor, static_cast<jint>(ZP_DS_FILTER_TOKEN_END), 0, 0), 0);

    jint b = buffer(1024, ZP_DS_OP_SEARCH_FILTER);
    // Java cannot hand the client a routine to call.
    zpsim::clearCalls();
    // A nonzero routine is refused before the client sees the filter, so the cursor stays with the
    // caller and the next call can still put it.
    net("ZPDSPutFilter", kUnread, context(), b, cursor, 0x401000);
    jt::Thrown refused = jt::takeException();
    EXPECT_EQ(refused.className, "java.lang.IllegalArgumentException");
    EXPECT_NE(refused.message.find("value-release routine"), std::string::npos);
    EXPECT_TRUE(zpsim::callNames().empty());

    EXPECT_EQ(net("ZPDSPutFilter", kUnread, context(), b, cursor, 0), 0);
    auto put = zpsim::lastCall(ZPDSPutFilter);
    EXPECT_EQ(put.i(0), context());
    EXPECT_EQ(put.at(2).address, reinterpret_cast<uintptr_t>(address));
    EXPECT_TRUE(put.isNull(3)) << "no release routine";
    EXPECT_TRUE(worldBuffer(b)->hasFilter);
    // The four tokens are the name, EQUAL, the value and END.
    EXPECT_EQ(worldBuffer(b)->filter.size(), 4u);
    EXPECT_EQ(blockBytes(name)[0], 'S') << "the token values stay the caller's";
    // The client took the cursor over: its int names nothing now.
    net("ZPDSAddFilterToken", cursor, 0, 0, 0);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
}

// Ownership of a cursor passes to the client on success alone. A lone AND token is no valid
// filter, so the put fails and the int must still name the cursor; retiring it here would leave
// Java unable to reach it again.
TEST_F(Buffers, RejectedFilterKeepsItsCursor) {
    jobject holder = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSAllocFilter", holder), 0);
    jint cursor = jt::intValue(holder);
    EXPECT_EQ(net("ZPDSAddFilterToken", cursor, static_cast<jint>(ZP_DS_FILTER_TOKEN_AND), 0, 0), 0);
    jint b = buffer(256, ZP_DS_OP_SEARCH_FILTER);
    EXPECT_EQ(net("ZPDSPutFilter", kUnread, context(), b, cursor, 0), ZP_ERR_DS_INVALID_FILTER);
    EXPECT_NE(jkrp::lookupHandle(cursor, jkrp::HandleKind::FilterCursor), nullptr);
}

TEST_F(Buffers, CloseIterationPassesItsIntsThrough) {
    // The iteration is passed as a plain int, not looked up as a handle. An unknown one therefore
    // reaches the client, and the client's own error comes back as the result without an exception
    // in between.
    EXPECT_EQ(net("ZPDSCloseIteration", kUnread, context(), 0x1234, 5), ZP_ERR_DS_INVALID_ITERATION);
    auto call = zpsim::lastCall(ZPDSCloseIteration);
    EXPECT_EQ(call.i(0), context());
    EXPECT_EQ(call.i(1), 0x1234);
    EXPECT_EQ(call.i(2), 5);
}

}  // namespace

namespace {

// A reset is the server starting again: the workstation's buffers, filter cursors and contexts
// stay its own, with what they held, until it frees them; only what the server kept (the
// continuations of replies) is forgotten.
TEST_F(Buffers, AResetLeavesBuffersFiltersAndContextsToTheirOwner) {
    const zpsim::OpenCounts start = zpsim::openCounts();
    jint reply = buffer(96, ZP_DS_OP_READ);
    ZPDSFILTER filter = nullptr;
    ASSERT_EQ(ZPDSAllocFilter(&filter), 0);
    world::DirBuffer* before = worldBuffer(reply);
    ASSERT_NE(before, nullptr);
    ZPDSBUF address = &before->record;
    ZPITERATION iteration = -1;
    ASSERT_EQ(ZPDSRead(static_cast<ZPCONTEXT>(context()), u"CN=Admin.O=Zephra", ZP_DS_INFO_ATTRIBUTE_VALUES, 1, nullptr,
                       &iteration, address),
              0);
    ASSERT_NE(iteration, -1) << "the reply must want a second buffer";
    std::vector<uint8_t> replied(before->record.data, before->record.data + before->record.dataLength);
    EXPECT_EQ(zpsim::openCounts().iterations, 1u);

    zpsim::reset();

    ASSERT_EQ(worldBuffer(reply), before) << "the int names the same buffer";
    EXPECT_EQ(std::vector<uint8_t>(before->record.data, before->record.data + before->record.dataLength), replied);
    EXPECT_EQ(zpsim::openCounts().buffers, start.buffers + 1);
    EXPECT_EQ(zpsim::openCounts().filters, start.filters + 1);
    EXPECT_EQ(zpsim::openCounts().iterations, 0u) << "the server forgot the reply it was giving";
    EXPECT_EQ(zpsim::openCounts().contexts, start.contexts);
    ZPCONTEXT fresh = 0;
    ASSERT_EQ(ZPDSCreateContextHandle(&fresh), 0);
    EXPECT_NE(fresh, static_cast<ZPCONTEXT>(context())) << "a context number is never given out twice";
    EXPECT_EQ(ZPDSRead(static_cast<ZPCONTEXT>(context()), u"CN=Admin.O=Zephra", ZP_DS_INFO_ATTRIBUTE_VALUES, 1, nullptr,
                       &iteration, address),
              ZP_ERR_DS_INVALID_ITERATION);
    iteration = -1;
    EXPECT_EQ(ZPDSRead(static_cast<ZPCONTEXT>(context()), u"CN=Admin.O=Zephra", ZP_DS_INFO_ATTRIBUTE_VALUES, 1, nullptr,
                       &iteration, address),
              0)
        << "the context made before the reset reads";
    EXPECT_EQ(ZPDSAddFilterToken(filter, ZP_DS_FILTER_TOKEN_AND, nullptr, 0), 0);

    // Freed by their owner, and only then.
    jint other = buffer(96);
    EXPECT_EQ(net("ZPDSFreeBuf", reply), 0);
    EXPECT_NE(worldBuffer(other), nullptr) << "freeing the old int freed a newer buffer";
    EXPECT_EQ(net("ZPDSFreeBuf", other), 0);
    EXPECT_EQ(world::liveBuffer(address), nullptr);
    EXPECT_EQ(zpsim::openCounts().buffers, start.buffers);
    ASSERT_EQ(ZPDSFreeContext(fresh), 0);
}

}  // namespace
