// The simulated network: file servers with their bindery, the workstation's requester, and
// the connections open from it. Every client call runs under zpsim::lock(), which guards
// this state too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zpdefs.h"

namespace zpsim::world {

// A property of a bindery object: an item, whose value is a run of 128-byte segments, or a
// set of member object IDs.
struct BinderyProperty {
    std::string name;         // upper case
    uint8_t flags = 0;        // bit 0 dynamic, bit 1 set
    uint8_t security = 0x31;  // read level in the low nibble, write level in the high one
    std::vector<std::array<uint8_t, 128>> segments;  // an item's value
    std::vector<uint32_t> members;                   // a set's member IDs, in the order added
    bool isSet() const { return (flags & 0x02) != 0; }
};

struct BinderyObject {
    uint32_t id = 0;
    std::string name;   // upper case
    uint16_t type = 0;  // 1 user, 2 group, 3 print queue, 4 file server, ...
    uint8_t flags = 0;  // 0 static, 1 dynamic
    uint8_t security = 0x31;
    std::optional<std::string> password;  // none until one is set
    std::vector<BinderyProperty> properties{};
    std::vector<std::string> disallowedPasswords{};  // refused as a new password
    std::optional<uint32_t> diskLimit{};           // blocks, when restricted
    uint32_t blocksInUse = 0;

    BinderyProperty* property(const std::string& name);
};

struct FileServer {
    std::string name;  // upper case
    uint32_t addressType = 1;
    std::vector<uint8_t> address;
    uint32_t versionMajor = 5, versionMinor = 0, revision = 0;
    std::string tree;  // the directory tree the server belongs to
    uint32_t maxPacketSize = 4096;
    uint32_t distance = 1;              // ticks to the server
    uint32_t nextConnectionNumber = 1;  // the server's number for the next connection
    std::vector<BinderyObject> bindery;
    bool binderyOpen = true;
    uint32_t nextObjectId = 0x01000001;  // the ID of the next object created

    BinderyObject* object(const std::string& name, uint16_t type);
    BinderyObject* object(uint32_t id);
};

struct Connection {
    ZPCONN handle = 0;       // the handle it was opened with
    ZPCONNREF reference = 0;
    uint32_t scanPosition = 0;  // its place in the step-through, unlike its reference
    std::string server;
    uint32_t number = 0;     // the server's connection number
    bool licensed = false;
    bool permanent = false;
    uint32_t broadcastMode = 0;
    uint32_t securityLevel = 0;
    std::optional<uint32_t> loggedInObject;  // bindery object id
    std::optional<uint32_t> directoryIdentity;  // arbor object id it is authenticated as
};

struct Requester {
    uint8_t major = 4, minor = 10, revision = 2, beta = 0;
    std::string preferredServer = "ZEPHRA1";
    std::string preferredTree = "ZEPHRA_TREE";  // empty: none set
    std::string defaultNameContext = "OU=Staff.O=Zephra";
    uint32_t securityEnabled = 0x3, securityPreferred = 0x1, securityRequired = 0;
    uint16_t maxConnections = 32;
    uint8_t netMajor = 1, netMinor = 21, netRevision = 3, netBeta = 0;  // the directory client
    std::vector<uint32_t> features = {1, 2, 3, 5};                    // ZPCQueryFeature answers 0
};

// Preference types of ZPCOpenConnByPref.
inline constexpr uint32_t kPreferredServer = 1;  // the requester's preferred server
inline constexpr uint32_t kPreferredTree = 2;    // the first server of the preferred tree

struct Network {
    std::vector<FileServer> servers;
    std::vector<Connection> connections;  // open connections, in scan order
    Requester requester;
    ZPCONNREF primary = 0;
    uint32_t nextHandle = 1;
    uint32_t nextReference = 0x100;
    uint32_t nextScanPosition = 1;

    FileServer* server(const std::string& name);  // by name, any case
    Connection* byHandle(ZPCONN handle);
    Connection* byReference(ZPCONNREF reference);
    FileServer* serverOf(const Connection& connection);

    // The connection to the server: the one already open (given a new handle if its last
    // handle was closed), or a new one at the end of the scan order.
    Connection& connect(FileServer& server);
    // Removes the connection; when it was primary there is no primary connection any more.
    void drop(ZPCONNREF reference);
};

// The network, rebuilt to its default by zpsim::reset(): servers ZEPHRA1 to ZEPHRA3 in tree
// ZEPHRA_TREE, each with a SUPERVISOR user (id 1, no password yet) and a GUEST user.
Network& network();

std::string upper(std::string text);

}  // namespace zpsim::world
