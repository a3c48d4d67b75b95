// Object operations: exact client arguments, the in-out iteration holder, the name limit of
// ZPDSAddObject, object information, DSI information, compare, rights.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "world/network.h"

namespace {

using namespace arbortest;

// Drives the natives for directory objects through net and checks both ends of each call: the
// arguments the simulated client recorded, and what the native put back into the Java holders,
// string buffers and receivers. A handler given to zpsim::on or zpsim::returns answers one call,
// and later calls fall through to the simulated world, so a test may script a rare outcome and
// then go on with real entries such as Alice or Admin. In recorded calls argument 0 is the
// context, so the first name is argument 1. Tests that assert an absence of client calls clear the
// record first, because setting up contexts and buffers may call the client too.
class Objects : public ArborTest {};

// Every native with an in-out iteration holder: 0 gives the client's handle, failure -1.
TEST_F(Objects, InOutIterationHolderGetsTheHandleOrMinusOne) {
    // One row per native. The holder and the client's handle pointer sit at different positions in
    // each signature, so a row carries its own script and its own call, and the loop below can
    // treat them alike.
    struct Case {
        const char* name;
        std::function<void(ZPRESULT)> script;  // the client sets the handle to 0x55 and returns the code
        // The buffer is offered to each row, but ZPDSRestoreObject has no use for it and leaves
        // the parameter unnamed.
        std::function<jint(jint context, jobject holder, jint buffer)> call;
    };
    // Writes the handle even when the code is a failure. That makes the failure half of the loop
    // meaningful: a native that simply copied the handle back would give 0x55 there, not -1.
    auto set = [](ZPITERATION* it, ZPRESULT code) {
        *it = 0x55;
        return code;
    };
    std::vector<Case> cases = {
        {"ZPDSRead",
         [&](ZPRESULT c) {
             // The handler is stored and runs later, after script has returned, so it must copy
             // set and c with [=]. Capturing the parameter c by reference would leave it dangling.
             zpsim::on(ZPDSRead, [=](auto, auto, auto, auto, auto, ZPITERATION* it, auto) { return set(it, c); });
         },
         [](jint ctx, jobject h, jint b) { return net("ZPDSRead", kUnread, ctx, jt::str("Admin"), 1, 0, 0, h, b); }},
        {"ZPDSBackupObject",
         [&](ZPRESULT c) {
             zpsim::on(ZPDSBackupObject, [=](auto, auto, ZPITERATION* it, auto) { return set(it, c); });
         },
         [](jint ctx, jobject h, jint b) { return net("ZPDSBackupObject", kUnread, ctx, jt::str("Admin"), h, b); }},
        {"ZPDSRestoreObject",
         [&](ZPRESULT c) {
             zpsim::on(ZPDSRestoreObject, [=](auto, auto, ZPITERATION* it, auto, auto, auto) { return set(it, c); });
         },
         [](jint ctx, jobject h, jint) {
             return net("ZPDSRestoreObject", kUnread, ctx, jt::str("Admin"), h, 0, 0, 0);
         }},
        {"ZPDSModifyObject",
         [&](ZPRESULT c) {
             zpsim::on(ZPDSModifyObject, [=](auto, auto, ZPITERATION* it, auto, auto) { return set(it, c); });
         },
         [](jint ctx, jobject h, jint b) { return net("ZPDSModifyObject", kUnread, ctx, jt::str("Admin"), h, 0, b); }},
        {"ZPDSListAttrsEffectiveRights",
         [&](ZPRESULT c) {
             zpsim::on(ZPDSListAttrsEffectiveRights,
                       [=](auto, auto, auto, auto, auto, ZPITERATION* it, auto) { return set(it, c); });
         },
         [](jint ctx, jobject h, jint b) {
             return net("ZPDSListAttrsEffectiveRights", kUnread, ctx, jt::str("Admin"), jt::str("Alice"), 1, 0, h, b);
         }},
        {"ZPDSSearch",
         [&](ZPRESULT c) {
             // The search has a second output, the count of entries searched. The handler fills it
             // as a client would, next to the handle; what becomes of the count is tested
             // separately below.
             zpsim::on(ZPDSSearch,
                       [=](auto, auto, auto, auto, auto, auto, auto, auto, ZPITERATION* it, auto, uint32_t* n, auto) {
                           *n = 3;
                           return set(it, c);
                       });
         },
         [](jint ctx, jobject h, jint b) {
             return net("ZPDSSearch", kUnread, ctx, jt::str("O=Zephra"), 2, 0, 0, 1, 1, 0, h, 0, jt::intHolder(-7), b);
         }},
    };
    // Three calls per native: success, failure, and a holder that cannot be read. Each script
    // answers one call, so it is set again before the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jint b = buffer(256);
        c.script(0);
        // Starts at -1, so the 0x55 expected after success can only have come from the client.
        jobject holder = jt::intHolder(-1);
        EXPECT_EQ(c.call(context(), holder, b), 0);
        EXPECT_EQ(jt::intValue(holder), 0x55);
        c.script(ZP_ERR_DS_NO_SUCH_ENTRY);
        // Starts at 0x33 so that three outcomes can be told apart: 0x33 would mean the holder was
        // left alone, 0x55 that the client's handle leaked through the failure, and -1 that the
        // native reset it.
        jobject failed = jt::intHolder(0x33);
        EXPECT_EQ(c.call(context(), failed, b), ZP_ERR_DS_NO_SUCH_ENTRY);
        EXPECT_EQ(jt::intValue(failed), -1);
        // A holder without getValue stops before the client.
        zpsim::clearCalls();
        // The return value is ignored because an exception is pending. It has to be taken before
        // the next row, since most JNI calls may not be made while one is pending.
        c.call(context(), jt::make("jkrptest/Holders$Refusing"), b);
        EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
        EXPECT_TRUE(zpsim::callNames().empty());
    }
}

