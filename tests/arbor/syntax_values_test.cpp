// Values of every syntax read out of attribute replies into objects of their Java classes.
#include <string>
#include <vector>

#include "jkrpWire.h"
#include "values_fixture.h"

namespace {

using valtest::Replies;
using valtest::Wire;

// A value whose leading length counts the bytes that follow it.
Wire sized(const Wire& inner) { return Wire().u32(static_cast<uint32_t>(inner.bytes.size())).append(inner); }

// The value starts on a 4-byte boundary and is not padded at its end; whoever appends it aligns
// before and after.
struct SyntaxCase {
    uint32_t id;
    Wire value;
    const char* expected;  // toString of the object read
};

// Strings, octet strings and class names carry just their own count, the other known syntaxes a
// length in front of all their fields, and unknown ids no bytes. sized() adds 4 bytes, so the
// inner align() calls still fall on the record's boundaries. The numbers sit at the edges of their
// types: 0x80000000 reads as the signed -2147483648, yet 0xF0000000 in a timestamp stays
// 4026531840, and a byte 0xFF prints as -1. Counts of 0 and of 2 both give an empty string.
std::vector<SyntaxCase> syntaxCases() {
    // 7 bytes hold three whole units, and the last whole unit is taken for the terminator, so the
    // third character is dropped and "ab" is left. With its count the value takes 11 bytes, so the
    // next one starts after one byte of padding.
    Wire odd;
    odd.u32(7).raw(u"ab\u00e9", 6).u8(0x55);  // count 7: two units, the odd byte consumed
    return {
        {0, sized(Wire().str(u"Old").align().u32(77).block({1, 2})),
         "NetUnknown{attributeName=Old, syntaxId=77, value=[1, 2]}"},
        {1, Wire().str(u"CN=Admin.O=Zephra"), "NetDistinguishedName{value=CN=Admin.O=Zephra}"},
        {2, Wire().str(u"Exact"), "NetCaseExactString{value=Exact}"},
        {3, Wire().u32(0), "NetCaseIgnoreString{value=}"},
        {4, Wire().u32(2).u16(0), "NetPrintableString{value=}"},
        {5, odd, "NetNumericString{value=ab}"},
        {6, sized(Wire().u32(2).align().str(u"a").align().str(u"bc")), "NetCaseIgnoreList{values=[a, bc]}"},
        {7, sized(Wire().u8(2)), "NetBoolean{value=true}"},
        {8, sized(Wire().u32(0x80000000)), "NetInteger{value=-2147483648}"},
        {9, Wire().block({9, 8, 7}), "NetOctetString{value=[9, 8, 7]}"},
        {10, Wire().str(u"+1 555"), "NetTelephoneNumber{value=+1 555}"},
        {11, sized(Wire().str(u"555").align().u32(9).block({0xFF, 1})),
         "NetFAXNumber{telephoneNumber=555, bitCount=9, parameters=[-1, 1]}"},
        {12, sized(Wire().u32(1).block({10, 0, 0, 1})), "NetNetAddress{type=1, address=[10, 0, 0, 1]}"},
        {13, sized(Wire().u32(2).align().block({1}).align().block({2, 3})), "NetOctetList{values=[[1], [2, 3]]}"},
        {14, sized(Wire().u32(3).str(u"a@z")), "NetEMailAddress{type=3, address=a@z}"},
        {15, sized(Wire().u32(4).str(u"SYS").align().str(u"PUBLIC/X")),
         "NetPath{nameSpaceType=4, volumeName=SYS, path=PUBLIC/X}"},
        {16,
         sized(Wire()
                   .str(u"CN=ZEPHRA1")
                   .align()
                   .u32(1)
                   .u32(2)
                   .u32(2)
                   .align()
                   .u32(9)
                   .block({1, 2})
                   .align()
                   .u32(8)
                   .block({})),
         "NetReplicaPointer{serverName=CN=ZEPHRA1, replicaType=1, replicaNumber=2, "
         "replicaAddressHint=[NetNetAddress{type=9, "
         "address=[1, 2]}, NetNetAddress{type=8, address=[]}]}"},
        {17, sized(Wire().str(u"[Entry Rights]").align().str(u"CN=Admin").align().u32(0x1F)),
         "NetObjectACL{protectedAttrName=[Entry Rights], subjectName=CN=Admin, privileges=31}"},
        {18, sized(Wire().u32(3).align().str(u"1 Road").align().str(u"Town").align().str(u"")),
         "NetPostalAddress{value=[1 Road, Town, ]}"},
        {19, sized(Wire().u32(0xF0000000).u16(0xFFFF).u16(7)),
         "NetTimestamp{wholeSeconds=4026531840, replicaNumber=65535, eventId=7}"},
        {20, Wire().str(u"User"), "NetClassName{value=User}"},
        {21, Wire().u32(0), "NetStream{}"},
        {22, sized(Wire().u32(5)), "NetCounter{value=5}"},
        {23, sized(Wire().u32(0x1234).str(u"CN=Far")), "NetBackLink{remoteId=4660, objectName=CN=Far}"},
        {24, sized(Wire().u32(86400)), "NetTime{value=86400}"},
        {25, sized(Wire().u32(2).u32(3).str(u"CN=T")), "NetTypedName{objectName=CN=T, level=2, interval=3}"},
        {26, sized(Wire().u32(100).str(u"CN=H")), "NetHold{objectName=CN=H, amount=100}"},
        {27, sized(Wire().u32(60)), "NetInterval{value=60}"},
        {28, Wire(), "NetAttributeValue{}"},
        {0xFFFFFFFF, Wire(), "NetAttributeValue{}"},
    };
}

class SyntaxValues : public valtest::ValuesTest {};

// Two values of the syntax in one attribute, so the second shows that the first was consumed
// whole and the next one aligned.
TEST_F(SyntaxValues, EveryValueBecomesAnObjectOfItsSyntaxClass) {
    for (const SyntaxCase& c : syntaxCases()) {
        SCOPED_TRACE("syntax " + std::to_string(c.id));
        Wire record;
        // The id takes bytes 0 to 3, the name with its count 4 to 17, two bytes of padding follow,
        // the value count is at 20 and the first value at 24. The record count that records() puts
        // in front is 4 bytes long and so leaves the alignment as it is.
        record.u32(c.id).str(u"attr").align().u32(2).align().append(c.value).align().append(c.value);
        // The scripted client functions hold a pointer to this object, so it must outlive the read
        // below.
        Replies replies;
        replies.records(1, record);
        // A one-element holder: the native stores its array of records in slot 0, where first()
        // picks it up.
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(1, result), 0);
        auto records = texts(first(result));
        ASSERT_EQ(records.size(), 1u);
        std::string value = c.expected;
        // The id is a Java int in the record, so 0xFFFFFFFF is expected as -1. The two unknown ids
        // still give two objects each, though their values take no bytes.
        EXPECT_EQ(records[0], "NetAttrRecord{name=attr, syntaxId=" + std::to_string(static_cast<jint>(c.id)) +
                                  ", values=[" + value + ", " + value + "]}");
    }
}

