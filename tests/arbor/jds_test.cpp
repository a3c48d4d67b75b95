// The JDS natives against the simulated directory: values of all 28 syntaxes put on an object
// and read back in one call across several reply buffers, entry lists, one object's entry
// information, and single values taken out of a reply.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "world/arbor_packed.h"

namespace {

namespace world = zpsim::world;

// SetUp creates this object without any samples. Tests that need the sample values call putSamples
// first.
constexpr const char16_t* kObject = u"CN=Values.OU=Staff.O=Zephra";

// What each sample value of world::sampleValues() reads back as.
const char* const kSampleTexts[28] = {
    "NetUnknown{attributeName=Old Attribute, syntaxId=99, value=[-34, -83]}",
    "NetDistinguishedName{value=CN=Admin.O=Zephra}",
    "NetCaseExactString{value=Exact Case \u0100}",
    "NetCaseIgnoreString{value=ignore case \u4E00}",
    "NetPrintableString{value=Printable}",
    "NetNumericString{value=0123 456}",
    "NetCaseIgnoreList{values=[first, s\u0101cond, third \u4E01]}",
    "NetBoolean{value=true}",
    "NetInteger{value=-10}",
    "NetOctetString{value=[0, 1, 2, -1]}",
    "NetTelephoneNumber{value=+44 1234 5678}",
    "NetFAXNumber{telephoneNumber=+44 9876, bitCount=9, parameters=[-91, 1]}",
    "NetNetAddress{type=9, address=[-64, -88, 0, 7, 1, 81]}",
    "NetOctetList{values=[[1], [2, 3], []]}",
    "NetEMailAddress{type=2, address=admin@zephra.example}",
    "NetPath{nameSpaceType=1, volumeName=SYS, path=PUBLIC/REPORTS}",
    "NetReplicaPointer{serverName=CN=ZEPHRA1.O=Zephra, replicaType=1, replicaNumber=3, replicaAddressHint=["
    "NetNetAddress{type=9, address=[10, 0, 0, 1]}, NetNetAddress{type=1, address=[-64]}]}",
    "NetObjectACL{protectedAttrName=[Entry Rights], subjectName=CN=Alice.OU=Staff.O=Zephra, privileges=31}",
    "NetPostalAddress{value=[Zephra Ltd, 1 Tree Road, Arbor, , , ZE1]}",
    "NetTimestamp{wholeSeconds=2147483649, replicaNumber=3, eventId=65535}",
    "NetClassName{value=User}",
    "NetStream{}",
    "NetCounter{value=12}",
    "NetBackLink{remoteId=42, objectName=CN=ZEPHRA2.O=Zephra}",
    "NetTime{value=1700000000}",
    "NetTypedName{objectName=CN=Typed.O=Zephra, level=4, interval=60}",
    "NetHold{objectName=CN=Holder.O=Zephra, amount=250}",
    "NetInterval{value=3600}",
};

// Syntax 8 gives "Sample 8". Both the writing side and the expected texts build names here, so
// they cannot drift apart.
std::u16string sampleName(uint32_t syntax) { return u"Sample " + world::widen(std::to_string(syntax)); }

class Jds : public arbortest::ArborTest {
protected:
    // The number returned here is handed to each attribute read; entry reads take the one from
    // entryCache() in the same place.
    static jint attrCache() { return jt::call<jint>(jt::kNet, "JDSGetAttrRecordStruct"); }
    static jint entryCache() { return jt::call<jint>(jt::kNet, "JDSGetEntryInfoStruct"); }

    // One attribute per syntax, each value put through JDSPutAttributeValue into a request
    // buffer and then taken onto the object, as a modify would.
    void SetUp() override {
        ArborTest::SetUp();
        world::ArborObject values;
        values.name = kObject;
        values.baseClass = u"User";
        world::arbor().add(values);
    }

