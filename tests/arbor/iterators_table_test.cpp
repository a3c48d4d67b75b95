// The sixteen iterator natives through the optional table: what each passes and writes back,
// and what each does when the installed directory library lacks the functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arbor_fixture.h"
#include "dir_context.h"
#include "dir_iterators.h"
#include "jvm.h"
#include "zpsim.h"

namespace {

using arbortest::kNameTooLong;
using arbortest::kUnread;

// Arbitrary numbers, not handles from the client. The table's functions are scripted, so these
// values only have to arrive there unchanged.
constexpr jint kContext = 0x5123;
constexpr jint kIterator = 0x7A;

// Makes a one-element array with a chosen start value. A test can preset the opposite of what it
// expects and so tell a written element from an untouched one.
jbooleanArray booleans(jboolean initial) {
    jbooleanArray a = jt::env()->NewBooleanArray(1);
    jt::env()->SetBooleanArrayRegion(a, 0, 1, &initial);
    return a;
}
// Copies the element out without changing the array, so the same array can be checked again after
// a further call.
jboolean firstOf(jbooleanArray a) {
    jboolean v = 0;
    jt::env()->GetBooleanArrayRegion(a, 0, 1, &v);
    return v;
}

// The numbers 1 to 7 stand between the base name and the two optional names, 8 and 9 behind them.
// Since all differ, two swapped arguments would be noticed.
jint createSearch(jstring base, jstring first, jstring second, jintArray result) {
    return jt::call<jint>(jt::kNet, "ZPDSItrCreateSearch", kUnread, kContext, base, 1, 2, 3, 4, 5, 6, 7, first, second,
                          8, 9, result);
}
// Like createSearch, with 11 and 12 as the numbers to look for in the client's arguments.
jint createList(jstring name, jstring cls, jstring subordinate, jintArray result) {
    return jt::call<jint>(jt::kNet, "ZPDSItrCreateList", kUnread, kContext, name, cls, subordinate, 11, 12, result);
}

// The context the fixture made is not used: the table's calls are scripted.
class IteratorTable : public arbortest::ArborTest {
protected:
    // The base fixture makes client calls of its own while setting up. They are cleared from the
    // log here, as several tests require it to be empty after a refused call.
    void SetUp() override {
        ArborTest::SetUp();
        zpsim::clearCalls();
    }
};

// Checks the whole way through the native: each argument at its place in the client call, the
// optional names cut to their limits, and the new iterator stored in the result array.
TEST_F(IteratorTable, CreateSearchPassesEveryArgumentInOrder) {
    zpsim::on(ZPDSItrCreateSearch,
              [](ZPCONTEXT, const zpunicode*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                 const zpunicode*, const zpunicode*, uint32_t, uint32_t, ZPDSITERATOR* it) {
                  *it = 0x4242;
                  return 0;
              });
    jintArray result = jt::intArray({55});
    // Both names are longer than the native passes on: of 40 units 32 arrive, of 120 units 100.
    // They are cut silently, and the call still succeeds.
    std::u16string first(40, u'f'), second(120, u's');
    EXPECT_EQ(createSearch(jt::str(u"O=Zephra"), jt::str(first), jt::str(second), result), 0);
    EXPECT_EQ(jt::intsOf(result)[0], 0x4242);
    auto call = zpsim::lastCall(ZPDSItrCreateSearch);
    EXPECT_EQ(call.i(0), kContext);
    EXPECT_EQ(call.u(1), u"O=Zephra");
    // The seven numbers sit at client positions 2 to 8 and hold 1 to 7, so position 2 + i must
    // hold i + 1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(call.i(2 + i), i + 1);
    EXPECT_EQ(call.u(9), first.substr(0, 32));
    EXPECT_EQ(call.u(10), second.substr(0, 100));
    EXPECT_EQ(call.i(11), 8);
    EXPECT_EQ(call.i(12), 9);

    // Optional names null: null addresses. A failure that made no iterator leaves the preset -1.
    zpsim::returns(ZPDSItrCreateSearch, ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(createSearch(jt::str(u"O=Zephra"), nullptr, nullptr, result), ZP_ERR_DS_NO_SUCH_ENTRY);
    // The array still held 0x4242 from the first call. Finding -1 shows that the element is
    // written after a failure too, so no earlier iterator can be mistaken for a new one.
    EXPECT_EQ(jt::intsOf(result)[0], -1);
    EXPECT_TRUE(zpsim::lastCall(ZPDSItrCreateSearch).isNull(9));
    EXPECT_TRUE(zpsim::lastCall(ZPDSItrCreateSearch).isNull(10));
}

// Covers both forms of the optional names: null reaches the client as a null address, and a long
// text is cut. The scripted failure also shows the preset -1 replacing 55.
TEST_F(IteratorTable, CreateListPassesNamesAndNullsAndCutsThem) {
    zpsim::returns(ZPDSItrCreateList, ZP_ERR_DS_NO_SUCH_ENTRY);
    jintArray result = jt::intArray({55});
    EXPECT_EQ(createList(jt::str(u"OU=Staff.O=Zephra"), nullptr, nullptr, result), ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intsOf(result)[0], -1);
    auto call = zpsim::lastCall(ZPDSItrCreateList);
    EXPECT_EQ(call.u(1), u"OU=Staff.O=Zephra");
    EXPECT_TRUE(call.isNull(2));
    EXPECT_TRUE(call.isNull(3));
    EXPECT_EQ(call.i(4), 11);
    EXPECT_EQ(call.i(5), 12);

    std::u16string cls(40, u'c'), subordinate(300, u'n');
    zpsim::returns(ZPDSItrCreateList, ZP_ERR_DS_NO_SUCH_ENTRY);
    // The first name is exactly at the limit of 256 units and must arrive whole. The other two are
    // over theirs and are cut from 40 to 32 and from 300 to 256 units.
    createList(jt::str(std::u16string(256, u'o')), jt::str(cls), jt::str(subordinate), result);
    call = zpsim::lastCall(ZPDSItrCreateList);
    EXPECT_EQ(call.u(1), std::u16string(256, u'o')) << "256 units is within the limit";
    EXPECT_EQ(call.u(2), cls.substr(0, 32));
    EXPECT_EQ(call.u(3), subordinate.substr(0, 256));
}

// A base name that is too long is refused, not cut, since a shortened name could mean another
// entry. The refusal is a plain return code, with no exception, no client call and the array left
// at 55.
TEST_F(IteratorTable, CreatorsRefuseNamesOver256UnitsBeforeAnythingElse) {
    jintArray result = jt::intArray({55});
    // One unit over the limit; the list test passes the longest name that is accepted.
    jstring tooLong = jt::str(std::u16string(257, u'x'));
    EXPECT_EQ(createSearch(tooLong, nullptr, nullptr, result), kNameTooLong);
    EXPECT_EQ(createList(tooLong, nullptr, nullptr, result), kNameTooLong);
    EXPECT_FALSE(jt::takeException());
    EXPECT_EQ(jt::intsOf(result)[0], 55);
    EXPECT_TRUE(zpsim::callNames().empty());
}

// The array is where the iterator's handle goes. If it were checked only after the client call,
// the handle would have nowhere to go and the iterator could not be destroyed.
TEST_F(IteratorTable, CreatorsCheckTheResultArrayBeforeMakingAnIterator) {
    createList(jt::str(u"O=Zephra"), nullptr, nullptr, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    // An empty array is as useless as a null one but raises another exception, so the native has
    // to look at the length as well.
    createSearch(jt::str(u"O=Zephra"), nullptr, nullptr, jt::intArray({}));
    EXPECT_EQ(jt::takeException().className, "java.lang.ArrayIndexOutOfBoundsException");
    jt::call<jint>(jt::kNet, "ZPDSItrClone", kIterator, jt::intArray({}));
    EXPECT_EQ(jt::takeException().className, "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_TRUE(zpsim::callNames().empty()) << "no iterator was made to be lost";
}

TEST_F(IteratorTable, CloneWritesTheNewIteratorOrThePreset) {
    zpsim::on(ZPDSItrClone, [](ZPDSITERATOR, ZPDSITERATOR* created) {
        *created = 0x99;
        return 0;
    });
    jintArray result = jt::intArray({55});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrClone", kIterator, result), 0);
    EXPECT_EQ(jt::intsOf(result)[0], 0x99);
    EXPECT_EQ(zpsim::lastCall(ZPDSItrClone).i(0), kIterator);
    zpsim::returns(ZPDSItrClone, ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrClone", kIterator, result), ZP_ERR_DS_INVALID_ITERATOR);
    // The element held 0x99 from the successful clone, so the failed one has to overwrite it with
    // -1.
    EXPECT_EQ(jt::intsOf(result)[0], -1);
}

TEST_F(IteratorTable, PositionTestsAnswerWithTheLowByteOfTheResult) {
    struct Case {
        ZPRESULT entry;
        jboolean expected;
    };
    for (jt::NetName native : jt::NetNames{"ZPDSItrAtFirst", "ZPDSItrAtEOF"}) {
        for (Case c : {Case{0, JNI_FALSE}, Case{1, JNI_TRUE}, Case{2, JNI_TRUE}, Case{0x80, JNI_TRUE},
                       Case{0x100, JNI_FALSE}, Case{0x180, JNI_TRUE}, Case{0x1FF, JNI_TRUE}}) {
            auto* entry = std::string(native) == "ZPDSItrAtFirst" ? ZPDSItrAtFirst : ZPDSItrAtEOF;
            zpsim::returns(entry, c.entry);
            jboolean got = jt::call<jboolean>(jt::kNet, native, kIterator);
            EXPECT_EQ(got, c.expected) << native << " entry result " << c.entry;
            EXPECT_EQ(zpsim::lastCall(entry).i(0), kIterator);
        }
    }
}

TEST_F(IteratorTable, GetInfoWritesProperBooleansOnlyOnSuccess) {
    for (uint8_t flag : {2, 0x80}) {  // any non-zero byte is true, bit 0x80 alone too
        zpsim::on(ZPDSItrGetInfo, [flag](ZPDSITERATOR, uint8_t* first, uint8_t* second) {
            *first = flag;
            *second = 0;
            return 0;
        });
        jbooleanArray first = booleans(JNI_FALSE), second = booleans(JNI_TRUE);
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetInfo", kIterator, first, second), 0);
        EXPECT_EQ(firstOf(first), JNI_TRUE) << int(flag);
        EXPECT_EQ(firstOf(second), JNI_FALSE);
    }

    zpsim::on(ZPDSItrGetInfo, [](ZPDSITERATOR, uint8_t* first, uint8_t* second) {
        *first = 0;
        *second = 1;
        return ZP_ERR_DS_INVALID_ITERATOR;
    });
    jbooleanArray first = booleans(JNI_TRUE), second = booleans(JNI_FALSE);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetInfo", kIterator, first, second), ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(firstOf(first), JNI_TRUE);
    EXPECT_EQ(firstOf(second), JNI_FALSE);
}

// GetPosition, Skip and Count write their element whatever the result; what the entry did not
// set is the preset 0, never stack contents.
TEST_F(IteratorTable, CountingResultsAreWrittenWhateverTheResult) {
    jintArray out = jt::intArray({55});
    zpsim::returns(ZPDSItrGetPosition, ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetPosition", kIterator, out, 31), ZP_ERR_DS_INVALID_ITERATOR);
    // The scripted entry sets no position, so the 55 has to give way to the native's preset 0,
    // although the call failed.
    EXPECT_EQ(jt::intsOf(out)[0], 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSItrGetPosition).i(2), 31);

    // Here the entry does set its result before it fails: a skip of -5 that got only two steps
    // back reports -2 along with the end of iteration. Java needs this number, which is why it is
    // written in spite of the error.
    zpsim::on(ZPDSItrSkip, [](ZPDSITERATOR, int32_t, uint32_t, int32_t* skipped) {
        *skipped = -2;
        return ZP_ERR_DS_END_OF_ITERATION;
    });
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", kIterator, -5, 3, out), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(jt::intsOf(out)[0], -2);
    auto skip = zpsim::lastCall(ZPDSItrSkip);
    EXPECT_EQ(skip.i(1), -5);
    EXPECT_EQ(skip.i(2), 3);

    jt::env()->SetIntArrayRegion(out, 0, 1, std::vector<jint>{55}.data());
    zpsim::returns(ZPDSItrCount, ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCount", kIterator, 4, 5, 6, out), ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(jt::intsOf(out)[0], 0);
    auto count = zpsim::lastCall(ZPDSItrCount);
    EXPECT_EQ(count.i(1), 4);
    EXPECT_EQ(count.i(2), 5);
    EXPECT_EQ(count.i(3), 6);
}

TEST_F(IteratorTable, PositioningAndTypeDownPassTheirArguments) {
    // Each entry gets its own negative result, -7 to -10, so an answer taken from the wrong
    // function would be noticed.
    zpsim::returns(ZPDSItrSetPosition, ZPRESULT{-7});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", kIterator, 12, 34), -7);
    auto set = zpsim::lastCall(ZPDSItrSetPosition);
    EXPECT_EQ(set.i(1), 12);
    EXPECT_EQ(set.i(2), 34);
    zpsim::returns(ZPDSItrSetPositionFromIterator, ZPRESULT{-8});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPositionFromIterator", kIterator, 0x7B, 5), -8);
    // The second argument is another iterator's handle, one higher than kIterator, so the two
    // cannot be confused in the call.
    EXPECT_EQ(zpsim::lastCall(ZPDSItrSetPositionFromIterator).i(1), 0x7B);
    zpsim::returns(ZPDSItrDestroy, ZPRESULT{-9});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", kIterator), -9);

    // Both names are over their limits: the attribute is cut from 40 to 32 units and the value
    // from 300 to 256.
    std::u16string attr(40, u'a'), value(300, u'v');
    zpsim::returns(ZPDSItrTypeDown, ZPRESULT{-10});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrTypeDown", kIterator, jt::str(attr), jt::str(value), 77), -10);
    auto typeDown = zpsim::lastCall(ZPDSItrTypeDown);
    EXPECT_EQ(typeDown.u(1), attr.substr(0, 32));
    EXPECT_EQ(typeDown.u(2), value.substr(0, 256));
    // The client function takes an argument here that the Java call does not have. The native
    // fills it with 0, and the caller's 77 moves on to position 4.
    EXPECT_EQ(typeDown.i(3), 0);
    EXPECT_EQ(typeDown.i(4), 77);
}

// Without the table --------------------------------------------------------------------------

class IteratorsAbsent : public arbortest::WithoutIterators {};

// Only ZPDSItrCount is hidden from the loader, yet the natives of the functions that are still
// there throw as well: the table counts as present only when it is complete. The ten natives here
// are the ones that throw without writing anything; those with a preset or a handle field have
// tests of their own.
TEST_F(IteratorsAbsent, EveryNativeThrowsNamingItsFunction) {
    jintArray out = jt::intArray({55});
    // Starts as true and is passed for both flags of GetInfo, so a write of false to either would
    // show.
    jbooleanArray flag = booleans(JNI_TRUE);
    // The result is the exception; AtFirst and AtEOF return false with it.
    struct Case {
        // The name of the native is also the text expected as the exception's message, which tells
        // a Java caller what the installed library lacks.
        const char* function;
        std::function<jint()> call;
    };
    const Case cases[] = {
        {"ZPDSItrDestroy", [] { return jt::call<jint>(jt::kNet, "ZPDSItrDestroy", kIterator); }},
        {"ZPDSItrClone", [&] { return jt::call<jint>(jt::kNet, "ZPDSItrClone", kIterator, out); }},
        {"ZPDSItrAtFirst", [] { return jint{jt::call<jboolean>(jt::kNet, "ZPDSItrAtFirst", kIterator)}; }},
        {"ZPDSItrAtEOF", [] { return jint{jt::call<jboolean>(jt::kNet, "ZPDSItrAtEOF", kIterator)}; }},
        {"ZPDSItrGetInfo", [&] { return jt::call<jint>(jt::kNet, "ZPDSItrGetInfo", kIterator, flag, flag); }},
        {"ZPDSItrGetPosition", [&] { return jt::call<jint>(jt::kNet, "ZPDSItrGetPosition", kIterator, out, 0); }},
        {"ZPDSItrSetPosition", [] { return jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", kIterator, 1, 0); }},
        {"ZPDSItrSetPositionFromIterator",
         [] { return jt::call<jint>(jt::kNet, "ZPDSItrSetPositionFromIterator", kIterator, 1, 0); }},
        {"ZPDSItrTypeDown",
         [] { return jt::call<jint>(jt::kNet, "ZPDSItrTypeDown", kIterator, jt::str("CN"), jt::str("A"), 0); }},
        {"ZPDSItrSkip", [&] { return jt::call<jint>(jt::kNet, "ZPDSItrSkip", kIterator, 1, 0, out); }},
    };
    // The exception has to be taken after each call, or the next case would run with it still
    // pending.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 0) << c.function;
        jt::Thrown thrown = jt::takeException();
        EXPECT_EQ(thrown.className, "com.tarvex.service.jkrp.APINotPresentException") << c.function;
        EXPECT_EQ(thrown.message, c.function);
    }
    EXPECT_EQ(jt::intsOf(out)[0], 55) << "Clone, GetPosition and Skip write only after a call";
    EXPECT_EQ(firstOf(flag), JNI_TRUE);
    EXPECT_TRUE(zpsim::callNames().empty());
}

// These three write their element even without the table: -1 from the creators, 0 from Count. A
// caller that catches the exception finds no stale number in the array.
TEST_F(IteratorsAbsent, CreatorsWriteTheirPresetAndCountWritesZero) {
    jintArray list = jt::intArray({55}), search = jt::intArray({55}), count = jt::intArray({55});
    createList(jt::str(u"O=Zephra"), nullptr, nullptr, list);
    EXPECT_EQ(jt::takeException().message, "ZPDSItrCreateList");
    createSearch(jt::str(u"O=Zephra"), nullptr, nullptr, search);
    EXPECT_EQ(jt::takeException().message, "ZPDSItrCreateSearch");
    jt::call<jint>(jt::kNet, "ZPDSItrCount", kIterator, 0, 0, 0, count);
    EXPECT_EQ(jt::takeException().message, "ZPDSItrCount");
    EXPECT_EQ(jt::intsOf(list)[0], -1);
    EXPECT_EQ(jt::intsOf(search)[0], -1);
    EXPECT_EQ(jt::intsOf(count)[0], 0);

    // The name limit comes first, without an exception.
    EXPECT_EQ(createSearch(jt::str(std::u16string(300, u'x')), nullptr, nullptr, search), kNameTooLong);
    EXPECT_FALSE(jt::takeException());
    // A null count array: its NullPointerException, and nothing raised over it.
    jt::call<jint>(jt::kNet, "ZPDSItrCount", kIterator, 0, 0, 0, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

// An installation may lack the exception class as well. The native then raises
// ClassNotFoundException but still puts the name of the function in the message.
TEST_F(IteratorsAbsent, WithoutTheExceptionClassItIsClassNotFound) {
    jt::JniHooks hooks;
    // Hidden only for this test; the hooks object has to exist while the native runs its class
    // lookup.
    jt::hideClass(hooks, "com/tarvex/service/jkrp/APINotPresentException");
    jt::call<jint>(jt::kNet, "ZPDSItrDestroy", kIterator);
    jt::Thrown thrown = jt::takeException();
    EXPECT_EQ(thrown.className, "java.lang.ClassNotFoundException");
    EXPECT_EQ(thrown.message, "ZPDSItrDestroy");
}

}  // namespace

namespace {

// Builds the Java object through its int constructor, so its handle field has a known value before
// the native reads it.
jobject withHandle(jint handle) { return jt::make("jkrptest/IterationObjects$WithHandle", "(I)V", {jt::jv(handle)}); }

// The fetch natives exchange the iteration handle through the object's field, whatever the
// entry returns; buffer 0 passes no buffer.
TEST_F(IteratorTable, FetchNativesExchangeTheHandleWhateverTheResult) {
    using Fetch = ZPRESULT(ZPDSITERATOR, uint32_t, uint32_t, ZPITERATION*, ZPDSBUF);
    // GetNext and GetPrev have the same signature, which lets one script and one set of checks
    // serve both.
    struct Case {
        jt::NetName native;
        Fetch* client;
    };
    for (const Case& c : {Case{"ZPDSItrGetNext", ZPDSItrGetNext}, Case{"ZPDSItrGetPrev", ZPDSItrGetPrev}}) {
        // The script adds 100 to the handle it receives and then reports the end of the iteration.
        // 105 in the Java field proves two things: the native passed in the field's 5, and it
        // stored the new handle although the result was an error.
        zpsim::on(c.client, [](ZPDSITERATOR, uint32_t, uint32_t, ZPITERATION* handle, ZPDSBUF) {
            *handle += 100;
            return ZP_ERR_DS_END_OF_ITERATION;
        });
        jobject holder = withHandle(5);
        EXPECT_EQ(jt::call<jint>(jt::kNet, c.native, kIterator, 25, 3, holder, 0), ZP_ERR_DS_END_OF_ITERATION);
        EXPECT_EQ(jt::intField(holder, "handle"), 105) << c.native;
        auto call = zpsim::lastCall(c.client);
        EXPECT_EQ(call.i(0), kIterator);
        EXPECT_EQ(call.i(1), 25);
        EXPECT_EQ(call.i(2), 3);
        // The recorded value is the one at the time of the call, so it is still 5 after the script
        // has raised the handle to 105.
        EXPECT_EQ(call.as<ZPITERATION>(3), 5) << "the field's value, by address";
        EXPECT_TRUE(call.isNull(4));
    }
    // GetCurrent takes no count and no second number, so its handle is at position 1 and not 3.
    // The script ends the iteration with -1, which must be stored like any other handle.
    zpsim::on(ZPDSItrGetCurrent, [](ZPDSITERATOR, ZPITERATION* handle, ZPDSBUF) {
        *handle = -1;
        return 0;
    });
    jobject holder = withHandle(9);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetCurrent", kIterator, holder, 0), 0);
    EXPECT_EQ(jt::intField(holder, "handle"), -1);
    EXPECT_EQ(zpsim::lastCall(ZPDSItrGetCurrent).as<ZPITERATION>(1), 9);
}

// JNI looks a field up by name and type together. A handle field of type long therefore fails just
// as an object without that field does, and both have to stop the native before the client moves
// the iterator.
TEST_F(IteratorTable, FetchWithoutAnIntHandleFieldStopsBeforeTheTable) {
    for (jobject holder : {jt::make("jkrptest/IterationObjects$LongHandle"), jt::intHolder(1)}) {
        jt::call<jint>(jt::kNet, "ZPDSItrGetNext", kIterator, 1, 0, holder, 0);
        EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError");
        jt::call<jint>(jt::kNet, "ZPDSItrGetCurrent", kIterator, holder, 0);
        EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError");
    }
    // A null object gets a NullPointerException, since there is no class on which the field could
    // be looked up.
    jt::call<jint>(jt::kNet, "ZPDSItrGetPrev", kIterator, 1, 0, nullptr, 0);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_TRUE(zpsim::callNames().empty());
}

// With the right kind of object the native gets as far as the missing table. It throws with its
// own name as the message and leaves the handle at 5, since no client call has changed it.
TEST_F(IteratorsAbsent, FetchNativesReadTheHandleThenThrow) {
    for (jt::NetName native : jt::NetNames{"ZPDSItrGetNext", "ZPDSItrGetPrev"}) {
        jobject holder = withHandle(5);
        jt::call<jint>(jt::kNet, native, kIterator, 1, 0, holder, 0);
        EXPECT_EQ(jt::takeException().message, native.get());
        EXPECT_EQ(jt::intField(holder, "handle"), 5);
    }
    jt::call<jint>(jt::kNet, "ZPDSItrGetCurrent", kIterator, withHandle(5), 0);
    EXPECT_EQ(jt::takeException().message, "ZPDSItrGetCurrent");
    // The object has no int field named handle and the table is missing too. Only one exception
    // can result, and it must be the one about the field.
    jt::call<jint>(jt::kNet, "ZPDSItrGetCurrent", kIterator, jt::intHolder(1), 0);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError") << "the field is read first";
}

}  // namespace