TEST_F(SyntaxValues, EmptyListsGiveEmptyArraysNotNull) {
    // The three syntaxes whose value is nothing but a counted list. With a count of 0 the value is
    // a length of 4 and then the zero.
    for (uint32_t id : {6u, 13u, 18u}) {
        SCOPED_TRACE(id);
        Replies replies;
        replies.records(1, Wire().u32(id).str(u"l").align().u32(1).align().append(sized(Wire().u32(0))));
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(1, result), 0);
        auto text = texts(first(result)).at(0);
        // Matches the end of the list field, the object's brace and the bracket of the record's
        // values, so one pattern serves whatever the field is called.
        EXPECT_NE(text.find("=[]}]"), std::string::npos) << text;
    }
    Replies replies;
    // The three zeros after the server name are the replica type, the replica number and the
    // address count; the last of them makes the hint empty.
    replies.records(1, Wire().u32(16).str(u"r").align().u32(1).align().append(
                           sized(Wire().str(u"S").align().u32(0).u32(0).u32(0))));
    jobjectArray result = jt::objects(1);
    ASSERT_EQ(readAttributes(1, result), 0);
    EXPECT_NE(texts(first(result)).at(0).find("replicaAddressHint=[]"), std::string::npos);
}

// A stream value that carries bytes is reported; its bytes are passed over so the value after
// it is still read from its own start.
TEST_F(SyntaxValues, AStreamWithBytesIsReportedAndPassedOver) {
    // Has to be in place before the read, as it collects what is reported while it lives.
    jt::ExpectDiagnostics expect;
    Replies replies;
    // In the first record the stream's length is at byte 16, its 3 bytes at 20 to 22 and one byte
    // of padding at 23, so the second record starts at 24. A reader that ignored the 3 bytes would
    // take them, with the padding, for the next syntax id.
    replies.records(2, Wire()
                           .u32(21)
                           .str(u"s")
                           .align()
                           .u32(1)
                           .align()
                           .u32(3)
                           .raw("xyz", 3)
                           .align()
                           .u32(8)
                           .str(u"n")
                           .align()
                           .u32(1)
                           .align()
                           .append(sized(Wire().u32(42))));
    jobjectArray result = jt::objects(1);
    // The report does not fail the read: the code is 0 and both records are delivered.
    EXPECT_EQ(readAttributes(1, result), 0);
    EXPECT_EQ(expect.seen(), std::vector<std::string>{"natives/arbor/NetStreamJNI: length == 0"});
    // The records come out last to first: n, the second in the reply, stands before s.
    EXPECT_EQ(texts(first(result)),
              (std::vector<std::string>{"NetAttrRecord{name=n, syntaxId=8, values=[NetInteger{value=42}]}",
                                        "NetAttrRecord{name=s, syntaxId=21, values=[NetStream{}]}"}));
}

