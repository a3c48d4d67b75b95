// The collecting natives over scripted replies: record order across replies, entry
// information items by flag, attribute records by info type, short reads, client failures,
// and the buffers every call allocates and frees.
#include <string>
#include <vector>

#include "dir_values.h"
#include "jkrpWire.h"
#include "values_fixture.h"

namespace {

using valtest::Replies;
using valtest::Wire;

// Scripts the client's replies, runs the list or attribute native over them, and checks both what
// lands in element 0 of the result array and which buffers were allocated and freed. The helpers
// serve the two ends: entries() and names() build record bodies for the replies, and field() turns
// one string field of the returned Java records into a vector that can be compared. A Replies
// object has to be filled before the native runs, because the client calls consume its script; its
// counters are read afterwards.
class Collectors : public valtest::ValuesTest {
protected:
    // The string field of every element.
    static std::vector<std::string> field(jobjectArray array, const char* name) {
        // A null array yields an empty vector, so a native that stored nothing shows up as a
        // failed comparison and not as a crash in the helper.
        std::vector<std::string> out;
        JNIEnv* env = jt::env();
        for (jsize i = 0; array != nullptr && i < env->GetArrayLength(array); ++i) {
            jobject o = env->GetObjectArrayElement(array, i);
            jobject s = jt::objectField(o, name, "Ljava/lang/String;");
            // A null string becomes the text <null>, which keeps it apart from an empty string in
            // the comparison.
            out.push_back(s != nullptr ? jt::utf8(static_cast<jstring>(s)) : "<null>");
            env->DeleteLocalRef(o);
        }
        return out;
    }
    // Entry records carrying only their RDN.
    static Wire entries(std::initializer_list<const char16_t*> rdns) {
        Wire w;
        // 0x1000 is the flag whose item ends up in entryRDN. With that one bit set a record is the
        // flags word and a single string, each starting on an aligned position.
        for (auto rdn : rdns) w.align().u32(0x1000).align().str(rdn);
        return w;
    }
    // Attribute records of info type 0: names only.
    static Wire names(std::initializer_list<const char16_t*> names) {
        Wire w;
        // With info type 0 a record has no syntax word and no value count, so the string alone is
        // the whole record.
        for (auto name : names) w.align().str(name);
        return w;
    }
};

// Turns literals into std::string so that lists compare by text, not by pointer. The call's
// parentheses also keep the commas of the list from splitting the arguments of EXPECT_EQ, which a
// bare braced list would not.
std::vector<std::string> V(std::initializer_list<const char*> v) { return {v.begin(), v.end()}; }

// The two natives order their output differently. For replies (a1, a2) and (b1, b2) the list gives
// b1, b2, a1, a2: the replies are reversed but each keeps its own order. The attribute read gives
// b2, b1, a2, a1, a complete reversal. The single-reply blocks pin the order within a reply, the
// two-reply blocks the order between replies.
TEST_F(Collectors, EntriesComeLastReplyFirstInReplyOrderAttributesInExactReverse) {
    {
        Replies replies;
        replies.records(3, entries({u"e1", u"e2", u"e3"}));
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(listEntries(result), 0);
        EXPECT_EQ(field(first(result), "entryRDN"), V({"e1", "e2", "e3"}));
    }
    {
        Replies replies;
        // Each records() call in the chain scripts one more reply, so the native has to call the
        // client twice here and needs two buffers.
        replies.records(2, entries({u"a1", u"a2"})).records(2, entries({u"b1", u"b2"}));
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(listEntries(result), 0);
        EXPECT_EQ(field(first(result), "entryRDN"), V({"b1", "b2", "a1", "a2"}));
        EXPECT_EQ(replies.allocated, 2);
        EXPECT_EQ(replies.freed, 2);
    }
    {
        Replies replies;
        replies.records(3, names({u"r1", u"r2", u"r3"}));
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(0, result), 0);
        EXPECT_EQ(field(first(result), "name"), V({"r3", "r2", "r1"}));
    }
    {
        Replies replies;
        replies.records(2, names({u"a1", u"a2"})).records(2, names({u"b1", u"b2"}));
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(0, result), 0);
        EXPECT_EQ(field(first(result), "name"), V({"b2", "b1", "a2", "a1"}));
    }
}

