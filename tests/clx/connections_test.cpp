// Connection handles through ClxJNI: the open natives, close, primary connection, licensing,
// permanence, security level, broadcast mode and the count of open connections.
#include <gtest/gtest.h>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "jvm.h"
#include "svc_connection.h"
#include "world/network.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

using namespace clxtest;

// The tests work in two ways. Some replace a client function with zpsim::on or zpsim::returns and
// then check the recorded arguments, which pins down what the native itself passes and writes. The
// others let the simulated network answer and check its state afterwards. Output holders mostly
// start at -1, so a value that was never written can be told from a written 0.
class Connections : public WorldTest {
protected:
    // Reads info type 3, the connection's reference, which several handles can share. The check
    // inside does not stop the test: if the lookup fails without writing, the result is -1, and
    // two such failures would compare as equal.
    static jint referenceOf(jint conn) {
        jobject reference = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, 3, reference), 0);
        return jt::intValue(reference);
    }
    // The second holder of ZPCGetNumConns.
    static jint openConnections() {
        // Null is accepted for the other three holders, so only the count is written back.
        jobject count = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", nullptr, count, nullptr, nullptr), 0);
        return jt::intValue(count);
    }
    // The signature string must match the constructor exactly, an int followed by a byte array,
    // because JNI looks constructors up by it.
    static jobject address(jint type, std::vector<uint8_t> bytes) {
        return jt::make(kAddressClass, "(I[B)V", {jt::jv(type), jt::jv(jt::byteArray(bytes))});
    }
};

// Opening ----------------------------------------------------------------------------------

TEST_F(Connections, OpenByNamePassesItsArgumentsInOrderAndWritesTheHandle) {
    // The handler replaces the simulated open, so 77 can reach the holder only through the
    // native's own output variable.
    zpsim::on(ZPCOpenConnByName, [](ZPCONN, const char*, uint32_t, uint32_t, uint32_t, ZPCONN* conn) {
        *conn = 77;
        return 0;
    });
    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 5, jt::str("zephra1"), 2, 3, handle), 0);
    auto call = zpsim::lastCall(ZPCOpenConnByName);
    // Java supplies four values and the holder, while the client function takes five values and a
    // pointer. The arguments 5, 2 and 3 all differ, so a swapped pair would fail here. The fifth
    // value, 0, is added by the native. The name arrives in lower case, just as Java gave it.
    EXPECT_EQ(call.i(0), 5);
    EXPECT_EQ(call.s(1), "zephra1");
    EXPECT_EQ(call.i(2), 2);
    EXPECT_EQ(call.i(3), 3);
    EXPECT_EQ(call.i(4), 0);
    EXPECT_EQ(jt::intValue(handle), 77);
}

TEST_F(Connections, OpenByNameCutsTheNameTo48Bytes) {
    // The long name is cut rather than refused: of the 60 characters, 48 reach the client, and the
    // error is simply the network's answer for a server it does not know.
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str(std::string(60, 'N').c_str()), 0, 0, jt::intHolder()),
        ZP_ERR_NO_SUCH_SERVER);
    EXPECT_EQ(zpsim::lastCall(ZPCOpenConnByName).s(1), std::string(48, 'N'));
}

TEST_F(Connections, OpenByNameOpensANewConnectionToTheNamedServer) {
    jint first = openByName("zephra2");
    EXPECT_NE(first, 0);
    auto& connections = zpsim::world::network().connections;
    // Stops the test if the count is wrong, because the next lines index element 0.
    ASSERT_EQ(connections.size(), 1u);
    // The request was in lower case but the connection records the upper-case name, so names match
    // without regard to case.
    EXPECT_EQ(connections[0].server, "ZEPHRA2");
    EXPECT_EQ(static_cast<jint>(connections[0].reference), referenceOf(first));
    jint second = openByName("ZEPHRA2");
    EXPECT_NE(second, first);
    EXPECT_NE(referenceOf(second), referenceOf(first)) << "a server already connected gets another connection";
    EXPECT_NE(openByName("ZEPHRA3"), first);
    // Two opens to one server and one to another make three connections; nothing is shared between
    // them.
    EXPECT_EQ(openConnections(), 3);
}

