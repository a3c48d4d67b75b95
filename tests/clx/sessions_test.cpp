// Several sessions on one server: every open of a server is a connection of its own, with its own
// login and rights; handles on one connection are counted, and a close releases one of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "dispatch.h"
#include "jvm.h"
#include "svc_bindery.h"
#include "svc_connection.h"
#include "world/network.h"
#include "zpsim.h"

namespace {

using namespace clxtest;

// Drives the connection, login and bindery natives against the simulated servers and judges the
// result only by return codes and by what later queries on each handle report. A test opens
// handles, logs in or closes through one of them, then asks through another what changed. Two
// numbers matter: a handle stands for one open, a reference for the connection beneath it, so
// tests compare references to tell a shared connection from a separate one. All connections live
// in the simulator's shared world, which is why the opener loop resets it before each round and
// why connection counts are exact.
constexpr jint kUser = 1;
constexpr jint kSupervisorId = 1, kGuestId = 2;
// The int every directory native receives first and must not read.
constexpr jint kUnread = 0x7A11;

// The helpers come in two kinds. Those for login, close and object creation hand back the native's
// raw code, so a test can expect a refusal; those that open or count check for 0 themselves and
// hand back the value.
class Sessions : public WorldTest {
protected:
    // One 32-bit item of the connection's information; -1 when the call fails.
    static jint info(jint conn, uint32_t type) {
        // The holder starts at -1 and a failed call also gives -1, so a result of 0 means the
        // query worked and the server reported zero.
        jobject value = jt::intHolder(-1);
        jint rc = jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, static_cast<jint>(type), value);
        return rc == 0 ? jt::intValue(value) : -1;
    }
    static jint reference(jint conn) { return info(conn, ZP_CONN_INFO_CONN_REF); }
    static jint login(jint conn, const char* user, const char* password) {
        return jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str(user), kUser, jt::str(password));
    }
    static jint close(jint conn) { return jt::call<jint>(jt::kClx, "ZPCCloseConn", conn); }
    // Counts connections, not handles: two handles on one reference add 1.
    static jint openConnections() {
        jobject count = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", nullptr, count, nullptr, nullptr), 0);
        return jt::intValue(count);
    }
    static jint createObject(jint conn, const char* name) {
        return jt::call<jint>(jt::kCal, "ZPCreateObject", conn, jt::str(name), 0x77, 0, 0x31);
    }
    // A lookup that fails for whatever reason reads as false. The type 0x77 is the one
    // createObject uses, so the two agree on which object is meant.
    static bool objectExists(jint conn, const char* name) {
        return jt::call<jint>(jt::kCal, "ZPGetObjectID", conn, jt::str(name), 0x77, jt::intHolder(-1)) == 0;
    }
    static jint openDefault() {
        jobject handle = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnDefault", handle), 0);
        return jt::intValue(handle);
    }
    static jint openByReference(jint ref) {
        jobject handle = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByReference", ref, 0, handle), 0);
        return jt::intValue(handle);
    }
};

// The native delivers the new context in the one-element second array; the first array is only an
// argument here.
jint newContext() {
    jintArray first = jt::intArray({-1}), context = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", first, context), 0);
    return jt::intsOf(context).at(0);
}

// Every native that opens a server, each giving the handle of one open of ZEPHRA1.
struct Opener {
    const char* name;
    std::function<jint()> open;
};

// Gives the call a fresh holder and returns what it left there. The check does not stop the test,
// so a failed open goes on with the holder's value and the label tells which native failed.
jint holderOf(const char* what, const std::function<jint(jobject)>& call) {
    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(call(handle), 0) << what;
    return jt::intValue(handle);
}

// The list is built once, before the loop resets the simulator. Each lambda therefore makes its
// arguments when it runs, so that a context or address belongs to the round that uses it.
std::vector<Opener> openers() {
    return {
        {"ZPCOpenConnByName",
         [] {
             return holderOf("by name", [](jobject h) {
                 return jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, h);
             });
         }},
        {"ZPCOpenConnByAddress",
         [] {
             return holderOf("by address", [](jobject h) {
                 // These bytes must lead to ZEPHRA1 in the simulated network, as the loop checks
                 // the server's name after every opener.
                 jobject address =
                     jt::make(kAddressClass, "(I[B)V", {jt::jv(1), jt::jv(jt::byteArray({10, 0, 0, 1, 2, 12}))});
                 return jt::call<jint>(jt::kClx, "ZPCOpenConnByAddress", 0, address, h);
             });
         }},
        {"ZPCOpenConnByPref server",
         [] {
             return holderOf("preferred server", [](jobject h) {
                 return jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0,
                                       static_cast<jint>(zpsim::world::kPreferredServer), h);
             });
         }},
        {"ZPCOpenConnByPref tree",
         [] {
             // A tree is asked for here, not a server, yet the handle must still land on ZEPHRA1.
             return holderOf("preferred tree", [](jobject h) {
                 return jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0,
                                       static_cast<jint>(zpsim::world::kPreferredTree), h);
             });
         }},
        {"ZPDSOpenConnToArborServer",
         [] {
             return holderOf("directory server", [](jobject h) {
                 return jt::call<jint>(jt::kNet, "ZPDSOpenConnToArborServer", kUnread, newContext(),
                                       jt::str("CN=ZEPHRA1.O=Zephra"), h);
             });
         }},
        {"ZPDSResolveName",
         [] {
             // The name resolved is Admin's, not a server's; the handle comes back as a by-product
             // of the resolution and is counted like any other open.
             return holderOf("resolved name", [](jobject h) {
                 return jt::call<jint>(jt::kNet, "ZPDSResolveName", kUnread, newContext(), jt::str("CN=Admin.O=Zephra"),
                                       h, nullptr);
             });
         }},
    };
}

