// Schema reads through NetJNI: the reply copy with the iteration handle, the in-out holder of
// the syntax read, and a road that defines an attribute and a class and reads them back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "dir_names.h"
#include "dir_schema.h"
#include "dispatch.h"
#include "jvm.h"
#include "world/arbor_wire.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;
namespace world = zpsim::world;
using world::WireReader;

// Tests come in two kinds: some script the client to pin down how handles, arrays and buffers are
// treated, the others run against the world and decode what it returns.
class SchemaRead : public arbortest::ArborTest {
protected:
    // The definitions of a reply copied into a byte array: name, then what info type 1 adds.
    struct Definition {
        std::u16string name;
        // For class definitions syntax, lower and upper stay 0, as their records don't carry them.
        uint32_t flags = 0, syntax = 0, lower = 0, upper = 0, idLength = 0;
        std::vector<uint8_t> id;
        std::vector<std::vector<std::u16string>> lists;  // class items
    };
    // The flags must match the request, since the bytes don't say what they hold: `attributes` for
    // attribute records, `withItems` for class records read with their item lists. A wrong flag
    // makes every later field come from the wrong place.
    static std::vector<Definition> parse(const std::vector<uint8_t>& bytes, bool attributes, bool withItems) {
        WireReader in(bytes.data(), bytes.data(), bytes.data() + bytes.size());
        uint32_t count = in.u32();
        std::vector<Definition> out;
        // Stops at the first failed read instead of trusting the count; the check after the loop
        // then reports the short reply.
        for (uint32_t i = 0; i < count && in.ok(); ++i) {
            Definition d;
            in.align();
            d.name = in.string();
            d.flags = in.u32();
            if (attributes) {
                d.syntax = in.u32();
                d.lower = in.u32();
                d.upper = in.u32();
            }
            d.idLength = in.u32();
            // The id field always takes 32 bytes on the wire, whatever idLength says, so all of
            // them are read to stay in step.
            for (int b = 0; b < 32; ++b) d.id.push_back(in.u8());
            // Five lists follow in the order their items were begun at definition, each with its
            // own count; lists[1] is the second one begun.
            for (int l = 0; withItems && l < 5; ++l) {
                in.align();
                std::vector<std::u16string> list(in.u32());
                for (auto& item : list) {
                    in.align();
                    item = in.string();
                }
                d.lists.push_back(list);
            }
            out.push_back(d);
        }
        EXPECT_TRUE(in.ok());
        return out;
    }
};

// ZPDSReadAttrDef and ZPDSReadClassDef: the handle field is stored back whatever the result;
// the array is written only on success; the temporary buffer is freed either way.
TEST_F(SchemaRead, ReadsCopyTheReplyAndExchangeTheHandle) {
    using Read = ZPRESULT(ZPCONTEXT, uint32_t, uint32_t, ZPDSBUF, ZPITERATION*, ZPDSBUF);
    // Both natives reach clients of the same signature, so the function pointer selects which one
    // to script and whose calls to look up.
    struct Case {
        jt::NetName native;
        Read* client;
    };
    for (const Case& c : {Case{"ZPDSReadAttrDef", ZPDSReadAttrDef}, Case{"ZPDSReadClassDef", ZPDSReadClassDef}}) {
        // Compared with itself later rather than with zero, so buffers that were already live
        // don't matter.
        size_t live = world::liveBufferCount();
        // Writes a handle and then fails, which separates the two rules: 33 must reach the Java
        // object, while the array of nines must stay as it was.
        zpsim::on(c.client, [](ZPCONTEXT, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it, ZPDSBUF) {
            *it = 33;
            return ZP_ERR_DS_NO_SUCH_CLASS;
        });
        jbyteArray reply = jt::byteArray({9, 9, 9, 9});
        jobject handle = iteration(-1);
        EXPECT_EQ(net(c.native, kUnread, context(), 1, 0, 0, handle, reply), ZP_ERR_DS_NO_SUCH_CLASS);
        EXPECT_EQ(iterationValue(handle), 33) << c.native;
        EXPECT_EQ(jt::bytesOf(reply), (std::vector<uint8_t>{9, 9, 9, 9})) << c.native;
        EXPECT_EQ(world::liveBufferCount(), live) << c.native;
        auto call = zpsim::lastCall(c.client);
        EXPECT_EQ(call.i(1), 1);
        EXPECT_EQ(call.i(2), 0);
        // Names buffer 0 reaches the client as null, and the -1 checked next is the handle taken
        // from the Java object.
        EXPECT_TRUE(call.isNull(3));
        EXPECT_EQ(call.as<ZPITERATION>(4), -1);

        // A failed allocation: its code, and nothing else happens.
        zpsim::returns(ZPDSAllocBuf, ZP_ERR_DS_BUFFER_FULL);
        zpsim::clearCalls();
        // Unlike the client failure above, a failed allocation must leave the handle alone: it
        // stays 5, and the client is never called.
        jobject untouched = iteration(5);
        EXPECT_EQ(net(c.native, kUnread, context(), 1, 0, 0, untouched, reply), ZP_ERR_DS_BUFFER_FULL);
        EXPECT_EQ(iterationValue(untouched), 5);
        EXPECT_EQ(zpsim::callCount(c.client), 0u);
    }
}

