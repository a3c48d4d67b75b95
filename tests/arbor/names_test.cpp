// Names through NetJNI: the four transformations, resolving, syntax ids, the directory
// client's version and a file server's time.
#include <gtest/gtest.h>

#include <string>

#include "arbor_fixture.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "dir_names.h"
#include "dispatch.h"
#include "jvm.h"
#include "world/arbor.h"
#include "world/network.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;
using Transform = ZPRESULT(ZPCONTEXT, const zpunicode*, zpunicode*);

class Names : public arbortest::ArborTest {};

// One row drives the whole scripted test: the native's name is called from the Java side, while
// the client function pointer is the key for scripting its answer and looking up its recorded
// call.
struct TransformCase {
    jt::NetName native;
    Transform* client;
    size_t units;  // capacity of input and output, terminator included
};
// Two capacities occur: 129 units leave 128 for text before the terminator, 257 leave 256.
const TransformCase kTransforms[] = {
    {"ZPDSAbbreviateName", ZPDSAbbreviateName, 129},
    {"ZPDSCanonicalizeName", ZPDSCanonicalizeName, 257},
    {"ZPDSRemoveAllTypes", ZPDSRemoveAllTypes, 257},
    {"ZPDSReplaceAttrNameAbbrev", ZPDSReplaceAttrNameAbbrev, 129},
};

// The client may fill the whole output buffer, unterminated; Java gets all of it, appended.
TEST_F(Names, TransformationsCutTheInputAndAppendTheWholeOutput) {
    for (const auto& c : kTransforms) {
        // The script captures this copy by value, so it does not depend on the loop's row.
        size_t units = c.units;
        // The letters repeat every 26 units and no terminator is written, so the native must take
        // the length from the capacity; searching for a terminator would run past the output.
        zpsim::on(c.client, [units](ZPCONTEXT, const zpunicode*, zpunicode* out) {
            for (size_t i = 0; i < units; ++i) out[i] = static_cast<zpunicode>(u'a' + i % 26);
            return 0;
        });
        // The five units already in the buffer tell appending from replacing: 129 units of output
        // must give a length of 134, and 257 must give 262.
        jobject sb = jt::stringBuffer(u"was: ");
        // 300 units exceed both capacities, so each native has to cut the name, to 128 or 256
        // units.
        std::u16string input(300, u'n');
        EXPECT_EQ(jt::call<jint>(jt::kNet, c.native, kUnread, 0x5123, jt::str(input), sb), 0) << c.native;
        auto call = zpsim::lastCall(c.client);
        // The client's first argument is the context, so the kUnread passed ahead of it from Java
        // does not reach the client.
        EXPECT_EQ(call.i(0), 0x5123);
        EXPECT_EQ(call.u(1), input.substr(0, units - 1)) << c.native;
        std::u16string text = jt::bufferText(sb);
        EXPECT_EQ(text.size(), 5 + units) << c.native;
        EXPECT_EQ(text.substr(0, 7), u"was: ab") << c.native;

        // On an error code the native must hand the code back and append nothing, whatever its
        // output array holds.
        zpsim::returns(c.client, ZP_ERR_DS_INVALID_NAME);
        jobject untouched = jt::stringBuffer(u"same");
        EXPECT_EQ(jt::call<jint>(jt::kNet, c.native, kUnread, 0x5123, jt::str("x"), untouched), ZP_ERR_DS_INVALID_NAME);
        EXPECT_EQ(jt::bufferText(untouched), u"same") << c.native;
    }
}

TEST_F(Names, TransformationsOfTheWorld) {
    struct Case {
        jt::NetName native;
        const char16_t* name;
        const char16_t* expected;
    };
    // The expected names fit a context at OU=Staff.O=Zephra: Alice lies in it and shortens to one
    // part, while Admin lies outside and keeps Zephra. Surname is no abbreviation, so it comes
    // back unchanged with a result of 0.
    const Case cases[] = {
        {"ZPDSAbbreviateName", u"CN=Alice.OU=Staff.O=Zephra", u"Alice"},
        {"ZPDSAbbreviateName", u"CN=Admin.O=Zephra", u"Admin.Zephra"},
        {"ZPDSCanonicalizeName", u"Alice", u"CN=Alice.OU=Staff.O=Zephra"},
        {"ZPDSCanonicalizeName", u"Bob.Sales.Zephra", u"CN=Bob.OU=Sales.O=Zephra"},
        {"ZPDSRemoveAllTypes", u"CN=Alice.OU=Staff.O=Zephra", u"Alice.Staff.Zephra"},
        {"ZPDSReplaceAttrNameAbbrev", u"OU", u"Organizational Unit Name"},
        {"ZPDSReplaceAttrNameAbbrev", u"Surname", u"Surname"},
    };
    for (const Case& c : cases) {
        jobject sb = jt::stringBuffer();
        EXPECT_EQ(jt::call<jint>(jt::kNet, c.native, kUnread, context(), jt::str(c.name), sb), 0) << c.native;
        EXPECT_EQ(jt::bufferText(sb), c.expected) << c.native;
    }
    // Both failing calls share this buffer, so the single check for an empty text at the end
    // covers them both.
    jobject sb = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSRemoveAllTypes", kUnread, context(), jt::str("CN=.O=Zephra"), sb),
              ZP_ERR_DS_INVALID_NAME);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSCanonicalizeName", kUnread, 0x999, jt::str("Alice"), sb),
              ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(jt::bufferText(sb), u"");
}

