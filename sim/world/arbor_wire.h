// The byte form of directory replies, written and read in one place.
//
// Reply data is packed little-endian. A string is a 32-bit byte count (terminator included)
// followed by its UTF-16 units and a zero unit; a block is a 32-bit count and the bytes. Many
// items begin with an alignment step that pads to a 4-byte boundary of the data. The layouts:
//
//   reply of ZPDSRead:      u32 count; count attribute records
//   attribute record:       info type 0: align; string name
//                           info type 1: align; u32 syntax; string name; align; u32 value count;
//                                        value count values (each: align; value, see values)
//   reply of ZPDSList:      u32 count; count entry records
//   reply of ZPDSSearch:    u32 count; count times (entry record; align; u32 attribute count;
//                           attribute records of the search's info type)
//   entry record:           align; u32 output flags; one item per flag bit set, in bit order:
//                           0x2..0x10, 0x80..0x400 u32; 0x20, 0x40 time stamp (u32, u16, u16);
//                           0x800 string (no alignment step); 0x1000..0x8000 and 0x20000
//                           align, string; 0x10000, 0x40000, 0x80000 align, u32
//
// Items of a reply never straddle two buffers: a long reply continues in the next call with
// the next whole item.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zpsim::world {

class WireWriter {
public:
    std::vector<uint8_t> bytes;

    size_t size() const { return bytes.size(); }
    void align() {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void string(const std::u16string& s) {
        u32(static_cast<uint32_t>(2 * s.size() + 2));
        // Grown once for the whole string, then filled.
        size_t at = bytes.size();
        bytes.resize(at + 2 * s.size() + 2);
        uint8_t* out = bytes.data() + at;
        for (char16_t c : s) {
            *out++ = static_cast<uint8_t>(c);
            *out++ = static_cast<uint8_t>(c >> 8);
        }
        out[0] = out[1] = 0;
    }
    void block(const std::vector<uint8_t>& b) {
        u32(static_cast<uint32_t>(b.size()));
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    void raw(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    void patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

// Reads at a cursor up to a limit; alignment counts from base. A read past the limit fails:
// ok() turns false and the cursor stays.
class WireReader {
public:
    WireReader(const uint8_t* base, const uint8_t* cursor, const uint8_t* limit)
        : base_(base), cur_(cursor), limit_(limit) {}

    bool ok() const { return ok_; }
    const uint8_t* cursor() const { return cur_; }
    size_t remaining() const { return cur_ < limit_ ? static_cast<size_t>(limit_ - cur_) : 0; }
    void align() {
        size_t offset = static_cast<size_t>(cur_ - base_);
        size_t pad = (4 - offset % 4) % 4;
        if (pad > remaining()) {
            ok_ = false;
            return;
        }
        cur_ += pad;
    }
    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    std::u16string string() {
        uint32_t count = u32();
        if (!ok_ || count > remaining()) return fail<std::u16string>();
        std::u16string s;
        for (uint32_t i = 0; i + 1 < count; i += 2) {
            char16_t c = static_cast<char16_t>(cur_[i] | cur_[i + 1] << 8);
            s.push_back(c);
        }
        if (!s.empty() && s.back() == 0) s.pop_back();
        cur_ += count;
        return s;
    }
    std::vector<uint8_t> block() {
        uint32_t count = u32();
        if (!ok_ || count > remaining()) return fail<std::vector<uint8_t>>();
        std::vector<uint8_t> b(cur_, cur_ + count);
        cur_ += count;
        return b;
    }

private:
    uint64_t take(size_t n) {
        if (!ok_ || n > remaining()) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(cur_[i]) << (8 * i);
        cur_ += n;
        return v;
    }
    template <class T>
    T fail() {
        ok_ = false;
        return T{};
    }
    const uint8_t* base_;
    const uint8_t* cur_;
    const uint8_t* limit_;
    bool ok_ = true;
};

}  // namespace zpsim::world
