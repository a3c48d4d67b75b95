// One road through the connection natives against the embedded world, with no scripting:
// open by name, log in, read the connection's information, find it by scan, log out, close.
#include <gtest/gtest.h>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "jvm.h"
#include "zpsim.h"

namespace {

// Drives one connection through its whole life, with each native working on the state the earlier
// ones left in the simulated world. The order is therefore fixed: the password must be set before
// the login can be refused or accepted, and the scan needs the connection still open. Steps the
// rest depends on use ASSERT and end the test at once.
constexpr jint kServerName = ZP_CONN_INFO_SERVER_NAME;

class ConnectionRoad : public clxtest::WorldTest {
protected:
    // Reads one numeric item; if the native fails, the failure is reported and the -1 from the
    // fresh holder comes back.
    static jint info(jint conn, uint32_t type) {
        jobject value = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, static_cast<jint>(type), value), 0)
            << "type " << type;
        return jt::intValue(value);
    }
};

TEST_F(ConnectionRoad, OpenLogInReadScanLogOutClose) {
    jint conn = openByName("zephra2");
    ASSERT_NE(conn, -1);

    // SUPERVISOR has no password until one is set.
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", conn, jt::str("SUPERVISOR"), 1, jt::str(""),
                             jt::str("s3cret")),
              0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), 1, jt::str("wrong")),
              ZP_ERR_BAD_PASSWORD);
    // The refused login must leave the connection unauthenticated.
    EXPECT_EQ(info(conn, ZP_CONN_INFO_AUTH_STATE), 0);
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), 1, jt::str("s3cret")), 0);
    EXPECT_EQ(info(conn, ZP_CONN_INFO_AUTH_STATE), 1);
    EXPECT_EQ(info(conn, ZP_CONN_INFO_USER_ID), 1) << "SUPERVISOR's object id";

    jobject server = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoString", conn, 0, kServerName, server), 0);
    // Opened as zephra2, reported under the server's own upper-case name.
    EXPECT_EQ(jt::bufferText(server), u"ZEPHRA2");

    jobject scanIndex = jt::intHolder(0), reference = jt::intHolder(-1);
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPCScanConnInfoString", scanIndex, kServerName, jt::str("ZEPHRA2"), 0, reference), 0);
    EXPECT_EQ(jt::intValue(reference), info(conn, ZP_CONN_INFO_CONN_REF)) << "the scan finds this connection";

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLogoutFromFileServer", conn), 0);
    EXPECT_EQ(info(conn, ZP_CONN_INFO_AUTH_STATE), 0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCCloseConn", conn), 0);
    jobject open = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", nullptr, open, nullptr, nullptr), 0);
    // The connection closed above was the only one, so none remain; the other counts are declined
    // with null.
    EXPECT_EQ(jt::intValue(open), 0);
}

}  // namespace
