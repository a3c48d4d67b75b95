// Native memory blocks handed to the directory client: the client reads or writes a block only
// when what it needs fits the size the block was made with, whatever a memory object claims.
// Each check is tried one byte short of the need and at the need, and with a claim one byte
// beyond the block; blocks are exactly their size, so a byte too many shows under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_objects.h"
#include "dir_values.h"

namespace {

using namespace arbortest;

class NativeBlocks : public ArborTest {
protected:
    // A refused call: IllegalArgumentException naming the native side, no call of the client.
    template <class Client>
    void expectRefused(Client* client) {
        jt::Thrown t = jt::takeException();
        EXPECT_EQ(t.className, "java.lang.IllegalArgumentException");
        EXPECT_NE(t.message.find(" - NATIVE"), std::string::npos) << t.message;
        EXPECT_EQ(zpsim::callCount(client), 0u);
    }

    // A request buffer whose last item is a change of the attribute, ready for a value.
    jint changeOf(const char* attribute) {
        jint b = buffer(4096, ZP_DS_OP_MODIFY_ENTRY);
        EXPECT_EQ(
            net("ZPDSPutChange", kUnread, context(), b, static_cast<jint>(ZP_DS_CHANGE_ADD_VALUE), jt::str(attribute)),
            0);
        return b;
    }
};

struct Sized {
    const char* what;
    jint bytes;  // of the block
    jint claim;  // what its memory object says
    bool refused;
};

// The client writes the whole value record ZPDSComputeAttrValSize measured: "User" of the
// object class, 10 bytes.
TEST_F(NativeBlocks, GetAttrValWritesOnlyIntoABlockThatHoldsTheValue) {
    const Sized cases[] = {
        {"one byte short", 9, 9, true},
        {"exactly the value", 10, 10, false},
        {"a claim of 64 for a block of 4", 4, 64, true},
        {"a claim one beyond the block", 9, 10, true},
        {"a claim short of the value", 64, 9, true},
    };
    world::ArborObject* alice = world::arbor().find(u"CN=Alice.OU=Staff.O=Zephra");
    for (const Sized& c : cases) {
        SCOPED_TRACE(c.what);
        jint b = buffer(1024, ZP_DS_OP_READ);
        ZPITERATION iteration = -1;
        ASSERT_EQ(world::putReply(*worldBuffer(b), world::ReplyKind::Read, ZP_DS_INFO_ATTRIBUTE_VALUES, &iteration,
                                  [&] { return world::attributeRecords(*alice, 1, nullptr); }),
                  0);
        ASSERT_EQ(net("ZPDSGetAttrCount", kUnread, context(), b, jt::intHolder(-1)), 0);
        ASSERT_EQ(net("ZPDSGetAttrName", kUnread, context(), b, jt::stringBuffer(), nullptr, nullptr), 0);
        jint area = block(static_cast<size_t>(c.bytes));
        zpsim::clearCalls();
        jint rc = net("ZPDSGetAttrVal", kUnread, context(), b, static_cast<jint>(ZP_SYNTAX_CLASS_NAME),
                      memory(area, c.claim));
        if (c.refused) {
            expectRefused(ZPDSGetAttrVal);
            continue;
        }
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(blockBytes(area))), u"User");
    }
}

// The client fills as many bytes as the claim says: the claim must lie within the block.
TEST_F(NativeBlocks, ReadObjectDsiInfoFillsNoMoreThanTheBlock) {
    const Sized cases[] = {
        {"a claim of 4096 for a block of 16", 16, 4096, true},
        {"a claim one beyond the block", 300, 301, true},
        {"the whole block", 300, 300, false},
        {"less than the block", 300, 299, false},
    };
    for (const Sized& c : cases) {
        SCOPED_TRACE(c.what);
        jint area = block(static_cast<size_t>(c.bytes));
        zpsim::clearCalls();
        jint rc = net("ZPDSReadObjectDSIInfo", kUnread, context(), jt::str("CN=Admin.O=Zephra"), memory(area, c.claim));
        if (c.refused) {
            expectRefused(ZPDSReadObjectDSIInfo);
            EXPECT_EQ(zpsim::callCount(ZPDSSetContext), 0u) << "refused before the flags change";
            continue;
        }
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(zpsim::lastCall(ZPDSReadObjectDSIInfo).i(2), c.claim);
    }
}

