// Reading names, counts, definitions, partitions and DSI information out of replies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "arbor_fixture.h"
#include "dir_objects.h"
#include "dir_values.h"

namespace {

using namespace arbortest;

// These tests call natives through net with holders, string buffers and receiver objects, then
// check what came out of a directory reply. Most Reading tests script a client function through
// zpsim, so they choose what it writes and can inspect the recorded call; others read what the
// simulated world answers. WorldReplies builds replies from wire items and reads them back through
// the same natives, where each read advances the reply, so counts, definitions and names must be
// read in the order they were written. Buffers and blocks cross as jint handles, and many checks
// are that the matching pointer reached the client, or that the client was not called.
class Reading : public ArborTest {};

// A name of `units` units (terminator included) filling the whole room the client may use.
std::u16string nameOfLength(size_t units) {
    // Yields units - 1 letters, since the terminator that c_str adds is the last unit: 33 gives 32
    // letters, A to Z and then A to F. The cycling letters make a shifted or cut name differ from
    // the expected one. For 0 or 1 the result is empty.
    std::u16string s;
    for (size_t i = 0; i + 1 < units; ++i) s.push_back(static_cast<char16_t>(u'A' + i % 26));
    return s;
}
// Copies the terminator too, hence the extra 2 bytes: a 256-letter name takes 514 bytes. Nothing
// checks the room at dest, so the caller must know that it is large enough.
void fill(zpunicode* dest, const std::u16string& text) { std::memcpy(dest, text.c_str(), 2 * text.size() + 2); }

// A reply holding one object is read to its end: count, then name with its information, then the
// error for an exhausted reply.
TEST_F(Reading, ObjectNamesAndTheirInformationOutOfAListing) {
    jint b = buffer(4096);
    ZPITERATION iteration = -1;
    // The listing is made by calling the client directly on the pointer behind handle b, so the
    // natives under test do nothing but read a reply that is already there.
    ASSERT_EQ(ZPDSList(static_cast<ZPCONTEXT>(context()), u"OU=Staff.O=Zephra", &iteration,
                       static_cast<ZPDSBUF>(jkrp::lookupHandle(b, jkrp::HandleKind::DirectoryBuffer))),
              0);
    // Starting at -1 shows that the native really stored a value.
    jobject count = jt::intHolder(-1);
    EXPECT_EQ(net("ZPDSGetObjectCount", kUnread, context(), b, count), 0);
    EXPECT_EQ(jt::intValue(count), 1);

    // The text already in the buffer tells appending from replacing: a native that replaced it
    // would lose the leading "> ".
    jobject name = jt::stringBuffer(u"> "), attributes = jt::intHolder(-1), info = receiver();
    EXPECT_EQ(net("ZPDSGetObjectName", kUnread, context(), b, name, attributes, info), 0);
    EXPECT_EQ(jt::bufferText(name), u"> CN=Alice.OU=Staff.O=Zephra") << "appended";
    EXPECT_EQ(jt::intValue(attributes), 0);
    // The expected text goes through jint because Java holds the time as a signed int; a time of
    // 0x80000000 or above would print as a negative number.
    uint32_t modified = world::arbor().find(u"CN=Alice.OU=Staff.O=Zephra")->modificationTime;
    EXPECT_EQ(jt::toString(info), "objectFlags=0;subordinateCount=0;modificationTime=" +
                                      std::to_string(static_cast<jint>(modified)) + ";baseClass=User;");
    // The listing held one object, so a second read with the same arguments finds nothing left.
    EXPECT_EQ(net("ZPDSGetObjectName", kUnread, context(), b, name, attributes, info), ZP_ERR_DS_BUFFER_EMPTY);
}

TEST_F(Reading, NamesAreReadIntoBuffersOfTheirFullSize) {
    // Each script fills the whole name buffer the client is given: 257 or 33 units.
    std::u16string longName = nameOfLength(257), shortName = nameOfLength(33);
    // The script writes through c and s without a null check, so the native has to pass storage of
    // its own even when the Java caller gives no holders, as the call below does.
    zpsim::on(ZPDSGetAttrName, [&](ZPCONTEXT, ZPDSBUF, zpunicode* n, uint32_t* c, uint32_t* s) {
        fill(n, longName);
        *c = 4;
        *s = 9;
        return 0;
    });
    jobject name = jt::stringBuffer();
    EXPECT_EQ(net("ZPDSGetAttrName", kUnread, context(), 0, name, nullptr, nullptr), 0) << "both holders optional";
    EXPECT_EQ(jt::bufferText(name), longName);

    // A class item name has the smaller room: 33 units, which is 32 letters and the terminator.
    zpsim::on(ZPDSGetClassItem, [&](ZPCONTEXT, ZPDSBUF, zpunicode* n) {
        fill(n, shortName);
        return 0;
    });
    jobject item = jt::stringBuffer();
    EXPECT_EQ(net("ZPDSGetClassItem", kUnread, context(), 0, item), 0);
    EXPECT_EQ(jt::bufferText(item), shortName);

    // Both client functions have the same signature, so one script serves them. It captures
    // longName by reference, which works because the string outlives the calls.
    for (auto* client : {&ZPDSGetPartitionInfo, &ZPDSGetServerName}) {
        zpsim::on(*client, [&](ZPCONTEXT, ZPDSBUF, zpunicode* n, uint32_t* v) {
            fill(n, longName);
            *v = 0x80000002u;
            return 0;
        });
    }
    for (jt::NetName native : jt::NetNames{"ZPDSGetPartitionInfo", "ZPDSGetServerName"}) {
        jobject text = jt::stringBuffer(), number = jt::intHolder(0);
        EXPECT_EQ(net(native, kUnread, context(), 0, text, number), 0) << native;
        EXPECT_EQ(jt::bufferText(text), longName) << native;
        // The top bit must survive the trip into a Java int: 0x80000002 arrives as -2147483646.
        EXPECT_EQ(jt::intValue(number), static_cast<jint>(0x80000002u)) << native;
    }
}

TEST_F(Reading, CountsGoIntoTheirHoldersOnlyOnSuccess) {
    // Pairs each native with the client function behind it. The five functions share one
    // signature, so a single script and a single set of checks cover them all.
    struct Case {
        jt::NetName native;
        decltype(&ZPDSGetObjectCount) client;
    };
    for (const Case& c :
         {Case{"ZPDSGetObjectCount", ZPDSGetObjectCount}, Case{"ZPDSGetClassDefCount", ZPDSGetClassDefCount},
          Case{"ZPDSGetClassItemCount", ZPDSGetClassItemCount}, Case{"ZPDSGetSyntaxCount", ZPDSGetSyntaxCount},
          Case{"ZPDSGetAttrCount", ZPDSGetAttrCount}}) {
        SCOPED_TRACE(c.native);
        jint b = buffer(64);
        zpsim::on(c.client, [](ZPCONTEXT, ZPDSBUF, uint32_t* n) {
            *n = 7;
            return 0;
        });
        jobject holder = jt::intHolder(-1);
        EXPECT_EQ(net(c.native, kUnread, context(), b, holder), 0);
        EXPECT_EQ(jt::intValue(holder), 7);
        // The context must be passed on unchanged, while the buffer handle has to be turned into
        // the pointer it stands for.
        EXPECT_EQ(zpsim::lastCall(c.client).i(0), context());
        EXPECT_EQ(zpsim::lastCall(c.client).at(1).address,
                  reinterpret_cast<uintptr_t>(jkrp::lookupHandle(b, jkrp::HandleKind::DirectoryBuffer)));
        // Now the client fails and writes no count. The fresh holder must keep its -1, so a native
        // that stored its local variable regardless of the code would be caught.
        zpsim::returns(c.client, ZP_ERR_DS_BUFFER_EMPTY);
        jobject untouched = jt::intHolder(-1);
        EXPECT_EQ(net(c.native, kUnread, context(), b, untouched), ZP_ERR_DS_BUFFER_EMPTY);
        EXPECT_EQ(jt::intValue(untouched), -1);
    }
}

TEST_F(Reading, DefinitionsGoThroughTheirSettersWithAll32Asn1Bytes) {
    // Scripted definitions check that every field reaches its setter, with values picked to show
    // wrong sign extension or a cut array.
    zpsim::on(ZPDSGetAttrDef, [](ZPCONTEXT, ZPDSBUF, zpunicode* n, ZPDSAttrDef* d) {
        fill(n, u"Surname");
        *d = ZPDSAttrDef{0x80000001u, 3, 1, 64, 2, {}};
        // Bytes 1 to 32 are all different from zero, so a copy that stopped at the length of 2
        // would be visible: the last element must be 32.
        for (int i = 0; i < 32; ++i) d->asn1IdData[i] = static_cast<uint8_t>(i + 1);
        return 0;
    });
    jobject name = jt::stringBuffer(), def = receiver();
    EXPECT_EQ(net("ZPDSGetAttrDef", kUnread, context(), 0, name, def), 0);
    EXPECT_EQ(jt::bufferText(name), u"Surname");
    // Flags of 0x80000001 become -2147483647 as a Java int.
    EXPECT_EQ(jt::toString(def), "flags=-2147483647;syntaxID=3;lowerLimit=1;upperLimit=64;asn1=32;");
    auto asn1 = jt::bytesOf(static_cast<jbyteArray>(jt::objectField(def, "asn1", "[B")));
    ASSERT_EQ(asn1.size(), 32u) << "the whole data, though the length field says 2";
    EXPECT_EQ(asn1[31], 32);

    zpsim::on(ZPDSGetClassDef, [](ZPCONTEXT, ZPDSBUF, zpunicode* n, ZPDSClassDef* d) {
        fill(n, u"User");
        *d = ZPDSClassDef{5, 1, {}};
        // One byte is set and the length field stays 1, yet the receiver must still be given an
        // array of 32.
        d->asn1IdData[0] = 0x2A;
        return 0;
    });
    jobject classDef = receiver();
    EXPECT_EQ(net("ZPDSGetClassDef", kUnread, context(), 0, jt::stringBuffer(), classDef), 0);
    EXPECT_EQ(jt::toString(classDef), "flags=5;asn1=32;");

    zpsim::on(ZPDSGetSyntaxDef, [](ZPCONTEXT, ZPDSBUF, zpunicode* n, ZPDSSyntaxDef* d) {
        fill(n, u"Integer");
        *d = ZPDSSyntaxDef{8, {}, 0x8001};
        // The definition string gets 34 units, one more than a class item name: 33 letters and the
        // terminator.
        fill(d->defStr, nameOfLength(34));
        return 0;
    });
    jobject syntaxDef = receiver();
    EXPECT_EQ(net("ZPDSGetSyntaxDef", kUnread, context(), 0, jt::stringBuffer(), syntaxDef), 0);
    // 0x8001 must come out as 32769; sign extension from 16 bits would give -32767.
    EXPECT_EQ(jt::toString(syntaxDef), "id=8;flags=32769;defStr=" + jt::utf8(jt::str(nameOfLength(34))) + ";")
        << "the flags zero-extended; the definition string in the order id, flags, defStr";
}

TEST_F(Reading, Asn1ArrayThatCannotBeMadeIsAnOutOfMemoryErrorNamingTheNative) {
    struct Case {
        jt::NetName native;
        const char* message;
    };
    // Both scripts would succeed, so a zero call count below means that the native stopped by
    // itself before reaching the client.
    zpsim::always(ZPDSGetAttrDef, [](ZPCONTEXT, ZPDSBUF, zpunicode*, ZPDSAttrDef*) { return 0; });
    zpsim::always(ZPDSGetClassDef, [](ZPCONTEXT, ZPDSBUF, zpunicode*, ZPDSClassDef*) { return 0; });
    for (const Case& c : {Case{"ZPDSGetAttrDef", "ArborNatives.ZPDSGetAttrDef - NATIVE"},
                          Case{"ZPDSGetClassDef", "ArborNatives.ZPDSGetClassDef - NATIVE"}}) {
        jobject def = receiver();
        // Forgets the calls of the previous round, so that the count below belongs to this native
        // alone.
        zpsim::clearCalls();
        {
            // The hook lives in its own block so that it is gone before the checks, which use JNI
            // themselves. The code returned by net is ignored because an exception is pending.
            jt::JniHooks hooks;
            hooks.failNewByteArray();
            net(c.native, kUnread, context(), 0, jt::stringBuffer(), def);
        }
        jt::Thrown thrown = jt::takeException();
        EXPECT_EQ(thrown.className, "java.lang.OutOfMemoryError") << c.native;
        EXPECT_EQ(thrown.message, c.message);
        EXPECT_EQ(jt::toString(def).find("asn1"), std::string::npos) << "setAsn1IDData not called";
        // Order matters here: a client read moves the reply on, so failing after it would lose the
        // definition.
        EXPECT_EQ(zpsim::callCount(std::string(c.native)), 0u) << "the array is made before the read moves on";
    }
}

TEST_F(Reading, PartitionInformationTypesAndTheirObjects) {
    // None of these is one of the types accepted further down, the single bits from 2 to 256. 3
    // combines two bits, 512 is one bit too high and -1 has all bits set. The native answers -302
    // itself and leaves the holder null.
    for (jint type : {0, 1, 3, 512, -1}) {
        jobject holder = jt::objectHolder();
        EXPECT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), 0, 0, type, 0, holder), -302) << type;
        EXPECT_EQ(jt::objectValue(holder), nullptr);
    }
    EXPECT_EQ(zpsim::callCount(ZPDSGetPartitionExtInfo), 0u);

    // What is written depends on the type: a timestamp for 8, a name for 64, a 32-bit number
    // otherwise. The length is reported as 4 in every case, so the full name expected below cannot
    // come from a native that trusts that length.
    zpsim::always(ZPDSGetPartitionExtInfo,
                  [](ZPCONTEXT, const void*, const void*, uint32_t type, uint32_t* length, void* data) {
                      if (type == 8) {
                          *static_cast<ZPDSTimestamp*>(data) = ZPDSTimestamp{0x80000001u, 7, 9};
                      } else if (type == 64) {
                          std::u16string name = nameOfLength(257);
                          std::memcpy(data, name.c_str(), 2 * name.size() + 2);
                      } else {
                          *static_cast<uint32_t*>(data) = 0xFFFFFFFEu;
                      }
                      *length = 4;
                      return 0;
                  });
    jobject stamp = jt::objectHolder();
    ASSERT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), 0, 0, 8, 0, stamp), 0);
    jobject ts = jt::objectValue(stamp);
    // 0x80000001 seconds print as 2147483649, so they are widened to a Java long without sign. The
    // struct has the replica number before the event id, and the two getters show that they were
    // not swapped.
    EXPECT_EQ(jt::toString(ts), "2147483649/7/9") << "seconds zero-extended; event id 9, replica number 7";
    EXPECT_EQ(jt::callInt(ts, "getEventId"), 9);
    EXPECT_EQ(jt::callInt(ts, "getReplicaNumber"), 7);

    for (jint type : {2, 4, 16, 32, 128, 256}) {
        jobject number = jt::objectHolder();
        ASSERT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), 0, 0, type, 0, number), 0);
        // The number types, unlike the seconds, keep their bits in a signed int: 0xFFFFFFFE reads
        // as -2.
        EXPECT_EQ(jt::callInt(jt::objectValue(number), "intValue"), -2) << type;
    }
    jobject text = jt::objectHolder();
    ASSERT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), 0, 0, 64, 0, text), 0);
    EXPECT_EQ(jt::u16(static_cast<jstring>(jt::objectValue(text))), nameOfLength(257));

    // A result class that cannot be found: -1, the holder untouched.
    jobject hidden = jt::objectHolder();
    {
        // The class is hidden just for this call; the block ends before the exception is taken and
        // the holder is read.
        jt::JniHooks hooks;
        jt::hideClass(hooks, "com/tarvex/service/arbor/ArborTimestamp");
        net("ZPDSGetPartitionExtInfo", kUnread, context(), 0, 0, 8, 0, hidden);
    }
    EXPECT_TRUE(jt::takeException());
    EXPECT_EQ(jt::objectValue(hidden), nullptr);
}

