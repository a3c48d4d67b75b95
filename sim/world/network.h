// The simulated network: file servers with their bindery, the workstation's requester, and
// the connections open from it. Every client call runs under zpsim::lock(), which guards
// this state too.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "indexed_list.h"
#include "secret.h"
#include "zpdefs.h"

namespace zpsim::world {

struct ServerFileSystem;

// A property of a bindery object: an item, whose value is a run of 128-byte segments, or a
// set of member object IDs.
struct BinderyProperty {
    std::string name;                                // upper case
    uint8_t flags = 0;                               // bit 0 dynamic, bit 1 set
    uint8_t security = 0x31;                         // read level in the low nibble, write level in the high one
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
    std::optional<Secret> password;  // none until one is set
    std::vector<BinderyProperty> properties{};
    std::vector<Secret> disallowedPasswords{};  // refused as a new password
    std::optional<uint32_t> diskLimit{};        // blocks, when restricted
    uint32_t blocksInUse = 0;

    BinderyProperty* property(const std::string& name);
};

// A server's objects in the order added, indexed by id.
using BinderyObjects = IndexedList<BinderyObject, uint32_t, &BinderyObject::id, std::unordered_map>;

struct FileServer {
    std::string name;  // upper case
    uint32_t addressType = 1;
    std::vector<uint8_t> address;
    uint32_t versionMajor = 5, versionMinor = 0, revision = 0;
    std::string tree;  // the directory tree the server belongs to
    uint32_t maxPacketSize = 4096;
    uint32_t distance = 1;  // ticks to the server
    // The server's number for the next connection: other workstations hold the numbers below it.
    uint32_t nextConnectionNumber = 1;
    // In the order added. Objects come and go through addObject and removeObject and change
    // name through renameObject; set properties and members come and go through addProperty,
    // removeProperty, addMember and removeMember. Those keep the indexes below.
    BinderyObjects bindery;
    std::set<uint32_t> idOrder;                                     // the objects' ids, for walks in id order
    std::unordered_map<std::string, std::vector<uint32_t>> byName;  // name to ids, in the order added
    // A member's id to the ids of the objects whose sets hold it, once for each such set.
    std::unordered_map<uint32_t, std::vector<uint32_t>> setsHolding;
    bool binderyOpen = true;
    uint32_t nextObjectId = 0x01000001;  // the ID of the next object created

    BinderyObject* object(const std::string& name, uint16_t type);
    BinderyObject* object(uint32_t id);
    // The object of that name (upper case) added first or last, of any type, or null.
    const BinderyObject* named(const std::string& name, bool last) const;
    BinderyObject& addObject(BinderyObject object);
    // Removes the object, its sets, and its membership of every other object's sets.
    void removeObject(uint32_t id);
    void renameObject(BinderyObject& object, std::string name);
    BinderyProperty& addProperty(BinderyObject& object, BinderyProperty property);
    // Removes the object's property of that name (upper case), with its members.
    void removeProperty(BinderyObject& object, const std::string& name);
    void addMember(BinderyObject& owner, BinderyProperty& set, uint32_t member);
    // False when the set does not hold the member.
    bool removeMember(BinderyObject& owner, BinderyProperty& set, uint32_t member);
};

// A connection to a file server, as the server sees it: its own connection number, login and
// directory identity. The requester names it by its reference and gives a handle for every open
// of it; it lasts while a handle is open on it, and a permanent one until its reference is closed.
struct Connection {
    ZPCONNREF reference = 0;
    uint32_t scanPosition = 0;  // its place in the step-through, unlike its reference
    std::string server;
    // The server and its file system, found when the connection opens (and again when a world
    // is planted over the servers), so that a call finds them without a look-up by name.
    FileServer* host = nullptr;
    ServerFileSystem* files = nullptr;
    uint32_t number = 0;  // the server's connection number
    bool licensed = false;
    bool permanent = false;
    uint32_t broadcastMode = 0;
    uint32_t securityLevel = 0;
    std::optional<uint32_t> loggedInObject;     // bindery object id
    std::optional<uint32_t> directoryIdentity;  // arbor object id it is authenticated as
};

// A handle the requester gave for one open, and the connection it names.
struct ConnectionHandle {
    ZPCONN handle = 0;
    ZPCONNREF reference = 0;
};

struct Requester {
    uint8_t major = 4, minor = 10, revision = 2, beta = 0;
    std::string preferredServer = "ZEPHRA1";
    std::string preferredTree = "ZEPHRA_TREE";  // empty: none set
    std::string defaultNameContext = "OU=Staff.O=Zephra";
    uint32_t securityEnabled = 0x3, securityPreferred = 0x1, securityRequired = 0;
    uint16_t maxConnections = 32;
    uint8_t netMajor = 1, netMinor = 21, netRevision = 3, netBeta = 0;  // the directory client
    std::vector<uint32_t> features = {1, 2, 3, 5};                      // ZPCQueryFeature answers 0
};

// Preference types of ZPCOpenConnByPref.
inline constexpr uint32_t kPreferredServer = 1;  // the requester's preferred server
inline constexpr uint32_t kPreferredTree = 2;    // the first server of the preferred tree

struct Network {
    std::vector<FileServer> servers;
    std::vector<Connection> connections;    // open connections, in scan order
    std::vector<ConnectionHandle> handles;  // open handles, in the order given
    Requester requester;
    ZPCONNREF primary = 0;
    uint32_t nextHandle = 1;
    uint32_t nextReference = 0x100;
    uint32_t nextScanPosition = 1;

    FileServer* server(const std::string& name);  // by name, any case
    Connection* byHandle(ZPCONN handle);
    Connection* byReference(ZPCONNREF reference);
    FileServer* serverOf(const Connection& connection);

    // Points every connection at its server and that server's file system anew (made when
    // missing), after the servers or the file systems were replaced.
    void repoint();
    // A new connection to the server, at the end of the scan order, with its first handle.
    ZPCONN open(FileServer& server);
    // Another handle on the connection, counted as one more open of it.
    ZPCONN addHandle(Connection& connection);
    // The handles open on the connection.
    size_t handlesOn(const Connection& connection) const;
    // Releases one handle (false when it is not open); the connection ends with its last
    // handle unless it is permanent.
    bool close(ZPCONN handle);
    // Ends the connection and every handle on it; when it was primary there is no primary
    // connection any more.
    void drop(ZPCONNREF reference);
};

// The network, rebuilt to its default by zpsim::reset(): servers ZEPHRA1 to ZEPHRA3 in tree
// ZEPHRA_TREE, each with a SUPERVISOR user (id 1, no password yet) and a GUEST user.
Network& network();

std::string upper(std::string text);

}  // namespace zpsim::world
