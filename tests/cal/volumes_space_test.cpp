// Directory space limits through CalJNI: the walk of the limit list along a directory's path,
// setting a limit, each through a temporary directory handle; the compressed file size.
#include <gtest/gtest.h>

#include <cstring>

#include "server_fixture.h"
#include "svc_paths.h"
#include "svc_volumes.h"
#include "world/filesystem.h"

namespace {

using namespace servertest;

// Scripts the making and freeing of the temporary directory handle, so that a test only has to
// script the call between them. Each handle made is 0x31, a number the tests look for in later
// calls to see that the temporary handle was used and not the caller's.
class SpaceLimits : public WorldTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so that the scripts below are laid on top of it.
        WorldTest::SetUp();
        zpsim::always(ZPAllocTempNSDirHandle, [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE* h, uint8_t) {
            *h = 0x31;
            return 0;
        });
        zpsim::always(ZPDeallocateDirectoryHandle, [](ZPCONN, ZPDIRHANDLE) { return 0; });
    }

    struct Level {
        uint32_t limit, current;
    };

    // The walk's two results over a scripted list (count may claim more entries than given).
    static std::pair<jint, jint> walk(std::vector<Level> levels, int count = -1) {
        // Captures by copy, so the script does not depend on the parameters of walk after it has
        // returned.
        zpsim::on(ZPGetDirSpaceLimitList, [=](ZPCONN, ZPDIRHANDLE, ZPDirSpaceLimitList* list) {
            // Bytes of 0xFF read as the limit 0xFFFFFFFF, which turns the lowest limit into 0. A
            // walk that reads one entry too many therefore gives a wrong result instead of passing
            // by luck.
            std::memset(list, 0xFF, sizeof *list);  // what follows the entries is no limit at all
            list->count = static_cast<uint8_t>(count < 0 ? levels.size() : count);
            // Writes as many entries as it is given without a check, so a caller must not pass
            // more than the 56 the buffer holds.
            for (size_t i = 0; i < levels.size(); ++i) {
                list->entries[i].reserved = 0;
                list->entries[i].limit = levels[i].limit;
                list->entries[i].current = levels[i].current;
            }
            return 0;
        });
        // No case expects -5, so a result that was not written stands out.
        jintArray lowest = jt::intArray({-5});
        jintArray first = jt::intArray({-5});
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceLimitList", 3, 7, jt::str("SYS:home/alice"), 4, lowest, first),
                  0);
        return {jt::intsOf(lowest)[0], jt::intsOf(first)[0]};
    }
};

TEST_F(SpaceLimits, TheLimitListWalk) {
    struct Case {
        const char* what;
        std::vector<Level> levels;
        jint lowest, first;
    };
    // The lowest limit starts at 0x7FFFFFFF and falls as the walk goes up, while the second result
    // depends on the first entry alone: {900, 10}, {300, 5}, {600, 1} gives 300 and 10. An entry
    // of 0xFFFFFFFF sets the lowest to 0, and a later 200 cannot raise it again. Compared as
    // signed, 0x80000000 would be negative and win as the lowest.
    const Case cases[] = {
        {"largest limit: what is left", {{0x7FFFFFFF, 100}}, 0x7FFFFFFF, 0x7FFFFFFF - 100},
        {"a limit: what is used", {{500, 200}, {900, 10}}, 500, 200},
        {"the lowest on the way up", {{900, 10}, {300, 5}, {600, 1}}, 300, 10},
        {"used beyond the limit wraps", {{100, 150}}, 100, -50},
        {"no limit at all: lowest 0, value negated", {{0xFFFFFFFF, 20}, {300, 5}}, 0, -20},
        {"no limit higher up still gives 0", {{300, 5}, {0xFFFFFFFF, 0}, {200, 1}}, 0, 5},
        {"unsigned: 0x80000000 is above the start", {{0x80000000u, 7}}, 0x7FFFFFFF, 7},
        {"an empty list", {}, 0x7FFFFFFF, 0},
    };
    for (const Case& c : cases) {
        auto [lowest, first] = walk(c.levels);
        EXPECT_EQ(lowest, c.lowest) << c.what;
        EXPECT_EQ(first, c.first) << c.what;
    }
    // A count above the 56 entries the buffer holds is cut to them.
    std::vector<Level> full(56, Level{1000, 1});
    // Only the last slot holds 50, so the result is 50 only if all 56 entries are read. The
    // claimed count of 255 must not lead any further.
    full[55] = {50, 1};
    EXPECT_EQ(walk(full, 255), (std::pair<jint, jint>{50, 1}));
}

TEST_F(SpaceLimits, TheHandleIsMadeForThePathAndFreedOnEveryPath) {
    walk({{500, 1}});
    auto alloc = zpsim::lastCall(ZPAllocTempNSDirHandle);
    EXPECT_EQ(alloc.i(0), 3);
    EXPECT_EQ(alloc.i(1), 7);
    EXPECT_EQ(alloc.s(2), "SYS:home/alice");
    EXPECT_EQ(alloc.i(3), 4);
    // The name space given once to the native, 4, goes to the client twice, as its fourth and its
    // sixth argument.
    EXPECT_EQ(alloc.i(5), 4);
    // The list is asked for on the temporary handle, not on the directory handle 7 that the caller
    // passed.
    EXPECT_EQ(zpsim::lastCall(ZPGetDirSpaceLimitList).i(1), 0x31);
    EXPECT_EQ(zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1), 0x31);

    // The list call fails: its code, the handle freed, nothing written.
    zpsim::returns(ZPGetDirSpaceLimitList, ZP_ERR_ACCESS_DENIED);
    // Drops the recorded calls of the walk above but keeps the scripts: the list call still
    // answers with the failure just set.
    zpsim::clearCalls();
    jintArray lowest = jt::intArray({-5});
    jintArray first = jt::intArray({-5});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceLimitList", 3, 7, jt::str("SYS:x"), 0, lowest, first),
              ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 1u);
    EXPECT_EQ(jt::intsOf(lowest)[0], -5);

    // The handle cannot be made: its code, no list call, nothing to free.
    zpsim::on(ZPAllocTempNSDirHandle,
              [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE*, uint8_t) { return ZP_ERR_NO_SUCH_PATH; });
    zpsim::clearCalls();
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceLimitList", 3, 7, jt::str("SYS:x"), 0, lowest, first),
              ZP_ERR_NO_SUCH_PATH);
    EXPECT_EQ(zpsim::callCount(ZPGetDirSpaceLimitList), 0u);
    // A release here would pass on a handle that was never made.
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 0u);
}