// The client reads the DSI block as far as its claim, and writes the piece the flag asks for:
// a name of 257 units (514 bytes), a time stamp (8) or a number (4).
TEST_F(NativeBlocks, GetDsiInfoReadsAndWritesWithinItsBlocks) {
    jint area = block(512);
    ASSERT_EQ(net("ZPDSReadObjectDSIInfo", kUnread, context(), jt::str("CN=Admin.O=Zephra"), memory(area, 512)), 0);
    struct Case {
        const char* what;
        jint dsiClaim;
        jint flag;
        jint bytes, claim;  // of the result block
        bool refused;
    };
    const Case cases[] = {
        {"a name one byte short", 512, 0x2000, 513, 513, true},
        {"exactly a name", 512, 0x2000, 514, 514, false},
        {"a result claim of 514 for a block of 4", 512, 0x2000, 4, 514, true},
        {"a result claim one beyond its block", 512, 0x2000, 513, 514, true},
        {"a number one byte short", 512, 0x2, 3, 3, true},
        {"exactly a number", 512, 0x2, 4, 4, false},
        {"a time stamp one byte short", 512, 0x40, 7, 7, true},
        {"exactly a time stamp", 512, 0x40, 8, 8, false},
        {"a DSI claim one beyond its block", 513, 0x2, 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jint piece = block(static_cast<size_t>(c.bytes));
        zpsim::clearCalls();
        jint rc = net("ZPDSGetDSIInfo", kUnread, context(), memory(area, c.dsiClaim), c.flag, memory(piece, c.claim));
        if (c.refused) {
            expectRefused(ZPDSGetDSIInfo);
            continue;
        }
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(zpsim::lastCall(ZPDSGetDSIInfo).i(2), c.dsiClaim);
    }
    uint32_t id = 0;
    jint number = block(4);
    ASSERT_EQ(net("ZPDSGetDSIInfo", kUnread, context(), memory(area, 512), 0x2, memory(number, 4)), 0);
    std::memcpy(&id, blockBytes(number), 4);
    EXPECT_EQ(id, world::arbor().find(u"CN=Admin.O=Zephra")->id);
}

// The client reads its whole time-stamp record (8 bytes) out of the block; 0 passes no stamp.
TEST_F(NativeBlocks, ExtSyncListReadsTheTimeStampOnlyFromABlockThatHoldsIt) {
    struct Case {
        const char* what;
        jint bytes;  // 0: no block
        bool refused;
    };
    const Case cases[] = {
        {"a block of 2", 2, true},
        {"one byte short", 7, true},
        {"exactly a time stamp", 8, false},
        {"no time stamp", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jint stamp = c.bytes == 0 ? 0 : block(static_cast<size_t>(c.bytes));
        zpsim::clearCalls();
        jint rc = net("ZPDSExtSyncList", kUnread, context(), jt::str("O=Zephra"), nullptr, nullptr, iteration(), stamp,
                      false, jt::byteArray(std::vector<uint8_t>(512, 0)));
        if (c.refused) {
            expectRefused(ZPDSExtSyncList);
            continue;
        }
        EXPECT_EQ(rc, 0);
        auto call = zpsim::lastCall(ZPDSExtSyncList);
        if (c.bytes == 0) EXPECT_TRUE(call.isNull(5));
        else EXPECT_EQ(call.at(5).address, reinterpret_cast<uintptr_t>(blockBytes(stamp)));
    }
}

// A value's record in a block that leaves out its last shortBy bytes.
struct Record {
    const char* what;
    const char* attribute;
    world::AttrValue value;
    jint shortBy;  // bytes of the record left out of the block
    bool refused;
};

// The client reads the value record, and everything it points to, out of the block.
TEST_F(NativeBlocks, PutAttrValReadsOnlyARecordThatLiesInItsBlock) {
    const Record cases[] = {
        {"an integer one byte short", "Login Grace Limit", world::integerValue(ZP_SYNTAX_INTEGER, 6), 1, true},
        {"exactly an integer", "Login Grace Limit", world::integerValue(ZP_SYNTAX_INTEGER, 6), 0, false},
        {"a string one byte short of its terminator", "Surname",
         world::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"liddell"), 1, true},
        {"exactly a string", "Surname", world::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"liddell"), 0, false},
    };
    for (const Record& c : cases) {
        SCOPED_TRACE(c.what);
        jint b = changeOf(c.attribute);
        size_t size = world::recordSize(c.value);
        std::vector<uint8_t> record(size);
        world::writeRecord(c.value, record.data());
        jint value = block(size - static_cast<size_t>(c.shortBy));
        std::memcpy(blockBytes(value), record.data(), size - static_cast<size_t>(c.shortBy));
        zpsim::clearCalls();
        jint rc = net("ZPDSPutAttrVal", kUnread, context(), b, static_cast<jint>(c.value.syntax), value);
        if (c.refused) {
            expectRefused(ZPDSPutAttrVal);
            continue;
        }
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(worldBuffer(b)->items.back().values.size(), 1u);
        EXPECT_EQ(worldBuffer(b)->items.back().values[0], c.value);
    }

    // An octet string record whose bytes lie outside its block.
    static uint8_t outside[4] = {1, 2, 3, 4};
    jint b = changeOf("Certificate");
    jint value = block(sizeof(ZPDSOctetString));
    ZPDSOctetString pointing{sizeof outside, outside};
    std::memcpy(blockBytes(value), &pointing, sizeof pointing);
    zpsim::clearCalls();
    net("ZPDSPutAttrVal", kUnread, context(), b, static_cast<jint>(ZP_SYNTAX_OCTET_STRING), value);
    expectRefused(ZPDSPutAttrVal);
}

