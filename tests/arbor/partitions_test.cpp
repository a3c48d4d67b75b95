// Partitions and replicas through NetJNI: what the client receives, and the world's partitions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "arbor_fixture.h"
#include "dir_context.h"
#include "dir_partitions.h"
#include "dispatch.h"
#include "jvm.h"
#include "world/arbor_partitions.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;
// Checks the partition and replica natives on three levels. Most of them merely forward their
// arguments, so a table compares what the client recorded with what Java passed. A second test
// runs them against the world's partitions, where each step relies on the state left by the one
// before. The natives with an iteration holder are scripted to succeed and to fail, and the last
// test reads a whole reply buffer back item by item. The tables use this made-up context and the
// tests against the world use context(), because the world answers an unknown context with an
// error.
constexpr jint kContext = 0x5123;

class Partitions : public arbortest::ArborTest {
protected:
    // Gives a pointer into the world's shared state, or null if no partition starts at that name.
    // Hold zpsim::lock() while using it, as the callers do.
    static zpsim::world::Partition* partition(const char16_t* root) {
        return zpsim::world::partitions().rootedAt(root);
    }
};

// An expected argument: a Unicode name or an integer.
using Expected = std::variant<std::u16string, int64_t>;

// Describes one forwarding native: the Java name, the client function it must end in, a ready-made
// call, and the arguments expected there. The expected list leaves out the context, which is the
// same for each row.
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
    // Shortens the rows. The long name skips it because it is a std::u16string, not a literal.
    auto s = [](const char16_t* text) { return jt::str(text); };
    // Letters and numbers differ within a row, so two swapped arguments cannot pass unnoticed. The
    // order is not uniform: adding a replica puts the server S before the root R, while the two
    // update natives put R first.
    const ThinCase cases[] = {
        {"ZPDSRemovePartition",
         "ZPDSRemovePartition",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSRemovePartition", kUnread, kContext, jt::str(kLong)); },
         {kCut}},
        {"ZPDSSplitPartition",
         "ZPDSSplitPartition",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSSplitPartition", kUnread, kContext, s(u"R"), 17); },
         {u"R", int64_t{17}}},
        {"ZPDSJoinPartitions",
         "ZPDSJoinPartitions",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSJoinPartitions", kUnread, kContext, s(u"R"), 18); },
         {u"R", int64_t{18}}},
        {"ZPDSAddReplica",
         "ZPDSAddReplica",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSAddReplica", kUnread, kContext, s(u"S"), s(u"R"), 2); },
         {u"S", u"R", int64_t{2}}},
        {"ZPDSRemoveReplica",
         "ZPDSRemoveReplica",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSRemoveReplica", kUnread, kContext, s(u"S"), s(u"R")); },
         {u"S", u"R"}},
        {"ZPDSChangeReplicaType",
         "ZPDSChangeReplicaType",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSChangeReplicaType", kUnread, kContext, s(u"Rep"), s(u"S"), 3); },
         {u"Rep", u"S", int64_t{3}}},
        {"ZPDSPartitionReceiveAllUpdates",
         "ZPDSPartitionReceiveAllUpdates",
         [&] {
             return jt::call<jint>(jt::kNet, "ZPDSPartitionReceiveAllUpdates", kUnread, kContext, s(u"R"), s(u"S"));
         },
         {u"R", u"S"}},
        {"ZPDSPartitionSendAllUpdates",
         "ZPDSPartitionSendAllUpdates",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSPartitionSendAllUpdates", kUnread, kContext, s(u"R"), s(u"S")); },
         {u"R", u"S"}},
        {"ZPDSSyncPartition",
         "ZPDSSyncPartition",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSSyncPartition", kUnread, kContext, s(u"S"), s(u"R"), 30); },
         {u"S", u"R", int64_t{30}}},
        {"ZPDSSyncReplicaToServer",
         "ZPDSSyncReplicaToServer",
         [&] {
             // The longest row: three names and two numbers, where 5 and 60 must keep their order
             // as well.
             return jt::call<jint>(jt::kNet, "ZPDSSyncReplicaToServer", kUnread, kContext, s(u"S"), s(u"R"), s(u"D"), 5,
                                   60);
         },
         {u"S", u"R", u"D", int64_t{5}, int64_t{60}}},
        {"ZPDSAbortPartitionOperation",
         "ZPDSAbortPartitionOperation",
         [&] { return jt::call<jint>(jt::kNet, "ZPDSAbortPartitionOperation", kUnread, kContext, s(u"R")); },
         {u"R"}},
    };
    for (const ThinCase& c : cases) {
        // Each row is judged by the complete record, so the calls of the row before must be gone.
        zpsim::clearCalls();
        // The world does not know kContext and refuses it. That is enough here, because the
        // arguments are recorded whatever the answer, and the code must come back untouched.
        EXPECT_EQ(c.call(), ZP_ERR_DS_BAD_CONTEXT) << c.native << ": the world's code, unchanged";
        auto calls = zpsim::allCalls();
        ASSERT_EQ(calls.size(), 1u) << c.native;
        const zpsim::Call& call = calls[0];
        EXPECT_EQ(call.name, c.client);
        EXPECT_EQ(call.i(0), kContext) << c.native;
        // Besides catching a missing or extra argument, this keeps the indexes in the loop below
        // within the recorded call.
        ASSERT_EQ(call.args.size(), c.args.size() + 1) << c.native;
        for (size_t i = 0; i < c.args.size(); ++i) {
            // The type held by the variant decides how the recorded argument is read. Index i + 1
            // skips the context.
            if (auto* text = std::get_if<std::u16string>(&c.args[i]))
                EXPECT_EQ(call.u(i + 1), *text) << c.native << " " << i;
            else EXPECT_EQ(call.i(i + 1), std::get<int64_t>(c.args[i])) << c.native << " " << i;
        }
    }
}

