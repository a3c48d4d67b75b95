// Parts of a value by syntax (strings / ints / blobs):
//   string syntaxes 1-5, 10, 20: s0          0 Unknown: s0 name, i0 syntax id, b0 bytes
//   6 Case Ignore List: s0..sn               7 Boolean: i0 (the byte)
//   8, 22, 24, 27: i0                        9 Octet String, 21 Stream: b0
//   11 Fax: s0 number, i0 bit count, b0      12 Net Address: i0 type, b0
//   13 Octet List: b0..bn                    14 E-mail: i0 type, s0
//   15 Path: i0 name space, s0 volume, s1    16 Replica Pointer: s0 server, i0 type, i1 number,
//   17 ACL: s0 attribute, s1 subject, i0        then per address i(2+k) type and bk bytes
//   18 Postal Address: s0..s5                19 Timestamp: i0 seconds, i1 replica, i2 event
//   23 Back Link: i0 remote id, s0           25 Typed Name: s0, i0 level, i1 interval
//   26 Hold: s0, i0 amount
#include "arbor_values.h"

#include <cstring>

#include "dir_values.h"

namespace zpsim::world {

namespace {

std::u16string textAt(const zpunicode* s) { return s != nullptr ? std::u16string(s) : std::u16string(); }
std::vector<uint8_t> bytesAt(const uint8_t* p, uint32_t n) {
    return p != nullptr ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>(n, 0);
}

bool isStringSyntax(uint32_t s) {
    return s == 1 || s == 2 || s == 3 || s == 4 || s == 5 || s == 10 || s == 20 || s >= ZP_SYNTAX_COUNT;
}

// Lays a record out (or measures it when base is null): pieces placed one after another, each
// on the alignment its type needs.
class Area {
public:
    explicit Area(uint8_t* base) : base_(base) {}
    size_t size() const { return pos_; }
    template <class T>
    T* place(size_t count = 1) {
        pos_ = (pos_ + alignof(T) - 1) / alignof(T) * alignof(T);
        T* at = base_ ? reinterpret_cast<T*>(base_ + pos_) : nullptr;
        pos_ += sizeof(T) * count;
        return at;
    }
    zpunicode* string(const std::u16string& s) {
        zpunicode* at = place<zpunicode>(s.size() + 1);
        if (at) std::memcpy(at, s.c_str(), (s.size() + 1) * 2);
        return at;
    }
    uint8_t* bytes(const std::vector<uint8_t>& b) {
        if (b.empty()) return nullptr;
        uint8_t* at = place<uint8_t>(b.size());
        if (at) std::memcpy(at, b.data(), b.size());
        return at;
    }

private:
    uint8_t* base_;
    size_t pos_ = 0;
};

template <class T, class F>
void with(Area& a, F fill) {
    T* r = a.place<T>();
    T v{};
    fill(v);
    if (r) *r = v;
}

void layout(const AttrValue& v, Area& a) {
    auto s = [&](size_t i) { return i < v.strings.size() ? v.strings[i] : std::u16string(); };
    auto n = [&](size_t i) { return i < v.ints.size() ? v.ints[i] : 0u; };
    auto b = [&](size_t i) { return i < v.blobs.size() ? v.blobs[i] : std::vector<uint8_t>(); };
    if (isStringSyntax(v.syntax)) {
        a.string(s(0));
        return;
    }
    switch (v.syntax) {
    case ZP_SYNTAX_BOOLEAN: {  // the client's Boolean is the one byte
        uint8_t* r = a.place<uint8_t>();
        if (r) *r = static_cast<uint8_t>(n(0));
        return;
    }
    case ZP_SYNTAX_INTEGER: case ZP_SYNTAX_COUNTER: case ZP_SYNTAX_TIME: case ZP_SYNTAX_INTERVAL:
        with<ZPDSInteger>(a, [&](auto& r) { r.value = n(0); });
        return;
    case ZP_SYNTAX_OCTET_STRING: case ZP_SYNTAX_STREAM: {
        auto* r = a.place<ZPDSOctetString>();
        auto blob = b(0);
        uint8_t* data = a.bytes(blob);
        if (r) *r = {static_cast<uint32_t>(blob.size()), data};
        return;
    }
    case ZP_SYNTAX_CASE_IGNORE_LIST: {
        ZPDSCaseIgnoreList* previous = nullptr;
        size_t count = std::max<size_t>(v.strings.size(), 1);
        for (size_t i = 0; i < count; ++i) {
            auto* node = a.place<ZPDSCaseIgnoreList>();
            zpunicode* text = i < v.strings.size() ? a.string(v.strings[i]) : nullptr;
            if (node) *node = {nullptr, text};
            if (previous) previous->next = node;
            previous = node;
        }
        return;
    }
    case ZP_SYNTAX_OCTET_LIST: {
        ZPDSOctetList* previous = nullptr;
        size_t count = std::max<size_t>(v.blobs.size(), 1);
        for (size_t i = 0; i < count; ++i) {
            auto* node = a.place<ZPDSOctetList>();
            auto blob = b(i);
            uint8_t* data = a.bytes(blob);
            if (node) *node = {nullptr, static_cast<uint32_t>(blob.size()), data};
            if (previous) previous->next = node;
            previous = node;
        }
        return;
    }
    case ZP_SYNTAX_FAX_NUMBER: {
        auto* r = a.place<ZPDSFaxNumber>();
        zpunicode* number = a.string(s(0));
        uint8_t* parameters = a.bytes(b(0));
        if (r) *r = {number, n(0), parameters};
        return;
    }
    case ZP_SYNTAX_NET_ADDRESS: {
        auto* r = a.place<ZPDSNetAddress>();
        auto blob = b(0);
        uint8_t* data = a.bytes(blob);
        if (r) *r = {n(0), static_cast<uint32_t>(blob.size()), data};
        return;
    }
    case ZP_SYNTAX_EMAIL_ADDRESS: {
        auto* r = a.place<ZPDSEMailAddress>();
        zpunicode* text = a.string(s(0));
        if (r) *r = {n(0), text};
        return;
    }
    case ZP_SYNTAX_PATH: {
        auto* r = a.place<ZPDSPath>();
        zpunicode* volume = a.string(s(0));
        zpunicode* path = a.string(s(1));
        if (r) *r = {n(0), volume, path};
        return;
    }
    case ZP_SYNTAX_REPLICA_POINTER: {
        uint32_t count = static_cast<uint32_t>(v.blobs.size());
        auto* head = a.place<uint8_t>(offsetof(ZPDSReplicaPointer, replicaAddressHint));
        auto* addresses = a.place<ZPDSNetAddress>(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* data = a.bytes(v.blobs[i]);
            if (addresses) addresses[i] = {n(2 + i), static_cast<uint32_t>(v.blobs[i].size()), data};
        }
        zpunicode* server = a.string(s(0));
        if (head) {
            auto* r = reinterpret_cast<ZPDSReplicaPointer*>(head);
            r->serverName = server;
            r->replicaType = n(0);
            r->replicaNumber = n(1);
            r->addressCount = count;
        }
        return;
    }
    case ZP_SYNTAX_OBJECT_ACL: {
        auto* r = a.place<ZPDSObjectACL>();
        zpunicode* attribute = a.string(s(0));
        zpunicode* subject = a.string(s(1));
        if (r) *r = {attribute, subject, n(0)};
        return;
    }
    case ZP_SYNTAX_POSTAL_ADDRESS: {
        auto* r = a.place<ZPDSPostalAddress>();
        for (size_t i = 0; i < ZP_DS_POSTAL_ADDRESS_LINES; ++i) {
            zpunicode* line = a.string(s(i));
            if (r) r->lines[i] = line;
        }
        return;
    }
    case ZP_SYNTAX_TIMESTAMP:
        with<ZPDSTimestamp>(a, [&](auto& r) {
            r = {n(0), static_cast<uint16_t>(n(1)), static_cast<uint16_t>(n(2))};
        });
        return;
    case ZP_SYNTAX_BACK_LINK: {
        auto* r = a.place<ZPDSBackLink>();
        zpunicode* name = a.string(s(0));
        if (r) *r = {n(0), name};
        return;
    }
    case ZP_SYNTAX_TYPED_NAME: {
        auto* r = a.place<ZPDSTypedName>();
        zpunicode* name = a.string(s(0));
        if (r) *r = {name, n(0), n(1)};
        return;
    }
    case ZP_SYNTAX_HOLD: {
        auto* r = a.place<ZPDSHold>();
        zpunicode* name = a.string(s(0));
        if (r) *r = {name, n(0)};
        return;
    }
    case ZP_SYNTAX_UNKNOWN: {
        auto* r = a.place<ZPDSUnknown>();
        zpunicode* name = a.string(s(0));
        auto blob = b(0);
        uint8_t* data = a.bytes(blob);
        if (r) *r = {name, n(0), static_cast<uint32_t>(blob.size()), data};
        return;
    }
    default:
        return;
    }
}

// Little-endian reply bytes.
struct Out {
    std::vector<uint8_t>& bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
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
    void block(const std::vector<uint8_t>& b) {
        u32(static_cast<uint32_t>(b.size()));
        raw(b.data(), b.size());
    }
    // Packed strings carry no count.
    void text(const std::u16string& s) { raw(s.c_str(), 2 * s.size() + 2); }
};

}  // namespace

AttrValue valueFromRecord(uint32_t syntax, const void* record) {
    AttrValue v;
    v.syntax = syntax;
    auto& s = v.strings;
    auto& n = v.ints;
    auto& b = v.blobs;
    if (isStringSyntax(syntax)) {
        s.push_back(textAt(static_cast<const zpunicode*>(record)));
        return v;
    }
    switch (syntax) {
    case ZP_SYNTAX_BOOLEAN: n = {static_cast<const ZPDSBoolean*>(record)->value}; break;
    case ZP_SYNTAX_INTEGER: case ZP_SYNTAX_COUNTER: case ZP_SYNTAX_TIME: case ZP_SYNTAX_INTERVAL:
        n = {static_cast<const ZPDSInteger*>(record)->value};
        break;
    case ZP_SYNTAX_OCTET_STRING: case ZP_SYNTAX_STREAM: {
        auto* r = static_cast<const ZPDSOctetString*>(record);
        b = {bytesAt(r->data, r->length)};
        break;
    }
    case ZP_SYNTAX_CASE_IGNORE_LIST:
        for (auto* node = static_cast<const ZPDSCaseIgnoreList*>(record); node; node = node->next)
            if (node->string) s.push_back(node->string);
        break;
    case ZP_SYNTAX_OCTET_LIST:
        for (auto* node = static_cast<const ZPDSOctetList*>(record); node; node = node->next)
            if (node->data || node->next || node != record) b.push_back(bytesAt(node->data, node->length));
        break;
    case ZP_SYNTAX_FAX_NUMBER: {
        auto* r = static_cast<const ZPDSFaxNumber*>(record);
        s = {textAt(r->telephoneNumber)};
        n = {r->bitCount};
        b = {bytesAt(r->parameters, (r->bitCount + 7) / 8)};
        break;
    }
    case ZP_SYNTAX_NET_ADDRESS: {
        auto* r = static_cast<const ZPDSNetAddress*>(record);
        n = {r->type};
        b = {bytesAt(r->address, r->length)};
        break;
    }
    case ZP_SYNTAX_EMAIL_ADDRESS: {
        auto* r = static_cast<const ZPDSEMailAddress*>(record);
        n = {r->type};
        s = {textAt(r->address)};
        break;
    }
    case ZP_SYNTAX_PATH: {
        auto* r = static_cast<const ZPDSPath*>(record);
        n = {r->nameSpaceType};
        s = {textAt(r->volumeName), textAt(r->path)};
        break;
    }
    case ZP_SYNTAX_REPLICA_POINTER: {
        auto* r = static_cast<const ZPDSReplicaPointer*>(record);
        s = {textAt(r->serverName)};
        n = {r->replicaType, r->replicaNumber};
        const ZPDSNetAddress* addresses = r->replicaAddressHint;
        for (uint32_t i = 0; i < r->addressCount; ++i) {
            n.push_back(addresses[i].type);
            b.push_back(bytesAt(addresses[i].address, addresses[i].length));
        }
        break;
    }
    case ZP_SYNTAX_OBJECT_ACL: {
        auto* r = static_cast<const ZPDSObjectACL*>(record);
        s = {textAt(r->protectedAttrName), textAt(r->subjectName)};
        n = {r->privileges};
        break;
    }
    case ZP_SYNTAX_POSTAL_ADDRESS:
        for (const zpunicode* line : static_cast<const ZPDSPostalAddress*>(record)->lines) s.push_back(textAt(line));
        break;
    case ZP_SYNTAX_TIMESTAMP: {
        auto* r = static_cast<const ZPDSTimestamp*>(record);
        n = {r->wholeSeconds, r->replicaNumber, r->eventId};
        break;
    }
    case ZP_SYNTAX_BACK_LINK: {
        auto* r = static_cast<const ZPDSBackLink*>(record);
        n = {r->remoteId};
        s = {textAt(r->objectName)};
        break;
    }
    case ZP_SYNTAX_TYPED_NAME: {
        auto* r = static_cast<const ZPDSTypedName*>(record);
        s = {textAt(r->objectName)};
        n = {r->level, r->interval};
        break;
    }
    case ZP_SYNTAX_HOLD: {
        auto* r = static_cast<const ZPDSHold*>(record);
        s = {textAt(r->objectName)};
        n = {r->amount};
        break;
    }
    case ZP_SYNTAX_UNKNOWN: {
        auto* r = static_cast<const ZPDSUnknown*>(record);
        s = {textAt(r->attributeName)};
        n = {r->syntaxId};
        b = {bytesAt(r->value, r->length)};
        break;
    }
    default:
        break;
    }
    return v;
}

uint32_t recordSize(const AttrValue& value) {
    Area measure(nullptr);
    layout(value, measure);
    return static_cast<uint32_t>(measure.size());
}

void writeRecord(const AttrValue& value, void* area, uint32_t size) {
    std::memset(area, 0, size);
    if (recordSize(value) > size) return;
    Area a(static_cast<uint8_t*>(area));
    layout(value, a);
}

void appendReplyValue(const AttrValue& v, std::vector<uint8_t>& bytes) {
    Out out{bytes};
    out.align();
    auto s = [&](size_t i) { return i < v.strings.size() ? v.strings[i] : std::u16string(); };
    auto n = [&](size_t i) { return i < v.ints.size() ? v.ints[i] : 0u; };
    auto b = [&](size_t i) { return i < v.blobs.size() ? v.blobs[i] : std::vector<uint8_t>(); };
    if (isStringSyntax(v.syntax)) return out.str(s(0));
    if (v.syntax == ZP_SYNTAX_OCTET_STRING) return out.block(b(0));
    if (v.syntax == ZP_SYNTAX_STREAM) return out.u32(0);
    // The other syntaxes: a length, then the parts; the inner alignment steps count from the
    // reply's start, which the inner bytes keep since the length is 4 bytes at a boundary.
    std::vector<uint8_t> inner;
    Out in{inner};
    switch (v.syntax) {
    case ZP_SYNTAX_UNKNOWN: in.str(s(0)); in.align(); in.u32(n(0)); in.block(b(0)); break;
    case ZP_SYNTAX_CASE_IGNORE_LIST:
    case ZP_SYNTAX_POSTAL_ADDRESS:
        in.u32(static_cast<uint32_t>(v.strings.size()));
        for (auto& t : v.strings) { in.align(); in.str(t); }
        break;
    case ZP_SYNTAX_BOOLEAN: in.u8(static_cast<uint8_t>(n(0))); break;
    case ZP_SYNTAX_INTEGER: case ZP_SYNTAX_COUNTER: case ZP_SYNTAX_TIME: case ZP_SYNTAX_INTERVAL: in.u32(n(0)); break;
    case ZP_SYNTAX_FAX_NUMBER: in.str(s(0)); in.align(); in.u32(n(0)); in.block(b(0)); break;
    case ZP_SYNTAX_NET_ADDRESS: in.u32(n(0)); in.block(b(0)); break;
    case ZP_SYNTAX_OCTET_LIST:
        in.u32(static_cast<uint32_t>(v.blobs.size()));
        for (auto& blob : v.blobs) { in.align(); in.block(blob); }
        break;
    case ZP_SYNTAX_EMAIL_ADDRESS: in.u32(n(0)); in.str(s(0)); break;
    case ZP_SYNTAX_PATH: in.u32(n(0)); in.str(s(0)); in.align(); in.str(s(1)); break;
    case ZP_SYNTAX_REPLICA_POINTER:
        in.str(s(0)); in.align(); in.u32(n(0)); in.u32(n(1));
        in.u32(static_cast<uint32_t>(v.blobs.size()));
        for (size_t i = 0; i < v.blobs.size(); ++i) { in.align(); in.u32(n(2 + i)); in.block(v.blobs[i]); }
        break;
    case ZP_SYNTAX_OBJECT_ACL: in.str(s(0)); in.align(); in.str(s(1)); in.align(); in.u32(n(0)); break;
    case ZP_SYNTAX_TIMESTAMP: in.u32(n(0)); in.u16(static_cast<uint16_t>(n(1))); in.u16(static_cast<uint16_t>(n(2))); break;
    case ZP_SYNTAX_BACK_LINK: in.u32(n(0)); in.str(s(0)); break;
    case ZP_SYNTAX_TYPED_NAME: in.u32(n(0)); in.u32(n(1)); in.str(s(0)); break;
    case ZP_SYNTAX_HOLD: in.u32(n(0)); in.str(s(0)); break;
    default: break;
    }
    out.u32(static_cast<uint32_t>(inner.size()));
    out.raw(inner.data(), inner.size());
}

std::vector<uint8_t> packedForm(const AttrValue& v) {
    std::vector<uint8_t> bytes;
    Out out{bytes};
    auto s = [&](size_t i) { return i < v.strings.size() ? v.strings[i] : std::u16string(); };
    auto n = [&](size_t i) { return i < v.ints.size() ? v.ints[i] : 0u; };
    auto b = [&](size_t i) { return i < v.blobs.size() ? v.blobs[i] : std::vector<uint8_t>(); };
    if (isStringSyntax(v.syntax)) {
        out.text(s(0));
        return bytes;
    }
    switch (v.syntax) {
    case ZP_SYNTAX_BOOLEAN: case ZP_SYNTAX_INTEGER: case ZP_SYNTAX_COUNTER: case ZP_SYNTAX_TIME: case ZP_SYNTAX_INTERVAL:
        out.u32(n(0));
        break;
    case ZP_SYNTAX_OCTET_STRING: case ZP_SYNTAX_STREAM: out.block(b(0)); break;
    case ZP_SYNTAX_CASE_IGNORE_LIST:
        out.u32(static_cast<uint32_t>(v.strings.size()));
        for (auto& t : v.strings) out.text(t);
        break;
    case ZP_SYNTAX_FAX_NUMBER: out.text(s(0)); out.u32(n(0)); out.raw(b(0).data(), b(0).size()); break;
    case ZP_SYNTAX_NET_ADDRESS: out.u32(n(0)); out.block(b(0)); break;
    case ZP_SYNTAX_OCTET_LIST:
        out.u32(static_cast<uint32_t>(v.blobs.size()));
        for (auto& blob : v.blobs) out.block(blob);
        break;
    case ZP_SYNTAX_EMAIL_ADDRESS: out.u32(n(0)); out.text(s(0)); break;
    case ZP_SYNTAX_PATH: out.u32(n(0)); out.text(s(0)); out.text(s(1)); break;
    case ZP_SYNTAX_REPLICA_POINTER:
        out.text(s(0)); out.u32(n(0)); out.u32(n(1)); out.u32(static_cast<uint32_t>(v.blobs.size()));
        for (size_t i = 0; i < v.blobs.size(); ++i) { out.u32(n(2 + i)); out.block(v.blobs[i]); }
        break;
    case ZP_SYNTAX_OBJECT_ACL: out.text(s(0)); out.text(s(1)); out.u32(n(0)); break;
    case ZP_SYNTAX_POSTAL_ADDRESS:
        for (size_t i = 0; i < ZP_DS_POSTAL_ADDRESS_LINES; ++i) out.text(s(i));
        break;
    case ZP_SYNTAX_TIMESTAMP: out.u32(n(0)); out.u16(static_cast<uint16_t>(n(1))); out.u16(static_cast<uint16_t>(n(2))); break;
    case ZP_SYNTAX_BACK_LINK: out.u32(n(0)); out.text(s(0)); break;
    case ZP_SYNTAX_TYPED_NAME: out.text(s(0)); out.u32(n(0)); out.u32(n(1)); break;
    case ZP_SYNTAX_HOLD: out.text(s(0)); out.u32(n(0)); break;
    case ZP_SYNTAX_UNKNOWN: out.text(s(0)); out.u32(n(0)); out.block(b(0)); break;
    default: break;
    }
    return bytes;
}

std::vector<AttrValue> sampleValues() {
    return {
        {0, {u"Old Attribute"}, {99}, {{0xDE, 0xAD}}},
        {1, {u"CN=Admin.O=Zephra"}, {}, {}},
        {2, {u"Exact Case"}, {}, {}},
        {3, {u"ignore case"}, {}, {}},
        {4, {u"Printable"}, {}, {}},
        {5, {u"0123 456"}, {}, {}},
        {6, {u"first", u"second", u"third"}, {}, {}},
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

}  // namespace zpsim::world