TEST_F(Connections, OpenByNameFailuresWriteNoHandle) {
    jobject handle = jt::intHolder(-1);
    // One holder serves both failing calls, so the single check for -1 at the end covers an
    // unknown server as well as an unknown start connection.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("NOWHERE"), 0, 0, handle),
              ZP_ERR_NO_SUCH_SERVER);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 999, jt::str("ZEPHRA1"), 0, 0, handle),
              ZP_ERR_INVALID_CONNECTION)
        << "an unknown start connection";
    EXPECT_EQ(jt::intValue(handle), -1);
}

TEST_F(Connections, OpenByNameWithAnUnmappableNameGives34887WithoutACall) {
    jobject handle = jt::intHolder(-1);
    jstring name = jt::str(u"\u4E2D\u6587");  // no form in the single-byte code page
    jint rc;
    {
        // The inner block ends the life of the hooks right after the one native call, so the
        // counts are read while they cover only that call.
        jt::JniHooks hooks;
        rc = jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, name, 0, 0, handle);
        // The string is fetched with one region copy, without taking its character buffer, so no
        // buffer has to be released on the failure path.
        EXPECT_EQ(hooks.counts().stringRegionsRead, 1);
        EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
    }
    // This conversion failure gets a code of its own, and the client is never asked to open
    // anything.
    EXPECT_EQ(rc, kConnectionNameUnconvertible);
    EXPECT_EQ(zpsim::callCount(ZPCOpenConnByName), 0u);
    EXPECT_EQ(jt::intValue(handle), -1);

    // Any other conversion code is returned as it is.
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_TEXT_BAD_SIZE);
    // The name is plain ASCII and would convert, so the failure comes only from the forced result.
    // The call count of 0 that follows covers both halves of the test.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle), ZP_ERR_TEXT_BAD_SIZE);
    EXPECT_EQ(zpsim::callCount(ZPCOpenConnByName), 0u);
}

TEST_F(Connections, OpenByPrefSwapsTheTwoInts) {
    zpsim::on(ZPCOpenConnByPref, [](uint32_t, uint32_t, uint32_t, ZPCONN* conn) {
        *conn = 12;
        return 0;
    });
    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 1, 2, handle), 0);
    auto call = zpsim::lastCall(ZPCOpenConnByPref);
    // Java passed 1 then 2, and the client receives 2 then 1. The values must differ for the swap
    // to be visible; equal ones would pass either way.
    EXPECT_EQ(call.i(0), 2);
    EXPECT_EQ(call.i(1), 1);
    EXPECT_EQ(call.i(2), 0);
    EXPECT_EQ(jt::intValue(handle), 12);
}

TEST_F(Connections, OpenByPrefOpensThePreferredServerOrTree) {
    jobject handle = jt::intHolder(-1);
    // Java passes (open state, preference type).
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, static_cast<jint>(zpsim::world::kPreferredServer), handle), 0);
    EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(jt::intValue(handle)))->server, "ZEPHRA1");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, static_cast<jint>(zpsim::world::kPreferredTree), handle),
              0);
    EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(jt::intValue(handle)))->server, "ZEPHRA1")
        << "the tree's first server";
    // Both preferences lead to the same server, yet each open adds a connection, giving two.
    EXPECT_EQ(openConnections(), 2);

    jobject untouched = jt::intHolder(-1);
    // An unknown preference type is refused as a bad parameter. The case after it uses a valid
    // type with no tree to resolve, which gives a different code.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, 9, untouched), ZP_ERR_INVALID_PARAMETER);
    zpsim::world::network().requester.preferredTree.clear();
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, static_cast<jint>(zpsim::world::kPreferredTree), untouched),
        ZP_ERR_NO_SUCH_SERVER);
    EXPECT_EQ(jt::intValue(untouched), -1);
}

