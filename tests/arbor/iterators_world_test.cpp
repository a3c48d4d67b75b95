// Iterators over the world's listings and searches: positions, type-down, skipping,
// counting, clones.
#include <gtest/gtest.h>

#include <string>

#include "dir_context.h"
#include "dir_iterators.h"
#include "arbor_fixture.h"
#include "jvm.h"
#include "zpsim.h"

namespace {

using arbortest::kUnread;

class IteratorWorld : public arbortest::ArborTest {
protected:
    jint list(const char* container, jstring cls = nullptr, jstring pattern = nullptr) {
        jintArray it = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCreateList", kUnread, context(), jt::str(container), cls, pattern, 0, 0,
                                 it), 0);
        return jt::intsOf(it)[0];
    }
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

// O=Zephra holds, in name order: Admin, Staff, ZEPHRA1, ZEPHRA2, ZEPHRA3.
TEST_F(IteratorWorld, WalkAListingByPositionTypeDownAndSkip) {
    jint it = list("O=Zephra");
    EXPECT_EQ(count(it), 5);
    EXPECT_TRUE(atFirst(it));
    EXPECT_FALSE(atEof(it));

    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrTypeDown", it, jt::str("CN"), jt::str("st"), 0), 0);
    EXPECT_EQ(position(it), 1);
    jintArray skipped = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", it, 3, 0, skipped), 0);
    EXPECT_EQ(jt::intsOf(skipped)[0], 3);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", it, 3, 0, skipped), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(jt::intsOf(skipped)[0], 1) << "stops at the end";
    EXPECT_TRUE(atEof(it));
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSkip", it, -10, 0, skipped), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(jt::intsOf(skipped)[0], -5);
    EXPECT_TRUE(atFirst(it));

    // A clone keeps its own position; one iterator can take another's.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", it, 2, 0), 0);
    jintArray copy = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrClone", it, copy), 0);
    jint clone = jt::intsOf(copy)[0];
    EXPECT_NE(clone, it);
    EXPECT_EQ(position(clone), 2);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", clone, 5, 0), 0);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPosition", clone, 6, 0), ZP_ERR_DS_END_OF_ITERATION);
    EXPECT_EQ(position(it), 2);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrSetPositionFromIterator", it, clone, 0), 0);
    EXPECT_TRUE(atEof(it));

    jbooleanArray ordered = jt::env()->NewBooleanArray(1), isSearch = jt::env()->NewBooleanArray(1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrGetInfo", it, ordered, isSearch), 0);
    jboolean flags[2];
    jt::env()->GetBooleanArrayRegion(ordered, 0, 1, &flags[0]);
    jt::env()->GetBooleanArrayRegion(isSearch, 0, 1, &flags[1]);
    EXPECT_EQ(flags[0], JNI_TRUE);
    EXPECT_EQ(flags[1], JNI_FALSE);

    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", clone), 0);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", clone), ZP_ERR_DS_INVALID_ITERATOR);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrDestroy", it), 0);
}

TEST_F(IteratorWorld, ListingsAndSearchesSelectByClassAndName) {
    EXPECT_EQ(count(list("O=Zephra", jt::str("Server"))), 3);
    EXPECT_EQ(count(list("O=Zephra", nullptr, jt::str("ZEPHRA*"))), 3);
    EXPECT_EQ(count(list("O=Zephra", nullptr, jt::str("admin"))), 1);
    EXPECT_EQ(count(list("CN=Alice.OU=Staff.O=Zephra")), 0);

    struct Case {
        jint scope;
        const char16_t* cls;
        jint expected;
    };
    for (Case c : {Case{0, nullptr, 1}, Case{1, nullptr, 5}, Case{2, nullptr, 6}, Case{2, u"User", 2}}) {
        jintArray it = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCreateSearch", kUnread, context(), jt::str("O=Zephra"), c.scope, 0, 0, 0,
                                 0, 0, 0, c.cls ? jt::str(c.cls) : nullptr, nullptr, 0, 0, it), 0);
        EXPECT_EQ(count(jt::intsOf(it)[0]), c.expected) << "scope " << c.scope;
    }
    jintArray none = jt::intArray({55});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "ZPDSItrCreateList", kUnread, context(), jt::str("OU=Nowhere.O=Zephra"), nullptr,
                             nullptr, 0, 0, none), ZP_ERR_DS_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intsOf(none)[0], -1);
}

}  // namespace
