#include "network.h"

#include <algorithm>
#include <cctype>

#include "dispatch.h"
#include "filesystem.h"

namespace zpsim::world {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// One name can belong to several objects of different types, so the ids under it are tried in
// index order until the type fits.
BinderyObject* FileServer::object(const std::string& objectName, uint16_t objectType) {
    auto named = byName.find(upper(objectName));
    if (named == byName.end()) return nullptr;
    for (uint32_t id : named->second)
        if (BinderyObject* o = object(id); o != nullptr && o->type == objectType) return o;
    return nullptr;
}

BinderyObject* FileServer::object(uint32_t id) { return bindery.find(id); }

const BinderyObject* FileServer::named(const std::string& objectName, bool last) const {
    auto found = byName.find(objectName);
    if (found == byName.end() || found->second.empty()) return nullptr;
    return bindery.find(last ? found->second.back() : found->second.front());
}

BinderyObject& FileServer::addObject(BinderyObject o) {
    for (const BinderyProperty& p : o.properties)
        if (p.isSet())
            for (uint32_t member : p.members) setsHolding[member].push_back(o.id);
    byName[o.name].push_back(o.id);
    idOrder.insert(o.id);
    return bindery.push_back(std::move(o));
}

namespace {

// One set of the owner no longer holds the member.
void unhold(std::unordered_map<uint32_t, std::vector<uint32_t>>& setsHolding, uint32_t member, uint32_t owner) {
    auto it = setsHolding.find(member);
    if (it == setsHolding.end()) return;
    if (auto at = std::find(it->second.begin(), it->second.end(), owner); at != it->second.end()) it->second.erase(at);
    if (it->second.empty()) setsHolding.erase(it);
}

}  // namespace

void FileServer::removeObject(uint32_t id) {
    BinderyObject* at = bindery.find(id);
    if (at == nullptr) return;
    if (auto holding = setsHolding.find(id); holding != setsHolding.end()) {
        std::vector<uint32_t> owners = std::move(holding->second);
        setsHolding.erase(holding);
        for (uint32_t ownerId : owners)
            if (BinderyObject* owner = ownerId == id ? nullptr : object(ownerId))
                for (auto& p : owner->properties)
                    if (p.isSet()) std::erase(p.members, id);
    }
    for (const BinderyProperty& p : at->properties)
        if (p.isSet())
            for (uint32_t member : p.members)
                if (member != id) unhold(setsHolding, member, id);
    auto named = byName.find(at->name);
    if (named != byName.end()) {
        std::erase(named->second, id);
        if (named->second.empty()) byName.erase(named);
    }
    idOrder.erase(id);
    bindery.erase(id);
}

BinderyProperty& FileServer::addProperty(BinderyObject& o, BinderyProperty p) {
    if (p.isSet())
        for (uint32_t member : p.members) setsHolding[member].push_back(o.id);
    o.properties.push_back(std::move(p));
    return o.properties.back();
}

void FileServer::removeProperty(BinderyObject& o, const std::string& name) {
    for (const BinderyProperty& p : o.properties)
        if (p.name == name && p.isSet())
            for (uint32_t member : p.members) unhold(setsHolding, member, o.id);
    std::erase_if(o.properties, [&](const BinderyProperty& p) { return p.name == name; });
}

void FileServer::addMember(BinderyObject& owner, BinderyProperty& set, uint32_t member) {
    set.members.push_back(member);
    setsHolding[member].push_back(owner.id);
}

bool FileServer::removeMember(BinderyObject& owner, BinderyProperty& set, uint32_t member) {
    if (std::erase(set.members, member) == 0) return false;
    unhold(setsHolding, member, owner.id);
    return true;
}

// The object keeps its place, so only the name index changes. The old name must be unlinked before
// it is overwritten. object() finds the new name only if it is given in capitals.
void FileServer::renameObject(BinderyObject& o, std::string name) {
    auto named = byName.find(o.name);
    if (named != byName.end()) {
        std::erase(named->second, o.id);
        if (named->second.empty()) byName.erase(named);
    }
    o.name = std::move(name);
    byName[o.name].push_back(o.id);
}

BinderyProperty* BinderyObject::property(const std::string& propertyName) {
    std::string wanted = upper(propertyName);
    for (auto& p : properties)
        if (p.name == wanted) return &p;
    return nullptr;
}

FileServer* Network::server(const std::string& serverName) {
    // Names are kept in capitals: one already in capitals (a connection's own) needs no copy.
    bool capitals = std::none_of(serverName.begin(), serverName.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // Only pure ASCII takes the short way, since toupper may change higher bytes depending on the
    // locale. A miss here still falls through to the folded search.
    if (capitals && std::all_of(serverName.begin(), serverName.end(), [](char c) { return (c & 0x80) == 0; }))
        for (auto& s : servers)
            if (s.name == serverName) return &s;
    std::string wanted = upper(serverName);
    for (auto& s : servers)
        if (s.name == wanted) return &s;
    return nullptr;
}

Connection* Network::byHandle(ZPCONN handle) {
    // Handle 0 never matches, so it can stand for no connection.
    for (const auto& h : handles)
        if (handle != 0 && h.handle == handle) return byReference(h.reference);
    return nullptr;
}

Connection* Network::byReference(ZPCONNREF reference) {
    for (auto& c : connections)
        if (reference != 0 && c.reference == reference) return &c;
    return nullptr;
}

FileServer* Network::serverOf(const Connection& connection) { return connection.host; }

// Looks up both kept pointers again by server name, as they go stale when the servers are replaced
// or moved. An unknown name leaves both null.
void Network::repoint() {
    for (Connection& c : connections) {
        c.host = server(c.server);
        c.files = c.host != nullptr ? fileSystem().made(c.server) : nullptr;
    }
}

ZPCONN Network::open(FileServer& target) {
    Connection c;
    c.reference = nextReference++;
    c.scanPosition = nextScanPosition++;
    c.server = target.name;
    c.number = target.nextConnectionNumber++;
    // The server's file system made now, by a call that changes the world: read-only calls
    // (volume names and numbers) then find it made and change nothing.
    c.host = &target;
    c.files = fileSystem().made(target.name);
    connections.push_back(c);
    // The handle is made from the stored element, not from the local copy. The target must be a
    // server that stays in place, because its address is kept.
    return addHandle(connections.back());
}

ZPCONN Network::addHandle(Connection& connection) {
    ZPCONN handle = nextHandle++;
    // Handles store the reference, not a pointer, so they survive the connection list growing or
    // shifting.
    handles.push_back({handle, connection.reference});
    return handle;
}

size_t Network::handlesOn(const Connection& connection) const {
    return static_cast<size_t>(std::count_if(handles.begin(), handles.end(), [&](const ConnectionHandle& h) {
        return h.reference == connection.reference;
    }));
}

bool Network::close(ZPCONN handle) {
    auto it = std::find_if(handles.begin(), handles.end(),
                           [handle](const ConnectionHandle& h) { return h.handle == handle; });
    if (handle == 0 || it == handles.end()) return false;
    // Copied out first, because the erase invalidates the iterator. The count below must also run
    // after it, or the closing handle would count itself.
    ZPCONNREF reference = it->reference;
    handles.erase(it);
    Connection* c = byReference(reference);
    if (c != nullptr && !c->permanent && handlesOn(*c) == 0) drop(reference);
    return true;
}

// Removes the connection together with any handles still open on it, and clears the primary so
// that it does not name a connection that is gone.
void Network::drop(ZPCONNREF reference) {
    std::erase_if(handles, [reference](const ConnectionHandle& h) { return h.reference == reference; });
    std::erase_if(connections, [reference](const Connection& c) { return c.reference == reference; });
    if (primary == reference) primary = 0;
}

namespace {

// Connections other workstations hold on each server: a connection's number tells its server,
// and an earlier server's numbers are not smaller than a later one's.
constexpr uint32_t kStations[] = {11, 2, 26};

Network defaultNetwork() {
    Network n;
    for (int i = 1; i <= 3; ++i) {
        FileServer s;
        s.name = "ZEPHRA" + std::to_string(i);
        s.address = {0x0A, 0x00, 0x00, static_cast<uint8_t>(i), 0x02, 0x0C};  // 10.0.0.i port 524
        s.distance = static_cast<uint32_t>(i);
        s.nextConnectionNumber = kStations[i - 1] + 1;
        s.tree = "ZEPHRA_TREE";
        s.addObject({1, "SUPERVISOR", 1, 0, 0x33, std::nullopt});
        s.addObject({2, "GUEST", 1, 0, 0x31, std::nullopt});
        s.addObject({0x10000 + static_cast<uint32_t>(i), s.name, 4, 0, 0x40, std::nullopt});
        n.servers.push_back(std::move(s));
    }
    return n;
}

Network& state() {
    // Built on first call, so it is ready even for code running during static initialization.
    static Network n;
    return n;
}

// The comma expression registers the callback at static initialization; the constant itself
// carries no information. A reset replaces the whole network, so pointers taken before it must not
// be used afterwards.
[[maybe_unused]] const bool networkReset = (onReset([] { state() = defaultNetwork(); }), true);

}  // namespace

Network& network() { return state(); }

}  // namespace zpsim::world