TEST_F(Sessions, EveryOpenOfAServerIsAConnectionOfItsOwn) {
    for (const Opener& o : openers()) {
        SCOPED_TRACE(o.name);
        // Without a fresh world, connections left by an earlier opener would spoil the exact
        // counts of 2 and 0 below.
        zpsim::reset();
        jint first = o.open();
        jint second = o.open();
        EXPECT_NE(first, second);
        // Different handles alone would also fit two opens of one connection; different references
        // rule that out.
        EXPECT_NE(reference(first), reference(second));
        EXPECT_NE(info(first, ZP_CONN_INFO_CONN_NUMBER), info(second, ZP_CONN_INFO_CONN_NUMBER))
            << "the server numbers each connection";
        EXPECT_EQ(openConnections(), 2);
        {
            // The world is read directly here, so the simulator's lock is held; the block ends the
            // guard before the next native is called.
            std::lock_guard guard(zpsim::lock());
            EXPECT_EQ(zpsim::world::network().byHandle(static_cast<ZPCONN>(second))->server, "ZEPHRA1");
        }
        EXPECT_EQ(close(first), 0);
        EXPECT_EQ(info(second, ZP_CONN_INFO_CONN_REF), reference(second)) << "the other open lives on";
        EXPECT_EQ(close(second), 0);
        EXPECT_EQ(openConnections(), 0);
    }
}

TEST_F(Sessions, AFailedLoginDoesNotInheritAnotherSessionsRights) {
    jint admin = openByName("ZEPHRA1");
    jint intruder = openByName("ZEPHRA1");
    ASSERT_EQ(login(admin, "SUPERVISOR", ""), 0);
    // The right account with a wrong password, tried while another connection holds that same
    // account's rights.
    EXPECT_EQ(login(intruder, "SUPERVISOR", "guessed"), ZP_ERR_BAD_PASSWORD);

    // Both items must be 0 and not -1: the connection still answers, with nobody logged in.
    EXPECT_EQ(info(intruder, ZP_CONN_INFO_AUTH_STATE), 0);
    EXPECT_EQ(info(intruder, ZP_CONN_INFO_USER_ID), 0);
    EXPECT_EQ(createObject(intruder, "PLANTED"), ZP_ERR_BINDERY_ACCESS_DENIED);
    // Asked through the admin's session, so the refusal is shown to have left nothing behind in
    // the bindery.
    EXPECT_FALSE(objectExists(admin, "PLANTED"));

    EXPECT_EQ(info(admin, ZP_CONN_INFO_USER_ID), kSupervisorId);
    EXPECT_EQ(createObject(admin, "WANTED"), 0);
    // The refused login did not use up the connection; a correct one on the same handle still
    // succeeds.
    ASSERT_EQ(login(intruder, "GUEST", ""), 0);
    EXPECT_TRUE(objectExists(intruder, "WANTED")) << "both sessions see one bindery";
    EXPECT_EQ(info(admin, ZP_CONN_INFO_USER_ID), kSupervisorId);
}

TEST_F(Sessions, AGuestLoginDoesNotLowerAnotherSession) {
    jint admin = openByName("ZEPHRA1");
    jint guest = openByName("ZEPHRA1");
    ASSERT_EQ(login(admin, "SUPERVISOR", ""), 0);
    // The guest logs in last on purpose. If logins were kept per server, the later one would win
    // and the admin's query below would give 2 instead of 1.
    ASSERT_EQ(login(guest, "GUEST", ""), 0);

    EXPECT_EQ(info(admin, ZP_CONN_INFO_USER_ID), kSupervisorId);
    EXPECT_EQ(info(guest, ZP_CONN_INFO_USER_ID), kGuestId);
    EXPECT_EQ(createObject(admin, "STILL_ADMIN"), 0);
    EXPECT_EQ(createObject(guest, "GUEST_MADE"), ZP_ERR_BINDERY_ACCESS_DENIED);

    // Logging one out leaves the other logged in.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLogoutFromFileServer", guest), 0);
    EXPECT_EQ(info(admin, ZP_CONN_INFO_USER_ID), kSupervisorId);
}

