// The text library over real code pages: one single-byte page (CP850 by default, CP437 too)
// and one double-byte page (CP932), converted by the code page back end (codepage.h).
//
// Standard service (ZPUS...): converts whole characters and cuts at the last one that fits.
// Table service (ZPText...): copies the local form byte by byte and may split a double-byte
// character at the end of the destination; callers finish with ZPTextFitString.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "codepage.h"
#include "dispatch.h"
#include "zptext.h"

namespace zpsim {
namespace {

struct TextWorld {
    std::string codePage = "CP850";
    bool tablesLoaded = false;
};
TextWorld& world() {
    static TextWorld w;
    return w;
}

int codePageNumber(const std::string& name) {
    if (name == "CP850") return 850;
    if (name == "CP437") return 437;
    if (name == "CP932") return 932;
    return 0;
}

bool doubleByte() { return world().codePage == "CP932"; }

bool isLeadByte(uint8_t b) { return doubleByte() && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)); }

// Bytes of the local character at p (1 or 2; a lead byte before the terminator counts as 1).
size_t charLength(const char* p) {
    return (isLeadByte(static_cast<uint8_t>(p[0])) && p[1] != 0) ? 2 : 1;
}

class Converter {
public:
    Converter(const char* codePage, bool toLocal) : converter_(codepage::open(codePage, toLocal)) {}
    ~Converter() { codepage::close(converter_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // Converts one character; nullopt when it has no form on the other side.
    std::optional<std::string> one(const void* in, size_t inBytes) {
        char out[16];
        size_t written = 0;
        if (!codepage::convert(converter_, in, inBytes, out, sizeof out, &written)) return std::nullopt;
        return std::string(out, written);
    }

private:
    codepage::Converter* converter_;
};

Converter& toLocal() {
    static std::map<std::string, Converter> all;
    auto it = all.find(world().codePage);
    if (it == all.end())
        it = all.try_emplace(world().codePage, world().codePage.c_str(), true).first;
    return it->second;
}

Converter& fromLocal() {
    static std::map<std::string, Converter> all;
    auto it = all.find(world().codePage);
    if (it == all.end())
        it = all.try_emplace(world().codePage, world().codePage.c_str(), false).first;
    return it->second;
}

// The local form of the UTF-16 string, character by character.
ZPRESULT encode(const zpunicode* source, std::string& out) {
    for (size_t i = 0; source[i] != 0;) {
        size_t units = (source[i] >= 0xD800 && source[i] < 0xDC00 && source[i + 1] >= 0xDC00 &&
                        source[i + 1] < 0xE000) ? 2 : 1;
        uint8_t le[4];
        for (size_t k = 0; k < units; ++k) {
            le[2 * k] = static_cast<uint8_t>(source[i + k] & 0xFF);
            le[2 * k + 1] = static_cast<uint8_t>(source[i + k] >> 8);
        }
        auto bytes = toLocal().one(le, 2 * units);
        if (!bytes || bytes->empty()) return ZP_ERR_UNMAPPABLE_CHAR;
        out += *bytes;
        i += units;
    }
    return 0;
}

// Whole-character cut of the local string s to fit size bytes with its terminator.
size_t wholeCharPrefix(const char* s, size_t size) {
    size_t n = 0;
    while (s[n] != 0) {
        size_t len = charLength(s + n);
        if (n + len + 1 > size) break;
        n += len;
    }
    return n;
}

ZPRESULT standardToByte(char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length) {
    if (dest == nullptr || destSize == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    std::string local;
    if (ZPRESULT rc = encode(source, local)) {
        dest[0] = 0;
        return rc;
    }
    size_t n = wholeCharPrefix(local.c_str(), destSize);
    std::memcpy(dest, local.data(), n);
    std::memset(dest + n, 0, destSize - n);  // the service may write all destSize bytes
    if (length) *length = static_cast<uint32_t>(n);
    return 0;
}

// UTF-16 of the local string, stopping before capacity units (terminator included).
ZPRESULT decode(zpunicode* dest, uint32_t capacity, const char* source, uint32_t& units) {
    units = 0;
    if (dest == nullptr || capacity == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    for (const char* p = source; *p != 0;) {
        size_t len = charLength(p);
        auto le = fromLocal().one(p, len);
        if (!le || le->empty()) {
            dest[units] = 0;
            return ZP_ERR_INVALID_LOCAL_TEXT;
        }
        size_t add = le->size() / 2;
        if (units + add + 1 > capacity) break;
        for (size_t k = 0; k < add; ++k)
            dest[units + k] = static_cast<zpunicode>(static_cast<uint8_t>((*le)[2 * k]) |
                                                     (static_cast<uint8_t>((*le)[2 * k + 1]) << 8));
        units += static_cast<uint32_t>(add);
        p += len;
    }
    std::fill(dest + units, dest + capacity, zpunicode{0});  // the service may write all capacity units
    return 0;
}

char unicodeToLocalTables;  // the addresses are the handles
char localToUnicodeTables;
char localeName[] = "";
ZPLocaleInfo localeInfo;

}  // namespace

namespace text {
void setCodePage(const std::string& iconvName) {
    std::lock_guard guard(lock());
    if (codePageNumber(iconvName) == 0) throw std::invalid_argument("unsupported code page " + iconvName);
    world().codePage = iconvName;
}
const std::string& codePage() { return world().codePage; }
}  // namespace text

namespace {
[[maybe_unused]] const bool textReset = (onReset([] { world() = TextWorld{}; }), true);
}

ZPSIM_WORLD(ZPRESULT, ZPUSStandardUnicodeInit, (void)) { return 0; }
ZPSIM_WORLD(ZPRESULT, ZPUSStandardUnicodeRelease, (void)) { return 0; }
ZPSIM_WORLD(ZPRESULT, ZPUSUnicodeToByte, (char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length)) {
    return standardToByte(dest, destSize, source, length);
}
ZPSIM_WORLD(ZPRESULT, ZPUSUnicodeToBytePath, (char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length)) {
    return standardToByte(dest, destSize, source, length);
}
ZPSIM_WORLD(ZPRESULT, ZPUSByteToUnicode, (zpunicode* dest, uint32_t capacity, const char* source, uint32_t* length)) {
    uint32_t units = 0;
    ZPRESULT rc = decode(dest, capacity, source, units);
    if (rc == 0 && length) *length = units;
    return rc;
}

ZPSIM_WORLD(char*, ZPTextSetLocale, (int32_t, const char*)) { return localeName; }
ZPSIM_WORLD(ZPLocaleInfo*, ZPTextLocaleInfo, (ZPLocaleInfo * info)) {
    if (info == nullptr) return nullptr;
    localeInfo = ZPLocaleInfo{};
    localeInfo.country = 1;
    localeInfo.codePage = codePageNumber(world().codePage);
    *info = localeInfo;
    return info;
}
ZPSIM_WORLD(ZPRESULT, ZPTextInitTables, (int32_t codePage, int32_t)) {
    if (codePage != codePageNumber(world().codePage)) return ZP_ERR_TEXT_INIT_FAILED;
    world().tablesLoaded = true;
    return 0;
}
ZPSIM_WORLD(ZPRESULT, ZPTextFreeTables, (void)) {
    world().tablesLoaded = false;
    return 0;
}
ZPSIM_WORLD(ZPRESULT, ZPTextUnicodeToLocalHandle, (ZPTEXTHANDLE * handle)) {
    if (handle) *handle = &unicodeToLocalTables;
    return 0;
}
ZPSIM_WORLD(ZPRESULT, ZPTextLocalToUnicodeHandle, (ZPTEXTHANDLE * handle)) {
    if (handle) *handle = &localToUnicodeTables;
    return 0;
}
ZPSIM_WORLD(ZPRESULT, ZPTextUnicodeToLocal,
            (ZPTEXTHANDLE handle, char* dest, uint32_t destSize, const zpunicode* source, uint32_t, uint32_t* length)) {
    if (handle != &unicodeToLocalTables || !world().tablesLoaded) return ZP_ERR_TEXT_BAD_HANDLE;
    if (dest == nullptr || destSize == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    std::string local;
    if (ZPRESULT rc = encode(source, local)) {
        dest[0] = 0;
        return rc;
    }
    size_t n = local.size() < destSize ? local.size() : destSize - 1;
    std::memcpy(dest, local.data(), n);
    std::memset(dest + n, 0, destSize - n);  // the tables may write all destSize bytes
    if (length) *length = static_cast<uint32_t>(n + 1);
    return 0;
}
ZPSIM_WORLD(ZPRESULT, ZPTextLocalToUnicode,
            (ZPTEXTHANDLE handle, zpunicode* dest, uint32_t capacity, const char* source, uint32_t, uint32_t* length)) {
    if (handle != &localToUnicodeTables || !world().tablesLoaded) return ZP_ERR_TEXT_BAD_HANDLE;
    uint32_t units = 0;
    ZPRESULT rc = decode(dest, capacity, source, units);
    if (rc == 0 && length) *length = units + 1;
    return rc;
}

ZPSIM_WORLD(char*, ZPTextFitString, (char* string, uint32_t size)) {
    if (string == nullptr || size == 0) return string;
    // Bytes past size - 1 may be garbage or a split character: judge only what fits.
    size_t n = 0;
    while (string[n] != 0) {
        size_t len = isLeadByte(static_cast<uint8_t>(string[n])) ? 2 : 1;
        if (n + len + 1 > size) break;
        if (len == 2 && string[n + 1] == 0) break;  // a lead byte whose trail was cut off
        n += len;
    }
    string[n] = 0;
    return string;
}
ZPSIM_WORLD(uint32_t, ZPTextLength, (const char* string)) {
    uint32_t chars = 0;
    for (const char* p = string; p && *p; p += charLength(p)) ++chars;
    return chars;
}
ZPSIM_WORLD(uint32_t, ZPTextByteLength, (const char* string)) {
    return string ? static_cast<uint32_t>(std::strlen(string)) : 0;
}
ZPSIM_WORLD(uint32_t, ZPTextBoundedLength, (const char* string, uint32_t limit)) {
    return string ? static_cast<uint32_t>(strnlen(string, limit)) : 0;
}
ZPSIM_WORLD(uint32_t, ZPTextCharValue, (const char* position)) {
    const auto* p = reinterpret_cast<const uint8_t*>(position);
    return charLength(position) == 2 ? (static_cast<uint32_t>(p[0]) << 8) | p[1] : p[0];
}
ZPSIM_WORLD(char*, ZPTextNextChar, (const char* position)) {
    return const_cast<char*>(*position ? position + charLength(position) : position);
}
ZPSIM_WORLD(char*, ZPTextPrevChar, (const char* start, const char* position)) {
    const char* prev = start;
    for (const char* p = start; p < position && *p; p += charLength(p)) prev = p;
    return const_cast<char*>(prev);
}
ZPSIM_WORLD(char*, ZPTextBoundedCopy, (char* dest, const char* source, uint32_t size)) {
    if (size == 0) return dest;
    size_t n = wholeCharPrefix(source, size);
    std::memmove(dest, source, n);
    dest[n] = 0;
    return dest;
}
// count is in characters, the terminator counting as one.
ZPSIM_WORLD(char*, ZPTextCopyCount, (char* dest, const char* source, uint32_t count)) {
    size_t n = 0;
    for (uint32_t c = 0; c < count; ++c) {
        if (source[n] == 0) {
            ++n;
            break;
        }
        n += charLength(source + n);
    }
    std::memmove(dest, source, n);
    return dest;
}
ZPSIM_WORLD(int32_t, ZPTextCompare, (const char* a, const char* b)) { return std::strcmp(a, b); }
ZPSIM_WORLD(uint32_t, ZPTextUniLength, (const zpunicode* string)) {
    uint32_t n = 0;
    while (string && string[n]) ++n;
    return n;
}
ZPSIM_WORLD(uint32_t, ZPTextUniSize, (const zpunicode* string)) {
    uint32_t n = 0;
    while (string && string[n]) ++n;
    return 2 * (n + 1);
}
ZPSIM_WORLD(zpunicode*, ZPTextUniCopy, (zpunicode * dest, const zpunicode* source)) {
    size_t n = 0;
    while (source[n]) ++n;
    std::memmove(dest, source, 2 * (n + 1));
    return dest;
}

}  // namespace zpsim
