// Extended attributes: the native blocks, reads and writes in pieces at a Java offset, the two
// success codes, the enumeration, and what an array or block int that does not fit gets.
#include <gtest/gtest.h>

#include <string>

#include "conn_connections.h"
#include "fs_fixture.h"
#include "svc_ea.h"

namespace {

using fstest::kDos;
using fstest::kLong;

class ExtendedAttributes : public fstest::FsTest {
protected:
    // Blocks are freed here, before the base fixture goes down, so a test that stops at an ASSERT
    // does not leak them. ZPCloseEA does not free a block: tests open the same one again after
    // closing it.
    void TearDown() override {
        for (jint b : blocks) jt::call<void>(jt::kCal, "freePtr", b);
        fstest::FsTest::TearDown();
    }
    // Calls the named allocator and remembers the int for TearDown. A test that frees a block
    // itself must allocate it directly, because a second free throws.
    jint block(jt::CalName allocator) {
        jint b = jt::call<jint>(jt::kCal, allocator);
        EXPECT_NE(b, 0);
        blocks.push_back(b);
        return b;
    }
    jint openEa(jint handle, const char* path, const char* name) {
        return jt::call<jint>(jt::kCal, "ZPOpenEA", conn, 0, jt::str(path), jt::str(name), kLong, handle);
    }
    std::vector<jint> blocks;
};

TEST_F(ExtendedAttributes, ReadAndWriteWorkOnTheArrayFromTheJavaOffset) {
    jint h = block("allocEAHandle");
    ASSERT_EQ(openEa(h, "SYS:PUBLIC\\README.TXT", "Comment"), 0);
    jintArray written = jt::intArray({-1});
    // The array has 7 bytes, but only the 4 from offset 2 belong to the value; the 9s around them
    // would show up in the read below if the offset were ignored.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteEA", h, 4, jt::byteArray({9, 9, 'a', 'b', 'c', 'd', 9}), 2, 4, written),
              0);
    // The client's third argument is the 4 that was asked for, not the array's length of 7.
    EXPECT_EQ(zpsim::lastCall(ZPWriteEA).i(2), 4);
    EXPECT_EQ(first(written), 4);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPCloseEA", h), 0);

    ASSERT_EQ(openEa(h, "SYS:PUBLIC\\README.TXT", "Comment"), 0);
    jbyteArray buffer = jt::byteArray({7, 7, 7, 7, 7, 7, 7});
    jintArray total = jt::intArray({-1}), read = jt::intArray({-1});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPReadEA", h, buffer, 3, 4, total, read), 0);
    // Offset 3 plus 4 bytes ends exactly at the array's end, and the three 7s in front stay as
    // they were.
    EXPECT_EQ(jt::bytesOf(buffer), (std::vector<uint8_t>{7, 7, 7, 'a', 'b', 'c', 'd'}));
    EXPECT_EQ(first(total), 4);
    EXPECT_EQ(first(read), 4);
}

// Code 1 means success with more to come, so its outputs must reach Java like those of code 0. The
// client functions are replaced here, so the block need not be opened first.
TEST_F(ExtendedAttributes, CodeOneStillWritesTheOutputsAndOtherCodesDoNot) {
    jint h = block("allocEAHandle");
    zpsim::on(ZPReadEA, [](ZPEAHandleBlock*, uint32_t, uint8_t*, uint32_t* total, uint32_t* read) {
        *total = 5000;
        *read = 10;
        return ZP_EA_MORE_DATA;
    });
    jintArray total = jt::intArray({-1}), read = jt::intArray({-1});
    // The total may be far larger than the piece: 5000 for the whole value, 10 for what was read
    // into this array.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPReadEA", h, jt::byteArray(std::vector<uint8_t>(10)), 0, 10, total, read), 1);
    EXPECT_EQ(first(total), 5000);
    EXPECT_EQ(first(read), 10);
    zpsim::on(ZPWriteEA, [](ZPEAHandleBlock*, uint32_t, uint32_t, const uint8_t*, uint32_t* written) {
        *written = 3;
        return ZP_EA_MORE_DATA;
    });
    jintArray written = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPWriteEA", h, 9, jt::byteArray({1, 2, 3}), 0, 3, written), 1);
    EXPECT_EQ(first(written), 3);

    // From here the client just returns an error code, which must come back unchanged.
    zpsim::returns(ZPReadEA, ZP_ERR_BAD_EA_HANDLE);
    zpsim::returns(ZPWriteEA, ZP_ERR_EA_WRITE_OVERRUN);
    // One array serves as all three outputs, so a single -1 at the end proves that none was
    // written.
    jintArray untouched = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPReadEA", h, jt::byteArray({0}), 0, 1, untouched, untouched),
              ZP_ERR_BAD_EA_HANDLE);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPWriteEA", h, 1, jt::byteArray({0}), 0, 1, untouched),
              ZP_ERR_EA_WRITE_OVERRUN);
    EXPECT_EQ(first(untouched), -1);
}

