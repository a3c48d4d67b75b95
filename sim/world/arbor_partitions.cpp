// Partitions and replicas of the simulated directory.
#include "arbor_partitions.h"

#include <algorithm>

#include "arbor.h"
#include "arbor_buffers.h"
#include "arbor_names.h"
#include "arbor_wire.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "dir_partitions.h"
#include "dir_values.h"
#include "dispatch.h"

namespace zpsim::world {

namespace {

Partitions defaultPartitions() {
    Partitions p;
    p.all.push_back({u"O=Zephra",
                     {{u"CN=ZEPHRA1.O=Zephra", kReplicaMaster, 1}, {u"CN=ZEPHRA2.O=Zephra", kReplicaSecondary, 2}},
                     0});
    p.all.push_back({u"OU=Staff.O=Zephra",
                     {{u"CN=ZEPHRA2.O=Zephra", kReplicaMaster, 1}, {u"CN=ZEPHRA1.O=Zephra", kReplicaReadOnly, 2}},
                     0});
    return p;
}

// Built on first use, so it can be reached during static initialisation. It starts empty; the
// default entries arrive when the reset hook runs.
Partitions& state() {
    static Partitions p;
    return p;
}

// The comma expression exists to register the hook while statics are initialised. A reset replaces
// the whole list, so Partition and Replica pointers taken earlier must not be used after it.
[[maybe_unused]] const bool partitionsReset = (onReset([] { state() = defaultPartitions(); }), true);

// The object's distinguished name as the context resolves it, or empty.
std::u16string objectName(ZPCONTEXT context, const zpunicode* name) {
    // A bad context, a null name and an unresolved name all come back empty, so callers that must
    // tell a bad context apart test it first.
    DirectoryContext* c = contextOf(context);
    ArborObject* o = c && name ? arbor().resolve(name, *c) : nullptr;
    return o ? o->name : std::u16string();
}

// A server by its Server object's name or the file server's name; empty when unknown.
std::u16string serverName(ZPCONTEXT context, const zpunicode* name) {
    if (name == nullptr) return {};
    // The file server's name is tried first and needs no context; only then is the name resolved
    // as a directory object.
    if (ArborObject* o = arbor().serverObject(narrow(name))) return o->name;
    std::u16string dn = objectName(context, name);
    ArborObject* o = dn.empty() ? nullptr : arbor().find(dn);
    // An object without a host server, such as a user, is not accepted as a server.
    return o && !o->hostServer.empty() ? dn : std::u16string();
}

Replica* replicaOn(Partition& p, std::u16string_view server) {
    for (auto& r : p.replicas)
        if (sameText(r.server, server)) return &r;
    return nullptr;
}

// The partition and the replica on the server; a code when either is missing.
ZPRESULT find(ZPCONTEXT context, const zpunicode* root, const zpunicode* server, Partition*& p, Replica** r) {
    // The checks run in a fixed order: context, partition, server, replica. The first that fails
    // decides the code.
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    // An unresolved root name becomes empty and matches no partition, so it answers
    // ZP_ERR_DS_NO_SUCH_PARTITION rather than ZP_ERR_DS_NO_SUCH_ENTRY.
    p = state().rootedAt(objectName(context, root));
    if (p == nullptr) return ZP_ERR_DS_NO_SUCH_PARTITION;
    // A null r asks for the partition alone; the server is then not looked at and may be null.
    if (r == nullptr) return 0;
    std::u16string s = serverName(context, server);
    if (s.empty()) return ZP_ERR_DS_NO_SUCH_ENTRY;
    *r = replicaOn(*p, s);
    return *r ? 0 : ZP_ERR_DS_NO_SUCH_REPLICA;
}

// A synchronisation of the partition's replica on the server, counted.
ZPRESULT synchronise(ZPCONTEXT context, const zpunicode* root, const zpunicode* server) {
    Partition* p = nullptr;
    Replica* r = nullptr;
    if (ZPRESULT rc = find(context, root, server, p, &r)) return rc;
    // No data moves. The replica lookup above merely proves that the server holds one, and the
    // count belongs to the partition, whichever server was named.
    ++p->syncs;
    return 0;
}

}  // namespace

Partition* Partitions::rootedAt(std::u16string_view name) {
    if (name.empty()) return nullptr;
    for (auto& p : all)
        if (sameText(p.root, name)) return &p;
    return nullptr;
}

Partition* Partitions::holding(std::u16string_view objectName) {
    // Starts with the object itself and climbs one name at a time, so the nearest root wins:
    // CN=Alice.OU=Staff.O=Zephra stops at OU=Staff.O=Zephra and never reaches O=Zephra.
    for (std::u16string name(objectName); !name.empty(); name = parentName(name))
        if (Partition* p = rootedAt(name)) return p;
    return nullptr;
}

Partitions& partitions() { return state(); }

// A new partition at an object that is not yet a root, mastered on the server.
ZPSIM_WORLD(ZPRESULT, ZPDSAddPartition,
            (ZPCONTEXT context, const zpunicode* server, const zpunicode* partitionRoot, ZPITERATION*, uint32_t,
             ZPDSBUF)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    std::u16string root = objectName(context, partitionRoot), s = serverName(context, server);
    if (root.empty() || s.empty()) return ZP_ERR_DS_NO_SUCH_ENTRY;
    // Keeps one partition per root, which rootedAt relies on because it returns the first match.
    if (state().rootedAt(root)) return ZP_ERR_DS_ENTRY_EXISTS;
    state().all.push_back({root, {{s, kReplicaMaster, 1}}, 0});
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSRemovePartition, (ZPCONTEXT context, const zpunicode* partitionRoot)) {
    Partition* p = nullptr;
    if (ZPRESULT rc = find(context, partitionRoot, nullptr, p, nullptr)) return rc;
    auto& all = state().all;
    // p points into the vector, so its distance from data() is its index. The erase makes p
    // invalid. The directory objects stay, and holding() then gives them to the next root above,
    // if there is one.
    all.erase(all.begin() + (p - all.data()));
    return 0;
}

// A new partition below an existing one, held where its parent partition is held.
ZPSIM_WORLD(ZPRESULT, ZPDSSplitPartition, (ZPCONTEXT context, const zpunicode* newPartitionRoot, uint32_t)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    std::u16string root = objectName(context, newPartitionRoot);
    if (root.empty()) return ZP_ERR_DS_NO_SUCH_ENTRY;
    if (state().rootedAt(root)) return ZP_ERR_DS_ENTRY_EXISTS;
    Partition* parent = state().holding(root);
    if (parent == nullptr) return ZP_ERR_DS_NO_SUCH_PARTITION;
    // The replicas are copied, types and numbers included, before push_back, which may move the
    // vector's storage and leave parent dangling. A split below O=Zephra in the default world
    // starts with ZEPHRA1 as master and ZEPHRA2 as secondary.
    Partition child{root, parent->replicas, 0};
    state().all.push_back(std::move(child));
    return 0;
}

// Merges a partition into the one above it.
ZPSIM_WORLD(ZPRESULT, ZPDSJoinPartitions, (ZPCONTEXT context, const zpunicode* subordinatePartition, uint32_t)) {
    Partition* p = nullptr;
    if (ZPRESULT rc = find(context, subordinatePartition, nullptr, p, nullptr)) return rc;
    // The search starts at the parent name, since the partition's own root would find itself. A
    // topmost partition such as O=Zephra has nothing to merge into and is refused.
    if (state().holding(parentName(p->root)) == nullptr) return ZP_ERR_DS_NO_SUCH_PARTITION;
    auto& all = state().all;
    // Dropping the entry is the whole merge: holding() now climbs past the old root, and the upper
    // partition keeps its own replicas.
    all.erase(all.begin() + (p - all.data()));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSAddReplica,
            (ZPCONTEXT context, const zpunicode* server, const zpunicode* partitionRoot, uint32_t replicaType)) {
    Partition* p = nullptr;
    // No server is passed, because find would fail on the very replica that is about to be added.
    if (ZPRESULT rc = find(context, partitionRoot, nullptr, p, nullptr)) return rc;
    std::u16string s = serverName(context, server);
    if (s.empty()) return ZP_ERR_DS_NO_SUCH_ENTRY;
    if (replicaOn(*p, s)) return ZP_ERR_DS_REPLICA_EXISTS;
    // One above the highest number in use, so gaps are not filled: replicas 1 and 3 give 4, and a
    // partition with no replicas gives 1.
    uint32_t number = 1;
    for (const auto& r : p->replicas) number = std::max(number, r.number + 1);
    p->replicas.push_back({s, replicaType, number});
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSRemoveReplica, (ZPCONTEXT context, const zpunicode* server, const zpunicode* partitionRoot)) {
    Partition* p = nullptr;
    Replica* r = nullptr;
    if (ZPRESULT rc = find(context, partitionRoot, server, p, &r)) return rc;
    if (r->type == kReplicaMaster) return ZP_ERR_DS_NO_ACCESS;  // the master goes only with the partition
    p->replicas.erase(p->replicas.begin() + (r - p->replicas.data()));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSChangeReplicaType,
            (ZPCONTEXT context, const zpunicode* replicaName, const zpunicode* server, uint32_t newReplicaType)) {
    Partition* p = nullptr;
    Replica* r = nullptr;
    if (ZPRESULT rc = find(context, replicaName, server, p, &r)) return rc;
    if (newReplicaType > kReplicaSubordinateReference) return ZP_ERR_DS_INVALID_INFO_TYPE;
    // The old master steps down before the new type is set, so the partition ends with one master.
    // If r is already the master, the loop demotes it and the assignment below restores it.
    if (newReplicaType == kReplicaMaster)
        for (auto& other : p->replicas)
            if (other.type == kReplicaMaster) other.type = kReplicaSecondary;
    r->type = newReplicaType;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSPartitionReceiveAllUpdates,
            (ZPCONTEXT context, const zpunicode* partitionRoot, const zpunicode* server)) {
    return synchronise(context, partitionRoot, server);
}

ZPSIM_WORLD(ZPRESULT, ZPDSPartitionSendAllUpdates,
            (ZPCONTEXT context, const zpunicode* partitionRoot, const zpunicode* server)) {
    return synchronise(context, partitionRoot, server);
}

ZPSIM_WORLD(ZPRESULT, ZPDSSyncPartition,
            (ZPCONTEXT context, const zpunicode* server, const zpunicode* partitionRoot, uint32_t)) {
    // The server comes first in this call's parameters but last in synchronise, so the two are
    // swapped here.
    return synchronise(context, partitionRoot, server);
}

ZPSIM_WORLD(ZPRESULT, ZPDSSyncReplicaToServer,
            (ZPCONTEXT context, const zpunicode* server, const zpunicode* partitionRoot,
             const zpunicode* destServerName, uint32_t, uint32_t)) {
    Partition* p = nullptr;
    Replica* destination = nullptr;
    // The destination must hold a replica too, but it is only checked; the partition's count goes
    // up once, for the source server.
    if (ZPRESULT rc = find(context, partitionRoot, destServerName, p, &destination)) return rc;
    return synchronise(context, partitionRoot, server);
}

ZPSIM_WORLD(ZPRESULT, ZPDSAbortPartitionOperation, (ZPCONTEXT context, const zpunicode* partitionRoot)) {
    Partition* p = nullptr;
    // Operations here finish within their own call, so there is nothing to stop; the answer only
    // tells whether the context and the partition are valid.
    return find(context, partitionRoot, nullptr, p, nullptr);
}

}  // namespace zpsim::world