TEST_F(Reading, ReplyAddressIntsLiveAsLongAsTheirBuffer) {
    jint b = buffer(256);
    uint8_t* data = worldBuffer(b)->record.data;
    worldBuffer(b)->record.dataLength = 64;  // a reply the addresses lie in
    zpsim::always(ZPDSGetPartitionExtInfoPtr, [data](ZPCONTEXT, ZPDSBUF, const void** start, const void** end) {
        *start = data + 8;
        *end = data + 40;
        return 0;
    });
    jobject start = jt::intHolder(0), end = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSGetPartitionExtInfoPtr", kUnread, context(), b, start, end), 0);
    jint s = jt::intValue(start), e = jt::intValue(end);
    EXPECT_NE(s, e);
    // Many calls on one buffer name the same addresses with the same ints.
    for (int i = 0; i < 20000; ++i) {
        jobject again = jt::intHolder(0), againEnd = jt::intHolder(0);
        net("ZPDSGetPartitionExtInfoPtr", kUnread, context(), b, again, againEnd);
        if (jt::intValue(again) != s || jt::intValue(againEnd) != e) {
            ADD_FAILURE() << "call " << i << " gave new ints";
            break;
        }
        jt::env()->DeleteLocalRef(again);
        jt::env()->DeleteLocalRef(againEnd);
    }
    zpsim::on(ZPDSGetPartitionExtInfo, [](ZPCONTEXT, const void*, const void*, uint32_t, uint32_t*, void* data) {
        *static_cast<uint32_t*>(data) = 1;
        return 0;
    });
    EXPECT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), s, e, 2, 0, jt::objectHolder()), 0);
    auto call = zpsim::lastCall(ZPDSGetPartitionExtInfo);
    EXPECT_EQ(call.at(1).address, reinterpret_cast<uintptr_t>(data + 8));
    EXPECT_EQ(call.at(2).address, reinterpret_cast<uintptr_t>(data + 40));

    ASSERT_EQ(net("ZPDSFreeBuf", b), 0);
    zpsim::clearCalls();
    net("ZPDSGetPartitionExtInfo", kUnread, context(), s, e, 2, 0, jt::objectHolder());
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException") << "freed with its buffer";
    EXPECT_TRUE(zpsim::callNames().empty());
}

