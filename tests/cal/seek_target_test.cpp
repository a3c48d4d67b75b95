// Where a seek of open-file access lands, as both back ends work it out before they move: the
// start, the current position or the end, plus the distance; nothing before the start, nothing
// at 4294967295 or beyond.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "files.h"

namespace {

using jkrp::platform::seekTarget;

TEST(SeekTarget, LandsWithinTheStartAndTheLastPositionA32BitValueCanName) {
    struct Case {
        uint32_t method;
        int32_t distance;
        uint64_t current, length;
        std::optional<uint32_t> expected;
    };
    const std::optional<uint32_t> none;
    // current and length differ in every case, so a method that takes the wrong base shows.
    std::vector<Case> cases = {
        {0, 0, 500, 900, 0},
        {0, 7, 500, 900, 7},
        {0, -1, 500, 900, none},
        {0, INT32_MAX, 500, 900, 0x7FFFFFFFu},
        {1, 3, 500, 900, 503},
        {1, -500, 500, 900, 0},
        {1, -501, 500, 900, none},
        {1, INT32_MIN, 0x80000000u, 900, 0},
        {1, INT32_MIN, 0x7FFFFFFFu, 900, none},
        {2, 0, 500, 900, 900},
        {2, -900, 500, 900, 0},
        {2, -901, 500, 900, none},
        // The last position that can be named, and the one after it.
        {1, 1, 0xFFFFFFFDu, 900, 0xFFFFFFFEu},
        {1, 2, 0xFFFFFFFDu, 900, none},
        {2, -1, 500, 0xFFFFFFFFu, 0xFFFFFFFEu},
        {2, 0, 500, 0xFFFFFFFFu, none},
        {1, INT32_MAX, 0xFFFFFFFFu, 900, none},
        // From beyond 4 GiB back below it.
        {1, -3, 0x100000001u, 900, 0xFFFFFFFEu},
        {1, -2, 0x100000001u, 900, none},
        {2, -7, 500, 0x100000005u, 0xFFFFFFFEu},
        {2, -6, 500, 0x100000005u, none},
        // Methods the systems do not have.
        {3, 0, 500, 900, none},
        {0xFFFFFFFFu, 0, 500, 900, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " distance " << c.distance << " current "
                                        << c.current << " length " << c.length);
        EXPECT_EQ(seekTarget(c.method, c.distance, c.current, c.length), c.expected);
    }
}

}  // namespace