TEST_F(Connections, OpenByAddressBuildsTheAddressRecordFromTheObject) {
    std::vector<uint8_t> seen;
    ZPTransportAddress record{};
    zpsim::on(ZPCOpenConnByAddress, [&](const ZPTransportAddress* a, uint32_t, uint32_t, ZPCONN* conn) {
        record = *a;
        // The bytes are copied while the call is still running, so the later comparison does not
        // depend on the native's buffer outliving the call. Only type and length are read from the
        // copied record.
        seen.assign(a->address, a->address + a->length);
        *conn = 31;
        return 0;
    });
    // The byte 200 is above 127, so Java holds it as -56. It has to reach the client as 200 again,
    // which shows that the bits pass through unchanged.
    jobject target = address(7, {1, 2, 3, 200});
    jobject handle = jt::intHolder(-1);
    jint rc;
    {
        jt::JniHooks hooks;
        rc = jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 4, target, handle);
        // The address array is copied in once and never written back, so the Java object keeps its
        // contents.
        EXPECT_EQ(hooks.counts().byteRegionsRead, 1);
        EXPECT_EQ(hooks.counts().byteRegionsWritten, 0);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(record.type, 7u);
    EXPECT_EQ(record.length, 4u);
    EXPECT_EQ(seen, std::vector<uint8_t>({1, 2, 3, 200}));
    auto call = zpsim::lastCall(ZPCOpenConnByAddress);
    // The record takes argument 0, so Java's 4 moves to argument 1, and the native adds the 0
    // after it.
    EXPECT_EQ(call.i(1), 4);
    EXPECT_EQ(call.i(2), 0);
    EXPECT_EQ(jt::intValue(handle), 31);
}

TEST_F(Connections, OpenByAddressFindsTheServerAtThatAddress) {
    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, address(1, {10, 0, 0, 3, 2, 12}), handle), 0);
    EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(jt::intValue(handle)))->server, "ZEPHRA3");

    jobject untouched = jt::intHolder(-1);
    // One byte differs from the address that was found, 9 in place of 3, and that is enough to
    // miss.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, address(1, {10, 0, 0, 9, 2, 12}), untouched),
              ZP_ERR_NO_SUCH_SERVER);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, address(2, {10, 0, 0, 3, 2, 12}), untouched),
              ZP_ERR_NO_SUCH_SERVER)
        << "another address type";
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, address(1, {}), untouched), ZP_ERR_NO_SUCH_SERVER)
        << "an empty address reaches the client";
    // An empty array is not an error for the native: it makes the call with length 0 and leaves
    // the refusal to the client. A null array is treated differently and throws.
    EXPECT_EQ(zpsim::lastCall(ZPCOpenConnByAddress).as<ZPTransportAddress>(0).length, 0u);
    EXPECT_EQ(jt::intValue(untouched), -1);
}

TEST_F(Connections, OpenByAddressWithANullArrayThrowsWithoutACall) {
    // The address object itself is valid and only the array inside it is null, so the exception
    // must come from the check on what getAddress() returns.
    jobject target = jt::make(kAddressClass, "(I[B)V", {jt::jv(1), jt::jv(nullptr)});
    jobject handle = jt::intHolder(-1);
    jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, target, handle);
    // The native's return value is ignored because an exception is pending. It is taken before the
    // holder is read, since JNI permits very few calls while one is pending.
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.NullPointerException");
    EXPECT_EQ(t.message, "client.ZPCOpenConnByAddress calling address.getAddress() - NATIVE");
    EXPECT_EQ(zpsim::callCount(ZPCOpenConnByAddress), 0u);
    EXPECT_EQ(jt::intValue(handle), -1);
}

TEST_F(Connections, OpenByAddressWithoutTheAddressMethodsStopsBeforeTheCall) {
    // An int holder stands in for the address object. It lacks the address methods, so the method
    // lookup fails; the null object below fails with a different exception. Neither gets as far as
    // the client.
    jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, jt::intHolder(), jt::intHolder());
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, nullptr, jt::intHolder());
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPCOpenConnByAddress), 0u);
}

