// Partitions and replicas through NetJNI: what the client receives, and the world's partitions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "dir_context.h"
#include "dir_partitions.h"
#include "arbor_fixture.h"
#include "dispatch.h"
#include "jvm.h"
#include "world/arbor_partitions.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;
constexpr jint kContext = 0x5123;

class Partitions : public arbortest::ArborTest {
protected:
    static zpsim::world::Partition* partition(const char16_t* root) {
        return zpsim::world::partitions().rootedAt(root);
    }
};

// An expected argument: a Unicode name or an integer.
using Expected = std::variant<std::u16string, int64_t>;

struct ThinCase {
    const char* native;
    const char* client;
    std::function<jint()> call;
    std::vector<Expected> args;  // after the context
};

// Distinct names per parameter; the first is long, to show the cut at 256 units.
const std::u16string kLong(300, u'p');
const std::u16string kCut(256, u'p');

TEST_F(Partitions, ThinNativesPassTheContextThenTheirArgumentsInOrder) {
    auto s = [](const char16_t* text) { return jt::str(text); };
    const ThinCase cases[] = {
        {"ZPDSRemovePartition", "ZPDSRemovePartition",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSRemovePartition", kUnread, kContext, jt::str(kLong)); }, {kCut}},
        {"ZPDSSplitPartition", "ZPDSSplitPartition",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSSplitPartition", kUnread, kContext, s(u"R"), 17); },
         {u"R", int64_t{17}}},
        {"ZPDSJoinPartitions", "ZPDSJoinPartitions",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSJoinPartitions", kUnread, kContext, s(u"R"), 18); },
         {u"R", int64_t{18}}},
        {"ZPDSAddReplica", "ZPDSAddReplica",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSAddReplica", kUnread, kContext, s(u"S"), s(u"R"), 2); },
         {u"S", u"R", int64_t{2}}},
        {"ZPDSRemoveReplica", "ZPDSRemoveReplica",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSRemoveReplica", kUnread, kContext, s(u"S"), s(u"R")); },
         {u"S", u"R"}},
        {"ZPDSChangeReplicaType", "ZPDSChangeReplicaType",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSChangeReplicaType", kUnread, kContext, s(u"Rep"), s(u"S"), 3); },
         {u"Rep", u"S", int64_t{3}}},
        {"ZPDSPartitionReceiveAllUpdates", "ZPDSPartitionReceiveAllUpdates",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSPartitionReceiveAllUpdates", kUnread, kContext, s(u"R"), s(u"S")); },
         {u"R", u"S"}},
        {"ZPDSPartitionSendAllUpdates", "ZPDSPartitionSendAllUpdates",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSPartitionSendAllUpdates", kUnread, kContext, s(u"R"), s(u"S")); },
         {u"R", u"S"}},
        {"ZPDSSyncPartition", "ZPDSSyncPartition",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSSyncPartition", kUnread, kContext, s(u"S"), s(u"R"), 30); },
         {u"S", u"R", int64_t{30}}},
        {"ZPDSSyncReplicaToServer", "ZPDSSyncReplicaToServer",
         [&] {
             return jt::call<jint>(jt::kNet, "ZPDSSyncReplicaToServer", kUnread, kContext, s(u"S"), s(u"R"), s(u"D"), 5, 60);
         },
         {u"S", u"R", u"D", int64_t{5}, int64_t{60}}},
        {"ZPDSAbortPartitionOperation", "ZPDSAbortPartitionOperation",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSAbortPartitionOperation", kUnread, kContext, s(u"R")); }, {u"R"}},
    };
    for (const ThinCase& c : cases) {
        zpsim::clearCalls();
        EXPECT_EQ(c.call(), ZP_ERR_DS_BAD_CONTEXT) << c.native << ": the world's code, unchanged";
        auto calls = zpsim::allCalls();
        ASSERT_EQ(calls.size(), 1u) << c.native;
        const zpsim::Call& call = calls[0];
        EXPECT_EQ(call.name, c.client);
        EXPECT_EQ(call.i(0), kContext) << c.native;
        ASSERT_EQ(call.args.size(), c.args.size() + 1) << c.native;
        for (size_t i = 0; i < c.args.size(); ++i) {
            if (auto* text = std::get_if<std::u16string>(&c.args[i])) EXPECT_EQ(call.u(i + 1), *text) << c.native << " " << i;
            else EXPECT_EQ(call.i(i + 1), std::get<int64_t>(c.args[i])) << c.native << " " << i;
        }
    }
}

TEST_F(Partitions, ReplicasAndPartitionsOfTheWorld) {
        auto call = [&](const char* native, auto... args) { return jt::call<jint>(jt::kNet, native, kUnread, context(), args...); };
    // ZEPHRA3 gets a read-only replica of the root partition, becomes its master, then goes.
    EXPECT_EQ(call("ZPDSAddReplica", jt::str("ZEPHRA3"), jt::str("O=Zephra"), 2), 0);
    EXPECT_EQ(call("ZPDSAddReplica", jt::str("CN=ZEPHRA3.O=Zephra"), jt::str("O=Zephra"), 2), ZP_ERR_DS_REPLICA_EXISTS);
    EXPECT_EQ(call("ZPDSChangeReplicaType", jt::str("O=Zephra"), jt::str("ZEPHRA3"), 0), 0);
    {
        std::lock_guard guard(zpsim::lock());
        auto* root = partition(u"O=Zephra");
        ASSERT_EQ(root->replicas.size(), 3u);
        EXPECT_EQ(root->replicas[0].type, zpsim::world::kReplicaSecondary) << "the old master steps down";
        EXPECT_EQ(root->replicas[2].type, zpsim::world::kReplicaMaster);
    }
    EXPECT_EQ(call("ZPDSRemoveReplica", jt::str("ZEPHRA1"), jt::str("O=Zephra")), 0);
    EXPECT_EQ(call("ZPDSRemoveReplica", jt::str("ZEPHRA1"), jt::str("O=Zephra")), ZP_ERR_DS_NO_SUCH_REPLICA);

    // The Staff unit's partition is joined into the root's, then split off again.
    EXPECT_EQ(call("ZPDSJoinPartitions", jt::str("OU=Staff.O=Zephra"), 0), 0);
    EXPECT_EQ(call("ZPDSSyncPartition", jt::str("ZEPHRA2"), jt::str("OU=Staff.O=Zephra"), 0), ZP_ERR_DS_NO_SUCH_PARTITION);
    EXPECT_EQ(call("ZPDSSplitPartition", jt::str("OU=Staff.O=Zephra"), 0), 0);
    EXPECT_EQ(call("ZPDSSplitPartition", jt::str("OU=Staff.O=Zephra"), 0), ZP_ERR_DS_ENTRY_EXISTS);
    EXPECT_EQ(call("ZPDSSyncReplicaToServer", jt::str("ZEPHRA2"), jt::str("OU=Staff.O=Zephra"), jt::str("ZEPHRA3"), 0, 0), 0);
    EXPECT_EQ(call("ZPDSPartitionSendAllUpdates", jt::str("OU=Staff.O=Zephra"), jt::str("ZEPHRA1")),
              ZP_ERR_DS_NO_SUCH_REPLICA);
    EXPECT_EQ(call("ZPDSAbortPartitionOperation", jt::str("OU=Staff.O=Zephra")), 0);
    {
        std::lock_guard guard(zpsim::lock());
        auto* staff = partition(u"OU=Staff.O=Zephra");
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->syncs, 1u);
        EXPECT_EQ(staff->replicas.size(), 2u) << "held where the root partition is held";
    }
    EXPECT_EQ(call("ZPDSRemovePartition", jt::str("OU=Staff.O=Zephra")), 0);
    std::lock_guard guard(zpsim::lock());
    EXPECT_EQ(partition(u"OU=Staff.O=Zephra"), nullptr);
}

}  // namespace