TEST_F(SpaceLimits, SetDirSpaceLimitReturnsTheSetCodeWhateverTheRelease) {
    // Replaces the successful release from SetUp. The tests below show that its error does not
    // reach the caller, neither over a success nor over the error of the set call.
    zpsim::always(ZPDeallocateDirectoryHandle, [](ZPCONN, ZPDIRHANDLE) { return ZP_ERR_BAD_DIR_HANDLE; });
    zpsim::always(ZPSetDirSpaceLimit, [](ZPCONN, ZPDIRHANDLE, uint32_t) { return 0; });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetDirSpaceLimit", 3, 0, jt::str("DATA:shared"), 0, -1), 0);
    auto set = zpsim::lastCall(ZPSetDirSpaceLimit);
    EXPECT_EQ(set.i(1), 0x31);
    // The bits pass unchanged: the Java int -1 arrives as 0xFFFFFFFF, the value the limit list
    // uses for no limit.
    EXPECT_EQ(set.i(2), 0xFFFFFFFF);
    EXPECT_EQ(zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1), 0x31);

    zpsim::on(ZPSetDirSpaceLimit, [](ZPCONN, ZPDIRHANDLE, uint32_t) { return ZP_ERR_ACCESS_DENIED; });
    zpsim::clearCalls();
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetDirSpaceLimit", 3, 0, jt::str("DATA:shared"), 0, 10),
              ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 1u);
}

TEST_F(SpaceLimits, CompressedFileSize) {
    zpsim::on(ZPSetCompressedFileSize, [](ZPCONN, ZPFILEHANDLE, uint32_t, uint32_t* size) {
        *size = 0xFFFFF000;
        return 0;
    });
    jintArray out = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetCompressedFileSize", 3, 0x0BADF00D, 4000, out), 0);
    // A size above the range of a Java int keeps its 32 bits and reads as -4096.
    EXPECT_EQ(jt::intsOf(out)[0], static_cast<jint>(0xFFFFF000));
    auto call = zpsim::lastCall(ZPSetCompressedFileSize);
    EXPECT_EQ(call.i(1), 0x0BADF00D);
    EXPECT_EQ(call.i(2), 4000);
    zpsim::returns(ZPSetCompressedFileSize, ZP_ERR_ACCESS_DENIED);
    jintArray untouched = jt::intArray({9});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetCompressedFileSize", 3, 1, 1, untouched), ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(jt::intsOf(untouched)[0], 9);
}

}  // namespace

namespace {

using namespace servertest;

// Uses no scripts, so the temporary handles are made and freed by the world, which can then be
// asked how many are left.
class SpaceLimitsInTheWorld : public WorldTest {};

// Limits set on two levels of a path are listed from the directory up; the temporary handles
// are all given back.
TEST_F(SpaceLimitsInTheWorld, LimitsAlongAPath) {
    jint conn = connect("ZEPHRA1", true);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetDirSpaceLimit", conn, 0, jt::str("SYS:Project Documents"), 4, 4000), 0);
    // PROJECT~1 with 0 as the last argument names the same directory as the long name with 4
    // above, so this limit lies one level below the first.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetDirSpaceLimit", conn, 0, jt::str("SYS:PROJECT~1\\NOTES"), 0, 300), 0);
    jintArray lowest = jt::intArray({0});
    jintArray first = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceLimitList", conn, 0, jt::str("SYS:Project Documents/Notes"), 4,
                             lowest, first),
              0);
    // The lower of 300 on the directory and 4000 on its parent.
    EXPECT_EQ(jt::intsOf(lowest)[0], 300);
    EXPECT_EQ(jt::intsOf(first)[0], 1);  // one block used by "todo list.txt"

    // The directory's space: what is available is bounded by the lower limit.
    jobject space = jt::make(kDirSpaceInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", conn, 0, jt::str("SYS:PROJECT~1\\NOTES"), 0, space), 0);
    // One block of the 300 is used, which leaves 299. The parent's 4000 would allow far more.
    EXPECT_EQ(jt::intField(space, "availableBlocks"), 299);
    EXPECT_EQ(stringField(space, "volName"), "SYS");
    {
        std::lock_guard guard(zpsim::lock());
        // Counts what is left after all four calls above, each of which took a path.
        EXPECT_EQ(zpsim::world::fileSystem().temporaryHandles(static_cast<ZPCONN>(conn)), 0u);
    }

    // Without the rights; on a path that does not exist.
    jint guest = connect("ZEPHRA2");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetDirSpaceLimit", guest, 0, jt::str("SYS:PUBLIC"), 0, 1),
              ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceLimitList", conn, 0, jt::str("SYS:NOWHERE\\X"), 0, lowest, first),
              ZP_ERR_NO_SUCH_PATH);
}

}  // namespace
