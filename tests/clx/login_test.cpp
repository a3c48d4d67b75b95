// File-server login and logout, and bindery object passwords, through ClxJNI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "dispatch.h"
#include "jvm.h"
#include "secret_watch.h"
#include "svc_bindery.h"
#include "svc_connection.h"
#include "world/network.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

// Calls the login, logout and password natives by name through jt::call, and judges them by the
// returned code, the calls recorded in zpsim and the login state in the simulated world. The
// earlier tests mostly script the client or the text converters, so they can pin argument order,
// conversion order, truncation and wiping without a real connection. The last two open a
// connection first and let the world answer. In the supervisor test the steps depend on one
// another: the password set near the start is the one later logins and verifications are held
// against.
class FileServerLogin : public clxtest::WorldTest {};

using PasswordCheck = ZPRESULT(ZPCONN, const char*, uint16_t, const char*);

// The natives of shape (conn, name, type, password) and the client function each calls.
struct PasswordNative {
    jt::ClxName name;
    // Doubles as the key for scripting the client function and for looking up its recorded calls,
    // so it has to be the function that the native in name ends up calling.
    PasswordCheck* client;
};
// ZPChangeObjectPassword takes a second password and so does not fit this shape; the tests below
// cover it separately through changePassword.
const PasswordNative kPasswordNatives[] = {
    {"ZPLoginToFileServer", ZPLoginToFileServer},
    {"ZPVerifyObjectPassword", ZPVerifyObjectPassword},
};

// A connection to the server, opened with the connection library as an application would.
ZPCONN openConnection(const char* server) {
    // A failed open is reported but still returns, because gtest's fatal ASSERT macros cannot be
    // used in a function that returns a value.
    ZPCONN conn = 0;
    EXPECT_EQ(ZPCOpenConnByName(0, server, 0, 0, 0, &conn), 0);
    EXPECT_NE(conn, 0u);
    // Drops the calls made by the open itself, so a test that looks at recorded calls starts from
    // its own.
    zpsim::clearCalls();
    return conn;
}

// The bindery object the connection is logged in as, if any.
std::optional<uint32_t> loggedInAs(ZPCONN conn) {
    // The world is read directly here, not through a client call, so its lock is held while the
    // connection is looked up and its field copied out.
    std::lock_guard guard(zpsim::lock());
    zpsim::world::Connection* c = zpsim::world::network().byHandle(conn);
    // An unknown handle and a connection without a login both give nullopt, so nullopt alone does
    // not prove that the connection is still open.
    return c ? c->loggedInObject : std::nullopt;
}

jint changePassword(jint conn, const char* name, jint type, const char* oldPassword, const char* newPassword) {
    return jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", conn, jt::str(name), type, jt::str(oldPassword),
                          jt::str(newPassword));
}

TEST_F(FileServerLogin, PasswordNativesPassTheirArgumentsAndReturnTheClientCode) {
    for (const auto& n : kPasswordNatives) {
        SCOPED_TRACE(n.name);
        zpsim::returns(n.client, ZP_ERR_BAD_PASSWORD);
        // The object type reaches the client as its low 16 bits, above 255 too.
        EXPECT_EQ(jt::call<jint>(jt::kClx, n.name, 7, jt::str("supervisor"), 0x10107, jt::str("Pa55 word")),
                  ZP_ERR_BAD_PASSWORD);
        auto call = zpsim::lastCall(n.client);
        EXPECT_EQ(call.i(0), 7);
        EXPECT_EQ(call.s(1), "supervisor");
        EXPECT_EQ(call.i(2), 0x107);
        EXPECT_EQ(call.s(3), "Pa55 word");
        // The name converts as text, the password as a path.
        EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToByte).u(2), u"supervisor");
        EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToBytePath).u(2), u"Pa55 word");
    }
}

TEST_F(FileServerLogin, ChangeObjectPasswordPassesOldThenNew) {
    zpsim::returns(ZPChangeObjectPassword, 0);
    EXPECT_EQ(changePassword(9, "GUEST", 0x20304, "old one", "new one"), 0);
    auto call = zpsim::lastCall(ZPChangeObjectPassword);
    EXPECT_EQ(call.i(0), 9);
    EXPECT_EQ(call.s(1), "GUEST");
    EXPECT_EQ(call.i(2), 0x304) << "the low 16 bits of the type";
    EXPECT_EQ(call.s(3), "old one");
    EXPECT_EQ(call.s(4), "new one");
}

