// The requester through ClxJNI: versions, default name context, preferred server and tree,
// security flags and features.
#include <gtest/gtest.h>

#include <cstring>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "jvm.h"
#include "world/network.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

// Checks the requester natives in both directions: values the client writes must reach Java
// holders and string buffers, and Java strings and ints must reach the client converted, cut and
// with the right length. Round trips run against the simulated world, where a setter changes what
// the next getter returns, so the order of steps inside those tests matters. Scripted clients
// supply what the world would not, such as failure codes combined with filled outputs. The
// constant is the code expected when the client call succeeds but reports no preferred tree.
constexpr jint kNoPreferredTree = 34905;

class Requester : public clxtest::WorldTest {
protected:
    // Returns the world's live record, so a test can see what a setter stored without going
    // through another native.
    static zpsim::world::Requester& world() { return zpsim::world::network().requester; }
};

using VersionCall = ZPRESULT(uint8_t*, uint8_t*, uint8_t*, uint8_t*);

TEST_F(Requester, VersionsGoThroughTheThreeSettersWhateverTheCode) {
    struct Case {
        jt::ClxName native;
        VersionCall* client;
    };
    for (const Case& c :
         {Case{"ZPCGetRequesterVersion", ZPCGetRequesterVersion}, Case{"ZPGetZPNetVersion", ZPGetZPNetVersion}}) {
        // Four distinct values make a mix-up of the output pointers visible. The fourth, 9, has no
        // place in the text the holder gives back.
        zpsim::on(c.client, [](uint8_t* major, uint8_t* minor, uint8_t* revision, uint8_t* beta) {
            *major = 4;
            *minor = 10;
            *revision = 2;
            *beta = 9;
            return 0;
        });
        jobject version = jt::make("jkrptest/Holders$Version");
        EXPECT_EQ(jt::call<jint>(jt::kClx, c.native, version), 0) << c.native;
        EXPECT_EQ(jt::toString(version), "major=4;minor=10;revision=2;") << c.native;

        // A failed call is not examined; 8-bit values reach Java as 0 to 255.
        zpsim::on(c.client, [](uint8_t* major, uint8_t* minor, uint8_t* revision, uint8_t*) {
            *major = 200;
            *minor = 255;
            *revision = 0;
            // The outputs are filled although the call fails; the native is expected to pass them
            // on and still return 0.
            return ZP_ERR_NOT_SIMULATED;
        });
        jobject failed = jt::make("jkrptest/Holders$Version");
        EXPECT_EQ(jt::call<jint>(jt::kClx, c.native, failed), 0) << c.native;
        // 200 and 255 do not fit a signed byte: read as signed they would arrive as -56 and -1.
        EXPECT_EQ(jt::toString(failed), "major=200;minor=255;revision=0;") << c.native;
    }
}

TEST_F(Requester, VersionsOfTheWorld) {
    jobject requester = jt::make("com/tarvex/service/jkrp/clx/Version");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetRequesterVersion", requester), 0);
    EXPECT_EQ(jt::toString(requester), "4.10.2");
    jobject net = jt::make("com/tarvex/service/jkrp/clx/Version");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPGetZPNetVersion", net), 0);
    EXPECT_EQ(jt::toString(net), "1.21.3");

    // A holder without the full set of setters makes the native throw part of the way through.
    jobject partial = jt::make("jkrptest/Holders$PartialVersion");
    jt::call<jint>(jt::kClx, "ZPCGetRequesterVersion", partial);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intField(partial, "major"), 4);
    // major already holds the world's 4 while revision keeps its -1, so the values are written in
    // turn and the missing method ends the sequence.
    EXPECT_EQ(jt::intField(partial, "revision"), -1);
}

// Name settings -------------------------------------------------------------------------------

