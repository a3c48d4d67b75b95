/*
 * Flattens an attribute value into bytes and supplies test values to flatten. packedForm picks a
 * field order by syntax and appends through Out, which writes straight into the vector that
 * packedForm returns. Strings go in as bare terminated text, while byte blocks mostly get a count
 * first. sampleValues gives one value per syntax, and addSampleObject hangs those same values on a
 * directory object.
 */
#include "arbor_packed.h"

#include <string>

#include "arbor.h"
#include "dir_values.h"

namespace zpsim::world {

namespace {

// Little-endian reply bytes.
struct Out {
    // Borrowed, not owned: the vector must outlive the writer.
    std::vector<uint8_t>& bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    // Copies the integer's bytes as they lie in memory, so the order is little-endian on a
    // little-endian host.
    void u16(uint16_t v) { raw(&v, 2); }
    void u32(uint32_t v) { raw(&v, 4); }
    void raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    void str(const std::u16string& s) {
        u32(static_cast<uint32_t>(2 * s.size() + 2));
        raw(s.c_str(), 2 * s.size() + 2);
    }
    // The count leaves itself out: {2, 3} becomes 02 00 00 00 02 03, and an empty block is just
    // four zero bytes.
    void block(const std::vector<uint8_t>& b) {
        u32(static_cast<uint32_t>(b.size()));
        raw(b.data(), b.size());
    }
    // Packed strings carry no count.
    void text(const std::u16string& s) { raw(s.c_str(), 2 * s.size() + 2); }
};

// Numbers from ZP_SYNTAX_COUNT up also pack as text, so they never reach the switch in packedForm.
bool isPackedString(uint32_t s) { return isStringSyntax(s) || s >= ZP_SYNTAX_COUNT; }

}  // namespace

std::vector<uint8_t> packedForm(const AttrValue& v) {
    std::vector<uint8_t> bytes;
    Out out{bytes};
    // The three getters stand in an empty string, 0 or an empty block for a component the value
    // lacks, so a short value still packs every fixed field.
    auto s = [&](size_t i) { return i < v.strings.size() ? v.strings[i] : std::u16string(); };
    auto n = [&](size_t i) { return i < v.ints.size() ? v.ints[i] : 0u; };
    auto b = [&](size_t i) { return i < v.blocks.size() ? v.blocks[i] : std::vector<uint8_t>(); };
    // The text alone is the whole form: u"Ab" packs to 41 00 62 00 00 00.
    if (isPackedString(v.syntax)) {
        out.text(s(0));
        return bytes;
    }
    switch (v.syntax) {
    case ZP_SYNTAX_BOOLEAN:
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: out.u32(n(0)); break;
    case ZP_SYNTAX_OCTET_STRING:
    case ZP_SYNTAX_STREAM: out.block(b(0)); break;
    case ZP_SYNTAX_CASE_IGNORE_LIST:
        out.u32(static_cast<uint32_t>(v.strings.size()));
        for (auto& t : v.strings) out.text(t);
        break;
    case ZP_SYNTAX_FAX_NUMBER:
        out.text(s(0));
        out.u32(n(0));
        // The bytes go out without a count; the bit count before them tells the length. The
        // sample's 9 bits take two bytes.
        out.raw(b(0).data(), b(0).size());
        break;
    case ZP_SYNTAX_NET_ADDRESS:
        out.u32(n(0));
        out.block(b(0));
        break;
    case ZP_SYNTAX_OCTET_LIST:
        out.u32(static_cast<uint32_t>(v.blocks.size()));
        for (auto& blob : v.blocks) out.block(blob);
        break;
    case ZP_SYNTAX_EMAIL_ADDRESS:
        out.u32(n(0));
        out.text(s(0));
        break;
    case ZP_SYNTAX_PATH:
        out.u32(n(0));
        out.text(s(0));
        out.text(s(1));
        break;
    case ZP_SYNTAX_REPLICA_POINTER:
        out.text(s(0));
        out.u32(n(0));
        out.u32(n(1));
        out.u32(static_cast<uint32_t>(v.blocks.size()));
        // Address i takes its type from ints[2 + i], after the replica's type and number. The
        // sample ints {1, 3, 9, 1} give its two addresses the types 9 and 1.
        for (size_t i = 0; i < v.blocks.size(); ++i) {
            out.u32(n(2 + i));
            out.block(v.blocks[i]);
        }
        break;
    case ZP_SYNTAX_OBJECT_ACL:
        out.text(s(0));
        out.text(s(1));
        out.u32(n(0));
        break;
    case ZP_SYNTAX_POSTAL_ADDRESS:
        // The number of lines is fixed: a missing line packs as a lone terminator, and strings
        // past the last line are left out.
        for (size_t i = 0; i < ZP_DS_POSTAL_ADDRESS_LINES; ++i) out.text(s(i));
        break;
    // Eight bytes in all: {0x80000001, 3, 0xFFFF} packs to 01 00 00 80 03 00 FF FF.
    case ZP_SYNTAX_TIMESTAMP:
        out.u32(n(0));
        out.u16(static_cast<uint16_t>(n(1)));
        out.u16(static_cast<uint16_t>(n(2)));
        break;
    case ZP_SYNTAX_BACK_LINK:
        out.u32(n(0));
        out.text(s(0));
        break;
    case ZP_SYNTAX_TYPED_NAME:
        out.text(s(0));
        out.u32(n(0));
        out.u32(n(1));
        break;
    case ZP_SYNTAX_HOLD:
        out.text(s(0));
        out.u32(n(0));
        break;
    case ZP_SYNTAX_UNKNOWN:
        out.text(s(0));
        out.u32(n(0));
        out.block(b(0));
        break;
    default: break;
    }
    return bytes;
}

std::vector<AttrValue> sampleValues() {
    // Each row lists syntax, strings, ints and blocks in the member order of AttrValue, so
    // reordering that struct would change what the rows mean.
    return {
        {0, {u"Old Attribute"}, {99}, {{0xDE, 0xAD}}},
        {1, {u"CN=Admin.O=Zephra"}, {}, {}},
        {2, {u"Exact Case \u0100"}, {}, {}},  // units above 0xFF
        {3, {u"ignore case \u4E00"}, {}, {}},
        {4, {u"Printable"}, {}, {}},
        {5, {u"0123 456"}, {}, {}},
        {6, {u"first", u"s\u0101cond", u"third \u4E01"}, {}, {}},
        {7, {}, {1}, {}},
        {8, {}, {0xFFFFFFF6}, {}},
        {9, {}, {}, {{0, 1, 2, 0xFF}}},
        {10, {u"+44 1234 5678"}, {}, {}},
        {11, {u"+44 9876"}, {9}, {{0xA5, 0x01}}},
        {12, {}, {9}, {{192, 168, 0, 7, 0x01, 0x51}}},
        {13, {}, {}, {{1}, {2, 3}, {}}},
        {14, {u"admin@zephra.example"}, {2}, {}},
        {15, {u"SYS", u"PUBLIC/REPORTS"}, {1}, {}},
        {16, {u"CN=ZEPHRA1.O=Zephra"}, {1, 3, 9, 1}, {{10, 0, 0, 1}, {0xC0}}},
        {17, {u"[Entry Rights]", u"CN=Alice.OU=Staff.O=Zephra"}, {0x1F}, {}},
        {18, {u"Zephra Ltd", u"1 Tree Road", u"Arbor", u"", u"", u"ZE1"}, {}, {}},
        {19, {}, {0x80000001, 3, 0xFFFF}, {}},
        {20, {u"User"}, {}, {}},
        {21, {}, {}, {{}}},
        {22, {}, {12}, {}},
        {23, {u"CN=ZEPHRA2.O=Zephra"}, {0x2A}, {}},
        {24, {}, {1700000000}, {}},
        {25, {u"CN=Typed.O=Zephra"}, {4, 60}, {}},
        {26, {u"CN=Holder.O=Zephra"}, {250}, {}},
        {27, {}, {3600}, {}},
    };
}

void addSampleObject(Arbor& arbor) {
    ArborObject samples;
    samples.name = u"CN=Samples.O=Zephra";
    samples.baseClass = u"User";
    // The attribute's name and its syntax both come from the value, so a row added to sampleValues
    // shows up here by itself.
    for (AttrValue& v : sampleValues())
        samples.attributes.push_back({u"Sample " + widen(std::to_string(v.syntax)), v.syntax, {v}});
    arbor.add(std::move(samples));
}

}  // namespace zpsim::world
