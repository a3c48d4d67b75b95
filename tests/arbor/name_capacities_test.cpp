// Every directory native that copies a name into a fixed Unicode buffer, probed at its
// capacity: a name of capacity - 1 units arrives whole, one of capacity units is cut by one, and
// a surrogate pair that the cut would split is left out whole.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_iterators.h"
#include "dir_names.h"
#include "dir_objects.h"
#include "dir_partitions.h"
#include "dir_schema.h"

namespace {

using namespace arbortest;

// The Java strings of one call; the probed one replaces its default.
using Names = std::array<jstring, 3>;

// One row of the capacity table: a Java native, one of its name parameters and the closures needed
// to drive it. The closures hide the client function's type, so rows for functions with different
// signatures fit in one vector and both tests can treat them alike.
struct Probe {
    const char* native;
    // Index into Names, counted among the strings only. It is not the position in the client call,
    // which the closures below hold separately.
    int name;                             // which String of the Java call
    size_t capacity;                      // units, terminator included
    // Has to be run after zpsim::clearCalls() and before the call, as both tests do, so that the
    // invented names do not have to exist in the directory.
    std::function<void()> answer;         // the client answers without the world
    // Reads the most recent client call, so it is meaningful only once the client has been
    // reached.
    std::function<std::u16string()> got;  // what the client received for the name
    // Takes all three strings even where the native uses one; the surplus ones are ignored.
    std::function<jint(const Names&)> call;
    std::function<size_t()> calls;  // client calls so far
    std::function<bool()> gotNull;  // the client received a null address for the name
};

// The client's scripted answer. Getting the same number back from the native shows that the call
// reached the client and that its result was passed on unchanged.
constexpr ZPRESULT kAnswer = -9;

// Builds a row from a typed client function. clientArg is the zero-based position of the name in
// the client's parameter list, where the context, if there is one, is number 0. The Java native
// and the client need not share a name: ZPDSPutClassName and ZPDSPutSyntaxName both arrive at
// ZPDSPutClassItem, and their rows watch that function.
template <class F>
Probe probe(const char* native, F* client, int name, size_t clientArg, size_t capacity,
            std::function<jint(const Names&)> call) {
    // The values follow the order in which Probe declares its fields, so reordering the struct
    // means reordering this list. The client pointer is captured by value in four closures, each
    // of which can outlive this call.
    return {native,
            name,
            capacity,
            [client] { zpsim::returns(client, kAnswer); },
            [client, clientArg] { return zpsim::lastCall(client).u(clientArg); },
            std::move(call),
            [client] { return zpsim::callCount(client); },
            [client, clientArg] { return zpsim::lastCall(client).isNull(clientArg); }};
}

// Both tests walk the same table: one sends names around the length limit, the other sends null. A
// native that gains a name parameter is covered by adding a row here, with the capacity of the
// buffer it copies into.
class NameCapacities : public ArborTest {
protected:
    // Builds the table afresh in each test, because the rows hold the context, buffers and block
    // created for that test's fixture. A native with several names has one row per probed name,
    // since each may have its own buffer and capacity: ZPDSMoveObject takes 257, 257 and 129. The
    // ZPDSItrTypeDown rows skip net() and pass a bare number as the iterator, which works as the
    // scripted client does not look it up.
    std::vector<Probe> probes() {
        const jint c = context();
        // Prepared for an add-entry operation and shared by the rows that put names into a
        // request, as well as by those that merely need some request to pass.
        const jint request = buffer(512, ZP_DS_OP_ADD_ENTRY);
        // Shared by the rows whose native wants a reply buffer. The scripted client writes nothing
        // to it, so its size plays no part in the result.
        const jint reply = buffer(512);
        // Native memory for the one row that passes a memory object; memory() wraps it with the
        // same 64 bytes.
        const jint area = block(64);
        // Lets the rows index with a plain int, as std::array takes an unsigned index. It has no
        // bounds check, so i must be 0 to 2.
        auto n = [](const Names& s, int i) { return s[static_cast<size_t>(i)]; };
        // Makes a new holder for each call, so that nothing written into one is carried over to
        // the next. The lambdas in the table copy this helper, not a holder.
        auto holder = [] { return jt::intHolder(-1); };
        // A new reply array for each listing call; its 64 bytes also set the size of the temporary
        // buffer the native allocates.
        auto bytes = [] { return jt::byteArray(std::vector<uint8_t>(64)); };
        return {
            // Names put into request buffers.
            probe("ZPDSPutAttrName", ZPDSPutAttrName, 0, 2, 257,
                  [=](const Names& s) { return net("ZPDSPutAttrName", kUnread, c, request, n(s, 0)); }),
            probe("ZPDSPutChange", ZPDSPutChange, 0, 3, 257,
                  [=](const Names& s) { return net("ZPDSPutChange", kUnread, c, request, 1, n(s, 0)); }),
            probe("ZPDSPutClassItem", ZPDSPutClassItem, 0, 2, 257,
                  [=](const Names& s) { return net("ZPDSPutClassItem", kUnread, c, request, n(s, 0)); }),
            probe("ZPDSPutClassName", ZPDSPutClassItem, 0, 2, 257,
                  [=](const Names& s) { return net("ZPDSPutClassName", kUnread, c, request, n(s, 0)); }),
            probe("ZPDSPutSyntaxName", ZPDSPutClassItem, 0, 2, 257,
                  [=](const Names& s) { return net("ZPDSPutSyntaxName", kUnread, c, request, n(s, 0)); }),
            // Object operations.
            probe("ZPDSOpenConnToArborServer", ZPDSOpenConnToArborServer, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSOpenConnToArborServer", kUnread, c, n(s, 0), holder()); }),
            probe("ZPDSMapNameToID", ZPDSMapNameToID, 0, 2, 514,
                  [=](const Names& s) { return net("ZPDSMapNameToID", kUnread, c, 3, n(s, 0), holder()); }),
            probe("ZPDSAuditGetObjectID", ZPDSAuditGetObjectID, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSAuditGetObjectID", kUnread, c, n(s, 0), holder(), holder()); }),
            probe("ZPDSGetPartitionRoot", ZPDSGetPartitionRoot, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSGetPartitionRoot", kUnread, c, n(s, 0), jt::stringBuffer()); }),
            probe("ZPDSModifyObject", ZPDSModifyObject, 0, 1, 514,
                  [=](const Names& s) { return net("ZPDSModifyObject", kUnread, c, n(s, 0), holder(), 0, request); }),
            probe("ZPDSModifyDN", ZPDSModifyDN, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSModifyDN", kUnread, c, n(s, 0), n(s, 1), 0); }),
            probe("ZPDSModifyDN", ZPDSModifyDN, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSModifyDN", kUnread, c, n(s, 0), n(s, 1), 0); }),
            probe("ZPDSModifyRDN", ZPDSModifyRDN, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSModifyRDN", kUnread, c, n(s, 0), n(s, 1), 0); }),
            probe("ZPDSModifyRDN", ZPDSModifyRDN, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSModifyRDN", kUnread, c, n(s, 0), n(s, 1), 0); }),
            probe("ZPDSMoveObject", ZPDSMoveObject, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSMoveObject", kUnread, c, n(s, 0), n(s, 1), n(s, 2)); }),
            probe("ZPDSMoveObject", ZPDSMoveObject, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSMoveObject", kUnread, c, n(s, 0), n(s, 1), n(s, 2)); }),
            probe("ZPDSMoveObject", ZPDSMoveObject, 2, 3, 129,
                  [=](const Names& s) { return net("ZPDSMoveObject", kUnread, c, n(s, 0), n(s, 1), n(s, 2)); }),
            probe("ZPDSRemoveObject", ZPDSRemoveObject, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSRemoveObject", kUnread, c, n(s, 0)); }),
            probe("ZPDSBackupObject", ZPDSBackupObject, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSBackupObject", kUnread, c, n(s, 0), holder(), reply); }),
            probe("ZPDSRestoreObject", ZPDSRestoreObject, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSRestoreObject", kUnread, c, n(s, 0), holder(), 0, 0, 0); }),
            probe("ZPDSRead", ZPDSRead, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSRead", kUnread, c, n(s, 0), 1, 1, 0, holder(), reply); }),
            probe("ZPDSReadObjectInfo", ZPDSReadObjectInfo, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSReadObjectInfo", kUnread, c, n(s, 0), nullptr, nullptr); }),
            probe("ZPDSReadObjectDSIInfo", ZPDSReadObjectDSIInfo, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSReadObjectDSIInfo", kUnread, c, n(s, 0), memory(area, 64)); }),
            probe("ZPDSCompare", ZPDSCompare, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSCompare", kUnread, c, n(s, 0), request, holder()); }),
            probe("ZPDSList", ZPDSList, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSList", kUnread, c, n(s, 0), iteration(), bytes()); }),
            probe("ZPDSListContainers", ZPDSListContainers, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSListContainers", kUnread, c, n(s, 0), iteration(), bytes()); }),
            probe("ZPDSListByClassAndName", ZPDSListByClassAndName, 0, 1, 257,
                  [=](const Names& s) {
                      // The same call appears in three rows, each probing another string while the
                      // other two stay at their short defaults. This row takes the object name,
                      // which is required.
                      return net("ZPDSListByClassAndName", kUnread, c, n(s, 0), n(s, 1), n(s, 2), iteration(), bytes());
                  }),
            probe("ZPDSListByClassAndName", ZPDSListByClassAndName, 1, 2, 33,
                  [=](const Names& s) {
                      // The class name has the small buffer of 33 units, so at most 32 units of
                      // text get through. A 40-unit name would arrive as its first 32.
                      return net("ZPDSListByClassAndName", kUnread, c, n(s, 0), n(s, 1), n(s, 2), iteration(), bytes());
                  }),
            probe("ZPDSListByClassAndName", ZPDSListByClassAndName, 2, 3, 257,
                  [=](const Names& s) {
                      // The name filter has 257 units, like the object name, although it is
                      // optional like the class name beside it.
                      return net("ZPDSListByClassAndName", kUnread, c, n(s, 0), n(s, 1), n(s, 2), iteration(), bytes());
                  }),
            probe("ZPDSExtSyncList", ZPDSExtSyncList, 0, 1, 257,
                  [=](const Names& s) {
                      // The zero after the iteration is an absent time stamp; the flag after it is
                      // false. Neither bears on how the names are copied.
                      return net("ZPDSExtSyncList", kUnread, c, n(s, 0), n(s, 1), n(s, 2), iteration(), 0, false,
                                 bytes());
                  }),
            probe("ZPDSExtSyncList", ZPDSExtSyncList, 1, 2, 33,
                  [=](const Names& s) {
                      // The capacity of the class name matches that in ZPDSListByClassAndName, but
                      // this native has a copy of its own to be checked.
                      return net("ZPDSExtSyncList", kUnread, c, n(s, 0), n(s, 1), n(s, 2), iteration(), 0, false,
                                 bytes());
                  }),
            probe("ZPDSExtSyncList", ZPDSExtSyncList, 2, 3, 257,
                  [=](const Names& s) {
                      // Third string, client position 3: with the context at 0 and the strings
                      // following it directly, position is index plus one.
                      return net("ZPDSExtSyncList", kUnread, c, n(s, 0), n(s, 1), n(s, 2), iteration(), 0, false,
                                 bytes());
                  }),
            probe("ZPDSSearch", ZPDSSearch, 0, 1, 257,
                  [=](const Names& s) {
                      // The numbers are arbitrary fillers. They need no meaning because the answer
                      // is scripted and the native only hands them on.
                      return net("ZPDSSearch", kUnread, c, n(s, 0), 2, 0, 0, 1, 1, 0, holder(), 0, holder(), reply);
                  }),
            probe("ZPDSGetEffectiveRights", ZPDSGetEffectiveRights, 0, 1, 257,
                  [=](const Names& s) {
                      // Here the three names are required, so a null in one of these rows must
                      // throw, in contrast to the listing rows above with the same n(s, 0), n(s,
                      // 1), n(s, 2) pattern.
                      return net("ZPDSGetEffectiveRights", kUnread, c, n(s, 0), n(s, 1), n(s, 2), holder());
                  }),
            probe("ZPDSGetEffectiveRights", ZPDSGetEffectiveRights, 1, 2, 257,
                  [=](const Names& s) {
                      return net("ZPDSGetEffectiveRights", kUnread, c, n(s, 0), n(s, 1), n(s, 2), holder());
                  }),
            probe("ZPDSGetEffectiveRights", ZPDSGetEffectiveRights, 2, 3, 33,
                  [=](const Names& s) {
                      // The third name goes into a 33-unit buffer while the two before it get 257,
                      // so testing only the first would not reveal a wrong limit here.
                      return net("ZPDSGetEffectiveRights", kUnread, c, n(s, 0), n(s, 1), n(s, 2), holder());
                  }),
            probe("ZPDSListAttrsEffectiveRights", ZPDSListAttrsEffectiveRights, 0, 1, 257,
                  [=](const Names& s) {
                      // Only two strings are used; the third default stays unused.
                      return net("ZPDSListAttrsEffectiveRights", kUnread, c, n(s, 0), n(s, 1), 1, 0, holder(), reply);
                  }),
            probe("ZPDSListAttrsEffectiveRights", ZPDSListAttrsEffectiveRights, 1, 2, 257,
                  [=](const Names& s) {
                      return net("ZPDSListAttrsEffectiveRights", kUnread, c, n(s, 0), n(s, 1), 1, 0, holder(), reply);
                  }),
            probe("ZPDSOpenStream", ZPDSOpenStream, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSOpenStream", kUnread, c, n(s, 0), n(s, 1), 0, holder()); }),
            probe("ZPDSOpenStream", ZPDSOpenStream, 1, 2, 33,
                  [=](const Names& s) { return net("ZPDSOpenStream", kUnread, c, n(s, 0), n(s, 1), 0, holder()); }),
            // Names and syntaxes.
            probe("ZPDSAbbreviateName", ZPDSAbbreviateName, 0, 1, 129,
                  [=](const Names& s) { return net("ZPDSAbbreviateName", kUnread, c, n(s, 0), jt::stringBuffer()); }),
            probe("ZPDSCanonicalizeName", ZPDSCanonicalizeName, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSCanonicalizeName", kUnread, c, n(s, 0), jt::stringBuffer()); }),
            probe("ZPDSRemoveAllTypes", ZPDSRemoveAllTypes, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSRemoveAllTypes", kUnread, c, n(s, 0), jt::stringBuffer()); }),
            probe("ZPDSReplaceAttrNameAbbrev", ZPDSReplaceAttrNameAbbrev, 0, 1, 129,
                  [=](const Names& s) {
                      // The name goes in as a string and the result comes back through the
                      // StringBuffer. Only the input copy is probed, with 129 units where
                      // ZPDSCanonicalizeName and ZPDSRemoveAllTypes have 257.
                      return net("ZPDSReplaceAttrNameAbbrev", kUnread, c, n(s, 0), jt::stringBuffer());
                  }),
            probe("ZPDSResolveName", ZPDSResolveName, 0, 1, 129,
                  [=](const Names& s) { return net("ZPDSResolveName", kUnread, c, n(s, 0), nullptr, nullptr); }),
            probe("ZPDSGetSyntaxID", ZPDSGetSyntaxID, 0, 1, 33,
                  [=](const Names& s) { return net("ZPDSGetSyntaxID", kUnread, c, n(s, 0), holder()); }),
            // Partitions and replicas.
            probe("ZPDSAddPartition", ZPDSAddPartition, 0, 1, 257,
                  [=](const Names& s) {
                      // Two required names with a buffer each; this row fills the first and leaves
                      // the second at its default.
                      return net("ZPDSAddPartition", kUnread, c, n(s, 0), n(s, 1), holder(), 0, request);
                  }),
            probe("ZPDSAddPartition", ZPDSAddPartition, 1, 2, 257,
                  [=](const Names& s) {
                      // Watching client position 2 also shows that the second string is not sent
                      // in place of the first.
                      return net("ZPDSAddPartition", kUnread, c, n(s, 0), n(s, 1), holder(), 0, request);
                  }),
            probe("ZPDSRemovePartition", ZPDSRemovePartition, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSRemovePartition", kUnread, c, n(s, 0)); }),
            probe("ZPDSSplitPartition", ZPDSSplitPartition, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSSplitPartition", kUnread, c, n(s, 0), 0); }),
            probe("ZPDSJoinPartitions", ZPDSJoinPartitions, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSJoinPartitions", kUnread, c, n(s, 0), 0); }),
            probe("ZPDSAddReplica", ZPDSAddReplica, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSAddReplica", kUnread, c, n(s, 0), n(s, 1), 1); }),
            probe("ZPDSAddReplica", ZPDSAddReplica, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSAddReplica", kUnread, c, n(s, 0), n(s, 1), 1); }),
            probe("ZPDSRemoveReplica", ZPDSRemoveReplica, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSRemoveReplica", kUnread, c, n(s, 0), n(s, 1)); }),
            probe("ZPDSRemoveReplica", ZPDSRemoveReplica, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSRemoveReplica", kUnread, c, n(s, 0), n(s, 1)); }),
            probe("ZPDSChangeReplicaType", ZPDSChangeReplicaType, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSChangeReplicaType", kUnread, c, n(s, 0), n(s, 1), 1); }),
            probe("ZPDSChangeReplicaType", ZPDSChangeReplicaType, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSChangeReplicaType", kUnread, c, n(s, 0), n(s, 1), 1); }),
            probe("ZPDSListPartitions", ZPDSListPartitions, 0, 2, 257,
                  [=](const Names& s) { return net("ZPDSListPartitions", kUnread, c, holder(), n(s, 0), reply); }),
            probe("ZPDSListPartitionsExtInfo", ZPDSListPartitionsExtInfo, 0, 2, 257,
                  [=](const Names& s) {
                      // A holder stands between the context and the name, so the first Java string
                      // is client argument 2, not 1.
                      return net("ZPDSListPartitionsExtInfo", kUnread, c, holder(), n(s, 0), 0, reply);
                  }),
            probe("ZPDSPartitionReceiveAllUpdates", ZPDSPartitionReceiveAllUpdates, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSPartitionReceiveAllUpdates", kUnread, c, n(s, 0), n(s, 1)); }),
            probe("ZPDSPartitionReceiveAllUpdates", ZPDSPartitionReceiveAllUpdates, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSPartitionReceiveAllUpdates", kUnread, c, n(s, 0), n(s, 1)); }),
            probe("ZPDSPartitionSendAllUpdates", ZPDSPartitionSendAllUpdates, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSPartitionSendAllUpdates", kUnread, c, n(s, 0), n(s, 1)); }),
            probe("ZPDSPartitionSendAllUpdates", ZPDSPartitionSendAllUpdates, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSPartitionSendAllUpdates", kUnread, c, n(s, 0), n(s, 1)); }),
            probe("ZPDSSyncPartition", ZPDSSyncPartition, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSSyncPartition", kUnread, c, n(s, 0), n(s, 1), 0); }),
            probe("ZPDSSyncPartition", ZPDSSyncPartition, 1, 2, 257,
                  [=](const Names& s) { return net("ZPDSSyncPartition", kUnread, c, n(s, 0), n(s, 1), 0); }),
            probe("ZPDSSyncReplicaToServer", ZPDSSyncReplicaToServer, 0, 1, 257,
                  [=](const Names& s) {
                      // Three required names, 257 units each. They look interchangeable, so the
                      // different default texts are what reveals two of them being swapped.
                      return net("ZPDSSyncReplicaToServer", kUnread, c, n(s, 0), n(s, 1), n(s, 2), 0, 0);
                  }),
            probe("ZPDSSyncReplicaToServer", ZPDSSyncReplicaToServer, 1, 2, 257,
                  [=](const Names& s) {
                      return net("ZPDSSyncReplicaToServer", kUnread, c, n(s, 0), n(s, 1), n(s, 2), 0, 0);
                  }),
            probe("ZPDSSyncReplicaToServer", ZPDSSyncReplicaToServer, 2, 3, 257,
                  [=](const Names& s) {
                      // The last of the three, at client position 3; the two zeros follow it.
                      return net("ZPDSSyncReplicaToServer", kUnread, c, n(s, 0), n(s, 1), n(s, 2), 0, 0);
                  }),
            probe("ZPDSAbortPartitionOperation", ZPDSAbortPartitionOperation, 0, 1, 257,
                  [=](const Names& s) { return net("ZPDSAbortPartitionOperation", kUnread, c, n(s, 0)); }),
            // Iterators: the creators' optional names and the type-down texts.
            probe("ZPDSItrCreateSearch", ZPDSItrCreateSearch, 1, 9, 33,
                  [=](const Names& s) {
                      // The watched position is 9: the context is 0, the first name 1, the seven
                      // numbers take 2 to 8, and this second string comes next. The first name of
                      // the iterator creators has no row here.
                      return net("ZPDSItrCreateSearch", kUnread, c, n(s, 0), 1, 2, 3, 4, 5, 6, 7, n(s, 1), n(s, 2), 8,
                                 9, jt::intArray({0}));
                  }),
            probe("ZPDSItrCreateSearch", ZPDSItrCreateSearch, 2, 10, 101,
                  [=](const Names& s) {
                      // One position further on, with a capacity of 101 units, used by no other
                      // row. Its kept length is therefore 100.
                      return net("ZPDSItrCreateSearch", kUnread, c, n(s, 0), 1, 2, 3, 4, 5, 6, 7, n(s, 1), n(s, 2), 8,
                                 9, jt::intArray({0}));
                  }),
            probe("ZPDSItrCreateList", ZPDSItrCreateList, 1, 2, 33,
                  [=](const Names& s) {
                      // No numbers stand between the strings here, so the second one is client
                      // argument 2.
                      return net("ZPDSItrCreateList", kUnread, c, n(s, 0), n(s, 1), n(s, 2), 11, 12, jt::intArray({0}));
                  }),
            probe("ZPDSItrCreateList", ZPDSItrCreateList, 2, 3, 257,
                  [=](const Names& s) {
                      // The third string has 257 units, against 101 for the third string of
                      // ZPDSItrCreateSearch; the two creators cannot share one limit.
                      return net("ZPDSItrCreateList", kUnread, c, n(s, 0), n(s, 1), n(s, 2), 11, 12, jt::intArray({0}));
                  }),
            probe(
                "ZPDSItrTypeDown", ZPDSItrTypeDown, 0, 1, 33,
                [=](const Names& s) { return jt::call<jint>(jt::kNet, "ZPDSItrTypeDown", 0x7A, n(s, 0), n(s, 1), 0); }),
            probe(
                "ZPDSItrTypeDown", ZPDSItrTypeDown, 1, 2, 257,
                [=](const Names& s) { return jt::call<jint>(jt::kNet, "ZPDSItrTypeDown", 0x7A, n(s, 0), n(s, 1), 0); }),
            // Schema.
            probe("ZPDSModifyClassDef", ZPDSModifyClassDef, 0, 1, 33,
                  [=](const Names& s) { return net("ZPDSModifyClassDef", kUnread, c, n(s, 0), 0); }),
            probe("ZPDSRemoveAttrDef", ZPDSRemoveAttrDef, 0, 1, 33,
                  [=](const Names& s) { return net("ZPDSRemoveAttrDef", kUnread, c, n(s, 0)); }),
            probe("ZPDSRemoveClassDef", ZPDSRemoveClassDef, 0, 1, 33,
                  [=](const Names& s) { return net("ZPDSRemoveClassDef", kUnread, c, n(s, 0)); }),
        };
    }
};

// Sends each probed name in three forms and compares what the client received. The middle form
// fixes the limit from above and the first from below, so a capacity wrong by one in either
// direction fails one of them.
TEST_F(NameCapacities, EachNameIsCutToItsCapacityAtAWholeCharacter) {
    for (const Probe& p : probes()) {
        // The longest text that fits, since the capacity includes the terminator: 256 units for
        // 257, 32 for 33.
        const size_t keep = p.capacity - 1;
        struct Text {
            const char* what;
            std::u16string sent, expected;
        };
        // The emoji takes two UTF-16 units. For capacity 33 the text is 31 p, the pair and a q, 34
        // units in all; cutting at 32 would keep the first half of the pair alone, so the expected
        // text is the 31 p.
        const std::u16string pairCut = std::u16string(keep - 1, u'p') + u"\U0001F600" + u"q";
        const std::vector<Text> texts = {
            {"capacity - 1 units, whole", std::u16string(keep, u'w'), std::u16string(keep, u'w')},
            {"capacity units, cut by one", std::u16string(keep, u'c') + u"X", std::u16string(keep, u'c')},
            {"a pair the cut would split", pairCut, pairCut.substr(0, keep - 1)},
        };
        for (const Text& t : texts) {
            SCOPED_TRACE(testing::Message()
                         << p.native << " name " << p.name << " of " << p.capacity << ": " << t.what);
            // Bounds the JNI local references made in one round. Without it the strings, holders
            // and arrays of the whole table times three texts would pile up until the test
            // returns.
            jt::LocalFrame frame;
            // The defaults differ from one another and from the probed texts, so a name taken from
            // the wrong parameter cannot pass as the right one. They are short enough to fit the
            // smallest capacity.
            Names names = {jt::str("Other0"), jt::str("Other1"), jt::str("Other2")};
            names[static_cast<size_t>(p.name)] = jt::str(t.sent);
            // Done before the answer is installed and the native called, so the call read by got()
            // comes from this round.
            zpsim::clearCalls();
            p.answer();
            // Checked ahead of the text: a different result means the native may have returned
            // before reaching the client, and then got() has no call from this round to read.
            EXPECT_EQ(p.call(names), kAnswer);
            // Cutting a name is silent on the Java side; no exception tells the caller that it was
            // too long.
            EXPECT_FALSE(jt::takeException());
            EXPECT_EQ(p.got(), t.expected);
        }
    }
}

// A null name: NullPointerException before the client where the name is required (rather than
// the empty name a silent copy would give); a null address where the name is optional.
TEST_F(NameCapacities, ANullNameIsRefusedUnlessItIsOptional) {
    // Uses the same rows as the length test, so a name whose capacity is probed is also checked
    // for null. The other names of the call keep valid defaults, which pins an exception on the
    // null one.
    for (const Probe& p : probes()) {
        // Converted to std::string so that the comparisons below compare text; comparing two const
        // char pointers would compare addresses.
        const std::string native = p.native;
        // In these four natives the first name is required and only the later ones may be null. A
        // row's name index of 0 is thus enough to rule it out, and a native not listed here is
        // treated as requiring each name it has.
        const bool optional = p.name > 0 && (native == "ZPDSListByClassAndName" || native == "ZPDSExtSyncList" ||
                                             native == "ZPDSItrCreateSearch" || native == "ZPDSItrCreateList");
        SCOPED_TRACE(testing::Message() << p.native << " name " << p.name << (optional ? " (optional)" : ""));
        jt::LocalFrame frame;
        Names names = {jt::str("Other0"), jt::str("Other1"), jt::str("Other2")};
        names[static_cast<size_t>(p.name)] = nullptr;
        zpsim::clearCalls();
        p.answer();
        // The result is dropped: for a required name an exception is pending and the returned
        // number means nothing.
        p.call(names);
        // Taken in both cases, so that no exception is left pending when the frame closes and the
        // next row begins.
        jt::Thrown thrown = jt::takeException();
        if (optional) {
            EXPECT_FALSE(thrown);
            // Fatal on failure, because gotNull() reads the last recorded call and there would be
            // none.
            ASSERT_EQ(p.calls(), 1u);
            // Null must stay null for an optional name. An empty string would be a different
            // request: a filter that is present but blank.
            EXPECT_TRUE(p.gotNull());
        } else {
            EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
            // The check comes before the client is called, so a refused name causes no directory
            // operation.
            EXPECT_EQ(p.calls(), 0u);
        }
    }
}

}  // namespace