TEST_F(Requester, DefaultNameContextRoundTrip) {
    // The text already in the buffer shows that the native appends and does not replace.
    jobject name = jt::stringBuffer(u"context: ");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetDefNameContext", name), 0);
    EXPECT_EQ(jt::bufferText(name), u"context: OU=Staff.O=Zephra");
    // The size given to the client is 257: the longest context kept, 256 characters, plus the
    // terminator.
    EXPECT_EQ(zpsim::lastCall(ZPCGetDefNameContext).i(0), 257);

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetDefNameContext", jt::str("OU=Sales.O=Zephra")), 0);
    auto set = zpsim::lastCall(ZPCSetDefNameContext);
    // The length counts characters without the terminator: 8 for OU=Sales, 1 for the dot and 8 for
    // O=Zephra.
    EXPECT_EQ(set.i(0), 17);
    EXPECT_EQ(set.s(1), "OU=Sales.O=Zephra");
    // A fresh buffer is needed because the getter appends; the first one would still carry the old
    // context.
    jobject again = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetDefNameContext", again), 0);
    EXPECT_EQ(jt::bufferText(again), u"OU=Sales.O=Zephra");

    zpsim::returns(ZPCGetDefNameContext, ZP_ERR_INFO_BUFFER_TOO_SMALL);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetDefNameContext", again), ZP_ERR_INFO_BUFFER_TOO_SMALL);
    EXPECT_EQ(jt::bufferText(again), u"OU=Sales.O=Zephra") << "nothing appended on failure";
}

TEST_F(Requester, NamesAreCutToTheirBuffersAndTheLengthFollows) {
    struct Case {
        jt::ClxName native;
        ZPRESULT (*client)(uint32_t, const char*);
        // The number of characters that survive the cut, which is one less than the buffer size.
        int64_t kept;
    };
    for (const Case& c : {Case{"ZPCSetDefNameContext", ZPCSetDefNameContext, 256},
                          Case{"ZPCSetPrefDsTreeName", ZPCSetPrefDsTreeName, 32}}) {
        // 300 characters exceed both limits, so one input cuts to 256 for the context and to 32
        // for the tree.
        EXPECT_EQ(jt::call<jint>(jt::kClx, c.native, jt::str(std::string(300, 'a').c_str())), 0) << c.native;
        auto call = zpsim::lastCall(c.client);
        // The length passed on is that of the cut text, not the 300 of the Java string; a length
        // taken before the cut would run past the buffer.
        EXPECT_EQ(call.i(0), c.kept) << c.native;
        EXPECT_EQ(call.s(1), std::string(static_cast<size_t>(c.kept), 'a')) << c.native;
        // The length is measured with the whole buffer as its bound, 257 or 33 bytes, so the
        // search for the terminator stays inside it.
        EXPECT_EQ(zpsim::lastCall(ZPTextBoundedLength).i(1), c.kept + 1) << c.native;
    }
}

TEST_F(Requester, SettingANameThatCannotBeConvertedCallsNothing) {
    for (jt::ClxName native : jt::ClxNames{"ZPCSetDefNameContext", "ZPCSetPrefServerName", "ZPCSetPrefDsTreeName"}) {
        // The list of call names is compared exactly below, so calls from the previous round must
        // be gone.
        zpsim::clearCalls();
        // No script is set here: the simulated converter itself cannot map this character, and its
        // code is what the native must return.
        jstring name = jt::str(u"\u4E2D");
        jint rc;
        {
            jt::JniHooks hooks;
            rc = jt::call<jint>(jt::kClx, native, name);
            EXPECT_EQ(hooks.counts().stringCharsTaken, 0) << native;
        }
        EXPECT_EQ(rc, ZP_ERR_UNMAPPABLE_CHAR) << native << ": the conversion's own code";
        // The converter is the one function called, so the client's setting stays untouched when
        // the text cannot be converted.
        EXPECT_EQ(zpsim::callNames(), std::vector<std::string>({"ZPUSUnicodeToByte"})) << native;

        jt::call<jint>(jt::kClx, native, nullptr);
        EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException") << native;
    }
}