    // Users CN=User10, CN=User11, ... under OU=Staff.
    static void addStaff(int count) {
        for (int i = 0; i < count; ++i) {
            world::ArborObject child;
            child.name = u"CN=User" + world::widen(std::to_string(10 + i)) + u".OU=Staff.O=Zephra";
            child.baseClass = u"User";
            world::arbor().add(child);
        }
    }

    // Puts one attribute per sample value on an object that must already be in the world. A failed
    // ASSERT leaves only this helper, not the test that called it, so later failures in that test
    // may merely follow from one here.
    void putSamples(const char16_t* objectName) {
        jint request = buffer(65536, ZP_DS_OP_MODIFY_ENTRY);
        for (const world::AttrValue& v : world::sampleValues()) {
            // The change names the attribute and the value put next belongs to it, so the two
            // calls must stay in this order for each sample.
            ASSERT_EQ(net("ZPDSPutChange", arbortest::kUnread, context(), request, 0, jt::str(sampleName(v.syntax))),
                      0);
            ASSERT_EQ(net("JDSPutAttributeValue", arbortest::kUnread, context(), request, static_cast<jint>(v.syntax),
                          jt::byteArray(world::packedForm(v))),
                      0)
                << v.syntax;
        }
        world::DirBuffer* b = worldBuffer(request);
        ASSERT_NE(b, nullptr);
        world::ArborObject* o = world::arbor().find(objectName);
        // The attribute takes its syntax from its first value, so each item needs at least one.
        // Names and values are copied onto the object here, before the request buffer that holds
        // them is freed.
        for (const world::RequestItem& item : b->items)
            o->attributes.push_back({item.name, item.values.at(0).syntax, item.values});
        ASSERT_EQ(net("ZPDSFreeBuf", request), 0);
    }
    // A null array gives an empty list and a null element the text "null", so a comparison fails
    // with readable output and the helper makes no JNI call on null.
    static std::vector<std::string> texts(jobjectArray array) {
        std::vector<std::string> out;
        for (jsize i = 0; array != nullptr && i < jt::env()->GetArrayLength(array); ++i) {
            jobject element = jt::env()->GetObjectArrayElement(array, i);
            out.push_back(element != nullptr ? jt::toString(element) : "null");
        }
        return out;
    }
    // Null when the native stored nothing, which texts() turns into an empty list.
    static jobjectArray first(jobjectArray result) {
        return static_cast<jobjectArray>(jt::env()->GetObjectArrayElement(result, 0));
    }
};

TEST_F(Jds, AllTwentyEightSyntaxesComeBackInOneCallAcrossSeveralBuffers) {
    putSamples(kObject);
    // Taken after the samples are in place, so the comparison below concerns only the buffers of
    // the read itself.
    size_t liveBefore = world::liveBufferCount();
    zpsim::clearCalls();
    jobjectArray result = jt::objects(1);
    ASSERT_EQ(
        net("JDSReadObjectAttributes", arbortest::kUnread, context(), attrCache(), jt::str(kObject), 1, 0, 256, result),
        0);
    EXPECT_GT(zpsim::callCount(ZPDSRead), 3u) << "a 256-byte buffer holds a few records only";
    // Each reply gets a buffer of its own: as many are allocated as there are reads, and the live
    // count shows that none is left over.
    EXPECT_EQ(zpsim::callCount(ZPDSAllocBuf), zpsim::callCount(ZPDSRead));
    EXPECT_EQ(world::liveBufferCount(), liveBefore) << "every reply buffer freed";

    std::vector<std::string> expected;
    // The array runs in the reverse of the reply's order. The reply begins with Object Class and
    // then has the samples from 0 upwards, as the single-value test reads them, so here 27 comes
    // first and Object Class last, however many buffers were used.
    for (int syntax = 27; syntax >= 0; --syntax)
        expected.push_back("NetAttrRecord{name=" + world::narrow(sampleName(static_cast<uint32_t>(syntax))) +
                           ", syntaxId=" + std::to_string(syntax) + ", values=[" + kSampleTexts[syntax] + "]}");
    expected.push_back(
        "NetAttrRecord{name=Object Class, syntaxId=20, values=[NetClassName{value=User}, "
        "NetClassName{value=Top}]}");
    EXPECT_EQ(texts(first(result)), expected);
}

// A reply that fills its buffer exactly is followed by an empty page; the records come out as
// from one roomy buffer, at the exact size and one byte either side of it.
TEST_F(Jds, AnEmptyLastPageAddsNoRecordAndLosesNone) {
    putSamples(kObject);
    const ZPCONTEXT ctx = static_cast<ZPCONTEXT>(context());
    // One way of fetching records, in two forms: the client call, used once to measure the reply,
    // and the native under test, which takes the reply size. The counter tells how many client
    // calls the native made.
    struct Road {
        const char* name;
        std::function<ZPRESULT(ZPITERATION*, ZPDSBUF)> client;
        std::function<jint(jint replySize, jobjectArray result)> native;
        size_t (*calls)();
    } roads[] = {
        {"JDSReadObjectAttributes",
         [&](ZPITERATION* it, ZPDSBUF b) { return ZPDSRead(ctx, kObject, 1, 1, nullptr, it, b); },
         [&](jint size, jobjectArray r) {
             return net("JDSReadObjectAttributes", arbortest::kUnread, context(), attrCache(), jt::str(kObject), 1, 0,
                        size, r);
         },
         [] { return zpsim::callCount(ZPDSRead); }},
        {"JDSListObjectEntries", [&](ZPITERATION* it, ZPDSBUF b) { return ZPDSList(ctx, u"O=Zephra", it, b); },
         [&](jint size, jobjectArray r) {
             return net("JDSListObjectEntries", arbortest::kUnread, context(), entryCache(), jt::str("O=Zephra"), size,
                        r);
         },
         [] { return zpsim::callCount(ZPDSList); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ZPDSBUF b = nullptr;
        ASSERT_EQ(ZPDSAllocBuf(65536, &b), 0);
        ZPITERATION it = -1;
        ASSERT_EQ(road.client(&it, b), 0);
        // An iteration still open would mean that dataLength covers only part of the records, and
        // the sizes tried below would then not lie around the true boundary.
        ASSERT_EQ(it, -1) << "all in one reply";
        const auto whole = static_cast<jint>(b->dataLength);
        ASSERT_EQ(ZPDSFreeBuf(b), 0);

        // A read with ample room sets the records and the order that the tight sizes are compared
        // with.
        jobjectArray reference = jt::objects(1);
        ASSERT_EQ(road.native(65536, reference), 0);
        const std::vector<std::string> expected = texts(first(reference));
        ASSERT_GT(expected.size(), 2u);
        // (reply size, client calls): one byte short needs a second page with records (entries
        // then come last reply first, so only the set is compared); the exact size a second,
        // empty one; one byte more none.
        auto sorted = [](std::vector<std::string> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        for (auto [size, calls] : {std::pair{whole - 1, 2u}, std::pair{whole, 2u}, std::pair{whole + 1, 1u}}) {
            // Call counts add up, so they are cleared for each size; otherwise the second size
            // would also show the calls of the first.
            zpsim::clearCalls();
            jobjectArray result = jt::objects(1);
            ASSERT_EQ(road.native(size, result), 0) << size;
            std::vector<std::string> got = texts(first(result));
            // Only the listing needs the sorting. Attribute records keep one order even when split
            // over pages, but entries from a second page are placed before those of the first. An
            // empty second page moves nothing, so the exact size is held to the order as well.
            if (size == whole - 1) EXPECT_EQ(sorted(got), sorted(expected)) << size;
            else EXPECT_EQ(got, expected) << size;
            EXPECT_EQ(road.calls(), calls) << size;
        }
    }
}

TEST_F(Jds, NamesOnlyOrAnAttributeTheObjectLacks) {
    putSamples(kObject);
    jobjectArray names = jt::objects(1);
    // With 0 in place of 1 the read asks for names without values: each record then has syntax 0
    // and null values, not an empty value list.
    ASSERT_EQ(
        net("JDSReadObjectAttributes", arbortest::kUnread, context(), attrCache(), jt::str(kObject), 0, 0, 4096, names),
        0);
    auto all = texts(first(names));
    // The 28 samples and Object Class.
    ASSERT_EQ(all.size(), 29u);
    EXPECT_EQ(all.back(), "NetAttrRecord{name=Object Class, syntaxId=0, values=null}");

    // The names wanted travel in a buffer made for the read operation. Passing 0 for that buffer,
    // as the other reads do, asks for all attributes.
    jint wanted = buffer(1024, ZP_DS_OP_READ);
    ASSERT_EQ(net("ZPDSPutAttrName", arbortest::kUnread, context(), wanted, jt::str("Surname")), 0);
    jobjectArray result = jt::objects(1);
    ASSERT_EQ(net("JDSReadObjectAttributes", arbortest::kUnread, context(), attrCache(), jt::str(kObject), 1, wanted,
                  4096, result),
              0);
    EXPECT_EQ(zpsim::lastCall(ZPDSRead).i(3), 0) << "not all attributes when names are given";
    jobjectArray empty = first(result);
    // Lacking the attribute is a success with an empty array. A null slot is kept for failures, as
    // the read of a missing object just below shows.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(jt::env()->GetArrayLength(empty), 0);

    jobjectArray untouched = jt::objects(1);
    EXPECT_EQ(net("JDSReadObjectAttributes", arbortest::kUnread, context(), attrCache(), jt::str("CN=Nobody.O=Zephra"),
                  1, 0, 4096, untouched),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::env()->GetObjectArrayElement(untouched, 0), nullptr);
}

// The empty result of an object lacking the attributes asked for is an array too: when it cannot
// be made, OutOfMemoryError and -1, with nothing stored and no JNI call made behind it.
TEST_F(Jds, AnEmptyResultThatCannotBeMadeStoresNothing) {
    jint wanted = buffer(1024, ZP_DS_OP_READ);
    ASSERT_EQ(net("ZPDSPutAttrName", arbortest::kUnread, context(), wanted, jt::str("Surname")), 0);
    // The cache and the result array are made before the hook is set. jt::objects() makes an
    // object array itself, so under the hook it would meet the failure meant for the native.
    jint cache = attrCache();
    jobjectArray result = jt::objects(1);
    int warnings = jt::jniWarnings();
    {
        // The block limits the failing array creation to the one native call; the checks after it
        // run without the hook.
        jt::JniHooks hooks;
        hooks.failNewObjectArray();
        net("JDSReadObjectAttributes", arbortest::kUnread, context(), cache, jt::str(kObject), 1, wanted, 4096, result);
    }
    // The exception has to be taken before the next line, as JNI does not allow reading an array
    // element while one is pending.
    EXPECT_EQ(jt::takeException().className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
    // An unchanged warning count shows that the native made no forbidden JNI call with the
    // exception pending.
    EXPECT_EQ(jt::jniWarnings(), warnings);
}

// A read that stops before its reply is complete ends the iteration the client left open.
TEST_F(Jds, AReadThatStopsHalfwayEndsTheOpenIteration) {
    putSamples(kObject);
    // Fetched before the open counts are noted, so that whatever it holds is part of the baseline.
    jint cache = attrCache();
    // The first read is the world's; the buffer for the second cannot be had.
    zpsim::on(ZPDSRead, [](ZPCONTEXT c, const zpunicode* n, uint32_t t, uint32_t a, ZPDSBUF names, ZPITERATION* it,
                           ZPDSBUF reply) {
        jint rc = ZPDSRead(c, n, t, a, names, it, reply);
        // Set from within the first read, because by then the first reply buffer has been
        // allocated. Set any earlier, it would stop the native before it had an iteration to
        // close.
        zpsim::returns(ZPDSAllocBuf, ZP_ERR_INVALID_PARAMETER);
        return rc;
    });
    zpsim::OpenCounts before = zpsim::openCounts();
    zpsim::clearCalls();
    jobjectArray result = jt::objects(1);
    EXPECT_EQ(net("JDSReadObjectAttributes", arbortest::kUnread, context(), cache, jt::str(kObject), 1, 0, 256, result),
              ZP_ERR_INVALID_PARAMETER);
    ASSERT_EQ(zpsim::callCount(ZPDSAllocBuf), 2u) << "one reply, then the buffer that cannot be had";
    EXPECT_EQ(zpsim::callCount(ZPDSCloseIteration), 1u);
    // Equal counts mean that the first reply buffer was given back as well as the iteration.
    EXPECT_TRUE(zpsim::openCounts() == before) << zpsim::describe(zpsim::openCounts());
    // The records of the first reply are dropped: a result is stored whole or not at all.
    EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
}

// A continued call that fails (its reply buffer too small for the next item) ends the iteration
// the client keeps open for it, for a read and for a listing, and the failure's code comes back.
TEST_F(Jds, AContinuedCallThatFailsEndsTheOpenIteration) {
    putSamples(kObject);
    addStaff(12);
    struct Case {
        const char* what;
        std::function<void()> failSecondCall;  // the world answers the first call, then a failure
        std::function<jint(jobjectArray)> call;
        std::function<size_t()> clientCalls;
    };
    const Case cases[] = {
        {"JDSReadObjectAttributes",
         [] {
             zpsim::on(ZPDSRead, [](ZPCONTEXT c, const zpunicode* n, uint32_t t, uint32_t all, ZPDSBUF names,
                                    ZPITERATION* it, ZPDSBUF reply) {
                 jint rc = ZPDSRead(c, n, t, all, names, it, reply);
                 zpsim::returns(ZPDSRead, ZP_ERR_DS_REPLY_TOO_LARGE);
                 return rc;
             });
         },
         [&](jobjectArray result) {
             return net("JDSReadObjectAttributes", arbortest::kUnread, context(), attrCache(), jt::str(kObject), 1, 0,
                        256, result);
         },
         [] { return zpsim::callCount(ZPDSRead); }},
        {"JDSListObjectEntries",
         [] {
             zpsim::on(ZPDSList, [](ZPCONTEXT c, const zpunicode* n, ZPITERATION* it, ZPDSBUF reply) {
                 jint rc = ZPDSList(c, n, it, reply);
                 zpsim::returns(ZPDSList, ZP_ERR_DS_REPLY_TOO_LARGE);
                 return rc;
             });
         },
         [&](jobjectArray result) {
             return net("JDSListObjectEntries", arbortest::kUnread, context(), entryCache(),
                        jt::str("OU=Staff.O=Zephra"), 200, result);
         },
         [] { return zpsim::callCount(ZPDSList); }},
    };
    for (const Case& c : cases) {
        zpsim::OpenCounts before = zpsim::openCounts();
        c.failSecondCall();
        zpsim::clearCalls();
        jobjectArray result = jt::objects(1);
        EXPECT_EQ(c.call(result), ZP_ERR_DS_REPLY_TOO_LARGE) << c.what;
        EXPECT_EQ(c.clientCalls(), 3u) << c.what << ": the script's call and the world's inside it, then the failure";
        EXPECT_EQ(zpsim::callCount(ZPDSCloseIteration), 1u) << c.what;
        EXPECT_TRUE(zpsim::openCounts() == before) << c.what << ": " << zpsim::describe(zpsim::openCounts());
        EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr) << c.what;
    }
}

TEST_F(Jds, AListOfManyChildrenArrivesLastReplyFirstInReplyOrder) {
    world::Arbor& a = world::arbor();
    addStaff(12);
    // The replies the world will give a 200-byte buffer: as many whole records as fit after
    // the iteration handle and the count. The array holds them last reply first, each reply in
    // its own order.
    constexpr uint32_t kReplySize = 200;
    uint32_t flags = a.context(static_cast<ZPCONTEXT>(context()))->infoFlags;
    std::vector<std::vector<std::string>> replies(1);
    size_t used = 8;
    for (world::ArborObject* c : a.children(*a.find(u"OU=Staff.O=Zephra"))) {
        world::WireWriter w;
        world::writeEntryRecord(w, *c, flags);
        w.align();
        if (used + w.size() > kReplySize) {
            replies.emplace_back();
            used = 8;
        }
        used += w.size();
        replies.back().push_back(world::narrow(c->name));
    }
    ASSERT_GT(replies.size(), 2u);
    std::vector<std::string> expected;
    for (auto r = replies.rbegin(); r != replies.rend(); ++r) expected.insert(expected.end(), r->begin(), r->end());

    jobjectArray result = jt::objects(1);
    ASSERT_EQ(net("JDSListObjectEntries", arbortest::kUnread, context(), entryCache(), jt::str("OU=Staff.O=Zephra"),
                  static_cast<jint>(kReplySize), result),
              0);
    EXPECT_EQ(zpsim::callCount(ZPDSList), replies.size());
    std::vector<std::string> got;
    jobjectArray entries = first(result);
    for (jsize i = 0; i < jt::env()->GetArrayLength(entries); ++i) {
        jobject e = jt::env()->GetObjectArrayElement(entries, i);
        got.push_back(jt::utf8(static_cast<jstring>(jt::objectField(e, "entryDN", "Ljava/lang/String;"))));
        jt::env()->DeleteLocalRef(e);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(Jds, ReadObjectEntryAsksForEveryItemAndPutsKey12Back) {
    // This differs from the 0x3FFFF in force during the read, so a native that left its own flags
    // behind would be caught.
    uint32_t before = 0x281C;
    ASSERT_EQ(ZPDSSetContext(static_cast<ZPCONTEXT>(context()), 12, &before), 0);
    jobjectArray result = jt::objects(1);
    ASSERT_EQ(net("JDSReadObjectEntry", arbortest::kUnread, context(), entryCache(), jt::str(kObject), 512, result), 0);
    uint32_t after = 0;
    ASSERT_EQ(ZPDSGetContext(static_cast<ZPCONTEXT>(context()), 12, &after), 0);
    EXPECT_EQ(after, before);
    jobject entry = jt::env()->GetObjectArrayElement(result, 0);
    ASSERT_NE(entry, nullptr);
    // The record carries the flags it was written under, which makes the temporary setting visible
    // after key 12 has been put back.
    EXPECT_EQ(jt::intField(entry, "outputFlags"), 0x3FFFF) << "the items of key 12 during the read";
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(entry, "entryDN", "Ljava/lang/String;"))),
              world::narrow(kObject));
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(entry, "parentDN", "Ljava/lang/String;"))),
              "OU=Staff.O=Zephra");
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(entry, "baseClass", "Ljava/lang/String;"))), "User");
    EXPECT_EQ(jt::intField(entry, "entryId"), static_cast<jint>(world::arbor().find(kObject)->id));

    // A failed read still puts key 12 back and stores nothing; an area too small is the
    // client's code.
    jobjectArray untouched = jt::objects(1);
    EXPECT_EQ(net("JDSReadObjectEntry", arbortest::kUnread, context(), entryCache(), jt::str("CN=Nobody.O=Zephra"), 512,
                  untouched),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    // Eight bytes cannot hold the entry. The same result array serves both failures, so its slot
    // must still be null after the two of them.
    EXPECT_EQ(net("JDSReadObjectEntry", arbortest::kUnread, context(), entryCache(), jt::str(kObject), 8, untouched),
              ZP_ERR_DS_BUFFER_FULL);
    EXPECT_EQ(jt::env()->GetObjectArrayElement(untouched, 0), nullptr);
    ASSERT_EQ(ZPDSGetContext(static_cast<ZPCONTEXT>(context()), 12, &after), 0);
    EXPECT_EQ(after, before);
    // A context key that cannot be read stops the native before the client's read.
    zpsim::returns(ZPDSGetContext, ZP_ERR_DS_BAD_CONTEXT);
    zpsim::clearCalls();
    EXPECT_EQ(net("JDSReadObjectEntry", arbortest::kUnread, context(), entryCache(), jt::str(kObject), 512, untouched),
              ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(zpsim::callCount(ZPDSReadObjectDSIInfo), 0u);
    // The old flags could not be read and so could not be restored; the native must therefore
    // leave the context unchanged.
    EXPECT_EQ(zpsim::callCount(ZPDSSetContext), 0u);
}

// The other road: the client reads the reply into a buffer, and single values come out of it
// one by one as packed byte arrays.
TEST_F(Jds, SingleValuesComeOutOfAReplyAsTheirPackedForms) {
    putSamples(kObject);
    jint reply = buffer(65536);
    ZPITERATION iteration = -1;
    // The client works on the buffer pointer and the natives on the integer handle. Both mean the
    // same buffer, so client calls and natives move through one reply together and can be mixed
    // below.
    ASSERT_EQ(ZPDSRead(static_cast<ZPCONTEXT>(context()), kObject, 1, 1, nullptr, &iteration,
                       static_cast<ZPDSBUF>(jkrp::lookupHandle(reply, jkrp::HandleKind::DirectoryBuffer))),
              0);
    ZPDSBUF b = static_cast<ZPDSBUF>(jkrp::lookupHandle(reply, jkrp::HandleKind::DirectoryBuffer));
    uint32_t count = 0;
    // The count stands before the attributes and has to be read first; each name is then followed
    // by that attribute's values.
    ASSERT_EQ(ZPDSGetAttrCount(static_cast<ZPCONTEXT>(context()), b, &count), 0);
    ASSERT_EQ(count, 29u);
    zpunicode name[257];
    uint32_t values = 0, syntax = 0;
    ASSERT_EQ(ZPDSGetAttrName(static_cast<ZPCONTEXT>(context()), b, name, &values, &syntax), 0);
    // The first attribute is Object Class, whose values are not samples. They must still be taken
    // out one by one, or the next name would be read from the middle of them.
    for (uint32_t v = 0; v < values; ++v) {
        jobjectArray skipped = jt::objects(1);
        ASSERT_EQ(net("JDSGetAttributeValue", arbortest::kUnread, context(), reply, static_cast<jint>(syntax), skipped),
                  0);
    }
    for (const world::AttrValue& sample : world::sampleValues()) {
        SCOPED_TRACE(sample.syntax);
        // Each sample attribute has a single value, so one name and one value per pass keep the
        // reply in step with the samples; the syntax check catches any slip.
        ASSERT_EQ(ZPDSGetAttrName(static_cast<ZPCONTEXT>(context()), b, name, &values, &syntax), 0);
        ASSERT_EQ(syntax, sample.syntax);
        jobjectArray result = jt::objects(1);
        ASSERT_EQ(net("JDSGetAttributeValue", arbortest::kUnread, context(), reply, static_cast<jint>(syntax), result),
                  0);
        std::vector<uint8_t> packed = world::packedForm(sample);
        std::vector<uint8_t> got = jt::bytesOf(static_cast<jbyteArray>(jt::env()->GetObjectArrayElement(result, 0)));
        // The array may be longer than the packed form, so only its beginning is compared. This
        // check must come first, as a shorter array would put the end of the compared range beyond
        // its data.
        ASSERT_GE(got.size(), packed.size());
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + static_cast<long>(packed.size())), packed);
    }
}

}  // namespace