// The loop must be driven by the iteration handle and not by what a reply holds: the second reply
// is empty, yet the third still has to be fetched.
TEST_F(Collectors, EveryClientCallGetsANewBufferUntilTheIterationHandleIsMinusOne) {
    Replies replies;
    replies.records(1, names({u"a"})).add(Wire{}).records(1, names({u"c"}));  // an empty middle reply
    jobjectArray result = jt::objects(1);
    // The three numbers after the name are the info type, the attribute name buffer (0 for none)
    // and the buffer size. The size is the odd value 1234 so that it can be recognised in the
    // allocation calls below.
    ASSERT_EQ(jt::call<jint>(jt::kNet, "JDSReadObjectAttributes", 0x7777, 0x5001, attrCache(), jt::str("CN=X.O=Zephra"),
                             0, 0, 1234, result),
              0);
    auto reads = zpsim::calls(ZPDSRead);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].i(0), 0x5001);
    EXPECT_EQ(reads[0].u(1), u"CN=X.O=Zephra");
    EXPECT_EQ(reads[0].i(3), 1) << "all attributes when no name buffer is given";
    // The handle goes to the client by address, and this reads the value it had when the call was
    // made. The first call has to start at -1, and the second has to hand back the 1 that the
    // first reply left there.
    EXPECT_EQ(reads[0].as<ZPITERATION>(5), -1);
    EXPECT_EQ(reads[1].as<ZPITERATION>(5), 1);
    // A set drops repeated addresses, so a size of three proves that no buffer was used for two
    // reads.
    std::set<uintptr_t> buffers;
    for (auto& r : reads) buffers.insert(r.at(6).address);
    EXPECT_EQ(buffers.size(), 3u);
    for (auto& a : zpsim::calls(ZPDSAllocBuf)) EXPECT_EQ(a.i(0), 1234);
    // The buffer of the empty reply is counted too: it has to be freed although no record came out
    // of it.
    EXPECT_EQ(replies.freed, 3);
    // The empty reply adds no element, and the remaining two records come out in reverse order of
    // reading.
    EXPECT_EQ(field(first(result), "name"), V({"c", "a"}));
}