TEST_F(Names, ResolveWritesOnlyToTheHoldersGiven) {
    // The script writes through both pointers unconditionally, so the native must pass real
    // storage even when Java gives null for both holders.
    zpsim::on(ZPDSResolveName, [](ZPCONTEXT, const zpunicode*, ZPCONN* conn, uint32_t* id) {
        *conn = 0x31;
        *id = 0x80000001u;
        return 0;
    });
    EXPECT_EQ(
        jt::call<jint>(jt::kNet, "ZPDSResolveName", kUnread, 1, jt::str(std::u16string(200, u'r')), nullptr, nullptr),
        0);
    EXPECT_EQ(zpsim::lastCall(ZPDSResolveName).u(1), std::u16string(128, u'r'));

    // From here the expected answers come from the simulated world, not from the script above.
    jobject conn = jt::intHolder(-1), id = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSResolveName", kUnread, context(), jt::str("Alice"), conn, id), 0);
    {
        // The world's objects are read under its lock, and the scope ends before the next native
        // call so that the lock is not held during it.
        std::lock_guard guard(zpsim::lock());
        // A Java int is signed, so an id with the top bit set arrives negative; the cast restores
        // the unsigned value before comparing.
        EXPECT_EQ(static_cast<uint32_t>(jt::intValue(id)),
                  zpsim::world::arbor().find(u"CN=Alice.OU=Staff.O=Zephra")->id);
        auto* c = zpsim::world::network().byHandle(static_cast<ZPCONN>(jt::intValue(conn)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->server, "ZEPHRA1");
    }
    jobject onlyId = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSResolveName", kUnread, context(), jt::str("Admin.Zephra"), nullptr, onlyId),
              0);
    EXPECT_NE(jt::intValue(onlyId), -1);
    // One holder can stand in for both outputs because a failed resolve may write neither.
    jobject untouched = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSResolveName", kUnread, context(), jt::str("Nobody"), untouched, untouched),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intValue(untouched), -1);
}

TEST_F(Names, SyntaxIdOfAnAttribute) {
    jobject syntax = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSGetSyntaxID", kUnread, context(), jt::str("Telephone Number"), syntax), 0);
    EXPECT_EQ(jt::intValue(syntax), 10);
    jobject untouched = jt::intHolder(-1);
    // The name has 16 + 30 = 46 units and is cut to 32, which still leaves 16 trailing x's, so the
    // lookup fails.
    std::u16string longName = u"Telephone Number" + std::u16string(30, u'x');
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSGetSyntaxID", kUnread, context(), jt::str(longName), untouched),
              ZP_ERR_DS_NO_SUCH_ATTRIBUTE);
    EXPECT_EQ(zpsim::lastCall(ZPDSGetSyntaxID).u(1), longName.substr(0, 32));
    EXPECT_EQ(jt::intValue(untouched), -1);
}

TEST_F(Names, VersionBytesWhateverTheClientReturns) {
    // 0xFF and 0x80 have their top bit set: widened as unsigned bytes they give 255 and 128,
    // whereas sign extension would give -1 and -128.
    zpsim::on(ZPGetZPNetVersion, [](uint8_t* major, uint8_t* minor, uint8_t* revision, uint8_t* fourth) {
        *major = 0xFF;
        *minor = 0x80;
        *revision = 7;
        *fourth = 1;
        // The native still returns 0 and fills the holders, so this error code is dropped.
        return ZP_ERR_NOT_SIMULATED;
    });
    jobject h[4] = {jt::intHolder(-1), jt::intHolder(-1), jt::intHolder(-1), jt::intHolder(-1)};
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPGetZPNetVersion", h[0], h[1], h[2], h[3]), 0);
    EXPECT_EQ(jt::intValue(h[0]), 255);
    EXPECT_EQ(jt::intValue(h[1]), 128);
    EXPECT_EQ(jt::intValue(h[2]), 7);
    EXPECT_EQ(jt::intValue(h[3]), 1);

    // The world's directory client; a holder without setValue stops the later ones.
    jobject major = jt::intHolder(-1), minor = jt::intHolder(-1), fourth = jt::intHolder(-1);
    // Holders are filled in argument order: the first two already have their values when the third
    // throws, and the fourth keeps its -1.
    jt::call<jint>(jt::kNet, "ZPGetZPNetVersion", major, minor, jt::make("jkrptest/Holders$NoSetter"), fourth);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intValue(major), 1);
    EXPECT_EQ(jt::intValue(minor), 21);
    EXPECT_EQ(jt::intValue(fourth), -1);
}

TEST_F(Names, FileServerTime) {
    jobject handle = jt::intHolder(-1);
    // The handle opened here through one native class is used by the other below, so the test
    // stops if opening fails.
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA2"), 0, 0, handle), 0);
    jobject time = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPGetFileServerUTCTime", jt::intValue(handle), time), 0);
    EXPECT_EQ(jt::intValue(time), 1767225600 + 60);
    EXPECT_EQ(zpsim::lastCall(ZPGetFileServerUTCTime).i(0), jt::intValue(handle));
    jobject untouched = jt::intHolder(-1);
    // No connection was opened under 0x4444; the client's error must come back and the holder stay
    // as it was.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPGetFileServerUTCTime", 0x4444, untouched), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::intValue(untouched), -1);
}

}  // namespace
