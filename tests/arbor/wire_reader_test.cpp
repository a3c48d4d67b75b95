// The checked readers of reply data, called directly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jkrpWire.h"
#include "jvm.h"

namespace {

std::vector<std::string> seen;
// Keeps the line number out of the text but marks its absence, so the exact comparisons below hold
// when the reader's lines move and fail when no line is passed.
void record(const char* expression, const char* unit, int line) {
    seen.push_back(std::string(unit) + ": " + expression + (line > 0 ? "" : " (no line)"));
}

class WireReader : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        // Installing returns the handler that was there before, which TearDown puts back so that
        // later tests in the process report as they did.
        previous_ = jkrp::setWireDiagnosticHandler(record);
    }
    void TearDown() override { jkrp::setWireDiagnosticHandler(previous_); }
    // Aligned so that offsets from data_ and addresses agree on multiples of four, which the
    // alignment test relies on.
    alignas(16) uint8_t data_[32] = {};

private:
    jkrp::WireDiagnosticHandler previous_ = nullptr;
};

TEST_F(WireReader, StringsTakeCountOverTwoMinusOneUnitsAndConsumeTheWholeBlock) {
    struct Case {
        uint32_t count;
        std::u16string expected;
    };
    // The units are count / 2 - 1 but not below zero: 7 gives 2 and 8 gives 3, while 0 and 1 give
    // an empty string instead of a negative length.
    for (const Case& c : std::vector<Case>{{0, u""}, {1, u""}, {2, u""}, {7, u"AB"}, {8, u"ABC"}}) {
        SCOPED_TRACE(c.count);
        std::memcpy(data_, &c.count, 4);
        std::memcpy(data_ + 4, u"ABCD", 8);
        const uint8_t* cur = data_;
        unsigned faults = jkrp::wireFaults();
        jstring s = jkrp::wireReadString(jt::env(), cur, data_ + sizeof data_);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(jt::u16(s), c.expected);
        EXPECT_EQ(cur, data_ + 4 + c.count);
        EXPECT_EQ(jkrp::wireFaults(), faults);
    }
    // Units at an odd address read as they lie.
    uint32_t count = 6;
    std::memcpy(data_ + 1, &count, 4);
    std::memcpy(data_ + 5, u"xy", 6);
    const uint8_t* cur = data_ + 1;
    EXPECT_EQ(jt::u16(jkrp::wireReadString(jt::env(), cur, data_ + sizeof data_)), u"xy");
    EXPECT_TRUE(seen.empty());
}

TEST_F(WireReader, AlignmentRoundsUpToAMultipleOfFour) {
    for (int offset = 0; offset < 8; ++offset) {
        const uint8_t* cur = data_ + offset;
        jkrp::wireAlign4(cur);
        // Offset 5 gives 8 / 4 * 4 = 8, while offset 4 gives 7 / 4 * 4 = 4, so an aligned cursor
        // stays put.
        EXPECT_EQ(cur - data_, (offset + 3) / 4 * 4) << offset;
    }
}

TEST_F(WireReader, IntegersAreLittleEndianAtAnyAddress) {
    const uint8_t bytes[] = {0xEE, 0x01, 0x02, 0x03, 0x84, 0xFF};
    std::memcpy(data_, bytes, sizeof bytes);
    const uint8_t* cur = data_ + 1;
    const uint8_t* limit = data_ + sizeof bytes;
    EXPECT_EQ(jkrp::wireReadUint32(cur, limit), 0x84030201u);
    // Back at the start, the steps take 1 + 2 + 2 + 1 bytes, so the last read ends exactly at the
    // limit and must still fit.
    cur = data_;
    EXPECT_EQ(jkrp::wireReadUint8(cur, limit), 0xEE);
    EXPECT_EQ(jkrp::wireReadUint16(cur, limit), 0x0201);
    jkrp::wireSkipUint16(cur, limit);
    EXPECT_EQ(cur, data_ + 5);
    EXPECT_EQ(jkrp::wireReadUint8(cur, limit), 0xFF);
    EXPECT_TRUE(seen.empty());
}

