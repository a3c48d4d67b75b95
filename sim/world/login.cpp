// File-server login and logout, and bindery object passwords, against the bindery of the
// connection's server. An object without a password takes the empty one.
#include <algorithm>
#include <string>

#include "conn_connections.h"
#include "dispatch.h"
#include "network.h"
#include "svc_bindery.h"
#include "svc_connection.h"

namespace zpsim::world {
namespace {

// With code 0 both pointers are set. An unknown object still carries the connection, and an
// unknown connection leaves both null. The pointers refer into the network's own state, so they
// serve the current call and are not kept.
struct Target {
    ZPRESULT code = 0;
    Connection* connection = nullptr;
    BinderyObject* object = nullptr;
};

// The connection and the object of that name and type on its server.
Target target(ZPCONN conn, const char* objectName, uint16_t objectType) {
    Connection* c = network().byHandle(conn);
    if (c == nullptr) return {ZP_ERR_INVALID_CONNECTION};
    FileServer* server = network().serverOf(*c);
    if (server == nullptr) return {ZP_ERR_INVALID_CONNECTION};
    // A null name ends as ZP_ERR_NO_SUCH_OBJECT, like an unknown one. The lookup ignores the
    // name's case but needs the exact type.
    BinderyObject* o = objectName ? server->object(objectName, objectType) : nullptr;
    if (o == nullptr) return {ZP_ERR_NO_SUCH_OBJECT, c};
    return {0, c, o};
}

bool matches(const BinderyObject& object, const char* password) { return passwordMatches(object.password, password); }

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPLoginToFileServer,
            (ZPCONN conn, const char* objectName, uint16_t objectType, const char* password)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    if (!matches(*t.object, password)) return ZP_ERR_BAD_PASSWORD;
    // Set only after the password matched, so a failed login keeps the earlier identity. The id is
    // stored because removing bindery objects shifts the others in memory.
    t.connection->loggedInObject = t.object->id;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPChangeObjectPassword,
            (ZPCONN conn, const char* objectName, uint16_t objectType, const char* oldPassword,
             const char* newPassword)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    // A null new password gives ZP_ERR_BAD_PASSWORD even when the old one is right; it must be
    // caught before the search below compares it.
    if (!matches(*t.object, oldPassword) || newPassword == nullptr) return ZP_ERR_BAD_PASSWORD;
    const auto& refused = t.object->disallowedPasswords;
    // The comparison is exact, and the replaced password is not added to the list here.
    if (std::find(refused.begin(), refused.end(), newPassword) != refused.end()) return ZP_ERR_PASSWORD_NOT_ALLOWED;
    t.object->password = newPassword;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPVerifyObjectPassword,
            (ZPCONN conn, const char* objectName, uint16_t objectType, const char* password)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    return matches(*t.object, password) ? 0 : ZP_ERR_BAD_PASSWORD;
}

// Logging out also ends the connection's directory authentication.
ZPSIM_WORLD(ZPRESULT, ZPLogoutFromFileServer, (ZPCONN conn)) {
    Connection* c = network().byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    // The connection and its handles stay open, and a connection that was not logged in succeeds
    // too.
    c->loggedInObject.reset();
    c->directoryIdentity.reset();
    return 0;
}

}  // namespace zpsim::world
