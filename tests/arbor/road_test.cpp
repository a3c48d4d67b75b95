// One road through the directory natives against the embedded world, with no scripting: add a
// container and two users, read their attributes item by item, list the container over several
// replies, search with a filter, modify, compare, move, rename and remove.
#include <gtest/gtest.h>

#include <map>

#include "arbor_fixture.h"
#include "dir_values.h"

namespace {

using namespace arbortest;

// Each helper checks the codes of its own calls with EXPECT, so a failure is reported and the
// scenario still runs on. Helpers also free the buffers they allocate, except the one handed to
// put, which stays with its caller.
class DirectoryRoad : public ArborTest {
protected:
    // Writes the attribute name first, since the value that follows belongs to the name last put.
    // Only the value's code is returned; a refused name is reported here and goes no further.
    jint put(jint b, const char16_t* attribute, const world::AttrValue& value) {
        EXPECT_EQ(net("ZPDSPutAttrName", kUnread, context(), b, jt::str(attribute)), 0) << jt::utf8(jt::str(attribute));
        return net("ZPDSPutAttrVal", kUnread, context(), b, static_cast<jint>(value.syntax), valueBlock(value));
    }
    static world::AttrValue text(uint32_t syntax, const char16_t* s) { return world::stringValue(syntax, s); }

    // Builds the add buffer with the object class ahead of the other attributes. The code of
    // ZPDSAddObject is returned unchecked, because some callers expect a refusal such as
    // ZP_ERR_DS_ENTRY_EXISTS.
    jint add(const char16_t* name, const char16_t* cls,
             std::vector<std::pair<const char16_t*, world::AttrValue>> attrs) {
        jint b = buffer(1024, ZP_DS_OP_ADD_ENTRY);
        EXPECT_EQ(put(b, u"Object Class", text(ZP_SYNTAX_CLASS_NAME, cls)), 0);
        for (auto& [attribute, value] : attrs) EXPECT_EQ(put(b, attribute, value), 0);
        jint rc = net("ZPDSAddObject", kUnread, context(), jt::str(name), 0, 0, b);
        // Freed for a refused add too; the test ends by expecting no live buffers at all.
        EXPECT_EQ(net("ZPDSFreeBuf", b), 0);
        return rc;
    }

    // Every attribute of the object, read item by item: name, values as the world's values.
    std::map<std::u16string, std::vector<world::AttrValue>> read(const char16_t* name) {
        std::map<std::u16string, std::vector<world::AttrValue>> out;
        jint reply = buffer(2048);
        // A handle of -1 both starts a read and marks it complete. This helper doesn't loop, so
        // the check after the call proves that 2048 bytes held the whole object.
        jobject iteration = jt::intHolder(-1);
        EXPECT_EQ(net("ZPDSRead", kUnread, context(), jt::str(name), 1, 1, 0, iteration, reply), 0);
        EXPECT_EQ(jt::intValue(iteration), -1) << "one reply";
        jobject count = jt::intHolder(0);
        EXPECT_EQ(net("ZPDSGetAttrCount", kUnread, context(), reply, count), 0);
        // The getters take no index: each one reads on from where the last stopped in the reply.
        // The order is therefore fixed as count, then for each attribute its name, then every one
        // of its values. Skipping a value would make the next name call read value bytes.
        for (jint i = 0; i < jt::intValue(count); ++i) {
            jobject attrName = jt::stringBuffer(), values = jt::intHolder(0), syntax = jt::intHolder(0);
            EXPECT_EQ(net("ZPDSGetAttrName", kUnread, context(), reply, attrName, values, syntax), 0);
            // Indexing the map makes the entry, so an attribute with no values still appears, with
            // an empty list.
            auto& list = out[jt::bufferText(attrName)];
            for (jint v = 0; v < jt::intValue(values); ++v) {
                jobject size = jt::intHolder(0);
                // Asked before the value is fetched, because the size decides how large a block
                // ZPDSGetAttrVal gets to fill.
                EXPECT_EQ(net("ZPDSComputeAttrValSize", kUnread, context(), reply, jt::intValue(syntax), size), 0);
                jint area = block(static_cast<size_t>(jt::intValue(size)));
                EXPECT_EQ(net("ZPDSGetAttrVal", kUnread, context(), reply, jt::intValue(syntax),
                              memory(area, jt::intValue(size))),
                          0);
                // The filled block is decoded with the syntax given by the name call, so callers
                // can compare it directly with values made by text() or integerValue().
                list.push_back(*world::readRecord(static_cast<uint32_t>(jt::intValue(syntax)), blockBytes(area)));
            }
        }
        EXPECT_EQ(net("ZPDSFreeBuf", reply), 0);
        return out;
    }

