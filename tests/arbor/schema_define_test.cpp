// Attribute and class definitions through NetJNI: the records built from Java definition
// objects, their ASN.1 ids, and the world's schema.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "dir_schema.h"
#include "dispatch.h"
#include "jvm.h"
#include "world/arbor.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;
// The attribute test reads this handle back as the client's argument 0, so it has to arrive
// unchanged. The world test uses context() instead.
constexpr jint kContext = 0x5123;
constexpr const char* kAsn1 = "com/tarvex/service/session/net/NetAsn1ID";

// Each position gets its own value, so a shifted or cut copy shows: byte 0 is 0xA0, byte 31 is
// 0xBF and byte 39 is 0xC7. Beyond 256 bytes the values would repeat.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    return bytes;
}

// An id whose getData gives exactly these bytes.
jobject rawId(const std::vector<uint8_t>& bytes) {
    return jt::make("jkrptest/SchemaObjects$RawId", "([B)V", {jt::jv(jt::byteArray(bytes))});
}

// The four ints share one signature "(IIII...", so swapping two of them would still compile and
// run. Callers that check the record pass four different numbers for that reason.
jobject attrDef(jint flags, jint syntax, jint lower, jint upper, jobject id) {
    return jt::make("jkrptest/SchemaObjects$AttrWithId", "(IIIILcom/tarvex/service/session/net/NetAsn1ID;)V",
                    {jt::jv(flags), jt::jv(syntax), jt::jv(lower), jt::jv(upper), jt::jv(id)});
}

jobject classDef(jint flags, jobject id) {
    return jt::make("jkrptest/SchemaObjects$ClassWithId", "(ILcom/tarvex/service/session/net/NetAsn1ID;)V",
                    {jt::jv(flags), jt::jv(id)});
}

class Schema : public arbortest::ArborTest {};

TEST_F(Schema, AttributeRecordFromTheGettersWithTheFirst32IdBytes) {
    // 32 bytes just fill the record's id. With 40, bytes 32 to 39 (0xC0 to 0xC7) must be left out
    // and the length must still say 32.
    for (size_t idBytes : {size_t{32}, size_t{40}}) {
        // A scripted result that the native has to hand back as it is; the call below expects the
        // same -5.
        zpsim::returns(ZPDSDefineAttr, ZPRESULT{-5});
        // Longer than the 32 units the client is expected to receive: the last 8 are cut and the
        // call still goes through.
        std::u16string name(40, u'a');
        jstring jname = jt::str(name);
        jobject definition = attrDef(0x41, 9, 2, 99, rawId(counting(idBytes)));
        // Set up after the name, the id and the definition exist, so the counts cover the native
        // call and not the making of its arguments.
        jt::JniHooks hooks;
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSDefineAttr", kUnread, kContext, jname, definition), -5);
        EXPECT_EQ(hooks.counts().arrayElementsTaken, hooks.counts().arrayElementsReleased);
        // The id is only read: nothing may be written back into a Java byte array.
        EXPECT_EQ(hooks.counts().byteRegionsWritten, 0);
        auto call = zpsim::lastCall(ZPDSDefineAttr);
        EXPECT_EQ(call.i(0), kContext);
        EXPECT_EQ(call.u(1), name.substr(0, 32));
        auto record = call.as<ZPDSAttrDef>(2);
        EXPECT_EQ(record.attrFlags, 0x41u);
        EXPECT_EQ(record.syntaxId, 9u);
        EXPECT_EQ(record.lowerLimit, 2u);
        EXPECT_EQ(record.upperLimit, 99u);
        EXPECT_EQ(record.asn1IdLength, 32u);
        auto expected = counting(32);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), record.asn1IdData)) << idBytes << " id bytes";
    }
}

TEST_F(Schema, ClassRecordFromTheGetters) {
    zpsim::returns(ZPDSDefineClass, ZPRESULT{-6});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSDefineClass", kUnread, kContext, jt::str("Printer"),
                             classDef(0x3, rawId(counting(32))), 0),
              -6)
        << "an id of exactly 32 bytes";
    // The result is scripted again for the second call. lastCall below sees that 40-byte call
    // alone, so the record checks show the cut to 32 bytes, while the 32-byte call is checked by
    // its return code.
    zpsim::returns(ZPDSDefineClass, ZPRESULT{-6});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSDefineClass", kUnread, kContext, jt::str("Printer"),
                             classDef(0x3, rawId(counting(40))), 0),
              -6);
    auto call = zpsim::lastCall(ZPDSDefineClass);
    EXPECT_EQ(call.u(1), u"Printer");
    auto record = call.as<ZPDSClassDef>(2);
    EXPECT_EQ(record.classFlags, 3u);
    EXPECT_EQ(record.asn1IdLength, 32u);
    // The last byte kept, 0xBF. Together with the length of 32 it shows that the copy ran to the
    // end of the id and stopped there.
    EXPECT_EQ(record.asn1IdData[31], 0xA0 + 31);
    EXPECT_TRUE(call.isNull(3)) << "buffer 0 passes no buffer";
}