TEST_F(ExtendedAttributes, APieceBeyondItsArrayIsRefusedBeforeTheClient) {
    jint h = block("allocEAHandle");
    // Pieces for an array of 4 bytes: 0 + 5 and 3 + 2 both end at 5, two have a negative part, and
    // 0x7FFFFFFF + 1 would wrap to a negative int if it were added without care.
    struct Case {
        jint offset, size;
    } cases[] = {{0, 5}, {3, 2}, {-1, 1}, {0, -1}, {0x7FFFFFFF, 1}};
    for (auto c : cases) {
        jintArray a = jt::intArray({-1}), b = jt::intArray({-1});
        jt::call<jint>(jt::kCal, "ZPReadEA", h, jt::byteArray({1, 2, 3, 4}), c.offset, c.size, a, b);
        // The exception of the read is taken before the write is called, so each native starts
        // with none pending.
        EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException") << c.offset << "+" << c.size;
        jt::call<jint>(jt::kCal, "ZPWriteEA", h, 4, jt::byteArray({1, 2, 3, 4}), c.offset, c.size, a);
        EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException") << c.offset << "+" << c.size;
        EXPECT_EQ(first(a), -1);
    }
    // The check comes before the client: not one of the ten calls got through.
    EXPECT_EQ(zpsim::callCount(ZPReadEA) + zpsim::callCount(ZPWriteEA), 0u);
}