// ZPDSReadSyntaxes with its in-out holder: the client's handle on 0, -1 on failure; a holder
// without getValue stops it before the client.
TEST_F(SchemaRead, SyntaxReadUsesTheInOutHolder) {
    jint reply = buffer();
    // Adding 1 proves both directions at once: 41 has to travel in for 42 to come out.
    zpsim::on(ZPDSReadSyntaxes, [](ZPCONTEXT, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it, ZPDSBUF) {
        *it += 1;
        return 0;
    });
    jobject holder = jt::intHolder(41);
    EXPECT_EQ(net("ZPDSReadSyntaxes", kUnread, context(), 1, 1, 0, holder, reply), 0);
    EXPECT_EQ(jt::intValue(holder), 42);
    // The client's 7 must not reach the holder. On failure this native stores -1, where the
    // definition reads keep whatever handle the client wrote.
    zpsim::on(ZPDSReadSyntaxes, [](ZPCONTEXT, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it, ZPDSBUF) {
        *it = 7;
        return ZP_ERR_DS_INVALID_INFO_TYPE;
    });
    EXPECT_EQ(net("ZPDSReadSyntaxes", kUnread, context(), 9, 1, 0, holder, reply), ZP_ERR_DS_INVALID_INFO_TYPE);
    EXPECT_EQ(jt::intValue(holder), -1);
    // Drops the two earlier calls, so the count of 0 below concerns only the refusing holder.
    zpsim::clearCalls();
    net("ZPDSReadSyntaxes", kUnread, context(), 1, 1, 0, jt::make("jkrptest/Holders$Refusing"), reply);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(zpsim::callCount(ZPDSReadSyntaxes), 0u);
}

TEST_F(SchemaRead, SyntaxesOfTheWorldItemByItem) {
    jint reply = buffer(4096);
    jobject holder = jt::intHolder(-1);
    ASSERT_EQ(net("ZPDSReadSyntaxes", kUnread, context(), 1, 1, 0, holder, reply), 0);
    EXPECT_EQ(jt::intValue(holder), -1) << "complete in one buffer";
    jobject count = jt::intHolder(0);
    ASSERT_EQ(net("ZPDSGetSyntaxCount", kUnread, context(), reply, count), 0);
    ASSERT_EQ(jt::intValue(count), 28);
    // Each call takes the next definition from the reply, so all 28 are fetched even though only
    // one is compared.
    for (int i = 0; i < 28; ++i) {
        jobject name = jt::stringBuffer();
        jobject def = receiver();
        ASSERT_EQ(net("ZPDSGetSyntaxDef", kUnread, context(), reply, name, def), 0);
        // Definitions come in id order starting at 0, so the ninth is the one with id 8.
        if (i == 8) {
            EXPECT_EQ(jt::bufferText(name), u"Integer");
            EXPECT_EQ(jt::toString(def), "id=8;flags=2;defStr=Integer;");
        }
    }
}

