// Connections of the simulated requester: opening by name, address, preference, reference and
// default; handles and references; the primary connection, licensing, permanence; the
// step-through of references; connection information and transport addresses.
//
// Every open of a server by name, address or preference is a connection of its own, with its own
// connection number and login, as a server gives each. Opening by reference, and the default
// connection, give one more handle on a connection that is open. Closing a handle releases that
// open; the connection ends with its last handle, or, when permanent, when its reference is
// closed.
#include <algorithm>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "network.h"
#include "open_counts.h"
#include "svc_connection.h"

namespace zpsim::world {
namespace {

ZPRESULT opened(FileServer* server, ZPCONN* conn) {
    if (conn == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (server == nullptr) return ZP_ERR_NO_SUCH_SERVER;
    *conn = network().open(*server);
    return 0;
}

FileServer* serverAt(const ZPTransportAddress& address) {
    for (auto& s : network().servers)
        if (s.addressType == address.type && s.address.size() == address.length &&
            (address.length == 0 || std::equal(s.address.begin(), s.address.end(), address.address)))
            return &s;
    return nullptr;
}

FileServer* firstServerOfTree(const std::string& tree) {
    if (tree.empty()) return nullptr;
    std::string wanted = upper(tree);
    for (auto& s : network().servers)
        if (s.tree == wanted) return &s;
    return nullptr;
}

// Writes a string value into all `size` bytes: the text, its terminator, zeros.
ZPRESULT putString(const std::string& text, uint32_t size, void* buffer) {
    if (buffer == nullptr || text.size() + 1 > size) return ZP_ERR_INFO_BUFFER_TOO_SMALL;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    std::memset(static_cast<char*>(buffer) + text.size() + 1, 0, size - text.size() - 1);
    return 0;
}

ZPRESULT putNumber(uint32_t value, uint32_t size, void* buffer) {
    if (buffer == nullptr || size < sizeof value) return ZP_ERR_INFO_BUFFER_TOO_SMALL;
    std::memcpy(buffer, &value, sizeof value);
    return 0;
}

ZPRESULT information(Connection* c, uint32_t type, uint32_t size, void* buffer) {
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    FileServer* server = network().serverOf(*c);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    switch (type) {
    case ZP_CONN_INFO_NONE: return 0;
    case ZP_CONN_INFO_AUTH_STATE: return putNumber(c->loggedInObject ? 1 : 0, size, buffer);
    case ZP_CONN_INFO_BROADCAST_STATE: return putNumber(c->broadcastMode, size, buffer);
    case ZP_CONN_INFO_CONN_REF: return putNumber(c->reference, size, buffer);
    case ZP_CONN_INFO_TREE_NAME: return putString(server->tree, size, buffer);
    case ZP_CONN_INFO_CONN_NUMBER: return putNumber(c->number, size, buffer);
    case ZP_CONN_INFO_USER_ID: return putNumber(c->loggedInObject.value_or(0), size, buffer);
    case ZP_CONN_INFO_SERVER_NAME: return putString(server->name, size, buffer);
    case ZP_CONN_INFO_DS_STATE: return putNumber(c->directoryIdentity ? 1 : 0, size, buffer);
    case ZP_CONN_INFO_MAX_PACKET_SIZE: return putNumber(server->maxPacketSize, size, buffer);
    case ZP_CONN_INFO_LICENSE_STATE: return putNumber(c->licensed ? 1 : 0, size, buffer);
    case ZP_CONN_INFO_DISTANCE: return putNumber(server->distance, size, buffer);
    case ZP_CONN_INFO_SERVER_VERSION: {
        if (buffer == nullptr || size < sizeof(ZPConnVersion)) return ZP_ERR_INFO_BUFFER_TOO_SMALL;
        ZPConnVersion v{server->versionMajor, server->versionMinor, server->revision};
        std::memcpy(buffer, &v, sizeof v);
        return 0;
    }
    default: return ZP_ERR_INVALID_INFO_TYPE;
    }
}

ZPRESULT addressLength(Connection* c, uint32_t* length) {
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (length == nullptr) return ZP_ERR_INVALID_PARAMETER;
    FileServer* server = network().serverOf(*c);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    *length = static_cast<uint32_t>(server->address.size());
    return 0;
}

ZPRESULT copyAddress(Connection* c, uint32_t length, ZPTransportAddress* record) {
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (record == nullptr) return ZP_ERR_INVALID_PARAMETER;
    FileServer* server = network().serverOf(*c);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (length < server->address.size() || (record->address == nullptr && !server->address.empty()))
        return ZP_ERR_INFO_BUFFER_TOO_SMALL;
    record->type = server->addressType;
    record->length = static_cast<uint32_t>(server->address.size());
    std::copy(server->address.begin(), server->address.end(), record->address);
    return 0;
}

// A handle's connection, or null.
Connection* byHandle(ZPCONN conn) { return network().byHandle(conn); }

}  // namespace

// Opening ---------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCOpenConnByAddress, (const ZPTransportAddress* address, uint32_t, uint32_t, ZPCONN* conn)) {
    if (address == nullptr) return ZP_ERR_INVALID_PARAMETER;
    return opened(serverAt(*address), conn);
}

ZPSIM_WORLD(ZPRESULT, ZPCOpenConnByName,
            (ZPCONN startConn, const char* name, uint32_t, uint32_t, uint32_t, ZPCONN* conn)) {
    if (startConn != 0 && byHandle(startConn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    return opened(network().server(name), conn);
}

ZPSIM_WORLD(ZPRESULT, ZPCOpenConnByPref, (uint32_t prefType, uint32_t, uint32_t, ZPCONN* conn)) {
    const Requester& r = network().requester;
    switch (prefType) {
    case kPreferredServer:
        return opened(r.preferredServer.empty() ? nullptr : network().server(r.preferredServer), conn);
    case kPreferredTree: return opened(firstServerOfTree(r.preferredTree), conn);
    default: return ZP_ERR_INVALID_PARAMETER;
    }
}

ZPSIM_WORLD(ZPRESULT, ZPCOpenConnByReference, (ZPCONNREF reference, uint32_t, uint32_t, ZPCONN* conn)) {
    if (conn == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Connection* c = network().byReference(reference);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    *conn = network().addHandle(*c);
    return 0;
}

// A new handle on the primary connection; without one, a new connection to the preferred
// server, which becomes primary.
ZPSIM_WORLD(ZPRESULT, ZPGetDefaultConnectionID, (ZPCONN * conn)) {
    if (conn == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Network& n = network();
    if (Connection* primary = n.byReference(n.primary)) {
        *conn = n.addHandle(*primary);
        return 0;
    }
    const std::string& preferred = n.requester.preferredServer;
    FileServer* server = preferred.empty() ? nullptr : n.server(preferred);
    if (server == nullptr) return ZP_ERR_NO_SUCH_SERVER;
    *conn = n.open(*server);
    n.primary = n.byHandle(*conn)->reference;
    return 0;
}

// Closing ---------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCCloseConn, (ZPCONN conn)) { return network().close(conn) ? 0 : ZP_ERR_INVALID_CONNECTION; }

ZPSIM_WORLD(ZPRESULT, ZPCSysCloseConnRef, (ZPCONNREF reference)) {
    if (network().byReference(reference) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    network().drop(reference);
    return 0;
}

// Primary connection, permanence, licensing, security ---------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCGetPrimConnRef, (ZPCONNREF * reference)) {
    if (reference == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (network().byReference(network().primary) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    *reference = network().primary;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCSetPrimConn, (ZPCONN conn)) {
    Connection* c = byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    network().primary = c->reference;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCMakeConnPermanent, (ZPCONN conn)) {
    Connection* c = byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    c->permanent = true;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCLicenseConn, (ZPCONN conn)) {
    Connection* c = byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    c->licensed = true;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCUnlicenseConn, (ZPCONN conn)) {
    Connection* c = byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    c->licensed = false;
    return 0;
}

// The level is a set of the requester's security flags; it may ask only for enabled ones.
ZPSIM_WORLD(ZPRESULT, ZPCRenegotiateSecurityLevel, (ZPCONN conn, uint32_t level)) {
    Connection* c = byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if ((level & ~network().requester.securityEnabled) != 0) return ZP_ERR_INVALID_PARAMETER;
    c->securityLevel = level;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSetBroadcastMode, (ZPCONN conn, uint32_t mode)) {
    Connection* c = byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    c->broadcastMode = mode;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetMaxConns, (uint16_t * maxConns)) {
    if (maxConns == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *maxConns = network().requester.maxConnections;
    return 0;
}

// Step-through and information -------------------------------------------------------------

// The scan index is the scan position of the last connection given (0 to start), a number
// other than its reference; positions only grow, so a scan survives connections closing behind
// it.
ZPSIM_WORLD(ZPRESULT, ZPCScanConnRefs, (uint32_t * scanIndex, ZPCONNREF* reference)) {
    if (scanIndex == nullptr || reference == nullptr) return ZP_ERR_INVALID_PARAMETER;
    for (const auto& c : network().connections) {
        if (c.scanPosition > *scanIndex) {
            *reference = c.reference;
            *scanIndex = c.scanPosition;
            return 0;
        }
    }
    return ZP_ERR_NO_MORE_CONNECTIONS;
}

ZPSIM_WORLD(ZPRESULT, ZPCGetConnInfo, (ZPCONN conn, uint32_t infoType, uint32_t size, void* buffer)) {
    return information(byHandle(conn), infoType, size, buffer);
}

ZPSIM_WORLD(ZPRESULT, ZPCGetConnRefInfo, (ZPCONNREF reference, uint32_t infoType, uint32_t size, void* buffer)) {
    return information(network().byReference(reference), infoType, size, buffer);
}

ZPSIM_WORLD(ZPRESULT, ZPCGetConnAddressLength, (ZPCONN conn, uint32_t* length)) {
    return addressLength(byHandle(conn), length);
}

ZPSIM_WORLD(ZPRESULT, ZPCGetConnRefAddressLength, (ZPCONNREF reference, uint32_t* length)) {
    return addressLength(network().byReference(reference), length);
}

ZPSIM_WORLD(ZPRESULT, ZPCGetConnAddress, (ZPCONN conn, uint32_t length, ZPTransportAddress* record)) {
    return copyAddress(byHandle(conn), length, record);
}

ZPSIM_WORLD(ZPRESULT, ZPCGetConnRefAddress, (ZPCONNREF reference, uint32_t length, ZPTransportAddress* record)) {
    return copyAddress(network().byReference(reference), length, record);
}

// Open connection handles: the count the world keeps of what its clients opened.
size_t openConnectionHandles() { return network().handles.size(); }

}  // namespace zpsim::world
