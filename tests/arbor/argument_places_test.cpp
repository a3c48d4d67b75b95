// Natives whose parameters could trade places (information types, flags, names, buffers), each
// given a distinct value for every one of them: the client must find each value in its own place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_names.h"
#include "dir_objects.h"
#include "dir_schema.h"

namespace {

using namespace arbortest;

// Runs a table of directory reads and a search through their Java natives and compares what the
// client received, place by place. For each row a script makes the client answer 0 without running
// the world, the native is called, and the recorded call is then checked. Places that a native
// could mix up hold different values, so a swap shows as a failed comparison. The first Java
// argument is not handed on, so client place n is Java place n + 1, both counted from 0.
class ArgumentPlaces : public ArborTest {
protected:
    // The native address behind a buffer's int, in the form in which a recorded call keeps its
    // pointers. Equality of the two shows that the native translated the int and passed that very
    // buffer.
    static uintptr_t addressOf(jint buffer) {
        return reinterpret_cast<uintptr_t>(jkrp::lookupHandle(buffer, jkrp::HandleKind::DirectoryBuffer));
    }
};

TEST_F(ArgumentPlaces, EachValueReachesItsOwnClientParameter) {
    // The contents of these buffers play no part, since the scripted client neither reads nor
    // fills them. Their addresses are what the checks compare.
    jint names = buffer(256, ZP_DS_OP_READ);
    jint filter = buffer(256, ZP_DS_OP_SEARCH_FILTER);
    jint reply = buffer(512);
    ASSERT_TRUE(names != filter && filter != reply);
    const std::u16string object = u"CN=Alice.OU=Staff.O=Zephra", subject = u"CN=Admin.O=Zephra";
    // A row's functions run in the loop at the end of the test, so they may hold the test's locals
    // by reference.
    struct Case {
        const char* what;
        std::function<void()> script;  // the client answers 0
        std::function<jint()> call;
        std::function<void()> check;
    };
    // In the first row Java places 3 and 4 hold 1 and 0 and must arrive at client places 2 and 3,
    // while names goes from 5 to 4 and reply from 7 to 6. The second row sends 0 and 1 instead, so
    // a native that passed constants could not satisfy both.
    std::vector<Case> cases = {
        {"ZPDSRead, names of given attributes", [] { zpsim::returns(ZPDSRead, 0); },
         [&] { return net("ZPDSRead", kUnread, context(), jt::str(object), 1, 0, names, jt::intHolder(-1), reply); },
         [&] {
             auto c = zpsim::lastCall(ZPDSRead);
             EXPECT_EQ(c.i(0), context());
             EXPECT_EQ(c.u(1), object);
             EXPECT_EQ(c.i(2), 1) << "information type";
             EXPECT_EQ(c.i(3), 0) << "all-attributes flag";
             EXPECT_EQ(c.at(4).address, addressOf(names));
             EXPECT_EQ(c.at(6).address, addressOf(reply));
         }},
        {"ZPDSRead, every attribute", [] { zpsim::returns(ZPDSRead, 0); },
         [&] { return net("ZPDSRead", kUnread, context(), jt::str(object), 0, 1, 0, jt::intHolder(-1), reply); },
         [&] {
             auto c = zpsim::lastCall(ZPDSRead);
             EXPECT_EQ(c.i(2), 0) << "information type";
             EXPECT_EQ(c.i(3), 1) << "all-attributes flag";
             // Int 0 means no buffer here: it must arrive as a null pointer and not be refused as
             // an unknown handle.
             EXPECT_TRUE(c.isNull(4));
         }},
        {"ZPDSListAttrsEffectiveRights", [] { zpsim::returns(ZPDSListAttrsEffectiveRights, 0); },
         [&] {
             return net("ZPDSListAttrsEffectiveRights", kUnread, context(), jt::str(object), jt::str(subject), 0, names,
                        jt::intHolder(-1), reply);
         },
         [&] {
             auto c = zpsim::lastCall(ZPDSListAttrsEffectiveRights);
             EXPECT_EQ(c.u(1), object) << "the object first, in the Java order";
             EXPECT_EQ(c.u(2), subject);
             EXPECT_EQ(c.i(3), 0);
             EXPECT_EQ(c.at(4).address, addressOf(names));
             EXPECT_EQ(c.at(6).address, addressOf(reply));
         }},
        {"ZPDSSearch", [] { zpsim::returns(ZPDSSearch, 0); },
         [&] {
             // The four small ints are 2, 1, 0 and 3, so any two of them trading places is
             // noticed. An all-attributes flag of 1 would equal the search-aliases flag and hide
             // such a swap.
             return net("ZPDSSearch", kUnread, context(), jt::str(object), 2, 1, filter, 0, 3, names, jt::intHolder(-1),
                        50, jt::intHolder(-1), reply);
         },
         [&] {
             auto c = zpsim::lastCall(ZPDSSearch);
             EXPECT_EQ(c.u(1), object);
             EXPECT_EQ(c.i(2), 2) << "scope";
             EXPECT_EQ(c.i(3), 1) << "search-aliases flag";
             EXPECT_EQ(c.at(4).address, addressOf(filter));
             EXPECT_EQ(c.i(5), 0) << "information type";
             EXPECT_EQ(c.i(6), 3) << "all-attributes flag";
             EXPECT_EQ(c.at(7).address, addressOf(names));
             EXPECT_EQ(c.i(9), 50) << "objects to search";
             EXPECT_EQ(c.at(11).address, addressOf(reply));
         }},
        {"ZPDSReadSyntaxes", [] { zpsim::returns(ZPDSReadSyntaxes, 0); },
         [&] { return net("ZPDSReadSyntaxes", kUnread, context(), 1, 0, names, jt::intHolder(-1), reply); },
         [&] {
             // This call has no object name, so the places after the context sit one lower than in
             // ZPDSRead: names at 3, reply at 5.
             auto c = zpsim::lastCall(ZPDSReadSyntaxes);
             EXPECT_EQ(c.i(1), 1) << "information type";
             EXPECT_EQ(c.i(2), 0) << "all-syntaxes flag";
             EXPECT_EQ(c.at(3).address, addressOf(names));
             EXPECT_EQ(c.at(5).address, addressOf(reply));
         }},
        {"ZPDSReadSyntaxes, every syntax", [] { zpsim::returns(ZPDSReadSyntaxes, 0); },
         [&] { return net("ZPDSReadSyntaxes", kUnread, context(), 0, 1, 0, jt::intHolder(-1), reply); },
         [&] {
             auto c = zpsim::lastCall(ZPDSReadSyntaxes);
             EXPECT_EQ(c.i(1), 0);
             EXPECT_EQ(c.i(2), 1);
             EXPECT_TRUE(c.isNull(3));
         }},
    };
    // The two schema reads share one shape: information type, flag, names buffer.
    using SchemaRead = ZPRESULT(ZPCONTEXT, uint32_t, uint32_t, ZPDSBUF, ZPITERATION*, ZPDSBUF);
    for (auto [native, client] :
         {std::pair<jt::NetName, SchemaRead*>{jt::NetName("ZPDSReadAttrDef"), ZPDSReadAttrDef},
          std::pair<jt::NetName, SchemaRead*>{jt::NetName("ZPDSReadClassDef"), ZPDSReadClassDef}}) {
        // native and client are copied into the lambdas because they belong to one pass of this
        // loop, and the lambdas run after it has ended. A reference to them would dangle by then.
        cases.push_back({native, [client = client] { zpsim::returns(client, 0); },
                         [&, native = native] {
                             return net(native, kUnread, context(), 0, 2, names, iteration(), jt::byteArray({0, 0}));
                         },
                         [&, client = client] {
                             auto c = zpsim::lastCall(client);
                             EXPECT_EQ(c.i(1), 0) << "information type";
                             EXPECT_EQ(c.i(2), 2) << "all-definitions flag";
                             EXPECT_EQ(c.at(3).address, addressOf(names));
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A script made by returns() serves one call, so it is queued directly before the call it
        // is meant for.
        c.script();
        EXPECT_EQ(c.call(), 0);
        EXPECT_FALSE(jt::takeException());
        c.check();
    }
}

}  // namespace