TEST_F(WireReader, AReadThatDoesNotFitReportsItsCheckReadsNothingAndStopsAtTheLimit) {
    struct Case {
        const char* what;
        int start, room;  // cursor and limit as offsets
        int kind;         // 0..5: u8, u16, u32, skip16, skip32, block
        const char* expression;
    };
    // Each expression must equal the text of the reader's own check to the letter, casts included;
    // that also tells a 16-bit read from a 16-bit skip.
    const std::vector<Case> cases = {
        {"a byte at the limit", 4, 4, 0, "!((nuint) (limit - *cur) < sizeof(nuint8))"},
        {"16 bits with one byte left", 3, 4, 1, "!((limit - *cur) < sizeof(nuint16))"},
        {"32 bits with three bytes left", 1, 4, 2, "!((limit - *cur) < sizeof(nuint32))"},
        {"a 16-bit skip with one byte left", 3, 4, 3, "!((nuint) (limit - *cur) < sizeof(nuint16))"},
        {"a 32-bit skip with two bytes left", 2, 4, 4, "!((nuint) (limit - *cur) < sizeof(nuint32))"},
        {"a cursor aligned past the limit", 6, 5, 2, "!((limit - *cur) < sizeof(nuint32))"},
        {"a block longer than the rest", 0, 12, 5, "!((nuint) (limit - *cur) < (nuint) *size)"},
    };
    // The block case ends at offset 12, so 8 bytes follow the count and 9 do not fit. The string
    // check at the end reuses this count with a limit of 8, which leaves 4.
    uint32_t blockCount = 9;  // with 8 bytes after it
    std::memcpy(data_, &blockCount, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        const uint8_t* cur = data_ + c.start;
        const uint8_t* limit = data_ + c.room;
        unsigned faults = jkrp::wireFaults();
        uint32_t size = 77;
        switch (c.kind) {
        case 0: EXPECT_EQ(jkrp::wireReadUint8(cur, limit), 0); break;
        case 1: EXPECT_EQ(jkrp::wireReadUint16(cur, limit), 0); break;
        case 2: EXPECT_EQ(jkrp::wireReadUint32(cur, limit), 0u); break;
        case 3: jkrp::wireSkipUint16(cur, limit); break;
        case 4: jkrp::wireSkipUint32(cur, limit); break;
        case 5:
            EXPECT_EQ(jkrp::wireReadBlock(cur, limit, size), nullptr);
            EXPECT_EQ(size, 0u);
            break;
        }
        // A cursor that begins past the limit, offset 6 against 5, must stay where it is; the
        // others may move but not beyond the limit.
        if (c.start <= c.room) {
            EXPECT_LE(cur, limit);
        } else {
            EXPECT_EQ(cur, data_ + c.start);
        }
        EXPECT_EQ(jkrp::wireFaults(), faults + 1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::string("natives/jkrpWire: ") + c.expression);
    }
    // A string whose count runs past the limit gives no String and no exception.
    seen.clear();
    const uint8_t* cur = data_;
    EXPECT_EQ(jkrp::wireReadString(jt::env(), cur, data_ + 8), nullptr);
    EXPECT_FALSE(jt::env()->ExceptionCheck());
    EXPECT_EQ(seen, std::vector<std::string>{"natives/jkrpWire: !((nuint)(limit - *cur) < (nuint) length)"});
}

TEST_F(WireReader, ABlockIsAnAddressInsideTheData) {
    uint32_t count = 3;
    std::memcpy(data_ + 4, &count, 4);
    const uint8_t* cur = data_ + 4;
    uint32_t size = 0;
    // The limit is 4 + 4 + 3 = 11, so the block just fits. The result points into data_ with no
    // copy made, so it is good as long as that buffer is.
    EXPECT_EQ(jkrp::wireReadBlock(cur, data_ + 11, size), data_ + 8);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(cur, data_ + 11);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
