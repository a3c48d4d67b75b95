// The heap, the text conversion, the handle table and the wire readers, compiled for Windows and
// run against the simulated text library.
#include <windows.h>

#include <cstring>
#include <string>

#include "check.h"
#include "handles.h"
#include "heap.h"
#include "jkrpWire.h"
#include "text.h"
#include "zpcodes.h"
#include "zpsim.h"
#include "zptext.h"

using namespace jkrp;

WINE_TEST(Heap_BlocksAreZeroedAndCounted) {
    size_t live = platform::heapBlocksLive();
    auto* block = static_cast<unsigned char*>(platform::heapAlloc(100));
    void* empty = platform::heapAlloc(0);  // at least one byte
    CHECK(block != nullptr);
    CHECK(empty != nullptr);
    CHECK(block != empty);
    CHECK_EQ(platform::heapBlocksLive(), live + 2);
    size_t nonZero = 0;
    for (size_t i = 0; i < 100; ++i) nonZero += block[i] != 0;
    CHECK_EQ(nonZero, 0u);
    CHECK(HeapSize(GetProcessHeap(), 0, block) >= 100);
    CHECK(HeapSize(GetProcessHeap(), 0, empty) >= 1);
    std::memset(block, 0xAB, 100);
    platform::heapFree(block);
    platform::heapFree(empty);
    platform::heapFree(nullptr);
    CHECK_EQ(platform::heapBlocksLive(), live);
    // More than a 32-bit process can hold: no block, nothing counted (Wine and Windows both
    // refuse it; neither raises, as no HEAP_GENERATE_EXCEPTIONS is asked for).
    CHECK(platform::heapAlloc(0xFFFFFF00u) == nullptr);
    CHECK_EQ(platform::heapBlocksLive(), live);
}

namespace {

struct Encoding {
    const char* codePage;
    std::u16string text;
    uint32_t destSize;
    jint rc;
    std::string local;  // on success
};

// Through both back ends of the bridge: the standard service, and the tables where the standard
// one does not start.
void convertAll(const Encoding* cases, size_t count) {
    for (bool tables : {false, true}) {
        zpsim::reset();
        for (size_t i = 0; i < count; ++i) {
            const Encoding& c = cases[i];
            zpsim::text::setCodePage(c.codePage);
            if (tables) zpsim::returns(ZPUSStandardUnicodeInit, -1);
            CHECK_EQ(initTextConversion(), 0);
            CHECK(textBackEnd() == (tables ? TextBackEnd::Tables : TextBackEnd::Standard));
            std::string note =
                std::string(tables ? "tables, " : "standard, ") + c.codePage + ", case " + std::to_string(i);
            char dest[16];
            std::memset(dest, 0x55, sizeof dest);
            jint rc = toLocalText(dest, c.destSize, reinterpret_cast<const jchar*>(c.text.data()),
                                  static_cast<jsize>(c.text.size()));
            CHECK_CASE(rc == c.rc, note + ": rc " + std::to_string(rc));
            if (rc == 0 && c.rc == 0) CHECK_CASE(std::string(dest) == c.local, note + ": got \"" + dest + "\"");
            CHECK_CASE(dest[c.destSize] == 0x55, note + ": written past the destination");
            releaseTextConversion();
        }
    }
    zpsim::reset();
}

}  // namespace