TEST_F(Requester, PreferredServerRoundTripAndItsConnection) {
    jobject name = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefServerName", name), 0);
    EXPECT_EQ(jt::bufferText(name), u"ZEPHRA1");
    // 48 characters of server name plus the terminator.
    EXPECT_EQ(zpsim::lastCall(ZPCGetPrefServerName).i(0), 49);

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetPrefServerName", jt::str("zephra3")), 0);
    // The name is the first argument here, whereas the context and tree setters take a length
    // before it.
    EXPECT_EQ(zpsim::lastCall(ZPCSetPrefServerName).s(0), "zephra3");
    jobject again = jt::stringBuffer(u"now ");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefServerName", again), 0);
    // Set in lower case and read back in upper case: the world stores the server's name, and the
    // native appends it after the text already there.
    EXPECT_EQ(jt::bufferText(again), u"now ZEPHRA3");

    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, static_cast<jint>(zpsim::world::kPreferredServer), handle), 0);
    // Opening by preference must follow the setting just made, so the new handle leads to ZEPHRA3
    // and not to the earlier ZEPHRA1.
    EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(jt::intValue(handle)))->server, "ZEPHRA3");

    jt::call<jint>(jt::kClx, "ZPCGetPrefServerName", nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

// Preferred tree ------------------------------------------------------------------------------

TEST_F(Requester, PreferredTreeIsAppendedOnlyWhenSet) {
    jobject tree = jt::stringBuffer(u"tree: ");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefDsTreeName", tree), 0);
    EXPECT_EQ(jt::bufferText(tree), u"tree: ZEPHRA_TREE");

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetPrefDsTreeName", jt::str("other_tree")), 0);
    // other_tree has 10 characters, terminator not counted.
    EXPECT_EQ(zpsim::lastCall(ZPCSetPrefDsTreeName).i(0), 10);
    jobject other = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefDsTreeName", other), 0);
    EXPECT_EQ(jt::bufferText(other), u"OTHER_TREE");

    // An empty name clears the setting, after which the getter reports that there is no preferred
    // tree.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetPrefDsTreeName", jt::str("")), 0);
    // The buffer from the previous step is reused on purpose: its old text shows that nothing is
    // appended when no tree is set.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefDsTreeName", other), kNoPreferredTree);
    EXPECT_EQ(jt::bufferText(other), u"OTHER_TREE") << "unchanged";
}

TEST_F(Requester, PreferredTreeFlagDecides) {
    struct Case {
        // Only the value 1 counts as set; the row with 2 shows that other nonzero values are
        // treated like 0.
        uint8_t flag;
        ZPRESULT code;
        jint expected;
        std::u16string text;
    };
    // The client's code is looked at first and the flag second. With flag 0, code 0 leads to
    // 34905, while a failing code is returned as it is.
    const Case cases[] = {
        {1, 0, 0, u"< SCRIPTED"},
        {0, 0, kNoPreferredTree, u"< "},
        {2, 0, kNoPreferredTree, u"< "},
        // A failed call gives the client's code, never 34905, whatever the flag.
        {1, ZP_ERR_INVALID_PARAMETER, ZP_ERR_INVALID_PARAMETER, u"< "},
        {0, ZP_ERR_INVALID_PARAMETER, ZP_ERR_INVALID_PARAMETER, u"< "},
    };
    for (const Case& c : cases) {
        // The name is written in every case, even with a failing code or a cleared flag, so a
        // filled buffer alone must not make the native append it.
        zpsim::on(ZPCGetPrefDsTreeName, [c](char* name, uint8_t* isSet) {
            std::strcpy(name, "SCRIPTED");
            *isSet = c.flag;
            return c.code;
        });
        jobject tree = jt::stringBuffer(u"< ");
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefDsTreeName", tree), c.expected) << int(c.flag) << " " << c.code;
        EXPECT_EQ(jt::bufferText(tree), c.text) << int(c.flag) << " " << c.code;
    }
}

TEST_F(Requester, PreferredTreeFlagStartsAtZeroForAFailedCall) {
    zpsim::returns(ZPCGetPrefDsTreeName, ZP_ERR_NOT_SIMULATED);  // writes neither output
    jobject tree = jt::stringBuffer(u"keep");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrefDsTreeName", tree), ZP_ERR_NOT_SIMULATED);
    // The client left the flag alone, so the recorded 0 is what the native put there before the
    // call. Without that start value a client that skips the flag would leave it undefined.
    EXPECT_EQ(zpsim::lastCall(ZPCGetPrefDsTreeName).bytes(1), std::vector<uint8_t>({0}));
    EXPECT_EQ(jt::bufferText(tree), u"keep");
}

// Security flags and features -----------------------------------------------------------------

TEST_F(Requester, SecurityFlagsToOptionalHolders) {
    // The holders start at -1, a value the world does not report here, so an unwritten holder
    // stands out.
    jobject enabled = jt::intHolder(-1), preferred = jt::intHolder(-1), required = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetSecurityFlags", enabled, preferred, required), 0);
    EXPECT_EQ(jt::intValue(enabled), 3);
    EXPECT_EQ(jt::intValue(preferred), 1);
    EXPECT_EQ(jt::intValue(required), 0);

    zpsim::on(ZPCGetSecurityFlags, [](uint32_t* a, uint32_t* b, uint32_t* c) {
        *a = 0x80000000;
        *b = 5;
        *c = 6;
        return 0;
    });
    // A null holder means the caller does not want that value: the outer two are skipped without
    // an exception and the middle one still gets its 5.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetSecurityFlags", nullptr, preferred, nullptr), 0);
    EXPECT_EQ(jt::intValue(preferred), 5);

    zpsim::on(ZPCGetSecurityFlags, [](uint32_t* a, uint32_t* b, uint32_t* c) {
        *a = *b = *c = 9;
        return ZP_ERR_INVALID_PARAMETER;
    });
    // The client filled all three outputs with 9, yet the holders keep their earlier values
    // because the call failed.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetSecurityFlags", enabled, preferred, required), ZP_ERR_INVALID_PARAMETER);
    EXPECT_EQ(jt::intValue(enabled), 3) << "nothing written on failure";
    EXPECT_EQ(jt::intValue(required), 0);

    jt::call<jint>(jt::kClx, "ZPCGetSecurityFlags", enabled, jt::make("jkrptest/Holders$NoSetter"), required);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intValue(enabled), 3) << "written before the failure";
}