// Listings -------------------------------------------------------------------------------------

namespace zpsim::world {

namespace {

constexpr uint32_t kExtTimestamp = 0x8;
constexpr uint32_t kExtRootName = 0x40;
// Nine bits, 0x1 to 0x100, the same range the loop in extendedInfo walks; the two must change
// together.
constexpr uint32_t kExtKnown = 0x1FF;

// The pieces the flags ask for: 0x2 replica type, 0x8 time stamp, 0x10 root object id, 0x20
// replica number, 0x40 root name, 0x100 local id; 0x1 busy, 0x4 state, 0x80 purge time are 0.
PartitionExtInfo extendedInfo(const Partition& p, const Replica& r, uint32_t flags) {
    ArborObject* root = arbor().find(p.root);
    PartitionExtInfo info;
    info.types = flags;
    // Numbers go out from the lowest bit up, and bits without a source still push 0 to hold their
    // position. Flags 0x2A for ZEPHRA2 in O=Zephra give {1, 2}: type, then number, with the time
    // stamp kept in its own field.
    for (uint32_t bit = 1; bit <= 0x100; bit <<= 1) {
        if (!(flags & bit) || bit == kExtTimestamp || bit == kExtRootName) continue;
        uint32_t v = 0;
        if (bit == 0x2) v = r.type;
        if (bit == 0x10) v = root ? root->id : 0;
        if (bit == 0x20) v = r.number;
        // The one-based place in the live list, so p must be an element of it and not a copy.
        // Removing an earlier partition shifts the id.
        if (bit == 0x100) v = static_cast<uint32_t>(&p - partitions().all.data()) + 1;
        info.numbers.push_back(v);
    }
    info.seconds = root ? root->modificationTime : 0;
    info.replicaNumber = static_cast<uint16_t>(r.number);
    // A partition never synchronised reports 1; only the low 16 bits are kept.
    info.eventId = static_cast<uint16_t>(p.syncs + 1);
    info.name = p.root;
    return info;
}

// One reply item: the server and its partitions, each with the extended information when
// asked for.
ZPRESULT listPartitions(ZPCONTEXT context, ZPITERATION* iteration, const zpunicode* server, bool extended,
                        uint32_t flags, ZPDSBUF reply) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    std::u16string s = serverName(context, server);
    if (s.empty()) return ZP_ERR_DS_NO_SUCH_ENTRY;
    DirBuffer* out = liveBuffer(reply);
    if (out == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    if (extended && (flags & ~kExtKnown) != 0) return ZP_ERR_DS_INVALID_INFO_TYPE;
    return putReply(*out, ReplyKind::Partitions, extended ? 1 : 0, iteration, [&] {
        // Gathered first because the count is written ahead of the partitions. For ZEPHRA1 in the
        // default world it is 2.
        std::vector<std::pair<const Partition*, const Replica*>> held;
        for (const Partition& p : state().all)
            for (const auto& r : p.replicas)
                if (sameText(r.server, s)) held.emplace_back(&p, &r);
        WireWriter item;
        writeServerPartitions(item, s, static_cast<uint32_t>(held.size()));
        for (auto [p, r] : held) {
            if (extended) {
                writePartition(item, p->root, r->type, extendedInfo(*p, *r, flags));
            } else {
                item.align();
                item.string(p->root);
                item.u32(r->type);
            }
        }
        item.align();
        // The listing is a single item however many partitions it names; a server holding none
        // still gets one, with a count of 0.
        return std::vector<std::vector<uint8_t>>{std::move(item.bytes)};
    });
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPDSListPartitions,
            (ZPCONTEXT context, ZPITERATION* iterationHandle, const zpunicode* server, ZPDSBUF reply)) {
    return listPartitions(context, iterationHandle, server, false, 0, reply);
}

ZPSIM_WORLD(ZPRESULT, ZPDSListPartitionsExtInfo,
            (ZPCONTEXT context, ZPITERATION* iterationHandle, const zpunicode* server, uint32_t infoFlags,
             ZPDSBUF reply)) {
    return listPartitions(context, iterationHandle, server, true, infoFlags, reply);
}

}  // namespace zpsim::world