// The info type decides how much of a record is read: type 0 a name, type 1 syntax, name and
// values, type 2 no bytes at all. Fields that are not read keep their Java defaults, so the texts
// show syntaxId=0 and null.
TEST_F(Collectors, InfoTypesSetNameOnlyEverythingOrNothing) {
    Wire type1;
    // A type 1 record is the syntax id, the name, the number of values, and then each value as a
    // length and its bytes. Here two values of four bytes follow; 0xFFFFFFFF has to arrive as the
    // signed Java int -1.
    type1.align().u32(8).str(u"Count").align().u32(2).align().u32(4).u32(7).align().u32(4).u32(0xFFFFFFFF);
    // A record with zero values must get an empty array, not null. Null is what the records of
    // types 0 and 2 show, where values were never read.
    type1.align().u32(8).str(u"None").align().u32(0);
    struct Case {
        jint infoType;
        uint32_t count;
        Wire body;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {0, 1, names({u"Only"}), {"NetAttrRecord{name=Only, syntaxId=0, values=null}"}},
        {1,
         2,
         type1,
         {"NetAttrRecord{name=None, syntaxId=8, values=[]}",
          "NetAttrRecord{name=Count, syntaxId=8, values=[NetInteger{value=7}, NetInteger{value=-1}]}"}},
        {2,
         2,
         Wire(),
         {"NetAttrRecord{name=null, syntaxId=0, values=null}", "NetAttrRecord{name=null, syntaxId=0, values=null}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infoType);
        Replies replies;
        replies.records(c.count, c.body);
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(c.infoType, result), 0);
        // The expected texts are in reverse of the wire order, so None stands before Count
        // although Count is read first.
        EXPECT_EQ(texts(first(result)), c.expected);
        // The client must be asked for the same info type by which the native then parses the
        // reply; otherwise the two would disagree about the layout of a record.
        EXPECT_EQ(zpsim::lastCall(ZPDSRead).i(2), c.infoType);
    }
}

// Each item is present only if its flag bit is set, and items follow one another from the lowest
// bit upwards. An item that is missed or read at the wrong size shifts all later ones, which is
// why the last case sets every carrying bit at once and gives its items different values.
TEST_F(Collectors, EntryInformationReadsOneItemPerFlagBitInOrder) {
    struct Case {
        const char* what;
        uint32_t flags;
        Wire items;
        std::vector<std::pair<const char*, std::string>> expected;  // field, value
    };
    Wire all;
    // The words 0xAAAAAAAA and 0xBBBBBBBB each begin an eight-byte time stamp: one u32 and two
    // u16. The native has to step over these bytes without storing them, so creationTimestamp
    // stays 0 while partitionRootId still reads 18.
    all.u32(11).u32(12).u32(13).u32(14).u32(0xAAAAAAAA).u16(1).u16(2).u32(0xBBBBBBBB).u16(3).u16(4);
    all.u32(18).u32(19).u32(110).u32(111).str(u"User").align().str(u"CN=R").align().str(u"CN=R.O=Z");
    all.align().str(u"O=Z").align().str(u"O=P").align().u32(117).align().str(u"Alias").align().u32(119).align().u32(
        120);
    // The second case, 0x22, is bits 0x2 and 0x20: entry id 42, then eight bytes of time stamp
    // that leave modificationTimestamp at 0. In the third case 0xFFF00001 reads back as the signed
    // int -1048575, which is -(0x100000 - 1).
    std::vector<Case> cases = {
        {"base class right after the flags", 0x800, Wire().str(u"User"), {{"baseClass", "User"}}},
        {"entry id, then a skipped time stamp",
         0x22,
         Wire().u32(42).u32(9).u16(1).u16(2),
         {{"entryId", "42"}, {"modificationTimestamp", "0"}}},
        {"bit 0x1 and bits above 0x80000 carry nothing", 0xFFF00001, Wire(), {{"outputFlags", "-1048575"}}},
        {"every item",
         0xFFFFF,
         all,
         {{"entryId", "11"},
          {"entryFlags", "12"},
          {"subordinateCount", "13"},
          {"modificationTime", "14"},
          {"partitionRootId", "18"},
          {"parentId", "19"},
          {"revisionCount", "110"},
          {"replicaType", "111"},
          {"baseClass", "User"},
          {"entryRDN", "CN=R"},
          {"entryDN", "CN=R.O=Z"},
          {"partitionRootDN", "O=Z"},
          {"parentDN", "O=P"},
          {"purgeTime", "117"},
          {"dereferenceBaseClass", "Alias"},
          {"replicaNumber", "119"},
          {"replicaState", "120"},
          {"creationTimestamp", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replies replies;
        Wire record;
        // The flags word comes first and is followed by just the items of the case, so the body is
        // one complete record.
        record.u32(c.flags).append(c.items);
        replies.records(1, record);
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(listEntries(result), 0);
        jobjectArray entries = first(result);
        ASSERT_EQ(jt::env()->GetArrayLength(entries), 1);
        jobject entry = jt::env()->GetObjectArrayElement(entries, 0);
        for (auto& [name, value] : c.expected) {
            JNIEnv* env = jt::env();
            jclass cls = env->GetObjectClass(entry);
            // The table gives names without types, so the loop first asks for an int field of that
            // name. A null id means there is none, and the field is then read as a string.
            jfieldID intId = env->GetFieldID(cls, name, "I");
            std::string got;
            if (intId != nullptr) {
                got = std::to_string(env->GetIntField(entry, intId));
            } else {
                // A failed GetFieldID leaves a NoSuchFieldError pending, and further JNI lookups
                // must not be made until it is cleared.
                env->ExceptionClear();
                jobject s = jt::objectField(entry, name, "Ljava/lang/String;");
                got = s != nullptr ? jt::utf8(static_cast<jstring>(s)) : "<null>";
            }
            env->DeleteLocalRef(cls);
            EXPECT_EQ(got, value) << name;
        }
    }
}

// Kept at namespace scope because the diagnostic handler is a plain function pointer and cannot
// carry state of its own. Each case has to clear it before running.
std::vector<std::string> diagnostics;
// Joins unit and expression into the form used by the expected texts. The int is left unnamed and
// out of the text, so a change in that number does not touch the expectations.
void capture(const char* expression, const char* unit, int) {
    diagnostics.push_back(std::string(unit) + ": " + expression);
}

TEST_F(Collectors, AShortReadStoresNothingFreesEveryBufferAndReturnsMinus307AfterTheDiagnostic) {
    struct Case {
        const char* what;
        bool attributes;
        uint32_t count;
        Wire body;
        std::string diagnostic;
        jint infoType = 1;
        bool whole = false;  // the body is the whole reply, its count included
    };
    std::vector<Case> cases = {
        // Three bytes where the count takes four, read by either collector.
        {"entries: a reply too short for its count", false, 0, Wire().u16(1).u8(0),
         "natives/jkrpWire: !((limit - *cur) < sizeof(nuint32))", 1, true},
        {"attributes: a reply too short for its count", true, 0, Wire().u16(1).u8(0),
         "natives/jkrpWire: !((limit - *cur) < sizeof(nuint32))", 1, true},
        {"three entries promised, two there", false, 3, entries({u"e1", u"e2"}),
         "natives/jkrpWire: !((limit - *cur) < sizeof(nuint32))"},
        {"a string running past the reply", false, 1, Wire().u32(0x1000).u32(40).u32(0),
         "natives/jkrpWire: !((nuint)(limit - *cur) < (nuint) length)"},
        {"more records than the reply can hold", true, 1000000, names({u"a"}),
         "natives/arbor/collector: count <= (nuint) (limit - *cur) / itemSize"},
        {"a value count beyond the reply", true, 1, Wire().u32(8).str(u"n").align().u32(0x40000000),
         "natives/arbor/collector: count <= (nuint) (limit - *cur) / itemSize"},
        {"a value cut short", true, 1, Wire().u32(9).str(u"n").align().u32(1).align().u32(8).u32(100),
         "natives/jkrpWire: !((nuint) (limit - *cur) < (nuint) *size)"},
        // Records and values that read no bytes: a count beyond the reply's size makes nothing.
        {"more bodiless records than the reply has bytes", true, 0x01100000, Wire(),
         "natives/arbor/collector: count <= reply->dataLength", 2},
        {"more values of an unknown syntax than the record has bytes", true, 1,
         Wire().u32(99).str(u"n").align().u32(0x01000000),
         "natives/arbor/collector: count <= (nuint) (limit - record)"},
    };
    auto previous = jkrp::setWireDiagnosticHandler(capture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        diagnostics.clear();
        Replies replies;
        replies.records(1, c.attributes ? names({u"fine"}) : entries({u"fine"}));
        if (c.whole) replies.add(c.body);
        else replies.records(c.count, c.body);
        jobjectArray result = jt::objects(1);
        jint rc = c.attributes ? readAttributes(c.infoType, result) : listEntries(result);
        EXPECT_EQ(rc, valtest::kShortRead);
        EXPECT_FALSE(jt::takeException());
        EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
        EXPECT_EQ(replies.allocated, replies.freed);
        ASSERT_FALSE(diagnostics.empty());
        EXPECT_EQ(diagnostics.front(), c.diagnostic);
    }
    jkrp::setWireDiagnosticHandler(previous);
}

TEST_F(Collectors, ClientFailuresStoreNothingAndMinus603IsAnEmptyAttributeArray) {
    {
        Replies replies;
        // For the attribute read, -603 counts as an answer with no attributes: the result is 0 and
        // an empty array, not an error code and a null element.
        replies.add(Wire().u32(0), -603);
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(1, result), 0);
        jobjectArray empty = first(result);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(jt::env()->GetArrayLength(empty), 0);
        jclass record = jt::env()->FindClass("com/tarvex/service/session/net/NetAttrRecord");
        // The empty array must have the record type as its element type; a plain Object[] would
        // also have length 0 but would fail a cast in Java.
        EXPECT_TRUE(
            jt::env()->IsInstanceOf(empty, jt::env()->FindClass("[Lcom/tarvex/service/session/net/NetAttrRecord;")));
        jt::env()->DeleteLocalRef(record);
        EXPECT_EQ(replies.freed, 1);
    }
    {  // a list has no code of its own for "nothing"
        Replies replies;
        replies.add(Wire(), -603);
        jobjectArray result = jt::objects(1);
        EXPECT_EQ(listEntries(result), -603);
        EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
        EXPECT_EQ(replies.freed, 1);
    }
    {  // a failure after a good reply discards it
        Replies replies;
        // The first reply is read successfully and the second call fails with -626. That code is
        // returned as it is, the record already collected is dropped, and both buffers are freed.
        replies.records(1, names({u"a"})).add(Wire(), -626);
        jobjectArray result = jt::objects(1);
        EXPECT_EQ(readAttributes(0, result), -626);
        EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
        EXPECT_EQ(replies.allocated, 2);
        EXPECT_EQ(replies.freed, 2);
    }
    {  // a buffer that cannot be had after the first reply
        Replies replies;
        replies.records(1, names({u"a"})).records(1, names({u"b"}));
        // The first allocation succeeds and the second fails, so the native has one reply in hand
        // when it must stop. It returns -150 and still frees the buffer it got.
        replies.failAllocationAfter = 1;
        jobjectArray result = jt::objects(1);
        EXPECT_EQ(readAttributes(0, result), -150);
        EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
        EXPECT_EQ(replies.allocated, replies.freed);
    }
}

// Result array and cache are checked before a buffer is allocated, so a refused call has nothing
// to clean up.
TEST_F(Collectors, BadArgumentsAreRefusedBeforeAnyClientCall) {
    Replies replies;
    struct Case {
        const char* what;
        jint cache;
        jobjectArray result;
        const char* exception;
    };
    // Both caches are real, so the entry cache fails only because it is of the wrong kind. The
    // other bad values are 0 and a number that no initialize returned.
    jint attr = attrCache(), entry = entryCache();
    std::vector<Case> cases = {
        {"null result", attr, nullptr, "java.lang.NullPointerException"},
        {"empty result", attr, jt::objects(0), "java.lang.ArrayIndexOutOfBoundsException"},
        {"an entry cache where an attribute cache belongs", entry, jt::objects(1),
         "java.lang.IllegalArgumentException"},
        {"no cache", 0, jt::objects(1), "java.lang.IllegalArgumentException"},
        {"a made-up cache", 0x7FFFFFFF, jt::objects(1), "java.lang.IllegalArgumentException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The returned int is ignored, because Java never sees a native's return value when an
        // exception is pending.
        jt::call<jint>(jt::kNet, "JDSReadObjectAttributes", 0, 1, c.cache, jt::str("O=Zephra"), 1, 0, 100, c.result);
        EXPECT_EQ(jt::takeException().className, c.exception);
    }
    // The count covers all five cases together: not one of them reached the allocation.
    EXPECT_EQ(zpsim::callCount(ZPDSAllocBuf), 0u);
    // The reverse mix-up: the list native is given the attribute cache and has to refuse it as
    // well.
    jt::call<jint>(jt::kNet, "JDSListObjectEntries", 0, 1, attr, jt::str("O=Zephra"), 100, jt::objects(1));
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
}

// The caches are shared: initializing again returns the same number, and the struct natives return
// it too. The two kinds must differ, or a native could not tell a cache of the wrong kind from its
// own.
TEST_F(Collectors, InitializeStoresOneSharedCacheAndTheStructNativesReturnIt) {
    jint attr = attrCache(), entry = entryCache();
    EXPECT_NE(attr, 0);
    EXPECT_NE(entry, 0);
    EXPECT_NE(attr, entry);
    EXPECT_EQ(attrCache(), attr) << "a second initialize builds nothing new";
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSGetAttrRecordStruct"), attr);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSGetEntryInfoStruct"), entry);
}

// Each value makes Java objects, so a loop that kept its local references until the native
// returned would pile them up by the hundred thousand. The count is large enough to make that
// show.
TEST_F(Collectors, AHundredThousandValuesInOneReplyNeedNoMoreLocalReferencesThanOne) {
    constexpr uint32_t kValues = 100000;
    Wire body;
    body.align().u32(3).str(u"Lines").align().u32(kValues);
    for (uint32_t i = 0; i < kValues; ++i) body.align().str(u"v");
    Replies replies;
    replies.records(1, body);
    jobjectArray result = jt::objects(1);
    // The buffer size passed is the length of the body plus four bytes, so that the whole script
    // fits into one reply.
    ASSERT_EQ(readAttributes(1, result, static_cast<jint>(body.bytes.size() + 4)), 0);
    jobjectArray records = first(result);
    jobject record = jt::env()->GetObjectArrayElement(records, 0);
    auto values = static_cast<jobjectArray>(
        jt::objectField(record, "values", "[Lcom/tarvex/service/arbor/net/NetAttributeValue;"));
    EXPECT_EQ(jt::env()->GetArrayLength(values), static_cast<jsize>(kValues));
}

// The name field of element i.
jobject nameOf(jobjectArray records, jsize i) {
    jobject record = jt::env()->GetObjectArrayElement(records, i);
    jobject name = jt::objectField(record, "name", "Ljava/lang/String;");
    // Only the reference to the record is dropped; the one to the name stays valid for the caller,
    // who compares it by identity.
    jt::env()->DeleteLocalRef(record);
    return name;
}

TEST_F(Collectors, RecordsOfOneNameShareOneStringAcrossRepliesAndEveryNameStaysRight) {
    {
        Replies replies;
        // Read in reverse, the five records come out as Surnam, CN, Surname, CN, Surname. Elements
        // 2 and 4 are from the same reply, while 1 and 3 are from the second and the first.
        replies.records(3, names({u"Surname", u"CN", u"Surname"})).records(2, names({u"CN", u"Surnam"}));
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(0, result), 0);
        jobjectArray records = first(result);
        ASSERT_EQ(field(records, "name"), V({"Surnam", "CN", "Surname", "CN", "Surname"}));
        JNIEnv* env = jt::env();
        EXPECT_TRUE(env->IsSameObject(nameOf(records, 2), nameOf(records, 4)));
        EXPECT_TRUE(env->IsSameObject(nameOf(records, 1), nameOf(records, 3))) << "across two replies";
        // The shorter name matches the first six letters of Surname, so a lookup that compared
        // only the letters of the new name would wrongly reuse the old string.
        EXPECT_FALSE(env->IsSameObject(nameOf(records, 0), nameOf(records, 2))) << "a prefix is another name";
    }
    {
        // More distinct names than are shared, each twice: the later ones are made per record.
        constexpr int kNames = 150;
        std::vector<std::u16string> all;
        for (int i = 0; i < kNames; ++i) {
            std::string digits = std::to_string(i);
            all.push_back(u"Attribute " + std::u16string(digits.begin(), digits.end()));
        }
        Wire body;
        std::vector<std::string> expected;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < kNames; ++i) {
                body.align().str(all[static_cast<size_t>(i)]);
                // Inserting at the front builds the list in the reverse order in which the
                // attribute read returns its records.
                expected.insert(expected.begin(), "Attribute " + std::to_string(i));
            }
        Replies replies;
        replies.records(2 * kNames, body);
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(0, result, static_cast<jint>(body.bytes.size() + 4)), 0);
        jobjectArray records = first(result);
        EXPECT_EQ(field(records, "name"), expected);
        // With 300 records reversed, element 149 is the first record of the second round and
        // element 299 the very first record read. Both are Attribute 0, which was met while there
        // was still room for shared names.
        EXPECT_TRUE(jt::env()->IsSameObject(nameOf(records, kNames - 1), nameOf(records, 2 * kNames - 1)))
            << "the first name met is shared";
    }
}