// Unicode to the local code page. Where Windows would write a look-alike (best fit: U+0100 as
// "A") or the default character, the character is refused, as iconv refuses it. Wine's own code
// page tables give the same bytes as Windows and glibc for these characters; its best-fit data
// is smaller than Windows', which only makes a refusal more certain.
WINE_TEST(Text_ToLocal) {
    const Encoding cases[] = {
        {"CP850", u"caf\u00e9", 8, 0, "caf\x82"},
        {"CP850", u"\u00df\u00c4", 8, 0, "\xe1\x8e"},
        {"CP850", u"abc", 3, 0, "ab"},  // room for two and the terminator
        {"CP850", u"abc", 4, 0, "abc"},
        {"CP850", u"A\u0100", 8, ZP_ERR_UNMAPPABLE_CHAR, ""},  // best fit would give "AA"
        {"CP850", u"\u20ac", 8, ZP_ERR_UNMAPPABLE_CHAR, ""},   // the euro sign is not in 850
        {"CP850", u"\u4e00", 8, ZP_ERR_UNMAPPABLE_CHAR, ""},
        {"CP850", u"\xd800x", 8, ZP_ERR_UNMAPPABLE_CHAR, ""},  // a lone surrogate
        {"CP850", u"\u00f8", 8, 0, "\x9b"},                    // 0x9B differs between 850 and 437
        {"CP437", u"\u00a2", 8, 0, "\x9b"},
        {"CP437", u"\u00f8", 8, ZP_ERR_UNMAPPABLE_CHAR, ""},
        {"CP932", u"\u65e5\u672c", 5, 0, "\x93\xfa\x96\x7b"},
        {"CP932", u"\u65e5\u672c", 4, 0, "\x93\xfa"},         // the second character is not cut in half
        {"CP932", u"\uff71", 4, 0, "\xb1"},                   // a half-width katakana: one byte
        {"CP932", u"\u00e9", 4, ZP_ERR_UNMAPPABLE_CHAR, ""},  // best fit would give "e"
    };
    convertAll(cases, std::size(cases));
}

// The local code page to Unicode, through the simulated library's standard service. Windows and
// glibc agree that 0x85 0x40 is no character of 932; Wine's table has the same hole, but a Wine
// release whose table filled it would read it as a character. The single bytes 0x80, 0xA0 and
// 0xFD to 0xFF of 932 are where Windows (and Wine) map to private or control characters and
// glibc's 932 may refuse them: no case here depends on them.
WINE_TEST(Text_FromLocal) {
    struct Decoding {
        const char* codePage;
        const char* local;
        ZPRESULT rc;
        std::u16string text;
    } cases[] = {
        {"CP850", "caf\x82", 0, u"caf\u00e9"},
        {"CP850", "\xb0\xff", 0, u"\u2591\u00a0"},
        {"CP932", "\x93\xfa\x96\x7b", 0, u"\u65e5\u672c"},
        {"CP932", "\xb1", 0, u"\uff71"},
        {"CP932", "\x81\x20", ZP_ERR_INVALID_LOCAL_TEXT, u""},  // 0x20 follows no lead byte
        {"CP932", "\x85\x40", ZP_ERR_INVALID_LOCAL_TEXT, u""},  // an empty row
    };
    for (const Decoding& c : cases) {
        zpsim::reset();
        zpsim::text::setCodePage(c.codePage);
        zpunicode dest[8];
        uint32_t length = 0;
        ZPRESULT rc = ZPUSByteToUnicode(dest, 8, c.local, &length);
        std::string note = std::string(c.codePage) + " \"" + c.local + "\"";
        CHECK_CASE(rc == c.rc, note + ": rc " + std::to_string(rc));
        if (rc == 0 && c.rc == 0) CHECK_CASE(std::u16string(dest) == c.text, note);
    }
    zpsim::reset();
}