// One continuous story, so the order of the calls matters. The codes show what each native
// reports, and the two locked blocks look at the partitions themselves.
TEST_F(Partitions, ReplicasAndPartitionsOfTheWorld) {
    auto call = [&](jt::NetName native, auto... args) {
        return jt::call<jint>(jt::kNet, native, kUnread, context(), args...);
    };
    // ZEPHRA3 gets a read-only replica of the root partition, becomes its master, then goes.
    EXPECT_EQ(call("ZPDSAddReplica", jt::str("ZEPHRA3"), jt::str("O=Zephra"), 2), 0);
    // The same server by its full name. The refusal shows that both spellings lead to the same
    // replica.
    EXPECT_EQ(call("ZPDSAddReplica", jt::str("CN=ZEPHRA3.O=Zephra"), jt::str("O=Zephra"), 2), ZP_ERR_DS_REPLICA_EXISTS);
    // Type 0 is the master. It has to move away from the first replica before that server is
    // removed below.
    EXPECT_EQ(call("ZPDSChangeReplicaType", jt::str("O=Zephra"), jt::str("ZEPHRA3"), 0), 0);
    {
        // The braces end the lock before the next native call, which needs the world as well.
        std::lock_guard guard(zpsim::lock());
        auto* root = partition(u"O=Zephra");
        // Two replicas to begin with plus the one just added, which is the last. An assertion,
        // since index 2 is used below.
        ASSERT_EQ(root->replicas.size(), 3u);
        EXPECT_EQ(root->replicas[0].type, zpsim::world::kReplicaSecondary) << "the old master steps down";
        EXPECT_EQ(root->replicas[2].type, zpsim::world::kReplicaMaster);
    }
    EXPECT_EQ(call("ZPDSRemoveReplica", jt::str("ZEPHRA1"), jt::str("O=Zephra")), 0);
    // The repeat fails because the first call took effect.
    EXPECT_EQ(call("ZPDSRemoveReplica", jt::str("ZEPHRA1"), jt::str("O=Zephra")), ZP_ERR_DS_NO_SUCH_REPLICA);

    // The Staff unit's partition is joined into the root's, then split off again.
    EXPECT_EQ(call("ZPDSJoinPartitions", jt::str("OU=Staff.O=Zephra"), 0), 0);
    // After the join, Staff is an ordinary part of the root's partition, so there is nothing under
    // its name to synchronize.
    EXPECT_EQ(call("ZPDSSyncPartition", jt::str("ZEPHRA2"), jt::str("OU=Staff.O=Zephra"), 0),
              ZP_ERR_DS_NO_SUCH_PARTITION);
    EXPECT_EQ(call("ZPDSSplitPartition", jt::str("OU=Staff.O=Zephra"), 0), 0);
    // A second split at the same entry is refused, as a partition already starts there.
    EXPECT_EQ(call("ZPDSSplitPartition", jt::str("OU=Staff.O=Zephra"), 0), ZP_ERR_DS_ENTRY_EXISTS);
    EXPECT_EQ(
        call("ZPDSSyncReplicaToServer", jt::str("ZEPHRA2"), jt::str("OU=Staff.O=Zephra"), jt::str("ZEPHRA3"), 0, 0), 0);
    // ZEPHRA1 gave up its replica of the root earlier, and the split partition took over the
    // root's holders as they were then, so it has no copy to send from.
    EXPECT_EQ(call("ZPDSPartitionSendAllUpdates", jt::str("OU=Staff.O=Zephra"), jt::str("ZEPHRA1")),
              ZP_ERR_DS_NO_SUCH_REPLICA);
    EXPECT_EQ(call("ZPDSAbortPartitionOperation", jt::str("OU=Staff.O=Zephra")), 0);
    {
        std::lock_guard guard(zpsim::lock());
        auto* staff = partition(u"OU=Staff.O=Zephra");
        ASSERT_NE(staff, nullptr);
        // Only the synchronization with ZEPHRA3 is counted. The refused update and the abort leave
        // the number alone.
        EXPECT_EQ(staff->syncs, 1u);
        // Three holders of the root less ZEPHRA1.
        EXPECT_EQ(staff->replicas.size(), 2u) << "held where the root partition is held";
    }
    EXPECT_EQ(call("ZPDSRemovePartition", jt::str("OU=Staff.O=Zephra")), 0);
    // This lock lasts to the end of the test, which works because no native call follows.
    std::lock_guard guard(zpsim::lock());
    EXPECT_EQ(partition(u"OU=Staff.O=Zephra"), nullptr);
}

}  // namespace