    // The names of a container's subordinates, through replies of `arrayBytes` each.
    std::vector<std::u16string> list(const char16_t* name, size_t arrayBytes, int& replies) {
        std::vector<std::u16string> names;
        // The same iteration object goes into every call, and the native stores the handle in it
        // that lets the next call continue.
        jobject iteration = this->iteration();
        replies = 0;
        do {
            // A fresh zeroed array for each reply, so nothing left from the reply before can be
            // parsed as an entry.
            jbyteArray reply = jt::byteArray(std::vector<uint8_t>(arrayBytes, 0));
            EXPECT_EQ(net("ZPDSList", kUnread, context(), jt::str(name), iteration, reply), 0);
            std::vector<uint8_t> bytes = jt::bytesOf(reply);
            world::WireReader in(bytes.data(), bytes.data(), bytes.data() + bytes.size());
            for (uint32_t n = in.u32(), i = 0; i < n && in.ok(); ++i) {
                in.align();
                uint32_t flags = in.u32();
                // The test sets infoFlags to 0x2000 on its context before listing; the word
                // expected here is that bit together with 0x20000. Listing with other infoFlags
                // would need another value here.
                EXPECT_EQ(flags, 0x22000u);
                in.align();
                names.push_back(in.string());
                in.align();
                // Each entry carries a second string. It isn't compared, but it must be read to
                // reach the next entry.
                in.string();
            }
            // Counted for the caller. The limit of 10 ends the loop if the handle never comes back
            // as -1.
            ++replies;
        } while (iterationValue(iteration) != -1 && replies < 10);
        return names;
    }
};

// One scenario whose steps build on each other: the users added first are the ones read, listed,
// searched, changed, moved and removed later. Steps can't be reordered or dropped without changing
// what later checks expect.
TEST_F(DirectoryRoad, AddReadListSearchModifyMoveRenameRemove) {
    login();
    // Set directly in the world's context, and before list() runs, which checks the flags word of
    // each entry.
    world::arbor().context(static_cast<ZPCONTEXT>(context()))->infoFlags = 0x2000;

    // The container comes first, as both users are named under it.
    ASSERT_EQ(add(u"OU=Road.O=Zephra", u"Organizational Unit", {}), 0);
    ASSERT_EQ(add(u"CN=Bob.OU=Road.O=Zephra", u"User",
                  {{u"Surname", text(ZP_SYNTAX_CASE_IGNORE_STRING, u"Carroll")},
                   {u"Telephone Number", text(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-0001")}}),
              0);
    ASSERT_EQ(add(u"CN=Carol.OU=Road.O=Zephra", u"User",
                  {{u"Surname", text(ZP_SYNTAX_CASE_IGNORE_STRING, u"Lewis")},
                   {u"Login Grace Limit", world::integerValue(ZP_SYNTAX_INTEGER, 6)}}),
              0);
    // Neither refused add may leave a trace: the listing below must still show just Bob and Carol,
    // and Carol's surname is still Lewis after her move.
    EXPECT_EQ(add(u"CN=Carol.OU=Road.O=Zephra", u"User", {{u"Surname", text(3, u"Again")}}), ZP_ERR_DS_ENTRY_EXISTS);
    EXPECT_EQ(add(u"CN=Dan.OU=Road.O=Zephra", u"User", {}), ZP_ERR_DS_MANDATORY_MISSING) << "no surname";

    auto bob = read(u"CN=Bob.OU=Road.O=Zephra");
    EXPECT_EQ(bob[u"Surname"], (std::vector{text(ZP_SYNTAX_CASE_IGNORE_STRING, u"Carroll")}));
    EXPECT_EQ(bob[u"Telephone Number"], (std::vector{text(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-0001")}));
    EXPECT_EQ(bob[u"CN"], (std::vector{text(ZP_SYNTAX_CASE_IGNORE_STRING, u"Bob")})) << "from the relative name";
    // Only the first value is compared, so the entry may list further classes after its own.
    EXPECT_EQ(bob[u"Object Class"].front(), text(ZP_SYNTAX_CLASS_NAME, u"User"));
    auto carol = read(u"CN=Carol.OU=Road.O=Zephra");
    EXPECT_EQ(carol[u"Login Grace Limit"], (std::vector{world::integerValue(ZP_SYNTAX_INTEGER, 6)}));

    int replies = 0;
    // With strings sent as a 4-byte length, UTF-16 units and a terminator, the count takes 4
    // bytes, Bob's flags and name 4 + 52, Carol's 4 + 56. That is already 120 before either second
    // string, so the two entries can't share a reply.
    EXPECT_EQ(list(u"OU=Road.O=Zephra", 120, replies),
              (std::vector<std::u16string>{u"CN=Bob.OU=Road.O=Zephra", u"CN=Carol.OU=Road.O=Zephra"}));
    EXPECT_EQ(replies, 2) << "one entry fits each reply";

    // Search the tree for the surname, case ignored, returning the surname only.
    jobject cursorHolder = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSAllocFilter", cursorHolder), 0);
    jint cursor = jt::intValue(cursorHolder);
    // The tokens go in the order of the expression, name, operator, value, and END closes it. Only
    // the value token has a syntax of its own; the others pass 0. All the tuples need identical
    // types for the braced list to compile, hence the 0u.
    for (auto [token, value, syntax] :
         {std::tuple{ZP_DS_FILTER_TOKEN_ATTR_NAME, textBlock(u"Surname"), 0u},
          std::tuple{ZP_DS_FILTER_TOKEN_EQUAL, 0, 0u},
          std::tuple{ZP_DS_FILTER_TOKEN_VALUE, valueBlock(text(ZP_SYNTAX_CASE_IGNORE_STRING, u"CARROLL")),
                     ZP_SYNTAX_CASE_IGNORE_STRING},
          std::tuple{ZP_DS_FILTER_TOKEN_END, 0, 0u}})
        ASSERT_EQ(net("ZPDSAddFilterToken", cursor, static_cast<jint>(token), value, static_cast<jint>(syntax)), 0);
    jint filter = buffer(512, ZP_DS_OP_SEARCH_FILTER);
    // Turns the token list held by the cursor into the contents of the filter buffer, which is
    // what the search takes.
    ASSERT_EQ(net("ZPDSPutFilter", kUnread, context(), filter, cursor, 0), 0);
    // A buffer separate from the filter: the filter picks the entries, this one names the
    // attributes returned for them.
    jint names = buffer(256, ZP_DS_OP_SEARCH);
    ASSERT_EQ(net("ZPDSPutAttrName", kUnread, context(), names, jt::str("Surname")), 0);
    jint reply = buffer(2048);
    jobject iteration = jt::intHolder(-1), searched = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSSearch", kUnread, context(), jt::str("O=Zephra"), 2, 0, filter, 1, 0, names, iteration, 0,
                  searched, reply),
              0);
    // This counts the objects examined, not those matched: every object of the world, although
    // just one entry comes back.
    EXPECT_EQ(jt::intValue(searched), static_cast<jint>(world::arbor().objects.size()));
    jobject count = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSGetObjectCount", kUnread, context(), reply, count), 0);
    ASSERT_EQ(jt::intValue(count), 1);
    jobject found = jt::stringBuffer(), attributes = jt::intHolder(0), info = receiver();
    ASSERT_EQ(net("ZPDSGetObjectName", kUnread, context(), reply, found, attributes, info), 0);
    EXPECT_EQ(jt::bufferText(found), u"CN=Bob.OU=Road.O=Zephra");
    EXPECT_EQ(jt::intValue(attributes), 1);
    jobject attrName = jt::stringBuffer();
    // Null is passed for the value count and the syntax, and the call must still succeed and give
    // the name.
    ASSERT_EQ(net("ZPDSGetAttrName", kUnread, context(), reply, attrName, nullptr, nullptr), 0);
    EXPECT_EQ(jt::bufferText(attrName), u"Surname");

    // Modify Bob: a second telephone number; compare finds it.
    jint changes = buffer(512, ZP_DS_OP_MODIFY_ENTRY);
    // The change record names the attribute and the kind of change; the value put next completes
    // it. Adding a value keeps the existing one, so Bob ends with two numbers.
    ASSERT_EQ(net("ZPDSPutChange", kUnread, context(), changes, static_cast<jint>(ZP_DS_CHANGE_ADD_VALUE),
                  jt::str("Telephone Number")),
              0);
    ASSERT_EQ(net("ZPDSPutAttrVal", kUnread, context(), changes, static_cast<jint>(ZP_SYNTAX_TELEPHONE_NUMBER),
                  valueBlock(text(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-0002"))),
              0);
    jobject modifyIteration = jt::intHolder(-1);
    ASSERT_EQ(
        net("ZPDSModifyObject", kUnread, context(), jt::str("CN=Bob.OU=Road.O=Zephra"), modifyIteration, 0, changes),
        0);
    EXPECT_EQ(read(u"CN=Bob.OU=Road.O=Zephra")[u"Telephone Number"].size(), 2u);
    jint compare = buffer(256, ZP_DS_OP_COMPARE);
    put(compare, u"Telephone Number", text(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-0002"));
    // Starts at -1, so the 1 checked below can only have been written by the call.
    jobject matched = jt::intHolder(-1);
    ASSERT_EQ(net("ZPDSCompare", kUnread, context(), jt::str("CN=Bob.OU=Road.O=Zephra"), compare, matched), 0);
    EXPECT_EQ(jt::intValue(matched), 1);

    // Move Carol under Staff with a new name; rename Bob.
    ASSERT_EQ(net("ZPDSMoveObject", kUnread, context(), jt::str("CN=Carol.OU=Road.O=Zephra"),
                  jt::str("OU=Staff.O=Zephra"), jt::str("Caroline")),
              0);
    EXPECT_EQ(read(u"CN=Caroline.OU=Staff.O=Zephra")[u"Surname"].front(), text(ZP_SYNTAX_CASE_IGNORE_STRING, u"Lewis"));
    // The new name has its CN= prefix here, while the move above passed plain Caroline. With 1 as
    // the last argument the old name value goes as well: the read below finds Robert as the only
    // CN, without Bob.
    ASSERT_EQ(net("ZPDSModifyRDN", kUnread, context(), jt::str("CN=Bob.OU=Road.O=Zephra"), jt::str("CN=Robert"), 1), 0);
    EXPECT_EQ(read(u"CN=Robert.OU=Road.O=Zephra")[u"CN"], (std::vector{text(ZP_SYNTAX_CASE_IGNORE_STRING, u"Robert")}));

    // Remove: a container with subordinates stays until they are gone.
    EXPECT_EQ(net("ZPDSRemoveObject", kUnread, context(), jt::str("OU=Road.O=Zephra")), ZP_ERR_DS_HAS_SUBORDINATES);
    // Carol has already moved to Staff, so Robert is the last subordinate and the container can go
    // next.
    EXPECT_EQ(net("ZPDSRemoveObject", kUnread, context(), jt::str("CN=Robert.OU=Road.O=Zephra")), 0);
    EXPECT_EQ(net("ZPDSRemoveObject", kUnread, context(), jt::str("OU=Road.O=Zephra")), 0);
    jobject gone = jt::intHolder(-1);
    EXPECT_EQ(net("ZPDSRead", kUnread, context(), jt::str("OU=Road.O=Zephra"), 0, 1, 0, gone, reply),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intValue(gone), -1);

    // These are the buffers the test itself allocated; after them a live count above zero means
    // that some step or helper kept one.
    for (jint b : {filter, names, reply, changes, compare}) EXPECT_EQ(net("ZPDSFreeBuf", b), 0);
    EXPECT_EQ(world::liveBufferCount(), 0u);
}

}  // namespace