TEST_F(FileServerLogin, LogoutPassesTheConnectionAndReturnsTheClientCode) {
    zpsim::returns(ZPLogoutFromFileServer, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLogoutFromFileServer", 0x4321), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(zpsim::lastCall(ZPLogoutFromFileServer).i(0), 0x4321);
}

TEST_F(FileServerLogin, FailedNameConversionStopsBeforeThePasswordAndTheClient) {
    struct Case {
        jt::ClxName native;
        // How many strings the native takes: a name and one password, or a name and two passwords.
        int strings;
    };
    for (const Case& c :
         {Case{"ZPLoginToFileServer", 2}, Case{"ZPVerifyObjectPassword", 2}, Case{"ZPChangeObjectPassword", 3}}) {
        SCOPED_TRACE(c.native);
        // Each round starts with an empty call record, which the exact list at the end of the loop
        // relies on; the converter is scripted after the reset so that the script is in force for
        // this round.
        zpsim::reset();
        zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
        jint rc;
        {
            // Counts JNI string access while it is in scope, so the counts are read inside this
            // block, before the hooks go away.
            jt::JniHooks hooks;
            rc = c.strings == 2
                     ? jt::call<jint>(jt::kClx, c.native, 1, jt::str(u"\u4E00"), 1, jt::str("secret"))
                     : jt::call<jint>(jt::kClx, c.native, 1, jt::str(u"\u4E00"), 1, jt::str("a"), jt::str("b"));
            // All the strings are copied out of Java before the first conversion, so the count is
            // 2 or 3 even though converting the name fails.
            EXPECT_EQ(hooks.counts().stringRegionsRead, c.strings);
            EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
        }
        EXPECT_EQ(rc, ZP_ERR_UNMAPPABLE_CHAR);
        EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToBytePath), 0u) << "the password is never converted";
        // The exact list also rules out the client function: after the failed name conversion
        // nothing else was called.
        EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPUSUnicodeToByte"});
    }
}

// The old password converts first: its failure skips the new one; the new one's stops the call.
TEST_F(FileServerLogin, PasswordConversionsRunOldThenNewAndStopAtTheFirstFailure) {
    for (size_t failing : {0u, 1u}) {
        SCOPED_TRACE(failing == 0 ? "old fails" : "new fails");
        zpsim::reset();
        clxtest::failPasswordConversion(failing);
        EXPECT_EQ(changePassword(1, "GUEST", 1, "old", "new"), ZP_ERR_UNMAPPABLE_CHAR);
        std::vector<std::u16string> converted;
        for (const auto& call : zpsim::calls(ZPUSUnicodeToBytePath)) converted.push_back(call.u(2));
        std::vector<std::u16string> expected{u"old", u"new"};
        expected.resize(failing + 1);
        EXPECT_EQ(converted, expected);
        EXPECT_EQ(zpsim::callCount(ZPChangeObjectPassword), 0u);
    }
}

TEST_F(FileServerLogin, LongNamesAndPasswordsAreCutToTheirBuffers) {
    zpsim::returns(ZPLoginToFileServer, 0);
    // Both are longer than their limits: 60 characters are cut to 48 for the name, and 200 to 128
    // for the password. Cutting is not an error, so the native still returns the client's 0.
    std::string name(60, 'N'), password(200, 'p');
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", 1, jt::str(name.c_str()), 1, jt::str(password.c_str())),
              0);
    auto call = zpsim::lastCall(ZPLoginToFileServer);
    EXPECT_EQ(call.s(1), std::string(48, 'N'));
    EXPECT_EQ(call.s(3), std::string(128, 'p'));
}

TEST_F(FileServerLogin, NullNameOrPasswordIsRefusedBeforeTheClient) {
    jstring text = jt::str("X");
    for (const auto& n : kPasswordNatives) {
        SCOPED_TRACE(n.name);
        // The returned value is ignored because a Java exception is the outcome here;
        // takeException collects it before the next native is called.
        jt::call<jint>(jt::kClx, n.name, 1, nullptr, 1, text);
        EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
        jt::call<jint>(jt::kClx, n.name, 1, text, 1, nullptr);
        EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
        EXPECT_EQ(zpsim::callCount(n.client), 0u);
    }
    // The name and old password are valid, so it is the null in the last position that has to be
    // noticed before the client is reached.
    jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", 1, text, 1, text, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPChangeObjectPassword), 0u);
}