// An id of fewer than 32 bytes is refused, never padded or read past; the client is not called.
TEST_F(Schema, ShortIdsAndMissingGettersStopBeforeTheClient) {
    // The definition is a function, so each Java object is made in its own pass of the loop and
    // not while the table is built.
    struct Case {
        const char* what;
        jt::NetName native;
        std::function<jobject()> definition;
        const char* exception;
    };
    // 31 bytes is one short of the limit and is tried through both natives. The missing getter and
    // the plain string fail on method lookup, the null id on its use, so the exception class tells
    // the three kinds of refusal apart.
    const Case cases[] = {
        {"10-byte id", "ZPDSDefineAttr", [] { return attrDef(0, 3, 0, 0, rawId(counting(10))); },
         "java.lang.IllegalArgumentException"},
        {"31-byte attribute id", "ZPDSDefineAttr", [] { return attrDef(0, 3, 0, 0, rawId(counting(31))); },
         "java.lang.IllegalArgumentException"},
        {"31-byte class id", "ZPDSDefineClass", [] { return classDef(0, rawId(counting(31))); },
         "java.lang.IllegalArgumentException"},
        {"empty id", "ZPDSDefineClass", [] { return classDef(0, rawId({})); }, "java.lang.IllegalArgumentException"},
        {"no getUpperLimit", "ZPDSDefineAttr", [] { return jt::make("jkrptest/SchemaObjects$NoUpperLimit"); },
         "java.lang.NoSuchMethodError"},
        {"null id", "ZPDSDefineClass", [] { return jt::make("jkrptest/SchemaObjects$NoId"); },
         "java.lang.NullPointerException"},
        {"not a definition", "ZPDSDefineClass", [] { return jt::str("definition"); }, "java.lang.NoSuchMethodError"},
    };
    for (const Case& c : cases) {
        // Forgets the calls of earlier passes, so that an empty call list below speaks of this
        // case alone.
        zpsim::clearCalls();
        jt::JniHooks hooks;
        jobject definition = c.definition();
        // The class native takes one more argument than the attribute native, a buffer, given here
        // as 0.
        if (std::string(c.native) == "ZPDSDefineAttr")
            jt::call<jint>(jt::kNet, c.native, kUnread, kContext, jt::str("A"), definition);
        else jt::call<jint>(jt::kNet, c.native, kUnread, kContext, jt::str("A"), definition, 0);
        // The exception has to be taken before the next pass, since most JNI calls may not be made
        // while one is pending.
        EXPECT_EQ(jt::takeException().className, c.exception) << c.what;
        EXPECT_TRUE(zpsim::callNames().empty()) << c.what;
        // A refusal may come after the id's elements were taken, so the balance is checked on the
        // failing paths too.
        EXPECT_EQ(hooks.counts().arrayElementsTaken, hooks.counts().arrayElementsReleased) << c.what;
    }
}

// The steps build on each other and must stay in this order: the second definition needs the first
// to exist, the lookup and the limits read what it stored, and the second removal needs the first
// to have worked.
TEST_F(Schema, DefinitionsOfTheWorld) {
    jobject id = jt::make(kAsn1, "([B)V", {jt::jv(jt::byteArray(counting(32)))});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSDefineAttr", kUnread, context(), jt::str("Badge Number"),
                             attrDef(0x03, 8, 1, 999999, id)),
              0);
    // The same name in lower case counts as a duplicate, so names are matched without regard to
    // case.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSDefineAttr", kUnread, context(), jt::str("badge number"),
                             attrDef(0x03, 8, 1, 999999, id)),
              ZP_ERR_DS_ATTRIBUTE_EXISTS);
    // Syntax 28 is one past the highest accepted, as the ids run from 0 to 27.
    EXPECT_EQ(
        jt::call<jint>(jt::kNet, "ZPDSDefineAttr", kUnread, context(), jt::str("Shoe Size"), attrDef(0, 28, 0, 0, id)),
        ZP_ERR_DS_NO_SUCH_SYNTAX);
    // Starts at -1, so the 8 read below can only have come from the call.
    jobject syntax = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSGetSyntaxID", kUnread, context(), jt::str("Badge Number"), syntax), 0);
    EXPECT_EQ(jt::intValue(syntax), 8);
    {
        // The lock covers the use of a, which points into the world's own schema, and the block
        // gives it up before the removal that ends that definition.
        std::lock_guard guard(zpsim::lock());
        auto* a = zpsim::world::arbor().attributeDefinition(u"Badge Number");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->upperLimit, 999999u);
        EXPECT_EQ(a->asn1Id[0], 0xA0);
    }
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSRemoveAttrDef", kUnread, context(), jt::str("Badge Number")), 0);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSRemoveAttrDef", kUnread, context(), jt::str("Badge Number")),
              ZP_ERR_DS_NO_SUCH_ATTRIBUTE);
    // CN and User exist but may not be removed, which is a different answer from the one for a
    // name the schema lacks, such as Printer below.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSRemoveAttrDef", kUnread, context(), jt::str("CN")), ZP_ERR_DS_NO_ACCESS);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSRemoveClassDef", kUnread, context(), jt::str("User")), ZP_ERR_DS_NO_ACCESS);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSRemoveClassDef", kUnread, context(), jt::str("Printer")),
              ZP_ERR_DS_NO_SUCH_CLASS);
}

}  // namespace
