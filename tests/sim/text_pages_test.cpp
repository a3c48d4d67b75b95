// The client's text library over each code page it has: whole strings both ways, characters and
// bytes with no form on the other side, and every character alone as the platform converts it.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "zpsim.h"
#include "zptext.h"

namespace {

class TextPages : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

struct Encoded {
    ZPRESULT code;
    std::string bytes;
};
Encoded encode(const std::u16string& s) {
    char out[64];
    uint32_t length = 0xDEAD;
    ZPRESULT rc = ZPUSUnicodeToByte(out, sizeof out, s.c_str(), &length);
    return {rc, rc == 0 ? std::string(out, length) : std::string()};
}

struct Decoded {
    ZPRESULT code;
    std::u16string units;
};
Decoded decode(const std::string& s) {
    zpunicode out[64];
    uint32_t length = 0xDEAD;
    ZPRESULT rc = ZPUSByteToUnicode(out, 64, s.c_str(), &length);
    return {rc, rc == 0 ? std::u16string(out, length) : std::u16string()};
}

struct RoundTrip {
    const char* codePage;
    std::u16string unicode;
    std::string local;
};
const RoundTrip kRoundTrips[] = {
    {"CP850", u"Caf\u00e9 \u00f8", "Caf\x82 \x9b"},   {"CP850", u"\u0131\u00ff", "\xd5\x98"},
    {"CP437", u"\u00a2\u03b1\u00e9", "\x9b\xe0\x82"}, {"CP932", u"A\u3042\uff71", "A\x82\xa0\xb1"},
    {"CP932", u"\u3042\u3042", "\x82\xa0\x82\xa0"},
};

TEST_F(TextPages, WholeStringsBothWays) {
    for (const auto& t : kRoundTrips) {
        zpsim::text::setCodePage(t.codePage);
        Encoded e = encode(t.unicode);
        EXPECT_EQ(e.code, 0) << t.codePage;
        EXPECT_EQ(e.bytes, t.local) << t.codePage;
        Decoded d = decode(t.local);
        EXPECT_EQ(d.code, 0) << t.codePage;
        EXPECT_TRUE(d.units == t.unicode) << t.codePage << ": " << t.local;
        EXPECT_EQ(ZPTextLength(t.local.c_str()), t.unicode.size()) << t.codePage << ": characters of " << t.local;
    }
    zpsim::text::setCodePage("CP932");
    EXPECT_EQ(ZPTextLength("ab\x82"), 3u) << "a lead byte before the terminator is a character";
}

struct NoForm {
    const char* codePage;
    std::u16string unicode;  // a character with no local form, among ones with
};
const NoForm kUnmappable[] = {
    {"CP850", u"ab\u03b1"},  // in the other single-byte page only
    {"CP437", u"\u0131cd"},
    {"CP932", u"x\u00e9"},
    {"CP850", u"\U0001F600"},  // past the Basic Multilingual Plane
    {"CP932",
     u"a\xd800"
     u"b"},  // half a pair
    {"CP850", u"\xdc00"},
};

TEST_F(TextPages, CharactersWithNoLocalForm) {
    for (const auto& t : kUnmappable) {
        zpsim::text::setCodePage(t.codePage);
        EXPECT_EQ(encode(t.unicode).code, ZP_ERR_UNMAPPABLE_CHAR) << t.codePage;
    }
}

struct BadBytes {
    const char* codePage;
    std::string local;
};
const BadBytes kBadBytes[] = {
    {"CP932", "a\x80"},  // single bytes that map to nothing
    {"CP932", "\xa0"},
    {"CP932",
     "\xfd"
     "b"},
    {"CP932", "\x82\x20"},  // a lead byte and no trail
    {"CP932", "\x81\x7f"},
    {"CP932", "ab\x82"},  // a lead byte before the terminator
};

TEST_F(TextPages, BytesWithNoUnicodeForm) {
    for (const auto& t : kBadBytes) {
        zpsim::text::setCodePage(t.codePage);
        EXPECT_EQ(decode(t.local).code, ZP_ERR_INVALID_LOCAL_TEXT) << t.local;
    }
}

// What the platform gives for one character alone; empty when it has no form.
std::string platform(iconv_t cd, const void* in, size_t inBytes) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* src = static_cast<char*>(const_cast<void*>(in));
    char* dst = out;
    size_t left = sizeof out;
    if (iconv(cd, &src, &inBytes, &dst, &left) == static_cast<size_t>(-1) || inBytes != 0) return {};
    return std::string(out, dst);
}

bool leadByte(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Every character of the Basic Multilingual Plane, every single byte and every lead-trail
// pair: the whole-string conversion gives what the platform gives for it alone.
TEST_F(TextPages, EveryCharacterAsThePlatformConvertsIt) {
    for (const char* page : {"CP850", "CP437", "CP932"}) {
        zpsim::text::setCodePage(page);
        iconv_t toLocal = iconv_open(page, "UTF-16LE");
        iconv_t fromLocal = iconv_open("UTF-16LE", page);
        ASSERT_NE(toLocal, reinterpret_cast<iconv_t>(-1));
        ASSERT_NE(fromLocal, reinterpret_cast<iconv_t>(-1));
        int differing = 0;
        for (uint32_t unit = 1; unit < 0x10000; ++unit) {
            char16_t s[2] = {static_cast<char16_t>(unit), 0};
            uint8_t le[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
            std::string want = platform(toLocal, le, 2);
            Encoded got = encode(s);
            differing += want.empty() ? got.code != ZP_ERR_UNMAPPABLE_CHAR : got.code != 0 || got.bytes != want;
        }
        EXPECT_EQ(differing, 0) << page << ": characters converted otherwise than alone";
        bool doubleByte = std::string(page) == "CP932";
        for (unsigned first = 1; first < 0x100; ++first)
            for (unsigned second = 0; second < (doubleByte && leadByte(first) ? 0x100u : 1u); ++second) {
                std::string local{static_cast<char>(first)};
                if (second != 0) local += static_cast<char>(second);
                std::string want = platform(fromLocal, local.data(), local.size());
                Decoded got = decode(local);
                std::u16string units;
                for (size_t k = 0; k + 1 < want.size(); k += 2)
                    units +=
                        static_cast<char16_t>(static_cast<uint8_t>(want[k]) | static_cast<uint8_t>(want[k + 1]) << 8);
                differing += want.empty() ? got.code != ZP_ERR_INVALID_LOCAL_TEXT : got.code != 0 || got.units != units;
            }
        EXPECT_EQ(differing, 0) << page << ": bytes converted otherwise than alone";
        iconv_close(toLocal);
        iconv_close(fromLocal);
    }
}

}  // namespace