// In a 32-bit process the int is the address, live while registered, of its kind alone.
WINE_TEST(Handles_ThirtyTwoBitRegistry) {
    static int first = 1, second = 2;
    uint32_t live = liveHandleCount();
    jint a = handleFor(&first, HandleKind::NativeBlock);
    jint b = handleFor(&second, HandleKind::Cache);
    CHECK_EQ(a, static_cast<jint>(reinterpret_cast<intptr_t>(&first)));
    CHECK_EQ(b, static_cast<jint>(reinterpret_cast<intptr_t>(&second)));
    CHECK_EQ(liveHandleCount(), live + 2);
    CHECK(lookupHandle(a, HandleKind::NativeBlock) == &first);
    CHECK(lookupHandle(a, HandleKind::Cache) == nullptr);  // another kind
    CHECK(lookupHandle(b, HandleKind::Cache) == &second);
    CHECK(lookupHandle(a + 4, HandleKind::NativeBlock) == nullptr);  // never given out
    CHECK_EQ(handleFor(nullptr, HandleKind::NativeBlock), 0);
    CHECK(lookupHandle(0, HandleKind::NativeBlock) == nullptr);
    CHECK_EQ(handleFor(&first, HandleKind::NativeBlock), a);  // twice: live until released twice
    CHECK(releaseHandle(a, HandleKind::NativeBlock));
    CHECK(lookupHandle(a, HandleKind::NativeBlock) == &first);
    CHECK(releaseHandle(a, HandleKind::NativeBlock));
    CHECK(lookupHandle(a, HandleKind::NativeBlock) == nullptr);
    CHECK(!releaseHandle(a, HandleKind::NativeBlock));
    CHECK(!releaseHandle(b, HandleKind::NativeBlock));
    CHECK(releaseHandle(b, HandleKind::Cache));
    CHECK_EQ(liveHandleCount(), live);
}

namespace {
int diagnostics = 0;
int lastLine = 0;
void countDiagnostic(const char*, const char* unit, int line) {
    ++diagnostics;
    lastLine = line;
    CHECK(std::strcmp(unit, "natives/jkrpWire") == 0);
}
}  // namespace

// Reads that fit, and reads one byte short, of each width.
WINE_TEST(Wire_ReadersAtTheirSize) {
    WireDiagnosticHandler previous = setWireDiagnosticHandler(countDiagnostic);
    alignas(4) const uint8_t data[12] = {0x78, 0x56, 0x34, 0x12, 0x02, 0x01, 0xEE, 0x00, 0x03, 0x00, 0x00, 0x00};
    struct Case {
        int width;
        size_t room;
        bool ok;
        uint32_t value;
    } cases[] = {
        {4, 4, true, 0x12345678}, {4, 3, false, 0},   {2, 2, true, 0x5678},
        {2, 1, false, 0},         {1, 1, true, 0x78}, {1, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::string note = "width " + std::to_string(c.width) + ", room " + std::to_string(c.room);
        const uint8_t* cur = data;
        const uint8_t* limit = data + c.room;
        unsigned faults = wireFaults();
        diagnostics = 0;
        uint32_t value = c.width == 4   ? wireReadUint32(cur, limit)
                         : c.width == 2 ? wireReadUint16(cur, limit)
                                        : wireReadUint8(cur, limit);
        CHECK_CASE(value == c.value, note);
        CHECK_CASE(cur == (c.ok ? data + c.width : limit), note);
        CHECK_CASE(wireFaults() == faults + (c.ok ? 0 : 1), note);
        CHECK_CASE(diagnostics == (c.ok ? 0 : 1), note);
        CHECK_CASE(c.ok || lastLine > 0, note);
    }
    // A block of 3 after its count: 7 bytes of room is enough, 6 is one short.
    alignas(4) const uint8_t block[7] = {0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'};
    for (size_t room : {size_t{7}, size_t{6}}) {
        const uint8_t* cur = block;
        uint32_t size = 99;
        const uint8_t* got = wireReadBlock(cur, block + room, size);
        std::string note = "block with room " + std::to_string(room);
        CHECK_CASE(got == (room == 7 ? block + 4 : nullptr), note);
        CHECK_CASE(size == (room == 7 ? 3u : 0u), note);
        CHECK_CASE(cur == block + room, note);
    }
    // Alignment past the limit leaves no room, and the next read fails.
    const uint8_t* cur = data + 9;
    wireAlign4(cur);
    CHECK(cur == data + 12);
    CHECK_EQ(wireRoom(cur, data + 10), 0u);
    CHECK_EQ(wireReadUint8(cur, data + 10), 0u);
    setWireDiagnosticHandler(previous);
}