TEST_F(Connections, OpenByReferenceAndDefaultPassTheirArguments) {
    zpsim::on(ZPCOpenConnByReference, [](ZPCONNREF, uint32_t, uint32_t, ZPCONN* conn) {
        *conn = 40;
        return 0;
    });
    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByReference", 0x123, 6, handle), 0);
    auto call = zpsim::lastCall(ZPCOpenConnByReference);
    EXPECT_EQ(call.i(0), 0x123);
    EXPECT_EQ(call.i(1), 6);
    EXPECT_EQ(call.i(2), 0);
    EXPECT_EQ(jt::intValue(handle), 40);

    // The handler writes 41 and still reports failure. A native that copied the output without
    // testing the code first would replace the 40 left by the previous open.
    zpsim::on(ZPGetDefaultConnectionID, [](ZPCONN* conn) {
        *conn = 41;
        return ZP_ERR_NO_SUCH_SERVER;
    });
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnDefault", handle), ZP_ERR_NO_SUCH_SERVER);
    EXPECT_EQ(jt::intValue(handle), 40) << "a failed call writes no handle";
}

TEST_F(Connections, DefaultConnectionIsThePrimaryOrThePreferredServer) {
    jobject handle = jt::intHolder(-1), reference = jt::intHolder(-1);
    // Nothing has been opened yet, so there is no primary connection to report.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", reference), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::intValue(reference), -1);

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnDefault", handle), 0);
    jint preferred = jt::intValue(handle);
    EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(preferred))->server, "ZEPHRA1");
    // Opening the default with no primary connection goes to the preferred server and also makes
    // that connection the primary one.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", reference), 0);
    EXPECT_EQ(jt::intValue(reference), referenceOf(preferred));

    jint other = openByName("ZEPHRA3");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetPrimConn", other), 0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnDefault", handle), 0);
    // A handle and a connection are separate things: the default open returns a new handle, while
    // the reference shows that it leads to the connection just made primary.
    EXPECT_NE(jt::intValue(handle), other) << "a handle of its own";
    EXPECT_EQ(referenceOf(jt::intValue(handle)), referenceOf(other)) << "on the primary connection";
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", reference), 0);
    EXPECT_EQ(jt::intValue(reference), referenceOf(other));
}

// One-int natives ----------------------------------------------------------------------------

TEST_F(Connections, OneIntNativesPassTheirIntAndReturnTheClientCode) {
    struct Case {
        jt::ClxName native;
        ZPRESULT (*client)(uint32_t);
    };
    // Seven natives map to six client functions, because ZPCSpecialLicenseConn ends in the same
    // client call as ZPCLicenseConn.
    const Case cases[] = {
        {"ZPCSetPrimConn", ZPCSetPrimConn},         {"ZPCCloseConn", ZPCCloseConn},
        {"ZPCSysCloseConnRef", ZPCSysCloseConnRef}, {"ZPCMakeConnPermanent", ZPCMakeConnPermanent},
        {"ZPCLicenseConn", ZPCLicenseConn},         {"ZPCSpecialLicenseConn", ZPCLicenseConn},
        {"ZPCUnlicenseConn", ZPCUnlicenseConn},
    };
    for (const Case& c : cases) {
        // Clearing inside the loop keeps the counts to one row. Without it, the second row that
        // uses ZPCLicenseConn would see two calls.
        zpsim::clearCalls();
        // 0x8899 is 34969 and must come back as that positive int. If it were narrowed to a signed
        // 16-bit value on the way, it would turn negative.
        zpsim::returns(c.client, static_cast<ZPRESULT>(0x8899));
        EXPECT_EQ(jt::call<jint>(jt::kClx, c.native, -7), 0x8899) << c.native;
        ASSERT_EQ(zpsim::callCount(c.client), 1u) << c.native;
        // The client parameter is unsigned 32-bit, so -7 is recorded as 4294967289. The cast
        // through uint32_t gives the expected value the same form.
        EXPECT_EQ(zpsim::lastCall(c.client).i(0), static_cast<int64_t>(static_cast<uint32_t>(-7))) << c.native;
        EXPECT_EQ(zpsim::callNames().size(), 1u) << c.native << " makes one client call";
    }
}