// A stream value last in the reply: bytes that end exactly at the reply's end are passed over,
// one byte fewer than its length says is a short read.
TEST_F(SyntaxValues, AStreamValueMayEndExactlyAtTheReplysEnd) {
    // The length says 3 in both passes and only the bytes present differ, which puts the reply's
    // end exactly at the value's end and then one byte before it.
    for (size_t present : {size_t{3}, size_t{2}}) {
        SCOPED_TRACE(present);
        // Made anew in each pass, so the counts of one pass do not carry over into the other.
        jt::ExpectDiagnostics expect;
        Replies replies;
        replies.records(1, Wire().u32(21).str(u"s").align().u32(1).align().u32(3).raw("xyz", present));
        jobjectArray result = jt::objects(1);
        if (present == 3) {
            EXPECT_EQ(readAttributes(1, result), 0);
            EXPECT_EQ(expect.seen(), std::vector<std::string>{"natives/arbor/NetStreamJNI: length == 0"});
            EXPECT_EQ(texts(first(result)),
                      std::vector<std::string>{"NetAttrRecord{name=s, syntaxId=21, values=[NetStream{}]}"});
        } else {
            // The code is the short read's own, even though the nonzero length was reported first
            // and would not have failed the read by itself.
            EXPECT_EQ(readAttributes(1, result), valtest::kShortRead);
            EXPECT_EQ(expect.seen().size(), 2u) << "the stream's length, then the short read";
        }
    }
}

// Looks at the objects themselves, because the text the other tests compare does not show the type
// of the array holding the addresses.
TEST_F(SyntaxValues, ReplicaAddressesAreNetAddressesInAnArborAddressArray) {
    Replies replies;
    // One address of type 1 holding the single byte 1, enough to give the array an element to look
    // at.
    replies.records(1, Wire().u32(16).str(u"r").align().u32(1).align().append(
                           sized(Wire().str(u"S").align().u32(0).u32(0).u32(1).align().u32(1).block({1}))));
    jobjectArray result = jt::objects(1);
    // Stops here on a failed read, as the JNI calls below need a record to work on.
    ASSERT_EQ(readAttributes(1, result), 0);
    JNIEnv* env = jt::env();
    jobject record = env->GetObjectArrayElement(first(result), 0);
    // A JNI field lookup needs the declared type, so the descriptor names the base class array
    // although the element is a replica pointer.
    auto values = static_cast<jobjectArray>(
        jt::objectField(record, "values", "[Lcom/tarvex/service/arbor/net/NetAttributeValue;"));
    jobject pointer = env->GetObjectArrayElement(values, 0);
    jobject hints = jt::objectField(pointer, "replicaAddressHint", "[Lcom/tarvex/service/arbor/ArborNetAddress;");
    EXPECT_TRUE(env->IsInstanceOf(hints, env->FindClass("[Lcom/tarvex/service/arbor/ArborNetAddress;")));
    jobject hint = env->GetObjectArrayElement(static_cast<jobjectArray>(hints), 0);
    // The field is declared with the more general address type, so the element's own class is
    // checked separately.
    EXPECT_TRUE(env->IsInstanceOf(hint, env->FindClass("com/tarvex/service/arbor/net/NetNetAddress")));
}

}  // namespace
