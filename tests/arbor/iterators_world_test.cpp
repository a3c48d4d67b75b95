// Iterators over the world's listings and searches: positions, type-down, skipping,
// counting, clones.
#include <gtest/gtest.h>

#include <string>

#include "arbor_fixture.h"
#include "dir_context.h"
#include "dir_iterators.h"
#include "dispatch.h"
#include "jvm.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;
namespace world = zpsim::world;

// Fixture for iterator tests. Its helpers check return codes with EXPECT rather than ASSERT, so a
// failing call is recorded and the test runs on with whatever the out array holds.
class IteratorWorld : public arbortest::ArborTest {
protected:
    // The new iterator's handle comes back in slot 0 of a one-element array. A null class or
    // pattern leaves that filter off.
    jint list(const char* container, jstring cls = nullptr, jstring pattern = nullptr) {
        jintArray it = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCreateList", kUnread, context(), jt::str(container), cls, pattern, 0,
                                 0, it),
                  0);
        return jt::intsOf(it)[0];
    }
    // Seeded with -1 so that an out value the native never wrote cannot pass for a count of zero.
    // Counting leaves the iterator where it was: the walks below count first and still start at
    // the first entry.
    static jint count(jint it) {
        jintArray n = jt::intArray({-1});
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCount", it, 0, 0, 0, n), 0);
        return jt::intsOf(n)[0];
    }
    static jint position(jint it) {
        jintArray p = jt::intArray({-1});
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetPosition", it, p, 0), 0);
        return jt::intsOf(p)[0];
    }
    static bool atFirst(jint it) { return jt::call<jboolean>(jt::kNet, "ZPDSItrAtFirst", it); }
    static bool atEof(jint it) { return jt::call<jboolean>(jt::kNet, "ZPDSItrAtEOF", it); }
};

// O=Zephra holds, in name order: Admin, Samples, Staff, ZEPHRA1, ZEPHRA2, ZEPHRA3.
TEST_F(IteratorWorld, WalkAListingByPositionTypeDownAndSkip) {
    jint it = list("O=Zephra");
    EXPECT_EQ(count(it), 6);
    EXPECT_TRUE(atFirst(it));
    EXPECT_FALSE(atEof(it));

    // Type-down goes to the first name beginning with the text, case ignored: "st" passes Admin
    // (0) and Samples (1) and lands on Staff, position 2.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrTypeDown", it, jt::str("CN"), jt::str("st"), 0), 0);
    EXPECT_EQ(position(it), 2);
    jintArray skipped = jt::intArray({0});
    // From 2, three steps reach 5, which is ZEPHRA3 and still an entry. The next skip of three can
    // take only one step, to 6, the position after the last entry, and reports that 1 along with
    // the end code.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", it, 3, 0, skipped), 0);
    EXPECT_EQ(jt::intsOf(skipped)[0], 3);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", it, 3, 0, skipped), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(jt::intsOf(skipped)[0], 1) << "stops at the end";
    EXPECT_TRUE(atEof(it));
    // Running into the front gives the same code as running into the end. From 6 only six steps
    // back are possible, so the count is -6, its sign showing the direction.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", it, -10, 0, skipped), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(jt::intsOf(skipped)[0], -6);
    EXPECT_TRUE(atFirst(it));

    // A clone keeps its own position; one iterator can take another's.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", it, 2, 0), 0);
    jintArray copy = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrClone", it, copy), 0);
    jint clone = jt::intsOf(copy)[0];
    EXPECT_NE(clone, it);
    EXPECT_EQ(position(clone), 2);
    // Valid positions run from 0 to the entry count: 6 is the end position and is accepted, 7 is
    // refused. The refused call leaves the clone at 6, which is why the iterator that takes its
    // position next is at the end.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", clone, 6, 0), 0);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", clone, 7, 0), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(position(it), 2);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPositionFromIterator", it, clone, 0), 0);
    EXPECT_TRUE(atEof(it));

    jbooleanArray ordered = jt::env()->NewBooleanArray(1), isSearch = jt::env()->NewBooleanArray(1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetInfo", it, ordered, isSearch), 0);
    jboolean flags[2];
    jt::env()->GetBooleanArrayRegion(ordered, 0, 1, &flags[0]);
    jt::env()->GetBooleanArrayRegion(isSearch, 0, 1, &flags[1]);
    // A plain listing reports itself as ordered and as not being a search.
    EXPECT_EQ(flags[0], JNI_TRUE);
    EXPECT_EQ(flags[1], JNI_FALSE);

    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", clone), 0);
    // A destroyed handle is reported as invalid, not as a second success. The original iterator
    // outlives its clone and is destroyed on its own.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", clone), ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", it), 0);
}

TEST_F(IteratorWorld, ListingsAndSearchesSelectByClassAndName) {
    EXPECT_EQ(count(list("O=Zephra", jt::str("Server"))), 3);
    EXPECT_EQ(count(list("O=Zephra", nullptr, jt::str("ZEPHRA*"))), 3);
    // Names match without regard to case, so "admin" finds Admin.
    EXPECT_EQ(count(list("O=Zephra", nullptr, jt::str("admin"))), 1);
    // A leaf entry still gives a valid iterator, one with nothing in it; only a container that
    // does not exist is an error, as the end of this test shows.
    EXPECT_EQ(count(list("CN=Alice.OU=Staff.O=Zephra")), 0);

    struct Case {
        jint scope;
        const char16_t* cls;
        jint expected;
    };
    // Scope 0 is the base entry alone and scope 1 its six children. Scope 2 gives seven, the six
    // children and Alice below OU=Staff, so the base is not among them.
    for (Case c : {Case{0, nullptr, 1}, Case{1, nullptr, 6}, Case{2, nullptr, 7}, Case{2, u"User", 3}}) {
        jintArray it = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCreateSearch", kUnread, context(), jt::str("O=Zephra"), c.scope, 0,
                                 0, 0, 0, 0, 0, c.cls ? jt::str(c.cls) : nullptr, nullptr, 0, 0, it),
                  0);
        EXPECT_EQ(count(jt::intsOf(it)[0]), c.expected) << "scope " << c.scope;
    }
    // Seeded with 55 to show that a failed create overwrites the slot with -1 and does not merely
    // leave it alone.
    jintArray none = jt::intArray({55});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCreateList", kUnread, context(), jt::str("OU=Nowhere.O=Zephra"), nullptr,
                             nullptr, 0, 0, none),
              ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intsOf(none)[0], -1);
}

}  // namespace