TEST_F(Connections, RenegotiateSecurityLevelPassesConnAndLevel) {
    jint conn = openByName("ZEPHRA1");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCRenegotiateSecurityLevel", conn, 2), 0);
    auto call = zpsim::lastCall(ZPCRenegotiateSecurityLevel);
    EXPECT_EQ(call.i(0), conn);
    EXPECT_EQ(call.i(1), 2);
    // Looks past the return code to confirm that the level was stored on the connection itself.
    EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(conn))->securityLevel, 2u);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCRenegotiateSecurityLevel", conn, 4), ZP_ERR_INVALID_PARAMETER)
        << "a flag the requester has not enabled";
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCRenegotiateSecurityLevel", 999, 1), ZP_ERR_INVALID_CONNECTION);
}

TEST_F(Connections, PrimaryLicensingAndPermanenceInTheWorld) {
    jint first = openByName("ZEPHRA1");
    jint second = openByName("ZEPHRA2");
    // The reference is saved now because the handle is closed further down and can no longer be
    // used to look it up.
    jint secondRef = referenceOf(second);
    jobject value = jt::intHolder(-1);

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetPrimConn", second), 0);
    jobject primary = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", primary), 0);
    EXPECT_EQ(jt::intValue(primary), secondRef);

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSpecialLicenseConn", first), 0);
    // Info type 10 reports the licensed state: 1 after licensing, 0 after the release below.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", first, 0, 10, value), 0);
    EXPECT_EQ(jt::intValue(value), 1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCUnlicenseConn", first), 0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", first, 0, 10, value), 0);
    EXPECT_EQ(jt::intValue(value), 0);

    // A permanent connection outlives its handle and can be reopened by reference.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCMakeConnPermanent", second), 0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCCloseConn", second), 0);
    // The handle is gone after the first close even though its connection lives on, so closing it
    // again is an error.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCCloseConn", second), ZP_ERR_INVALID_CONNECTION);
    // The count covers connections and not handles: the first one is still open, and the permanent
    // second one remains without a handle.
    EXPECT_EQ(openConnections(), 2);
    jobject reopened = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByReference", secondRef, 0, reopened), 0);
    EXPECT_NE(jt::intValue(reopened), second);
    EXPECT_EQ(referenceOf(jt::intValue(reopened)), secondRef);

    // Closing the reference ends it, permanent or not; the primary connection goes with it.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSysCloseConnRef", secondRef), 0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSysCloseConnRef", secondRef), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", primary), ZP_ERR_INVALID_CONNECTION);
    // Reopening by reference worked before the system close and fails after it, so permanence does
    // not protect against that close.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByReference", secondRef, 0, reopened), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCCloseConn", first), 0);
    // The first connection was never made permanent, so closing its handle ends it and none are
    // left.
    EXPECT_EQ(openConnections(), 0);
}

// Broadcast mode ---------------------------------------------------------------------------

TEST_F(Connections, SetConnInfoLongSetsTheBroadcastModeOnly) {
    jint conn = openByName("ZEPHRA1");
    // Type 2 is the broadcast mode. The new value travels in a holder object, which the native
    // reads before it calls ZPSetBroadcastMode with a plain number.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetConnInfoLong", conn, 2, jt::intHolder(3)), 0);
    auto call = zpsim::lastCall(ZPSetBroadcastMode);
    EXPECT_EQ(call.i(0), conn);
    EXPECT_EQ(call.i(1), 3);
    jobject mode = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, 2, mode), 0);
    EXPECT_EQ(jt::intValue(mode), 3);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetConnInfoLong", 999, 2, jt::intHolder(1)), ZP_ERR_INVALID_CONNECTION);
}

