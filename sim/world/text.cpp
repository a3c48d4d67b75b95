// The text library over real code pages: one single-byte page (CP850 by default, CP437 too)
// and one double-byte page (CP932), converted by the code page back end (codepage.h).
//
// Standard service (ZPUS...): converts whole characters and cuts at the last one that fits.
// Table service (ZPText...): copies the local form byte by byte and may split a double-byte
// character at the end of the destination; callers finish with ZPTextFitString.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "codepage.h"
#include "dispatch.h"
#include "zptext.h"

namespace zpsim {
namespace {

class CodePage;
CodePage& codePageNamed(const std::string& name);

// The conversions read only `page`, without the world's lock: it is atomic, and a code page
// once made lasts for the process.
struct TextWorld {
    std::string codePage = "CP850";
    bool tablesLoaded = false;
    std::atomic<CodePage*> page{&codePageNamed("CP850")};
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

bool leadByteOf932(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool doubleByteNow();

bool isLeadByte(uint8_t b) { return doubleByteNow() && leadByteOf932(b); }

// Bytes of the local character at p (1 or 2; a lead byte before the terminator counts as 1).
size_t charLength(const char* p) { return (isLeadByte(static_cast<uint8_t>(p[0])) && p[1] != 0) ? 2 : 1; }

// The platform's converter of one character between UTF-16LE and a code page: the one place
// a back end is chosen. Used only to fill a CodePage's tables, once per code page.
class CharConverter {
public:
    CharConverter(const char* codePage, bool toLocal) : converter_(codepage::open(codePage, toLocal)) {}
    ~CharConverter() { codepage::close(converter_); }
    CharConverter(const CharConverter&) = delete;
    CharConverter& operator=(const CharConverter&) = delete;
    // Converts one character into out (up to outSize bytes); the bytes written, 0 when it has
    // no form on the other side.
    size_t one(const void* in, size_t inBytes, char* out, size_t outSize) {
        size_t written = 0;
        if (converter_ == nullptr || !codepage::convert(converter_, in, inBytes, out, outSize, &written)) return 0;
        return written;
    }

private:
    codepage::Converter* converter_;
};

// One code page, opened once: tables of every character's other form, so a whole string
// converts with one look-up a character. The tables hold exactly what the converter gives
// for each character alone; characters past the Basic Multilingual Plane (no code page here
// has them) go through the converter.
class CodePage {
public:
    explicit CodePage(const std::string& name)
        : name_(name), doubleByte_(name == "CP932"), toLocal_(name.c_str(), true), fromLocal_(name.c_str(), false) {}
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& name() const { return name_; }
    bool doubleByte() const { return doubleByte_; }

    // The local form of the UTF-16 string: its first cap bytes into out, its whole length into
    // total; false at a character with none.
    bool encode(const zpunicode* source, char* out, size_t cap, size_t& total) {
        ensureFilled();
        size_t n = 0;
        auto put = [&](const char* bytes, size_t count) {
            for (size_t k = 0; k < count; ++k, ++n)
                if (n < cap) out[n] = bytes[k];
        };
        for (size_t i = 0; source[i] != 0;) {
            zpunicode u = source[i];
            bool pair = u >= 0xD800 && u < 0xDC00 && source[i + 1] >= 0xDC00 && source[i + 1] < 0xE000;
            const Local& l = localOf_[u];
            if (!pair && l.bytes != kLong) {
                if (l.bytes == 0) return false;
                if (l.bytes == 1 && n < cap) out[n++] = static_cast<char>(l.form[0]);
                else put(reinterpret_cast<const char*>(l.form), l.bytes);
                ++i;
                continue;
            }
            size_t units = pair ? 2 : 1;
            uint8_t le[4];
            for (size_t k = 0; k < units; ++k) {
                le[2 * k] = static_cast<uint8_t>(source[i + k] & 0xFF);
                le[2 * k + 1] = static_cast<uint8_t>(source[i + k] >> 8);
            }
            char bytes[16];
            size_t count = slowConvert(toLocal_, le, 2 * units, bytes, sizeof bytes);
            if (count == 0) return false;
            put(bytes, count);
            i += units;
        }
        total = n;
        return true;
    }

    // The UTF-16 form of the local string into dest, stopping before capacity units (terminator
    // included); units, how many were written. False at a character with none.
    bool decode(zpunicode* dest, uint32_t capacity, const char* source, uint32_t& units) {
        ensureFilled();
        const auto* p = reinterpret_cast<const uint8_t*>(source);
        while (*p != 0) {
            // A lead byte before the terminator is read alone.
            size_t len = doubleByte_ && leadByteOf932(p[0]) && p[1] != 0 ? 2 : 1;
            const Unicode& u = unicodeOf_[len == 2 ? (static_cast<uint32_t>(p[0]) << 8) | p[1] : p[0]];
            if (u.count == 0) return false;
            if (units + u.count + 1 > capacity) break;
            dest[units] = u.units[0];
            if (u.count == 2) dest[units + 1] = u.units[1];
            units += u.count;
            p += len;
        }
        return true;
    }

private:
    struct Local {
        uint8_t form[2] = {0, 0};
        uint8_t bytes = 0;  // 0: no local form
    };
    struct Unicode {
        zpunicode units[2] = {0, 0};
        uint8_t count = 0;  // 0: no UTF-16 form
    };
    static constexpr uint8_t kLong = 0xFF;

    // The tables filled on first use; after that one load, no call.
    void ensureFilled() {
        if (filled_.load(std::memory_order_acquire)) return;
        std::lock_guard guard(filling_);
        if (filled_.load(std::memory_order_relaxed)) return;
        fill();
        filled_.store(true, std::memory_order_release);
    }

    // Each character converted alone, once.
    void fill() {
        localOf_.resize(0x10000);
        for (uint32_t unit = 1; unit < 0x10000; ++unit) {
            if (unit >= 0xD800 && unit < 0xE000) continue;  // half a pair alone has no form
            uint8_t le[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
            char out[16];
            size_t n = toLocal_.one(le, 2, out, sizeof out);
            if (n >= 1 && n <= 2)
                localOf_[unit] = {{static_cast<uint8_t>(out[0]), static_cast<uint8_t>(n == 2 ? out[1] : 0)},
                                  static_cast<uint8_t>(n)};
            else if (n > 2) localOf_[unit].bytes = kLong;  // longer forms: through the converter
        }
        unicodeOf_.resize(doubleByte_ ? 0x10000 : 0x100);
        for (uint32_t code = 1; code < unicodeOf_.size(); ++code) {
            char in[2] = {static_cast<char>(code <= 0xFF ? code : code >> 8), static_cast<char>(code & 0xFF)};
            size_t inBytes = code <= 0xFF ? 1 : 2;
            // Two bytes only from a lead byte and a trail; a lead byte before the terminator is read alone.
            if (inBytes == 2 && (!leadByteOf932(static_cast<uint8_t>(in[0])) || in[1] == 0)) continue;
            char out[16];
            size_t n = fromLocal_.one(in, inBytes, out, sizeof out);
            if (n == 2 || n == 4) {
                auto unit = [&](size_t k) {
                    return static_cast<zpunicode>(static_cast<uint8_t>(out[2 * k]) |
                                                  (static_cast<uint8_t>(out[2 * k + 1]) << 8));
                };
                unicodeOf_[code] = {{unit(0), n == 4 ? unit(1) : zpunicode{0}}, static_cast<uint8_t>(n / 2)};
            }
        }
    }

    size_t slowConvert(CharConverter& c, const void* in, size_t inBytes, char* out, size_t outSize) {
        std::lock_guard guard(slow_);
        return c.one(in, inBytes, out, outSize);
    }

    std::string name_;
    bool doubleByte_;
    CharConverter toLocal_;
    CharConverter fromLocal_;
    std::mutex slow_;  // the converters keep state between calls
    std::mutex filling_;
    std::atomic<bool> filled_{false};
    std::vector<Local> localOf_;
    std::vector<Unicode> unicodeOf_;
};

// The code page of a name, its tables filled on first use and kept for the process.
CodePage& codePageNamed(const std::string& name) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<CodePage>> all;
    std::lock_guard hold(guard);
    auto& page = all[name];
    if (!page) page = std::make_unique<CodePage>(name);
    return *page;
}

CodePage& page() { return *world().page.load(std::memory_order_acquire); }

bool doubleByteNow() { return page().doubleByte(); }

// The local form of the UTF-16 string, its first cap bytes kept in a buffer of the caller's
// stack when they fit, which leaves the destination untouched if a character has none.
class Encoded {
public:
    ZPRESULT encode(const zpunicode* source, size_t cap) {
        char* out = stack_;
        if (cap > sizeof stack_) {
            heap_.resize(cap);
            out = heap_.data();
        }
        data_ = out;
        stored_ = cap;
        if (!page().encode(source, out, cap, total_)) return ZP_ERR_UNMAPPABLE_CHAR;
        if (total_ < stored_) stored_ = total_;
        return 0;
    }
    const char* data() const { return data_; }
    size_t stored() const { return stored_; }
    size_t total() const { return total_; }

private:
    char stack_[512];
    std::string heap_;
    const char* data_ = stack_;
    size_t stored_ = 0;
    size_t total_ = 0;
};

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

// The same cut of an encoded string, of which at least size bytes (or all) are kept.
size_t wholeCharPrefix(const Encoded& e, size_t size) {
    if (!doubleByteNow()) return std::min(e.total(), size - 1);
    const char* s = e.data();
    size_t n = 0;
    while (n < e.stored()) {
        size_t len = isLeadByte(static_cast<uint8_t>(s[n])) && n + 1 < e.stored() ? 2 : 1;
        if (n + len + 1 > size) break;
        n += len;
    }
    return n;
}

ZPRESULT standardToByte(char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length) {
    if (dest == nullptr || destSize == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    Encoded local;
    if (ZPRESULT rc = local.encode(source, destSize)) {
        dest[0] = 0;
        return rc;
    }
    size_t n = wholeCharPrefix(local, destSize);
    std::memcpy(dest, local.data(), n);
    std::memset(dest + n, 0, destSize - n);  // the service may write all destSize bytes
    if (length) *length = static_cast<uint32_t>(n);
    return 0;
}

// UTF-16 of the local string, stopping before capacity units (terminator included).
ZPRESULT decode(zpunicode* dest, uint32_t capacity, const char* source, uint32_t& units) {
    units = 0;
    if (dest == nullptr || capacity == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    if (!page().decode(dest, capacity, source, units)) {
        dest[units] = 0;
        return ZP_ERR_INVALID_LOCAL_TEXT;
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
    world().page.store(&codePageNamed(iconvName), std::memory_order_release);
}
const std::string& codePage() { return world().codePage; }
}  // namespace text

namespace {
[[maybe_unused]] const bool textReset = (onReset([] {
                                             TextWorld& w = world();
                                             w.codePage = "CP850";
                                             w.tablesLoaded = false;
                                             w.page.store(&codePageNamed("CP850"), std::memory_order_release);
                                         }),
                                         true);
}

ZPSIM_WORLD(ZPRESULT, ZPUSStandardUnicodeInit, (void)) { return 0; }
ZPSIM_WORLD(ZPRESULT, ZPUSStandardUnicodeRelease, (void)) { return 0; }
ZPSIM_WORLD(ZPRESULT, ZPUSUnicodeToByte, (char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length)) {
    return standardToByte(dest, destSize, source, length);
}
ZPSIM_WORLD(ZPRESULT, ZPUSUnicodeToBytePath,
            (char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length)) {
    return standardToByte(dest, destSize, source, length);
}
ZPSIM_WORLD(ZPRESULT, ZPUSByteToUnicode, (zpunicode * dest, uint32_t capacity, const char* source, uint32_t* length)) {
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
    Encoded local;
    if (ZPRESULT rc = local.encode(source, destSize)) {
        dest[0] = 0;
        return rc;
    }
    size_t n = local.total() < destSize ? local.total() : destSize - 1;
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
    if (string != nullptr && !doubleByteNow()) return static_cast<uint32_t>(std::strlen(string));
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