TEST_F(Requester, SetSecurityFlagsPassesBothInts) {
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetSecurityFlags", 7, 4), 0);
    auto call = zpsim::lastCall(ZPCSetSecurityFlags);
    EXPECT_EQ(call.i(0), 7);
    EXPECT_EQ(call.i(1), 4);
    // 7 has bits 1, 2 and 4 set, so preferring 4 stays within what is enabled and the world
    // accepts the pair.
    EXPECT_EQ(world().securityEnabled, 7u);
    EXPECT_EQ(world().securityPreferred, 4u);
    // 2 is not among the bits of 1, so the pair is refused, and the enabled flags keep the 7 from
    // the accepted call.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetSecurityFlags", 1, 2), ZP_ERR_INVALID_PARAMETER)
        << "preferred flags must be enabled";
    EXPECT_EQ(world().securityEnabled, 7u);
}

TEST_F(Requester, QueryFeature) {
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCQueryFeature", 2), 0);
    EXPECT_EQ(zpsim::lastCall(ZPCQueryFeature).i(0), 2);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCQueryFeature", 4), ZP_ERR_FEATURE_NOT_SUPPORTED);
    zpsim::returns(ZPCQueryFeature, static_cast<ZPRESULT>(0x8899));
    // The code is widened without a sign: 0x8899 arrives as 34969, where a signed 16-bit reading
    // would give -30567.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCQueryFeature", 2), 0x8899);
}

}  // namespace