// Records and values are made in local frames that are renewed as they fill: under
// -Xcheck:jni any frame that held more than its capacity fails the test. Replica Pointers hold
// the most references while they are read.
TEST_F(Collectors, ManyRecordsAndValuesStayWithinTheirLocalFrames) {
    Wire replica;
    {
        Wire inner;
        // One replica pointer: a server name, three numbers, and then two addresses, type 9 with
        // four bytes and type 1 with six. Several nested Java objects come out of a single value.
        inner.str(u"CN=ZEPHRA1.O=Zephra").align().u32(0).u32(1).u32(2);
        inner.align().u32(9).block({10, 0, 0, 1}).align().u32(1).block({2, 3, 4, 5, 6, 7});
        // The value starts with its length in bytes, which is known only once the inner part has
        // been built.
        replica.u32(static_cast<uint32_t>(inner.bytes.size())).append(inner);
    }
    struct Case {
        uint32_t records, values, syntax;
    };
    // The pairs load the two loops differently: 3000 records of one value strain the frame around
    // records, 2 records of 900 values the frame around values. The sizes in between renew both
    // within one reply.
    const Case cases[] = {{3000, 1, ZP_SYNTAX_CASE_IGNORE_STRING},
                          {400, 5, ZP_SYNTAX_CASE_IGNORE_STRING},
                          {30, 700, ZP_SYNTAX_CASE_IGNORE_STRING},
                          {200, 3, ZP_SYNTAX_REPLICA_POINTER},
                          {2, 900, ZP_SYNTAX_REPLICA_POINTER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records of " + std::to_string(c.values) + " values of syntax " +
                     std::to_string(c.syntax));
        Wire body;
        for (uint32_t r = 0; r < c.records; ++r) {
            // Names repeat after seven records, so this also mixes reused name strings with the
            // renewal of frames.
            std::string digits = std::to_string(r % 7);
            body.align().u32(c.syntax).str(u"Name " + std::u16string(digits.begin(), digits.end()));
            body.align().u32(c.values);
            for (uint32_t v = 0; v < c.values; ++v) {
                body.align();
                if (c.syntax == ZP_SYNTAX_REPLICA_POINTER) {
                    body.append(replica);
                } else {
                    // Numbers the values through the whole reply, so each text belongs to one
                    // position: with 5 values per record, value 3 of record 2 is 13.
                    std::string n = std::to_string(r * c.values + v);
                    body.str(std::u16string(n.begin(), n.end()));
                }
            }
        }
        Replies replies;
        replies.records(c.records, body);
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(readAttributes(1, result, static_cast<jint>(body.bytes.size() + 4)), 0);
        jobjectArray records = first(result);
        ASSERT_EQ(jt::env()->GetArrayLength(records), static_cast<jsize>(c.records));
        std::vector<std::string> got;
        for (jsize i : {jsize{0}, static_cast<jsize>(c.records - 1)}) {
            // The test's own references get a small frame that is released after each element, so
            // they do not add up beside those of the natives.
            jt::LocalFrame scope(8);
            got.push_back(jt::toString(jt::env()->GetObjectArrayElement(records, i)));
        }
        // The last record read comes first; its last value ends its text.
        uint32_t last = c.records - 1;
        // For 400 records of 5 values the last record is 399 and its last value 399 * 5 + 4 =
        // 1999. Finding it at the end of the front element shows that no value was lost when a
        // frame was renewed.
        std::string end = c.syntax == ZP_SYNTAX_REPLICA_POINTER
                              ? "NetNetAddress{type=1, address=[2, 3, 4, 5, 6, 7]}]}]}"
                              : "{value=" + std::to_string(last * c.values + c.values - 1) + "}]}";
        const std::string& front = got.front();
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // For 3000 records, 2999 % 7 gives Name 3.
        EXPECT_EQ(front.rfind("NetAttrRecord{name=Name " + std::to_string(last % 7), 0), 0u) << front.substr(0, 80);
        EXPECT_TRUE(front.size() > end.size() && front.compare(front.size() - end.size(), end.size(), end) == 0)
            << front.substr(front.size() - std::min<size_t>(front.size(), 120));
        // The last element is the first record read, number 0, whose name must have outlived all
        // later frames.
        EXPECT_NE(got.back().find("name=Name 0"), std::string::npos) << got.back();
    }
}

}  // namespace