TEST_F(ExtendedAttributes, BlockIntsThatNameNoLiveBlockGetAClearResult) {
    jt::call<void>(jt::kCal, "freePtr", 0);
    EXPECT_EQ(thrown(), "") << "freeing 0 does nothing";
    // Allocated without block(), because this test frees it itself and TearDown would otherwise
    // free it a second time.
    jint freed = jt::call<jint>(jt::kCal, "allocEAFFStruct");
    jt::call<void>(jt::kCal, "freePtr", freed);
    ASSERT_EQ(thrown(), "");
    // A freed block and a number no allocator gave out are treated alike: neither may be closed or
    // freed.
    for (jint bad : {freed, 12345}) {
        jt::call<jint>(jt::kCal, "ZPCloseEA", bad);
        EXPECT_EQ(thrown(), "java.lang.IllegalArgumentException") << bad;
        jt::call<void>(jt::kCal, "freePtr", bad);
        EXPECT_EQ(thrown(), "java.lang.IllegalArgumentException") << "no second free of " << bad;
    }
    // 0 counts as a missing block and gives a NullPointerException, where other bad ints give an
    // IllegalArgumentException. Only freePtr accepts 0 silently.
    jt::call<jint>(jt::kCal, "ZPCloseEA", 0);
    EXPECT_EQ(thrown(), "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPCloseEA), 0u);
}

// A name of 300 characters is no error. The first 256 are passed on and the open succeeds, so two
// long names with the same beginning name the same attribute.
TEST_F(ExtendedAttributes, ANameLongerThanTheBufferIsCutByTheConversion) {
    jint h = block("allocEAHandle");
    std::string name(300, 'k');
    ASSERT_EQ(openEa(h, "SYS:PUBLIC", name.c_str()), 0);
    EXPECT_EQ(zpsim::lastCall(ZPOpenEA).s(3), std::string(256, 'k'));
    // The argument behind the cut name must still arrive intact.
    EXPECT_EQ(zpsim::lastCall(ZPOpenEA).i(4), kLong);
}

TEST_F(ExtendedAttributes, FindFirstNeedsTheEntryIndexAndAppendsTheName) {
    jint find = block("allocEAFFStruct"), h = block("allocEAHandle");
    // Text already in the buffer tells appending from replacing: it must survive the failed
    // searches and stand in front of the name found later.
    jobject name = jt::stringBuffer(u"was:");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPFindFirstEA", conn, 0, jt::str("SYS:NOPE"), kDos, find, h, name),
              ZP_ERR_NO_SUCH_ENTRY);
    // The path is looked up first, and its error is returned without asking the client for
    // attributes.
    EXPECT_EQ(zpsim::callCount(ZPFindFirstEA), 0u);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPFindFirstEA", conn, 0, jt::str("SYS:PUBLIC"), kDos, find, h, name),
              ZP_ERR_NO_MORE_EAS)
        << "no attributes yet";
    EXPECT_EQ(jt::bufferText(name), u"was:");

    zpsim::on(ZPFindFirstEA, [](ZPCONN, const ZPEntryIndex*, ZPEAFindBlock*, ZPEAHandleBlock*, char* n) {
        // Five bytes: the four letters and the closing zero.
        std::memcpy(n, "Icon", 5);
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPFindFirstEA", conn, 0, jt::str("SYS:PUBLIC"), kDos, find, h, name), 0);
    EXPECT_EQ(jt::bufferText(name), u"was:Icon");
    auto index = zpsim::lastCall(ZPFindFirstEA).as<ZPEntryIndex>(1);
    EXPECT_EQ(index.sourceNameSpace, kDos);
    EXPECT_EQ(index.destinationNameSpace, kDos);
}

TEST_F(ExtendedAttributes, FindFirstNamesTheEntryInOneNameSpaceOfItsVolume) {
    jint h = block("allocEAHandle"), find = block("allocEAFFStruct");
    ASSERT_EQ(openEa(h, "SYS:PUBLIC\\README.TXT", "Comment"), 0);
    jintArray written = jt::intArray({-1});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteEA", h, 2, jt::byteArray({'o', 'k'}), 0, 2, written), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPCloseEA", h), 0);
    // The file's directory number in the DOS name space, found in the embedded volume by walking
    // down from number 0. It is the reference for the index checks below.
    const uint32_t dos = sys().child(sys().child(0, "PUBLIC", kDos)->number, "README.TXT", kDos)->number;

    for (jint ns : {kDos, 1, 2, kLong}) {
        jobject name = jt::stringBuffer(u"");
        ASSERT_EQ(
            jt::call<jint>(jt::kCal, "ZPFindFirstEA", conn, 0, jt::str("SYS:PUBLIC\\README.TXT"), ns, find, h, name), 0)
            << ns;
        EXPECT_EQ(jt::bufferText(name), u"Comment") << ns;
        auto index = zpsim::lastCall(ZPFindFirstEA).as<ZPEntryIndex>(1);
        EXPECT_EQ(index.sourceNameSpace, ns);
        EXPECT_EQ(index.destinationNameSpace, ns);
        // The first number stays the DOS one whichever name space was asked for; the second is the
        // entry's own number in that name space.
        EXPECT_EQ(index.firstDirectoryNumber, dos);
        EXPECT_EQ(index.secondDirectoryNumber, sys().entry(dos)->numberIn(static_cast<uint8_t>(ns)));
        // A successful search leaves the attribute open in h, so it is closed before the next
        // round uses the same block.
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPCloseEA", h), 0);
    }
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPFindFirstEA", conn, 0, jt::str("SYS:PUBLIC\\README.TXT"), 3, find, h,
                             jt::stringBuffer(u"")),
              ZP_ERR_NAME_SPACE_NOT_LOADED);

    // What the client refuses: an index whose numbers or name spaces do not name the entry.
    auto indexOf = [&](uint8_t source, uint8_t destination, uint32_t second) {
        ZPEntryIndex index{};
        index.volumeNumber = 0;
        index.sourceNameSpace = source;
        index.firstDirectoryNumber = dos;
        index.destinationNameSpace = destination;
        index.secondDirectoryNumber = second;
        return index;
    };
    // In this world the file's number is dos + 0x30000 in name space 2 and dos + 0x20000 in name
    // space 1. The index is accepted only when both name spaces agree and the second number
    // belongs to them.
    struct Case {
        ZPEntryIndex index;
        ZPRESULT code;
    } cases[] = {
        {indexOf(2, 2, dos + 0x30000), 0},
        {indexOf(1, 2, dos + 0x30000), ZP_ERR_INVALID_PARAMETER},  // two name spaces
        {indexOf(2, 1, dos + 0x30000), ZP_ERR_INVALID_PARAMETER},
        {indexOf(kLong, 0, dos), ZP_ERR_INVALID_PARAMETER},
        {indexOf(2, 2, dos + 0x20000), ZP_ERR_NO_SUCH_ENTRY},  // the number in name space 1
        {indexOf(2, 2, dos), ZP_ERR_NO_SUCH_ENTRY},
        {indexOf(3, 3, dos + 0x40000), ZP_ERR_NAME_SPACE_NOT_LOADED},
    };
    for (const Case& c : cases) {
        ZPEAFindBlock f{};
        ZPEAHandleBlock e{};
        char found[260] = {};
        // This calls the client directly and not through Java, so the codes are its own and do not
        // depend on how the native builds an index.
        ZPRESULT rc = ZPFindFirstEA(static_cast<ZPCONN>(conn), &c.index, &f, &e, found);
        EXPECT_EQ(rc, c.code) << int(c.index.sourceNameSpace) << "/" << int(c.index.destinationNameSpace) << " "
                              << c.index.secondDirectoryNumber - dos;
        if (rc == 0) {
            EXPECT_STREQ(found, "Comment");
            // The search opened the attribute in e, which lives on the stack, so it is closed
            // before the round ends.
            EXPECT_EQ(ZPCloseEA(&e), 0);
        }
    }
}

}  // namespace