namespace {

// The three natives with an in-out holder: the client's handle after 0, -1 after a failure,
// and no client call for a holder without getValue.
TEST_F(Partitions, InOutHolderNatives) {
    // Like the table of forwarding natives, but with a script, since the client has to write a
    // handle before it returns.
    struct Case {
        const char* native;
        std::function<void(ZPRESULT)> script;
        std::function<jint(jobject)> call;
    };
    const std::u16string longName(300, u's');
    const Case cases[] = {
        {"ZPDSAddPartition",
         [](ZPRESULT rc) {
             // The comma stores the handle first and then yields rc, so 77 is written for failures
             // too. rc is copied because the handler runs after script has returned.
             zpsim::on(ZPDSAddPartition, [rc](ZPCONTEXT, const zpunicode*, const zpunicode*, ZPITERATION* it, uint32_t,
                                              ZPDSBUF) { return *it = 77, rc; });
         },
         [&](jobject h) {
             // Here the holder is the third argument after the context. In the other two natives
             // it is the first.
             return jt::call<jint>(jt::kNet, "ZPDSAddPartition", kUnread, kContext, jt::str(longName), jt::str("R"), h,
                                   1, 0);
         }},
        {"ZPDSListPartitions",
         [](ZPRESULT rc) {
             zpsim::on(ZPDSListPartitions,
                       [rc](ZPCONTEXT, ZPITERATION* it, const zpunicode*, ZPDSBUF) { return *it = 77, rc; });
         },
         [&](jobject h) {
             return jt::call<jint>(jt::kNet, "ZPDSListPartitions", kUnread, kContext, h, jt::str(longName), 0);
         }},
        {"ZPDSListPartitionsExtInfo",
         [](ZPRESULT rc) {
             zpsim::on(ZPDSListPartitionsExtInfo,
                       [rc](ZPCONTEXT, ZPITERATION* it, const zpunicode*, uint32_t, ZPDSBUF) { return *it = 77, rc; });
         },
         [&](jobject h) {
             return jt::call<jint>(jt::kNet, "ZPDSListPartitionsExtInfo", kUnread, kContext, h, jt::str(longName), 0x42,
                                   0);
         }},
    };
    for (const Case& c : cases) {
        // The script must be set before the call, since kContext would otherwise be refused by the
        // world.
        c.script(0);
        jobject holder = jt::intHolder(5);
        EXPECT_EQ(c.call(holder), 0) << c.native;
        EXPECT_EQ(jt::intValue(holder), 77) << c.native;
        auto call = zpsim::allCalls().back();
        EXPECT_EQ(call.name, c.native);
        // The position of the handle pointer: 3 for ZPDSAddPartition, behind its two names, and 1
        // for the listings.
        size_t handleArg = std::string(c.native) == "ZPDSAddPartition" ? 3 : 1;
        // The record keeps the value the pointer led to when the call began, so it shows 5
        // although the handler has since written 77.
        EXPECT_EQ(call.as<ZPITERATION>(handleArg), 5) << c.native << ": the holder's value, by address";
        // 300 units go in and the first 256 arrive. The name follows the handle in the listings
        // and precedes it in ZPDSAddPartition.
        EXPECT_EQ(call.u(std::string(c.native) == "ZPDSAddPartition" ? 1 : 2), longName.substr(0, 256)) << c.native;

        c.script(ZP_ERR_DS_NO_SUCH_PARTITION);
        EXPECT_EQ(c.call(holder), ZP_ERR_DS_NO_SUCH_PARTITION) << c.native;
        // The holder still had 77 from the first call and the client wrote 77 again, so -1 can
        // only come from the native.
        EXPECT_EQ(jt::intValue(holder), -1) << c.native;

        zpsim::clearCalls();
        c.call(jt::make("jkrptest/Holders$Refusing"));
        EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError") << c.native;
        EXPECT_TRUE(zpsim::callNames().empty()) << c.native;
    }
    // Still the two partitions the world starts with: the scripts answered the calls, and the
    // refused holder stopped before the client.
    EXPECT_EQ(zpsim::world::partitions().all.size(), 2u) << "the world was never reached";
}

// What ZEPHRA1 holds, read back item by item with the reply readers.
TEST_F(Partitions, ListWhatAServerHolds) {
    jint reply = buffer(4096);
    jobject iter = jt::intHolder(-1);
    ASSERT_EQ(net("ZPDSListPartitions", kUnread, context(), iter, jt::str("ZEPHRA1"), reply), 0);
    // After a complete answer -1 means that there is nothing more to fetch.
    EXPECT_EQ(jt::intValue(iter), -1);
    jobject server = jt::stringBuffer(), count = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSGetObjectCount", kUnread, context(), reply, count), 0);
    ASSERT_EQ(jt::intValue(count), 1) << "one server";
    ASSERT_EQ(net("ZPDSGetServerName", kUnread, context(), reply, server, count), 0);
    EXPECT_EQ(jt::bufferText(server), u"CN=ZEPHRA1.O=Zephra");
    // The same holder was 1 for the servers. ZPDSGetServerName has overwritten it with the number
    // of partitions that follow, which sets the length of the loop.
    ASSERT_EQ(jt::intValue(count), 2);
    std::vector<std::pair<std::u16string, jint>> held;
    for (int i = 0; i < 2; ++i) {
        jobject root = jt::stringBuffer(), type = jt::intHolder(-1);
        ASSERT_EQ(net("ZPDSGetPartitionInfo", kUnread, context(), reply, root, type), 0);
        held.emplace_back(jt::bufferText(root), jt::intValue(type));
    }
    EXPECT_EQ(held, (std::vector<std::pair<std::u16string, jint>>{{u"O=Zephra", 0}, {u"OU=Staff.O=Zephra", 2}}));

    // The extended form: replica type (2), time stamp (8) and root name (64) of each.
    jobject ext = jt::intHolder(-1);
    // 0x4A is 64 + 8 + 2, the three items wanted. The same reply buffer is filled again and read
    // from its beginning.
    ASSERT_EQ(net("ZPDSListPartitionsExtInfo", kUnread, context(), ext, jt::str("ZEPHRA2"), 0x4A, reply), 0);
    ASSERT_EQ(net("ZPDSGetObjectCount", kUnread, context(), reply, count), 0);
    ASSERT_EQ(net("ZPDSGetServerName", kUnread, context(), reply, server, count), 0);
    ASSERT_EQ(jt::intValue(count), 2);
    // Each pass of the loop overwrites these two, so afterwards they mark the data of the last
    // partition, Staff.
    jobject start = jt::intHolder(0), end = jt::intHolder(0);
    for (int i = 0; i < 2; ++i) {
        jobject root = jt::stringBuffer(), type = jt::intHolder(-1);
        ASSERT_EQ(net("ZPDSGetPartitionInfo", kUnread, context(), reply, root, type), 0);
        // Comes after ZPDSGetPartitionInfo in each pass, so the range belongs to the partition
        // just read.
        ASSERT_EQ(net("ZPDSGetPartitionExtInfoPtr", kUnread, context(), reply, start, end), 0);
    }
    jobject piece = jt::objectHolder();
    // Items are picked out of the range by their bit, in whatever order the caller likes: the
    // name, 64, is asked for before the type, 2.
    ASSERT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), jt::intValue(start), jt::intValue(end), 64, 0, piece),
              0);
    EXPECT_EQ(jt::u16(static_cast<jstring>(jt::objectValue(piece))), u"OU=Staff.O=Zephra");
    ASSERT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), jt::intValue(start), jt::intValue(end), 2, 0, piece),
              0);
    EXPECT_EQ(jt::toString(jt::objectValue(piece)), "0") << "ZEPHRA2 masters the Staff partition";
    // Bit 16 is not part of 0x4A, so the range holds no such item and the native reports an error
    // instead of an empty piece.
    ASSERT_EQ(net("ZPDSGetPartitionExtInfo", kUnread, context(), jt::intValue(start), jt::intValue(end), 16, 0, piece),
              ZP_ERR_DS_INVALID_INFO_TYPE)
        << "not asked for";

    EXPECT_EQ(net("ZPDSListPartitions", kUnread, context(), iter, jt::str("CN=Nobody.O=Zephra"), reply),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intValue(iter), -1);
}

}  // namespace