// A start and an end are taken only as a pair the client gave out of one buffer's data, in
// order: two 12-byte replies, the end of one paired with the other's, would have the client read
// across the heap between them.
TEST_F(Reading, ReplyAddressPairsStayInsideOneBufferInOrder) {
    jint lower = buffer(12), higher = buffer(12);
    uint8_t* data[] = {worldBuffer(lower)->record.data, worldBuffer(higher)->record.data};
    for (jint b : {lower, higher}) worldBuffer(b)->record.dataLength = 12;
    std::vector<std::pair<const void*, const void*>> given;
    zpsim::always(ZPDSGetPartitionExtInfoPtr, [&given](ZPCONTEXT, ZPDSBUF, const void** start, const void** end) {
        *start = given.back().first;
        *end = given.back().second;
        return 0;
    });
    // The ints of (start, end) as the client gives them for the buffer.
    auto ints = [&](jint b, const void* start, const void* end) {
        given.emplace_back(start, end);
        jobject s = jt::intHolder(0), e = jt::intHolder(0);
        EXPECT_EQ(net("ZPDSGetPartitionExtInfoPtr", kUnread, context(), b, s, e), 0);
        return std::pair{jt::intValue(s), jt::intValue(e)};
    };
    auto [lowStart, lowEnd] = ints(lower, data[0], data[0] + 12);
    auto [highStart, highEnd] = ints(higher, data[1], data[1] + 12);
    auto [midStart, midEnd] = ints(lower, data[0] + 4, data[0] + 8);
    auto [pastStart, pastEnd] = ints(lower, data[0] + 8, data[0] + 13);
    zpsim::always(ZPDSGetPartitionExtInfo, [](ZPCONTEXT, const void*, const void*, uint32_t, uint32_t*, void* data) {
        *static_cast<uint32_t*>(data) = 7;
        return 0;
    });
    struct Case {
        const char* what;
        jint start, end;
        const void *clientStart, *clientEnd;  // what the client is given; null start: refused
    };
    const Case cases[] = {
        {"the lower reply", lowStart, lowEnd, data[0], data[0] + 12},
        {"the higher reply", highStart, highEnd, data[1], data[1] + 12},
        {"a start and an end inside one reply", midStart, midEnd, data[0] + 4, data[0] + 8},
        {"a start equal to the end", lowEnd, lowEnd, data[0] + 12, data[0] + 12},
        {"a start of one and an end of the other", lowEnd, highEnd, nullptr, nullptr},
        {"the other way round", highStart, lowEnd, nullptr, nullptr},
        {"an end before the start", midEnd, midStart, nullptr, nullptr},
        {"an end one byte past the data", pastStart, pastEnd, nullptr, nullptr},
        {"a start without an end", lowStart, 0, nullptr, nullptr},
        {"an end without a start", 0, lowEnd, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        zpsim::clearCalls();
        jobject piece = jt::objectHolder();
        jint rc = net("ZPDSGetPartitionExtInfo", kUnread, context(), c.start, c.end, 2, 0, piece);
        if (c.clientStart == nullptr) {
            EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException") << c.what;
            EXPECT_EQ(zpsim::callCount(ZPDSGetPartitionExtInfo), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(rc, 0) << c.what;
        ASSERT_EQ(zpsim::callCount(ZPDSGetPartitionExtInfo), 1u) << c.what;
        auto call = zpsim::lastCall(ZPDSGetPartitionExtInfo);
        EXPECT_EQ(call.at(1).address, reinterpret_cast<uintptr_t>(c.clientStart)) << c.what;
        EXPECT_EQ(call.at(2).address, reinterpret_cast<uintptr_t>(c.clientEnd)) << c.what;
        EXPECT_EQ(jt::toString(jt::objectValue(piece)), "7") << c.what;
    }
    // A reply shortened since the ints were given: its end is past the data now.
    worldBuffer(lower)->record.dataLength = 11;
    zpsim::clearCalls();
    net("ZPDSGetPartitionExtInfo", kUnread, context(), lowStart, lowEnd, 2, 0, jt::objectHolder());
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(zpsim::callCount(ZPDSGetPartitionExtInfo), 0u);
}

// The buffer's int and its reply addresses' ints name nothing by the time the client frees it,
// so no lookup on another thread can reach the freed buffer.
TEST_F(Reading, FreeingABufferReleasesItsIntsBeforeTheClientFreesIt) {
    jint b = buffer(64);
    uint8_t* data = worldBuffer(b)->record.data;
    worldBuffer(b)->record.dataLength = 16;
    zpsim::on(ZPDSGetPartitionExtInfoPtr, [data](ZPCONTEXT, ZPDSBUF, const void** start, const void** end) {
        *start = data;
        *end = data + 16;
        return 0;
    });
    jobject start = jt::intHolder(0), end = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSGetPartitionExtInfoPtr", kUnread, context(), b, start, end), 0);
    jint s = jt::intValue(start), e = jt::intValue(end);
    ASSERT_NE(jkrp::lookupHandle(s, jkrp::HandleKind::ReplyAddress), nullptr);
    int seenLive = -1;
    zpsim::on(ZPDSFreeBuf, [&](ZPDSBUF buffer) {
        seenLive = (jkrp::lookupHandle(b, jkrp::HandleKind::DirectoryBuffer) != nullptr) +
                   (jkrp::lookupHandle(s, jkrp::HandleKind::ReplyAddress) != nullptr) +
                   (jkrp::lookupHandle(e, jkrp::HandleKind::ReplyAddress) != nullptr);
        return ZPDSFreeBuf(buffer);
    });
    EXPECT_EQ(net("ZPDSFreeBuf", b), 0);
    EXPECT_EQ(seenLive, 0) << "ints still live while the client freed the buffer";
    EXPECT_EQ(world::liveBufferCount(), 0u);
}

// Fills a block with one object's DSI data, then takes single pieces out of it into other blocks.
TEST_F(Reading, PiecesOfDsiInformation) {
    jint area = block(512);
    jobject dsi = memory(area, 512);
    ASSERT_EQ(net("ZPDSReadObjectDSIInfo", kUnread, context(), jt::str("CN=Admin.O=Zephra"), dsi), 0);

    // 514 bytes hold a name of 257 units of 2 bytes each.
    jint piece = block(514);
    EXPECT_EQ(net("ZPDSGetDSIInfo", kUnread, context(), dsi, 0x2000, memory(piece, 514)), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(blockBytes(piece))), u"CN=Admin.O=Zephra");
    // The client needs the source address, its size, the piece wanted and the destination; the
    // size of 512 comes from the memory object, as the Java call has no argument for it.
    auto call = zpsim::lastCall(ZPDSGetDSIInfo);
    EXPECT_EQ(call.at(1).address, reinterpret_cast<uintptr_t>(blockBytes(area)));
    EXPECT_EQ(call.i(2), 512);
    EXPECT_EQ(call.i(3), 0x2000);
    EXPECT_EQ(call.at(4).address, reinterpret_cast<uintptr_t>(blockBytes(piece)));

    jint id = block(4);
    EXPECT_EQ(net("ZPDSGetDSIInfo", kUnread, context(), dsi, 0x2, memory(id, 4)), 0);
    uint32_t value = 0;
    // Copied bytewise, because the block is raw bytes and not a uint32_t object.
    std::memcpy(&value, blockBytes(id), 4);
    EXPECT_EQ(value, world::arbor().find(u"CN=Admin.O=Zephra")->id);

    // A result block smaller than the piece is refused before the client writes.
    zpsim::clearCalls();
    // Asks for the name again, but with the 4-byte block that held the id.
    net("ZPDSGetDSIInfo", kUnread, context(), dsi, 0x2000, memory(id, 4));
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(zpsim::callCount(ZPDSGetDSIInfo), 0u);
}

// Definitions and partitions in replies the world lays out, read back item by item.
class WorldReplies : public ArborTest {
protected:
    // Lays the items out as one reply in a fresh buffer and returns its handle, which the caller
    // then reads from the start. This member hides the free function fill inside the fixture. A
    // failed putReply is recorded but does not stop the test, so the handle comes back either way.
    jint fill(uint32_t infoType, std::vector<std::vector<uint8_t>> items) {
        jint b = buffer(2048);
        ZPITERATION iteration = -1;
        EXPECT_EQ(
            world::putReply(*worldBuffer(b), world::ReplyKind::Other, infoType, &iteration, [&] { return items; }), 0);
        return b;
    }
    template <class F>
    static std::vector<uint8_t> item(F&& write) {
        // Runs the given writer on an empty wire buffer and pads the result, so that whatever
        // follows the item starts aligned.
        world::WireWriter out;
        write(out);
        out.align();
        return out.bytes;
    }
    jint count(jt::NetName native, jint b) {
        // Returns -1 if the native stored nothing, which no expected count can match. Like other
        // reads it moves the reply on, so call it just where a count comes next.
        jobject holder = jt::intHolder(-1);
        EXPECT_EQ(net(native, kUnread, context(), b, holder), 0) << native;
        return jt::intValue(holder);
    }
};

// Every read moves the reply past its item: an output that cannot take the item stops the read
// before the client, and the item is there for the next read.
TEST_F(WorldReplies, AnOutputThatCannotTakeTheItemLeavesItInTheReply) {
    world::AttributeDefinition surname = *world::arbor().attributeDefinition(u"Surname");
    const world::ClassDefinition& user = *world::arbor().classDefinition(u"User");
    // reply builds a reply and returns its buffer, badRead hands over an output that must be
    // refused with the named exception, and goodRead repeats the read on that buffer with a
    // fitting output.
    struct Case {
        jt::NetName native;
        std::function<jint()> reply;
        std::function<void(jint)> badRead;
        const char* exception;
        std::function<jint(jint)> goodRead;
    };
    // A plain Object has none of the setters the natives look up, hence NoSuchMethodError; a null
    // string buffer gives NullPointerException instead.
    auto object = [] { return jt::make("java/lang/Object"); };
    const std::vector<Case> cases = {
        {"ZPDSGetAttrDef",
         [&] { return fill(1, {item([&](auto& o) { world::writeAttributeDefinition(o, surname, 1); })}); },
         [&](jint b) { net("ZPDSGetAttrDef", kUnread, context(), b, jt::stringBuffer(), object()); },
         "java.lang.NoSuchMethodError",
         [&](jint b) { return net("ZPDSGetAttrDef", kUnread, context(), b, jt::stringBuffer(), receiver()); }},
        {"ZPDSGetClassDef", [&] { return fill(2, {item([&](auto& o) { world::writeClassDefinition(o, user, 2); })}); },
         [&](jint b) { net("ZPDSGetClassDef", kUnread, context(), b, nullptr, receiver()); },
         "java.lang.NullPointerException",
         [&](jint b) { return net("ZPDSGetClassDef", kUnread, context(), b, jt::stringBuffer(), receiver()); }},
        {"ZPDSGetSyntaxDef",
         [&] {
             jint b =
                 fill(1, {item([](auto& o) { world::writeSyntaxDefinition(o, 8, u"Integer", u"SYN_INTEGER", 3, 1); })});
             EXPECT_EQ(count("ZPDSGetSyntaxCount", b), 1);  // a syntax reply is read from its count on
             return b;
         },
         [&](jint b) { net("ZPDSGetSyntaxDef", kUnread, context(), b, jt::stringBuffer(), object()); },
         "java.lang.NoSuchMethodError",
         [&](jint b) { return net("ZPDSGetSyntaxDef", kUnread, context(), b, jt::stringBuffer(), receiver()); }},
        {"ZPDSGetAttrCount",
         [&] { return fill(1, {item([&](auto& o) { world::writeAttributeDefinition(o, surname, 1); })}); },
         [&](jint b) { net("ZPDSGetAttrCount", kUnread, context(), b, object()); }, "java.lang.NoSuchMethodError",
         [&](jint b) { return net("ZPDSGetAttrCount", kUnread, context(), b, jt::intHolder(-1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        jint b = c.reply();
        // Building a syntax reply already calls the client for its count, so the record is cleared
        // before the refused read.
        zpsim::clearCalls();
        c.badRead(b);  // the code behind an exception never reaches Java
        EXPECT_EQ(jt::takeException().className, c.exception);
        // Had the client been called, the item would be consumed and the good read below would
        // find the reply past it.
        EXPECT_EQ(zpsim::callCount(std::string(c.native)), 0u);
        EXPECT_EQ(c.goodRead(b), 0) << "the item is still there";
    }
}

TEST_F(WorldReplies, AttributeClassAndSyntaxDefinitions) {
    world::AttributeDefinition surname = *world::arbor().attributeDefinition(u"Surname");
    // Three bytes are given and the array still has 32; the fourth byte is checked as 0 to show
    // the padding after them.
    surname.asn1Id = {0x2A, 0x86, 0x48};
    jint attrs = fill(1, {item([&](auto& o) { world::writeAttributeDefinition(o, surname, 1); })});
    EXPECT_EQ(count("ZPDSGetAttrCount", attrs), 1);
    jobject name = jt::stringBuffer(), def = receiver();
    ASSERT_EQ(net("ZPDSGetAttrDef", kUnread, context(), attrs, name, def), 0);
    EXPECT_EQ(jt::bufferText(name), u"Surname");
    EXPECT_EQ(jt::toString(def), "flags=0;syntaxID=3;lowerLimit=0;upperLimit=0;asn1=32;");
    auto asn1 = jt::bytesOf(static_cast<jbyteArray>(jt::objectField(def, "asn1", "[B")));
    EXPECT_EQ(std::vector<uint8_t>(asn1.begin(), asn1.begin() + 4), (std::vector<uint8_t>{0x2A, 0x86, 0x48, 0}));

    const world::ClassDefinition& user = *world::arbor().classDefinition(u"User");
    // With info type 3 the class definition is followed by its five name lists, which the loop
    // below reads.
    jint classes = fill(3, {item([&](auto& o) { world::writeClassDefinition(o, user, 3); })});
    EXPECT_EQ(count("ZPDSGetClassDefCount", classes), 1);
    jobject classDef = receiver();
    ASSERT_EQ(net("ZPDSGetClassDef", kUnread, context(), classes, jt::stringBuffer(), classDef), 0);
    EXPECT_EQ(jt::toString(classDef), "flags=0;asn1=32;");
    std::vector<std::vector<std::u16string>> lists;
    for (int list = 0; list < 5; ++list) {
        lists.emplace_back();
        // The count is read once per list, in the loop's start. Each list begins with its own
        // count, so asking for it again on every round would read the reply out of turn.
        for (jint i = 0, n = count("ZPDSGetClassItemCount", classes); i < n; ++i) {
            jobject itemName = jt::stringBuffer();
            ASSERT_EQ(net("ZPDSGetClassItem", kUnread, context(), classes, itemName), 0);
            lists.back().push_back(jt::bufferText(itemName));
        }
    }
    // The lists come in this fixed order: super classes, containment, naming, mandatory, optional.
    // Comparing all five at once also catches a name that slipped into the neighbouring list.
    EXPECT_EQ(lists, (std::vector<std::vector<std::u16string>>{user.superClasses, user.containment, user.naming,
                                                               user.mandatory, user.optional}));

    jint syntaxes =
        fill(1, {item([](auto& o) { world::writeSyntaxDefinition(o, 8, u"Integer", u"SYN_INTEGER", 0x8003, 1); })});
    EXPECT_EQ(count("ZPDSGetSyntaxCount", syntaxes), 1);
    jobject syntaxName = jt::stringBuffer(), syntaxDef = receiver();
    ASSERT_EQ(net("ZPDSGetSyntaxDef", kUnread, context(), syntaxes, syntaxName, syntaxDef), 0);
    EXPECT_EQ(jt::bufferText(syntaxName), u"Integer");
    // 0x8003 has its top bit set and must show as 32771, not as -32765.
    EXPECT_EQ(jt::toString(syntaxDef), "id=8;flags=32771;defStr=SYN_INTEGER;");
}

TEST_F(WorldReplies, ServerPartitionsAndTheirExtendedInformation) {
    world::PartitionExtInfo info;
    // The sum, 202, says which pieces the partition carries: two numbers, a timestamp and a name.
    // The numbers below belong to types 2 and 128, in that order.
    info.types = 2 | 8 | 64 | 128;
    info.numbers = {17, 0xFFFFFFFFu};
    info.seconds = 0x90000000u;
    info.replicaNumber = 7;
    info.eventId = 9;
    info.name = u"CN=ZEPHRA1.O=Zephra";
    // A single item holds the server's name with its partition count, then that one partition. The
    // reads below follow the same order: object count, server, partition, and last the range of
    // its extended information.
    jint b = fill(0, {item([&](auto& o) {
                      world::writeServerPartitions(o, u"CN=ZEPHRA1.O=Zephra", 1);
                      world::writePartition(o, u"O=Zephra", 0, info);
                  })});
    jobject server = jt::stringBuffer(), partitions = jt::intHolder(0);
    EXPECT_EQ(count("ZPDSGetObjectCount", b), 1);
    ASSERT_EQ(net("ZPDSGetServerName", kUnread, context(), b, server, partitions), 0);
    EXPECT_EQ(jt::bufferText(server), u"CN=ZEPHRA1.O=Zephra");
    EXPECT_EQ(jt::intValue(partitions), 1);
    jobject root = jt::stringBuffer(), replicaType = jt::intHolder(-1);
    ASSERT_EQ(net("ZPDSGetPartitionInfo", kUnread, context(), b, root, replicaType), 0);
    EXPECT_EQ(jt::bufferText(root), u"O=Zephra");
    EXPECT_EQ(jt::intValue(replicaType), 0);
    jobject start = jt::intHolder(0), end = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSGetPartitionExtInfoPtr", kUnread, context(), b, start, end), 0);
    // Each piece is looked up by type within the same start and end, so asking does not use
    // anything up; the calls below go 2, 128, 8, 64.
    auto piece = [&](jint type) {
        jobject holder = jt::objectHolder();
        EXPECT_EQ(
            net("ZPDSGetPartitionExtInfo", kUnread, context(), jt::intValue(start), jt::intValue(end), type, 0, holder),
            0)
            << type;
        return jt::objectValue(holder);
    };
    EXPECT_EQ(jt::callInt(piece(2), "intValue"), 17);
    // 0xFFFFFFFF stays a signed int and reads as -1, while the seconds 0x90000000 are widened
    // without sign to 2415919104.
    EXPECT_EQ(jt::callInt(piece(128), "intValue"), -1);
    EXPECT_EQ(jt::toString(piece(8)), "2415919104/7/9");
    EXPECT_EQ(jt::u16(static_cast<jstring>(piece(64))), u"CN=ZEPHRA1.O=Zephra");
    // 4 is an accepted type, but its bit is not in 202, so the request goes to the client, which
    // finds no such piece.
    EXPECT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), jt::intValue(start), jt::intValue(end), 4, 0,
                  jt::objectHolder()),
              ZP_ERR_DS_INVALID_INFO_TYPE)
        << "a type the partition does not have";
}

}  // namespace
