// The in-out iteration holder is checked whole before the client is called: a holder that has
// getValue but no setValue could not take back the handle of an iteration the client starts, so
// it stops the native before the call, on every native that takes one.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "arbor_fixture.h"
#include "dir_names.h"
#include "dir_objects.h"
#include "dir_partitions.h"

namespace {

using namespace arbortest;

class IterationHolders : public ArborTest {};

TEST_F(IterationHolders, AHolderWithoutSetValueStopsBeforeTheClient) {
    struct Case {
        const char* native;
        std::function<size_t()> clientCalls;
        std::function<jint(jobject holder)> call;
    };
    auto calls = [](auto* client) { return [client] { return zpsim::callCount(client); }; };
    const jint c = context();
    const jint reply = buffer(512);
    const jint request = buffer(512, ZP_DS_OP_ADD_ENTRY);
    jstring name = jt::str("CN=Admin.O=Zephra"), server = jt::str("CN=ZEPHRA1.O=Zephra");
    std::vector<Case> cases = {
        {"ZPDSRead", calls(ZPDSRead), [=](jobject h) { return net("ZPDSRead", kUnread, c, name, 1, 1, 0, h, reply); }},
        {"ZPDSSearch", calls(ZPDSSearch),
         [=](jobject h) {
             return net("ZPDSSearch", kUnread, c, name, 2, 0, 0, 1, 1, 0, h, 0, jt::intHolder(-1), reply);
         }},
        {"ZPDSBackupObject", calls(ZPDSBackupObject),
         [=](jobject h) { return net("ZPDSBackupObject", kUnread, c, name, h, reply); }},
        {"ZPDSRestoreObject", calls(ZPDSRestoreObject),
         [=](jobject h) { return net("ZPDSRestoreObject", kUnread, c, name, h, 0, 0, 0); }},
        {"ZPDSModifyObject", calls(ZPDSModifyObject),
         [=](jobject h) { return net("ZPDSModifyObject", kUnread, c, name, h, 0, request); }},
        {"ZPDSListAttrsEffectiveRights", calls(ZPDSListAttrsEffectiveRights),
         [=](jobject h) { return net("ZPDSListAttrsEffectiveRights", kUnread, c, name, server, 1, 0, h, reply); }},
        {"ZPDSReadSyntaxes", calls(ZPDSReadSyntaxes),
         [=](jobject h) { return net("ZPDSReadSyntaxes", kUnread, c, 1, 1, 0, h, reply); }},
        {"ZPDSAddPartition", calls(ZPDSAddPartition),
         [=](jobject h) { return net("ZPDSAddPartition", kUnread, c, server, name, h, 0, request); }},
        {"ZPDSListPartitions", calls(ZPDSListPartitions),
         [=](jobject h) { return net("ZPDSListPartitions", kUnread, c, h, server, reply); }},
        {"ZPDSListPartitionsExtInfo", calls(ZPDSListPartitionsExtInfo),
         [=](jobject h) { return net("ZPDSListPartitionsExtInfo", kUnread, c, h, server, 0, reply); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.native);
        zpsim::clearCalls();
        k.call(jt::make("jkrptest/Holders$GetterOnly"));  // Java sees the exception, not the -1 behind it
        jt::Thrown thrown = jt::takeException();
        EXPECT_EQ(thrown.className, "java.lang.NoSuchMethodError");
        EXPECT_EQ(k.clientCalls(), 0u) << "no iteration begun that the holder could not take back";
        // A whole holder gets the client's answer.
        jobject whole = jt::intHolder(-1);
        k.call(whole);
        EXPECT_FALSE(jt::takeException());
        EXPECT_EQ(k.clientCalls(), 1u);
    }
}

}  // namespace