// A value token's record and an attribute name token's string are read out of their blocks; the
// other tokens carry nothing the client reads.
TEST_F(NativeBlocks, AddFilterTokenReadsOnlyAValueOrNameThatLiesInItsBlock) {
    jobject holder = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSAllocFilter", holder), 0);
    jint cursor = jt::intValue(holder);
    const std::u16string name = u"Surname";
    world::AttrValue text = world::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"liddell");
    struct Case {
        const char* what;
        uint32_t token;
        uint32_t syntax;
        jint shortBy;
        bool refused;
    };
    const Case cases[] = {
        {"a name one byte short of its terminator", ZP_DS_FILTER_TOKEN_ATTR_NAME, 0, 1, true},
        {"exactly a name", ZP_DS_FILTER_TOKEN_ATTR_NAME, 0, 0, false},
        {"an equality token with a block of 1", ZP_DS_FILTER_TOKEN_EQUAL, 0, 15, false},
        {"a value one byte short", ZP_DS_FILTER_TOKEN_VALUE, ZP_SYNTAX_CASE_IGNORE_STRING, 1, true},
        {"exactly a value", ZP_DS_FILTER_TOKEN_VALUE, ZP_SYNTAX_CASE_IGNORE_STRING, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(world::recordSize(text));
        if (c.token == ZP_DS_FILTER_TOKEN_VALUE) world::writeRecord(text, bytes.data());
        else
            bytes.assign(reinterpret_cast<const uint8_t*>(name.c_str()),
                         reinterpret_cast<const uint8_t*>(name.c_str() + name.size() + 1));
        size_t size = bytes.size() - static_cast<size_t>(c.shortBy);
        jint value = block(size);
        std::memcpy(blockBytes(value), bytes.data(), size);
        zpsim::clearCalls();
        jint rc = net("ZPDSAddFilterToken", cursor, static_cast<jint>(c.token), value, static_cast<jint>(c.syntax));
        if (c.refused) {
            expectRefused(ZPDSAddFilterToken);
            continue;
        }
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(zpsim::lastCall(ZPDSAddFilterToken).at(2).address, reinterpret_cast<uintptr_t>(blockBytes(value)));
    }
    jkrp::releaseHandle(cursor, jkrp::HandleKind::FilterCursor);
}

// The client reads size bytes of backup data out of the block, as a server's restore takes them.
TEST_F(NativeBlocks, RestoreObjectReadsNoMoreThanTheBlockHolds) {
    std::vector<uint8_t> seen;
    auto script = [&] {
        zpsim::on(ZPDSRestoreObject,
                  [&](ZPCONTEXT, const zpunicode*, ZPITERATION*, uint32_t, uint32_t size, const void* data) {
                      auto* bytes = static_cast<const uint8_t*>(data);
                      seen.assign(bytes, bytes + size);
                      return ZPRESULT{0};
                  });
    };
    struct Case {
        const char* what;
        jint bytes;  // 0: no block
        jint size;
        bool refused;
    };
    const Case cases[] = {
        {"one byte beyond the block", 8, 9, true}, {"the whole block", 8, 8, false},
        {"a negative size", 8, -1, true},          {"a size without a block", 0, 1, true},
        {"nothing without a block", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jint data = 0;
        if (c.bytes > 0) {
            data = block(static_cast<size_t>(c.bytes));
            for (jint i = 0; i < c.bytes; ++i) blockBytes(data)[i] = static_cast<uint8_t>(0xA0 + i);
        }
        seen.clear();
        script();
        zpsim::clearCalls();
        jint rc = net("ZPDSRestoreObject", kUnread, context(), jt::str("CN=Admin.O=Zephra"), jt::intHolder(-1), 0,
                      c.size, data);
        if (c.refused) {
            expectRefused(ZPDSRestoreObject);
            continue;
        }
        EXPECT_EQ(rc, 0);
        std::vector<uint8_t> expected;
        for (jint i = 0; i < c.size; ++i) expected.push_back(static_cast<uint8_t>(0xA0 + i));
        EXPECT_EQ(seen, expected);
    }
}

}  // namespace