// Define an attribute and a class with its items, extend the class, read both back (the
// attributes over several small replies), and remove them again.
TEST_F(SchemaRead, DefineReadBackAndRemove) {
    // Only 8 bytes are given, yet the definitions are accepted and the class reads back with an id
    // length of 32, so NetAsn1ID must hand out a full-length id itself.
    jobject id = jt::make("com/tarvex/service/session/net/NetAsn1ID", "([B)V",
                          {jt::jv(jt::byteArray({0x06, 0x0A, 0x60, 0x86, 0x48, 0x01, 0x01, 0x7F}))});
    jobject badge = jt::make("com/tarvex/service/session/net/NetAttributeDefinition",
                             "(IIIILcom/tarvex/service/session/net/NetAsn1ID;)V",
                             {jt::jv(0x1), jt::jv(8), jt::jv(1), jt::jv(999999), jt::jv(id)});
    // Defined before the class, whose last item list names it.
    ASSERT_EQ(net("ZPDSDefineAttr", kUnread, context(), jt::str("Badge Number"), badge), 0);

    jint items = buffer(4096, ZP_DS_OP_DEFINE_CLASS);
    const std::vector<std::vector<const char*>> lists = {
        {"Top"}, {"Organizational Unit"}, {"CN"}, {"CN"}, {"Badge Number"}};
    // Each ZPDSBeginClassItem opens the next of the five lists, and the names put after it belong
    // to that list. Only position tells the lists apart, so their order must not change.
    for (const auto& list : lists) {
        ASSERT_EQ(net("ZPDSBeginClassItem", kUnread, context(), items), 0);
        for (const char* item : list) ASSERT_EQ(net("ZPDSPutClassItem", kUnread, context(), items, jt::str(item)), 0);
    }
    jobject holderClass = jt::make("com/tarvex/service/session/net/NetClassDefinition",
                                   "(ILcom/tarvex/service/session/net/NetAsn1ID;)V", {jt::jv(0x2), jt::jv(id)});
    ASSERT_EQ(net("ZPDSDefineClass", kUnread, context(), jt::str("Badge Holder"), holderClass, items), 0);
    // Holds nothing but an attribute name. Extending the class adds it to the last list, which
    // reads back as Badge Number, then Description.
    jint more = buffer(4096, ZP_DS_OP_MODIFY_CLASS_DEF);
    ASSERT_EQ(net("ZPDSPutAttrName", kUnread, context(), more, jt::str("Description")), 0);
    ASSERT_EQ(net("ZPDSModifyClassDef", kUnread, context(), jt::str("Badge Holder"), more), 0);

    // Limits the read to the one class named here.
    jint names = buffer(4096, ZP_DS_OP_READ_CLASS_DEF);
    ASSERT_EQ(net("ZPDSPutClassName", kUnread, context(), names, jt::str("Badge Holder")), 0);
    jbyteArray reply = jt::byteArray(std::vector<uint8_t>(1024, 0));
    jobject handle = iteration();
    // This read returns the item lists too, so parse() is told to expect them.
    ASSERT_EQ(net("ZPDSReadClassDef", kUnread, context(), 3, 0, names, handle, reply), 0);
    EXPECT_EQ(iterationValue(handle), -1);
    auto classes = parse(jt::bytesOf(reply), false, true);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].name, u"Badge Holder");
    EXPECT_EQ(classes[0].flags, 2u);
    EXPECT_EQ(classes[0].idLength, 32u);
    // The last of the 8 bytes given, still at its own position.
    EXPECT_EQ(classes[0].id[7], 0x7F);
    EXPECT_EQ(classes[0].lists[1], std::vector<std::u16string>{u"Organizational Unit"});
    EXPECT_EQ(classes[0].lists[4], (std::vector<std::u16string>{u"Badge Number", u"Description"}));

    // Every attribute definition through 200-byte replies: the handle carries the read on.
    std::vector<Definition> all;
    jobject next = iteration();
    int calls = 0;
    // With strings as a 4-byte length, UTF-16 units and a terminator, padded to 4, a definition
    // named Badge Number takes 32 + 20 + 32 = 84 bytes. After the 4-byte count two of them fill
    // 172 of the 200 bytes and a third doesn't fit. The limit of 50 ends the loop if the handle
    // never returns to -1.
    do {
        jbyteArray part = jt::byteArray(std::vector<uint8_t>(200, 0));
        ASSERT_EQ(net("ZPDSReadAttrDef", kUnread, context(), 1, 1, 0, next, part), 0);
        auto some = parse(jt::bytesOf(part), true, false);
        all.insert(all.end(), some.begin(), some.end());
        ++calls;
    } while (iterationValue(next) != -1 && calls < 50);
    // At least three replies, so the handle has been carried from one call to the next more than
    // once.
    EXPECT_GT(calls, 2);
    {
        std::lock_guard guard(zpsim::lock());
        // Equal totals show that no definition was lost or repeated where one reply ends and the
        // next begins.
        EXPECT_EQ(all.size(), world::arbor().attributeDefinitions.size());
    }
    ASSERT_FALSE(all.empty());
    // The newest definition is expected at the end of the read.
    const Definition& last = all.back();
    EXPECT_EQ(last.name, u"Badge Number");
    EXPECT_EQ(last.syntax, 8u);
    EXPECT_EQ(last.upper, 999999u);
    EXPECT_EQ(last.id[0], 0x06);

    // Removal has to go in the reverse order of definition: the attribute is refused while Badge
    // Holder lists it, and goes once the class is gone.
    EXPECT_EQ(net("ZPDSRemoveAttrDef", kUnread, context(), jt::str("Badge Number")), ZP_ERR_DS_NO_ACCESS)
        << "the class still names it";
    EXPECT_EQ(net("ZPDSRemoveClassDef", kUnread, context(), jt::str("Badge Holder")), 0);
    EXPECT_EQ(net("ZPDSRemoveAttrDef", kUnread, context(), jt::str("Badge Number")), 0);
}

}  // namespace