TEST_F(Connections, SetConnInfoLongRefusesOtherTypesWithoutReadingTheValue) {
    zpsim::clearCalls();
    jobject noGetter = jt::make("jkrptest/Holders$NoSetter");  // has no getIntValue
    // The holder would throw if its value were read, so the absence of an exception shows that the
    // type is checked first. The empty call list further down shows that the client is not asked
    // either.
    for (jint type : {0, 1, 3, 7, 12}) {
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetConnInfoLong", 1, type, noGetter), kUnsupportedInfoType) << type;
        EXPECT_FALSE(jt::takeException()) << type;
    }
    EXPECT_TRUE(zpsim::callNames().empty());

    // The same holder with the supported type does throw, which proves that the silence in the
    // loop came from the type check and not from a harmless holder.
    jt::call<jint>(jt::kClx, "ZPCSetConnInfoLong", 1, 2, noGetter);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(zpsim::callCount(ZPSetBroadcastMode), 0u);
}

// Counting connections ---------------------------------------------------------------------

TEST_F(Connections, GetNumConnsScansUntilNoMoreConnections) {
    openByName("ZEPHRA1");
    openByName("ZEPHRA2");
    openByName("ZEPHRA3");
    // Drops the calls made while opening, so that the first recorded name and the scan count
    // belong to ZPCGetNumConns alone.
    zpsim::clearCalls();
    jobject limit = jt::intHolder(-1), count = jt::intHolder(-1), third = jt::intHolder(-1), fourth = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", limit, count, third, fourth), 0);
    auto scans = zpsim::calls(ZPCScanConnRefs);
    // Three connections take four scans, because the last one is needed to learn that there are no
    // more. That end code counts as success, and the native returns 0.
    EXPECT_EQ(scans.size(), 4u);
    EXPECT_EQ(scans.front().as<uint32_t>(0), 0u) << "the scan starts at index 0";
    EXPECT_EQ(jt::intValue(limit), 32);
    EXPECT_EQ(jt::intValue(count), 3);
    EXPECT_EQ(jt::intValue(third), 0);
    EXPECT_EQ(jt::intValue(fourth), 0);
    EXPECT_EQ(zpsim::callNames().front(), "ZPGetMaxConns");
}

TEST_F(Connections, GetNumConnsWidensTheLimitAndIgnoresItsCode) {
    zpsim::on(ZPGetMaxConns, [](uint16_t* limit) {
        *limit = 0xFFFF;
        return ZP_ERR_INVALID_PARAMETER;
    });
    jobject limit = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", limit, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(jt::intValue(limit), 65535);
}

TEST_F(Connections, GetNumConnsReturnsAnyOtherScanCodeAndWritesNothing) {
    openByName("ZEPHRA1");
    zpsim::returns(ZPCScanConnRefs, ZP_ERR_INVALID_PARAMETER);
    jobject limit = jt::intHolder(-1), count = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", limit, count, jt::intHolder(-1), jt::intHolder(-1)),
              ZP_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zpsim::callCount(ZPCScanConnRefs), 1u);
    // The limit is asked for before the scan, yet its holder stays at -1: holders are written only
    // once the scan has ended normally.
    EXPECT_EQ(jt::intValue(limit), -1);
    EXPECT_EQ(jt::intValue(count), -1);

    // A failure after some connections were counted is returned too.
    zpsim::on(ZPCScanConnRefs, [](uint32_t* index, ZPCONNREF* reference) {
        *index = 1;
        *reference = 5;
        return 0;
    });
    zpsim::returns(ZPCScanConnRefs, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", limit, count, nullptr, nullptr), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::intValue(count), -1);
}

TEST_F(Connections, GetNumConnsStopsAtAHolderWithoutSetValue) {
    jobject count = jt::intHolder(-1);
    // Holders are filled in parameter order. The first has no setter, so the exception stops the
    // native before it reaches the count in second place.
    jt::call<jint>(jt::kClx, "ZPCGetNumConns", jt::make("jkrptest/Holders$NoSetter"), count, nullptr, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intValue(count), -1) << "later holders are not written";
}

}  // namespace