namespace {

// The names of a listing reply, through the reply readers.
std::vector<std::u16string> namesIn(jint context, jint reply) {
    // The reply is read in sequence: the count first, then one name per call. No index is passed,
    // so each call takes up where the last one stopped.
    jobject count = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSGetObjectCount", kUnread, context, reply, count), 0);
    std::vector<std::u16string> names;
    for (jint i = 0; i < jt::intValue(count); ++i) {
        jobject name = jt::stringBuffer(), attrs = jt::intHolder(0);
        jobject info = jt::make(arbortest::kReceiverClass);
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSGetObjectName", kUnread, context, reply, name, attrs, info), 0);
        names.push_back(jt::bufferText(name));
    }
    return names;
}

// Twelve more users under OU=Staff: a listing of thirteen, fetched through buffers too small
// for all of it, forwards, then backwards, and counted.
TEST_F(IteratorWorld, WalkForwardsAndBackwardsThroughSmallBuffers) {
    {
        // The lock covers only the change to the world; the block ends before the first native
        // call on the iterator.
        std::lock_guard guard(zpsim::lock());
        for (int i = 1; i <= 12; ++i) {
            world::ArborObject user;
            // The letter is 'A' + i, so the names run from UserB to UserM. Alice sorts before them
            // all, which fixes the first and last names expected below.
            user.name = u"CN=User" + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u".OU=Staff.O=Zephra";
            user.baseClass = u"User";
            world::arbor().add(user);
        }
    }
    jint it = list("OU=Staff.O=Zephra");
    EXPECT_EQ(count(it), 13);
    jint reply = buffer(160);

    std::vector<std::u16string> forwards;
    // One handle object serves the whole loop: each call continues the fetch it records, and -1
    // means the thirteen are complete. The limit of 20 buffers keeps a fetch that never completes
    // from hanging the test.
    jobject handle = iteration();
    int buffers = 0;
    do {
        ASSERT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetNext", it, 13, 0, handle, reply), 0);
        auto some = namesIn(context(), reply);
        forwards.insert(forwards.end(), some.begin(), some.end());
        ++buffers;
    } while (iterationValue(handle) != -1 && buffers < 20);
    EXPECT_GT(buffers, 2) << "one fetch continued over several buffers";
    ASSERT_EQ(forwards.size(), 13u);
    EXPECT_EQ(forwards.front(), u"CN=Alice.OU=Staff.O=Zephra");
    EXPECT_EQ(forwards.back(), u"CN=UserM.OU=Staff.O=Zephra");
    EXPECT_TRUE(atEof(it));
    // With the iterator at the end, a new fetch has nothing to give and fails, where an empty
    // reply might be expected.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetNext", it, 1, 0, iteration(), reply), ZP_ERR_DS_END_OF_ITERATION);

    // Backwards, nearest first, three at a time, until the first entry.
    std::vector<std::u16string> backwards;
    // Each pass is a new fetch with its own handle. Thirteen entries at three a time take five
    // passes, the last bringing one entry, and the inner loop follows a fetch that needs more than
    // one buffer.
    for (int fetches = 0; !atFirst(it) && fetches < 20; ++fetches) {
        jobject h = iteration();
        int buffers = 0;
        do {
            ASSERT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetPrev", it, 3, 0, h, reply), 0);
            auto some = namesIn(context(), reply);
            backwards.insert(backwards.end(), some.begin(), some.end());
        } while (iterationValue(h) != -1 && ++buffers < 20);
    }
    // Read from its end, the backward walk must equal the forward one exactly, so an entry lost or
    // repeated where two buffers or two fetches meet would show here.
    EXPECT_EQ(std::vector<std::u16string>(backwards.rbegin(), backwards.rend()), forwards);

    ASSERT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetCurrent", it, iteration(), reply), 0);
    EXPECT_EQ(namesIn(context(), reply), std::vector<std::u16string>{u"CN=Alice.OU=Staff.O=Zephra"});
    EXPECT_EQ(position(it), 0) << "the current entry does not move it";
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", it), 0);
}

}  // namespace

namespace {

// The server forgets its iterations on a reset, and never numbers a later one as a forgotten
// one: a stale iterator int names nothing, so destroying it leaves the new iterator alone.
TEST_F(IteratorWorld, AnIteratorTheServerForgotNamesNothingAfterAReset) {
    jint old = list("O=Zephra");
    zpsim::reset();
    jint fresh = list("O=Zephra");
    EXPECT_NE(fresh, old);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", old), ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(count(fresh), 6);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", fresh), 0);
}

}  // namespace