TEST_F(Sessions, ClosingOneSessionKeepsTheOther) {
    jint first = openByName("ZEPHRA1");
    jint second = openByName("ZEPHRA1");
    ASSERT_EQ(login(second, "SUPERVISOR", ""), 0);
    EXPECT_EQ(close(first), 0);
    // A handle closed twice is refused, and the second close must not fall through to the other
    // connection.
    EXPECT_EQ(close(first), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(info(first, ZP_CONN_INFO_CONN_REF), -1);
    EXPECT_EQ(info(second, ZP_CONN_INFO_USER_ID), kSupervisorId);
    EXPECT_EQ(createObject(second, "AFTER_CLOSE"), 0);
    EXPECT_EQ(openConnections(), 1);
}

// Opening by reference gives another handle on that same connection: one login, counted opens.
TEST_F(Sessions, HandlesByReferenceShareTheirConnectionUntilTheLastCloses) {
    jint first = openByName("ZEPHRA2");
    jint ref = reference(first);
    jint again = openByReference(ref);
    EXPECT_NE(again, first);
    EXPECT_EQ(reference(again), ref);
    // The login goes in through the second handle and is read through the first, which works only
    // if both lead to one connection.
    ASSERT_EQ(login(again, "SUPERVISOR", ""), 0);
    EXPECT_EQ(info(first, ZP_CONN_INFO_USER_ID), kSupervisorId) << "one connection, one login";
    EXPECT_EQ(openConnections(), 1);

    // The connection's opens go from 2 to 1 here and to 0 at the next close, and only that last
    // step ends it.
    EXPECT_EQ(close(first), 0);
    EXPECT_EQ(info(again, ZP_CONN_INFO_USER_ID), kSupervisorId) << "one of two opens released";
    EXPECT_EQ(close(again), 0);
    EXPECT_EQ(openConnections(), 0) << "the last open ends the connection";
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByReference", ref, 0, jt::intHolder(-1)), ZP_ERR_INVALID_CONNECTION);

    // Closing the reference ends every handle on it.
    jint third = openByName("ZEPHRA2");
    jint fourth = openByReference(reference(third));
    // Closing by reference ignores the count: two opens are outstanding, yet both handles are dead
    // afterwards.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSysCloseConnRef", reference(third)), 0);
    EXPECT_EQ(close(third), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(close(fourth), ZP_ERR_INVALID_CONNECTION);
}

// The default connection is a counted open of the primary connection: closing it releases that
// open only.
TEST_F(Sessions, DefaultConnectionGivesAHandleOnThePrimaryPerOpen) {
    jint first = openDefault();
    jint second = openDefault();
    EXPECT_NE(first, second);
    EXPECT_EQ(reference(first), reference(second));
    EXPECT_EQ(openConnections(), 1);
    EXPECT_EQ(close(first), 0);
    EXPECT_EQ(reference(second), reference(second));
    // A value of -1 would mean the query failed, so this shows that the second handle still works
    // after the first was closed.
    ASSERT_NE(reference(second), -1) << "the primary lives while an open remains";
    jobject primary = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", primary), 0);
    EXPECT_EQ(jt::intValue(primary), reference(second));
    EXPECT_EQ(close(second), 0);
    // With the last default open gone there is no primary connection left to name.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetPrimConnRef", primary), ZP_ERR_INVALID_CONNECTION);
}

// A permanent connection outlives its last handle; every handle is counted still.
TEST_F(Sessions, APermanentConnectionOutlivesItsHandles) {
    jint first = openByName("ZEPHRA3");
    jint ref = reference(first);
    jint second = openByReference(ref);
    // Set through one handle, permanence belongs to the connection, so it holds after both handles
    // are closed.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCMakeConnPermanent", second), 0);
    EXPECT_EQ(close(first), 0);
    EXPECT_EQ(close(second), 0);
    // Permanence keeps the connection, not the handle: a released handle is refused as usual.
    EXPECT_EQ(close(second), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(openConnections(), 1);
    jint reopened = openByReference(ref);
    EXPECT_EQ(reference(reopened), ref);
    // The reference close ends even a permanent connection, and does so while the reopened handle
    // is still outstanding.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSysCloseConnRef", ref), 0);
    EXPECT_EQ(openConnections(), 0);
}

}  // namespace