// The two outputs of a search follow different rules on failure: the iteration holder is reset to
// -1, while the count holder keeps what the caller had in it.
TEST_F(Objects, SearchWritesTheSearchedCountOnlyOnSuccess) {
    zpsim::on(ZPDSSearch,
              [](auto, auto, auto, auto, auto, auto, auto, auto, ZPITERATION* it, uint32_t, uint32_t* n, auto) {
                  *it = 9;
                  *n = 12;
                  return 0;
              });
    jobject it = jt::intHolder(-1), searched = jt::intHolder(-1);
    // The arguments after the context keep their positions on the way to the client: the class of
    // numbers 2, 1, 0, 1, 0, 0 lands at 2 to 7, the handle at 8 and the limit 50 at 9.
    EXPECT_EQ(net("ZPDSSearch", kUnread, context(), jt::str("O=Zephra"), 2, 1, 0, 1, 0, 0, it, 50, searched, 0), 0);
    EXPECT_EQ(jt::intValue(searched), 12);
    auto call = zpsim::lastCall(ZPDSSearch);
    EXPECT_EQ(call.u(1), u"O=Zephra");
    EXPECT_EQ(call.i(2), 2);
    EXPECT_EQ(call.i(3), 1);
    EXPECT_EQ(call.i(5), 1);
    EXPECT_EQ(call.i(9), 50);

    // This script only returns the code and writes neither output, so what the holders show
    // afterwards is the native's own doing.
    zpsim::returns(ZPDSSearch, ZP_ERR_DS_NO_SUCH_ENTRY);
    // The value -5 differs both from the 12 of the first search and from the -1 used for failed
    // handles, so either of those being written here would show.
    jobject untouched = jt::intHolder(-5);
    EXPECT_EQ(net("ZPDSSearch", kUnread, context(), jt::str("Nobody"), 2, 0, 0, 1, 1, 0, it, 0, untouched, 0),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    // The same holder carried the handle 9 out of the first search, so the -1 is a real change.
    EXPECT_EQ(jt::intValue(it), -1);
    EXPECT_EQ(jt::intValue(untouched), -5);
}

// The limit is 256 UTF-16 units. A longer name is refused with -353 by the native itself, unlike
// the names in the next test, which are cut.
TEST_F(Objects, AddObjectTestsTheNameLengthFirst) {
    jint b = buffer(256, ZP_DS_OP_ADD_ENTRY);
    // Drops what creating the buffer may have recorded, so that an empty record proves the refused
    // name caused no client call.
    zpsim::clearCalls();
    EXPECT_EQ(net("ZPDSAddObject", kUnread, context(), jt::str(std::u16string(257, u'a')), 99, 0, b), -353);
    EXPECT_TRUE(zpsim::callNames().empty());
    // One unit less passes the check. The client then answers that nobody is logged in, which
    // shows that the call got through with its name whole.
    EXPECT_EQ(net("ZPDSAddObject", kUnread, context(), jt::str(std::u16string(256, u'a')), 99, 1, b),
              ZP_ERR_DS_NOT_AUTHENTICATED);
    auto call = zpsim::lastCall(ZPDSAddObject);
    EXPECT_EQ(call.u(1).size(), 256u);
    // The caller's 99 stands where the client expects a handle pointer. It is not forwarded: the
    // client gets null there, and the 1 after it keeps position 3.
    EXPECT_TRUE(call.isNull(2)) << "no iteration handle";
    EXPECT_EQ(call.i(3), 1);
}

// Over-long names are shortened without an error. The capacity depends on the parameter: 513 units
// for the name to map, 256 for object names, 128 for the new name in a move and 32 for attribute
// names.
TEST_F(Objects, NamesAreCutToTheirCapacities) {
    // 600 units exceed the largest capacity, so one string exercises each of the limits.
    std::u16string name(600, u'x');
    EXPECT_EQ(net("ZPDSMapNameToID", kUnread, context(), 0, jt::str(name), jt::intHolder()), ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(zpsim::lastCall(ZPDSMapNameToID).u(2).size(), 513u);
    // The result does not matter here; the recorded arguments do. The same long name in three
    // places shows that the third has a smaller limit than the first two.
    net("ZPDSMoveObject", kUnread, context(), jt::str(name), jt::str(name), jt::str(name));
    auto move = zpsim::lastCall(ZPDSMoveObject);
    EXPECT_EQ(move.u(1).size(), 256u);
    EXPECT_EQ(move.u(2).size(), 256u);
    EXPECT_EQ(move.u(3).size(), 128u);
    // Two different short names mark the subject and the object, so swapping them would be
    // noticed, while the long one tests the attribute limit.
    net("ZPDSGetEffectiveRights", kUnread, context(), jt::str(u"S"), jt::str(u"O"), jt::str(name), jt::intHolder());
    auto rights = zpsim::lastCall(ZPDSGetEffectiveRights);
    EXPECT_EQ(rights.u(1), u"S") << "subject first, in the Java order";
    EXPECT_EQ(rights.u(2), u"O");
    EXPECT_EQ(rights.u(3).size(), 32u);
    net("ZPDSOpenStream", kUnread, context(), jt::str(name), jt::str(name), 3, jt::intHolder());
    EXPECT_EQ(zpsim::lastCall(ZPDSOpenStream).u(2).size(), 32u);
}

// The name and the information are optional outputs. Without them the client gets null pointers
// and still reports whether the entry exists.
TEST_F(Objects, ObjectInformationThroughBothReceiversOrNeither) {
    EXPECT_EQ(net("ZPDSReadObjectInfo", kUnread, context(), jt::str("Alice"), nullptr, nullptr), 0);
    auto call = zpsim::lastCall(ZPDSReadObjectInfo);
    EXPECT_TRUE(call.isNull(2));
    EXPECT_TRUE(call.isNull(3));

    jobject dn = jt::stringBuffer(), info = receiver();
    EXPECT_EQ(net("ZPDSReadObjectInfo", kUnread, context(), jt::str("O=Zephra"), dn, info), 0);
    EXPECT_EQ(jt::bufferText(dn), u"O=Zephra");
    // The receiver collects its fields as text in the order they are delivered. The time is taken
    // from the world because it is not a fixed number.
    EXPECT_EQ(jt::toString(info), "objectFlags=6;subordinateCount=6;modificationTime=" +
                                      std::to_string(world::arbor().find(u"O=Zephra")->modificationTime) +
                                      ";baseClass=Organization;");

    // A fresh receiver is needed: the earlier one already holds text, and an empty string here
    // proves that no field is delivered after a failure.
    jobject untouched = receiver();
    EXPECT_EQ(net("ZPDSReadObjectInfo", kUnread, context(), jt::str("Nobody"), dn, untouched), ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::toString(untouched), "");
}

// The native reads the context's flags, replaces them with 0x3FFFF (the low 18 bits all set),
// performs the read and puts the old flags back. The caller's own choice of items must survive the
// call whatever its outcome.
TEST_F(Objects, DsiInformationIsReadWithEveryItemAskedFor) {
    // A reference, not a copy, so the later checks see the context's current flags. The cast is
    // needed because Java hands the context over as a signed int.
    auto& flags = world::arbor().context(static_cast<ZPCONTEXT>(context()))->infoFlags;
    flags = 0x4;
    uint32_t during = 0;
    // Samples the flags in the middle of the native, the one moment at which the temporary value
    // is visible, then fails so that the restore is tested on the error path.
    zpsim::on(ZPDSReadObjectDSIInfo, [&](ZPCONTEXT c, const zpunicode*, uint32_t, void*) {
        during = world::arbor().context(c)->infoFlags;
        return ZP_ERR_DS_NO_SUCH_ENTRY;
    });
    jint area = block(300);
    EXPECT_EQ(net("ZPDSReadObjectDSIInfo", kUnread, context(), jt::str("Admin"), memory(area, 300)),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(during, 0x3FFFFu);
    EXPECT_EQ(flags, 0x4u) << "restored after a failed read";
    auto call = zpsim::lastCall(ZPDSReadObjectDSIInfo);
    EXPECT_EQ(call.i(2), 300);
    // The client is given the address of the Java caller's own block, so it writes there directly,
    // with no copy in between.
    EXPECT_EQ(call.at(3).address, reinterpret_cast<uintptr_t>(blockBytes(area)));

    // If the flags cannot be read or cannot be replaced, the native returns that error and skips
    // the read. The braced list works because both functions have the same type.
    for (auto* step : {&ZPDSGetContext, &ZPDSSetContext}) {
        // Without this the read made above would still be counted, and the check for 0 calls would
        // fail.
        zpsim::clearCalls();
        zpsim::returns(*step, ZP_ERR_DS_BAD_CONTEXT);
        EXPECT_EQ(net("ZPDSReadObjectDSIInfo", kUnread, context(), jt::str("Admin"), memory(area, 300)),
                  ZP_ERR_DS_BAD_CONTEXT);
        EXPECT_EQ(zpsim::callCount(ZPDSReadObjectDSIInfo), 0u);
        EXPECT_EQ(flags, 0x4u);
    }
}

// The record goes into the area, zeros after it to the area's end (the room the client may
// write).
TEST_F(Objects, DsiInformationIsTheRecordThenZerosToTheAreaEnd) {
    std::vector<uint8_t> area(4096, 0xAA);
    ASSERT_EQ(ZPDSReadObjectDSIInfo(static_cast<ZPCONTEXT>(context()), u"CN=Admin.O=Zephra",
                                    static_cast<uint32_t>(area.size()), area.data()),
              0);
    EXPECT_EQ(std::count(area.begin(), area.end(), uint8_t{0xAA}), 0) << "part of the room left unwritten";
    EXPECT_TRUE(std::all_of(area.begin() + 1024, area.end(), [](uint8_t b) { return b == 0; }))
        << "past the record only zeros";
    zpunicode name[257] = {};
    ASSERT_EQ(ZPDSGetDSIInfo(static_cast<ZPCONTEXT>(context()), area.data(), static_cast<uint32_t>(area.size()), 0x2000,
                             name),
              0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), u"CN=Admin.O=Zephra");
}

TEST_F(Objects, CompareGivesTheMatchedByte) {
    // The buffer is opened for comparing and filled in a fixed order, the attribute name and then
    // its value. It is not used up by a compare, so the same one serves the calls below.
    jint b = buffer(256, ZP_DS_OP_COMPARE);
    ASSERT_EQ(net("ZPDSPutAttrName", kUnread, context(), b, jt::str("Surname")), 0);
    ASSERT_EQ(net("ZPDSPutAttrVal", kUnread, context(), b, static_cast<jint>(ZP_SYNTAX_CASE_IGNORE_STRING),
                  valueBlock(world::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"LIDDELL"))),
              0);
    jobject matched = jt::intHolder(-1);
    EXPECT_EQ(net("ZPDSCompare", kUnread, context(), jt::str("Alice"), b, matched), 0);
    EXPECT_EQ(jt::intValue(matched), 1);
    // No match is still a success: the code is 0 and the holder goes from 1 to 0.
    EXPECT_EQ(net("ZPDSCompare", kUnread, context(), jt::str("CN=Admin.O=Zephra"), b, matched), 0);
    EXPECT_EQ(jt::intValue(matched), 0);

    zpsim::on(ZPDSCompare, [](auto, auto, auto, uint8_t* m) {
        *m = 0xFF;
        return 0;
    });
    EXPECT_EQ(net("ZPDSCompare", kUnread, context(), jt::str("Alice"), b, matched), 0);
    EXPECT_EQ(jt::intValue(matched), 255) << "one byte, zero-extended";
    jobject untouched = jt::intHolder(-1);
    EXPECT_EQ(net("ZPDSCompare", kUnread, context(), jt::str("Nobody"), b, untouched), ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intValue(untouched), -1);
}

TEST_F(Objects, ServersIdsAndNamesAgainstTheWorld) {
    jobject conn = jt::intHolder(0);
    // An assertion, because the server name and the id lookups below all depend on this
    // connection.
    ASSERT_EQ(net("ZPDSOpenConnToArborServer", kUnread, context(), jt::str("CN=ZEPHRA2.O=Zephra"), conn), 0);
    jobject serverDN = jt::stringBuffer();
    EXPECT_EQ(net("ZPDSGetServerDN", kUnread, context(), jt::intValue(conn), serverDN), 0);
    EXPECT_EQ(jt::bufferText(serverDN), u"CN=ZEPHRA2.O=Zephra");

    jobject id = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSMapNameToID", kUnread, context(), jt::intValue(conn), jt::str("Alice"), id), 0);
    // The id is unsigned in the world but travels as a signed Java int, so it is cast back before
    // comparing.
    EXPECT_EQ(static_cast<uint32_t>(jt::intValue(id)), world::arbor().find(u"CN=Alice.OU=Staff.O=Zephra")->id);
    jobject name = jt::stringBuffer();
    EXPECT_EQ(net("ZPDSMapIDToName", kUnread, context(), jt::intValue(conn), jt::intValue(id), name), 0);
    EXPECT_EQ(jt::bufferText(name), u"CN=Alice.OU=Staff.O=Zephra");

    jobject first = jt::intHolder(0), audit = jt::intHolder(0);
    EXPECT_EQ(net("ZPDSAuditGetObjectID", kUnread, context(), jt::str("Alice"), first, audit), 0);
    EXPECT_EQ(jt::intValue(first), jt::intValue(id));
    // The audit id is the entry id with bit 24 set: an id of 0x12 would give 0x01000012.
    EXPECT_EQ(jt::intValue(audit), 0x01000000 | jt::intValue(id));

    jobject root = jt::stringBuffer();
    EXPECT_EQ(net("ZPDSGetPartitionRoot", kUnread, context(), jt::str("Alice"), root), 0);
    EXPECT_EQ(jt::bufferText(root), u"O=Zephra");

    jobject whoami = jt::stringBuffer();
    // The same call is made before and after login, so the login is the only difference between
    // the refusal and the name.
    EXPECT_EQ(net("ZPDSWhoami", kUnread, context(), whoami), ZP_ERR_DS_NOT_AUTHENTICATED);
    login();
    EXPECT_EQ(net("ZPDSWhoami", kUnread, context(), whoami), 0);
    EXPECT_EQ(jt::bufferText(whoami), u"CN=Admin.O=Zephra");

    jint reply = buffer(256);
    jobject count = jt::intHolder(0);
    EXPECT_EQ(net("ZPDSGetServerAddresses", kUnread, context(), jt::intValue(conn), count, reply), 0);
    EXPECT_EQ(jt::intValue(count), 1);
    // The Java int for the buffer is a handle. Looking it up gives the native address, which must
    // be the one the client received.
    EXPECT_EQ(zpsim::lastCall(ZPDSGetServerAddresses).at(3).address,
              reinterpret_cast<uintptr_t>(jkrp::lookupHandle(reply, jkrp::HandleKind::DirectoryBuffer)));
    // The address comes back as a value record written into this 64-byte block, which is then
    // decoded and compared with the world's own server.
    jint address = block(64);
    ASSERT_EQ(
        net("ZPDSGetAttrVal", kUnread, context(), reply, static_cast<jint>(ZP_SYNTAX_NET_ADDRESS), memory(address, 64)),
        0);
    const world::FileServer* server = world::network().server("ZEPHRA2");
    EXPECT_EQ(world::readRecord(ZP_SYNTAX_NET_ADDRESS, blockBytes(address))->blocks[0], server->address);
}

// The steps build on each other. Neither refused rename may alter Alice's entry, because the
// successful one afterwards still names it by its old path.
TEST_F(Objects, RenamesNeedALoginAndMoveTheWholeName) {
    EXPECT_EQ(
        net("ZPDSModifyDN", kUnread, context(), jt::str("CN=Alice.OU=Staff.O=Zephra"), jt::str("CN=Alice.O=Zephra"), 0),
        ZP_ERR_DS_NOT_AUTHENTICATED);
    auto call = zpsim::lastCall(ZPDSModifyDN);
    EXPECT_EQ(call.u(1), u"CN=Alice.OU=Staff.O=Zephra");
    EXPECT_EQ(call.u(2), u"CN=Alice.O=Zephra");
    EXPECT_EQ(call.i(3), 0);
    login();
    // The target name belongs to the administrator's entry, so the rename is refused although the
    // user is logged in.
    EXPECT_EQ(
        net("ZPDSModifyDN", kUnread, context(), jt::str("CN=Alice.OU=Staff.O=Zephra"), jt::str("CN=Admin.O=Zephra"), 1),
        ZP_ERR_DS_ENTRY_EXISTS);
    EXPECT_EQ(
        net("ZPDSModifyDN", kUnread, context(), jt::str("CN=Alice.OU=Staff.O=Zephra"), jt::str("CN=Ally.O=Zephra"), 1),
        0);
    EXPECT_EQ(world::arbor().find(u"CN=Alice.OU=Staff.O=Zephra"), nullptr);
    world::ArborObject* moved = world::arbor().find(u"CN=Ally.O=Zephra");
    ASSERT_NE(moved, nullptr);
    // Comparing the whole vector shows that Ally replaced Alice as the value. Had it merely been
    // added, there would be two.
    EXPECT_EQ(moved->attribute(u"CN")->values, (std::vector{world::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"Ally")}))
        << "the old naming value deleted";
    // Starts from the new name, since the old one is gone. What cannot be found here is the
    // target's parent, OU=Nowhere.
    EXPECT_EQ(
        net("ZPDSModifyDN", kUnread, context(), jt::str("CN=Ally.O=Zephra"), jt::str("CN=Ally.OU=Nowhere.O=Zephra"), 1),
        ZP_ERR_DS_NO_SUCH_ENTRY);
}

}  // namespace