TEST_F(FileServerLogin, PasswordBuffersAreWipedBeforeTheNativeReturns) {
    for (const auto& n : kPasswordNatives) {
        SCOPED_TRACE(n.name);
        SecretWatch watch;
        zpsim::on(n.client, [&](ZPCONN, const char*, uint16_t, const char* password) {
            watch.seen(password, 129);
            return ZP_ERR_BAD_PASSWORD;  // the failure path wipes too
        });
        jt::call<jint>(jt::kClx, n.name, 1, jt::str("SUPERVISOR"), 1, jt::str("hunter2"));
        EXPECT_EQ(watch.lingering(), 0);
    }
    SecretWatch watch;
    zpsim::on(ZPChangeObjectPassword,
              [&](ZPCONN, const char*, uint16_t, const char* oldPassword, const char* newPassword) {
                  watch.seen(oldPassword, 129);
                  watch.seen(newPassword, 129);
                  return 0;
              });
    changePassword(1, "SUPERVISOR", 1, "hunter2", "correct horse");
    EXPECT_EQ(watch.lingering(), 0);
}

// The world: a server's SUPERVISOR has no password until one is set.
TEST_F(FileServerLogin, SupervisorGetsAPasswordLogsInVerifiesAndLogsOut) {
    jint conn = static_cast<jint>(openConnection("ZEPHRA1"));
    auto login = [&](const char* password) {
        return jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), 1, jt::str(password));
    };
    auto verify = [&](const char* name, const char* password) {
        return jt::call<jint>(jt::kClx, "ZPVerifyObjectPassword", conn, jt::str(name), 1, jt::str(password));
    };

    EXPECT_EQ(verify("SUPERVISOR", ""), 0) << "no password set yet";
    // The lower-case name reaches the same object as SUPERVISOR, and the empty old password
    // matches because none was set.
    EXPECT_EQ(changePassword(conn, "supervisor", 1, "", "Orchid7"), 0);
    EXPECT_EQ(changePassword(conn, "SUPERVISOR", 1, "", "Other"), ZP_ERR_BAD_PASSWORD) << "the old one is gone";

    // Differs from the stored password in the case of one letter, so passwords are compared
    // case-sensitively, unlike object names.
    EXPECT_EQ(login("orchid7"), ZP_ERR_BAD_PASSWORD);
    // Covers the refused login and also the successful verification above, which checked a
    // password without logging the connection in.
    EXPECT_EQ(loggedInAs(static_cast<ZPCONN>(conn)), std::nullopt);
    EXPECT_EQ(login("Orchid7"), 0);
    EXPECT_EQ(loggedInAs(static_cast<ZPCONN>(conn)), std::optional<uint32_t>(1));

    EXPECT_EQ(verify("SUPERVISOR", "Orchid7"), 0);
    EXPECT_EQ(verify("SUPERVISOR", ""), ZP_ERR_BAD_PASSWORD);
    EXPECT_EQ(verify("GUEST", ""), 0) << "other objects keep theirs";

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLogoutFromFileServer", conn), 0);
    EXPECT_EQ(loggedInAs(static_cast<ZPCONN>(conn)), std::nullopt);

    // Passwords belong to one server's bindery.
    jint other = static_cast<jint>(openConnection("ZEPHRA2"));
    // The SUPERVISOR of ZEPHRA2 still has no password, so the one set on ZEPHRA1 is wrong here.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", other, jt::str("SUPERVISOR"), 1, jt::str("Orchid7")),
              ZP_ERR_BAD_PASSWORD);
}

TEST_F(FileServerLogin, WorldRefusesUnknownObjectsAndConnections) {
    jint conn = static_cast<jint>(openConnection("ZEPHRA1"));
    // The empty password would suit an object that has none, so the refusal comes from the unknown
    // name.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("NOBODY"), 1, jt::str("")),
              ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPVerifyObjectPassword", conn, jt::str("SUPERVISOR"), 2, jt::str("")),
              ZP_ERR_NO_SUCH_OBJECT)
        << "name and type together name the object";
    // An offset of 100 from the one handle opened here gives a number that belongs to no open
    // connection.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn + 100, jt::str("SUPERVISOR"), 1, jt::str("")),
              ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(changePassword(0, "SUPERVISOR", 1, "", "x"), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLogoutFromFileServer", conn + 100), ZP_ERR_INVALID_CONNECTION);
}

}  // namespace
