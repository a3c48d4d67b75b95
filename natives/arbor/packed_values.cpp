// Single attribute values as packed byte arrays: the fields of the client's value record end to
// end, with what its pointers point to copied in their place. Records built from a packed form
// sit at the start of one heap block that also holds everything they point to, so one free
// releases the value. A packed form is untrusted: every count, length and terminator is checked
// against the array before anything is built.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "arbor.h"
#include "dir_values.h"
#include "frame.h"
#include "heap.h"

namespace jkrp::arbor {

namespace {

// The parameter bytes of a fax number's bit count, without overflow where size_t is 32 bits.
size_t parameterBytes(uint32_t bitCount) { return static_cast<size_t>((uint64_t{bitCount} + 7) / 8); }

bool isStringSyntax(int64_t id) {
    switch (id) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 20: return true;
    default: return id < 0 || id >= ZP_SYNTAX_COUNT;
    }
}

// ---------------------------------------------------------------------------------------------
// Record -> packed form. The client wrote the record and everything it points to into an area of
// the size it reported, so each field, pointer, length, chain node and terminator is held
// against that area, and the bytes copied through pointers against its size (aliased pointers
// cannot multiply it). A record that reaches outside its area packs to nothing. Writes stop at
// the output's end; `pos` keeps counting, so a form that does not fit is measured and written
// again into an area of its own size.

class Packer {
public:
    Packer(uint8_t* out, size_t capacity, const void* area, size_t areaSize)
        : out_(out), capacity_(capacity), area_(reinterpret_cast<uintptr_t>(area)), areaSize_(areaSize) {}
    size_t size() const { return pos_; }
    bool within() const { return within_; }

    // The T at `at`, copied out (it need not be aligned) when all of it lies within the area.
    template <class T>
    bool load(const void* at, T& out, size_t n = sizeof(T)) {
        if (!holds(at, n)) return false;
        std::memcpy(&out, at, n);
        return true;
    }
    // `n` bytes that a record points to.
    void from(const void* data, size_t n) {
        if (n == 0) return;
        if (!holds(data, n) || n > areaSize_ - copied_) return fail();
        copied_ += n;
        put(data, n);
    }
    void u32(uint32_t v) { put(&v, 4); }
    void u16(uint16_t v) { put(&v, 2); }
    // A string a record points to (null packs as an empty one), with its terminator.
    void string(const zpunicode* s) {
        if (s == nullptr) return u16(0);
        auto at = reinterpret_cast<uintptr_t>(s);
        if (!holds(s, 2)) return fail();
        size_t room = (area_ + areaSize_ - at) / 2, units = 0;
        for (uint16_t unit = 1; units < room; ++units) {
            std::memcpy(&unit, s + units, 2);
            if (unit == 0) return from(s, 2 * (units + 1));
        }
        fail();  // no terminator inside the area
    }
    // A chain's count goes in front of its items once the walk has counted them.
    size_t mark() {
        size_t at = pos_;
        u32(0);
        return at;
    }
    void patch(size_t at, uint32_t v) {
        if (at + 4 <= capacity_) std::memcpy(out_ + at, &v, 4);
    }
    void fail() { within_ = false; }

private:
    bool holds(const void* p, size_t n) {
        auto at = reinterpret_cast<uintptr_t>(p);
        bool inside = p != nullptr && at >= area_ && at - area_ <= areaSize_ && n <= areaSize_ - (at - area_);
        if (!inside) fail();
        return inside;
    }
    void put(const void* data, size_t n) {
        if (within_ && pos_ <= capacity_ && n <= capacity_ - pos_) std::memcpy(out_ + pos_, data, n);
        pos_ += n;
    }
    uint8_t* out_;
    size_t capacity_;
    uintptr_t area_;
    size_t areaSize_;
    size_t pos_ = 0;
    size_t copied_ = 0;
    bool within_ = true;
};

// A chain lies inside the area, so it has at most size / node-size nodes; a longer walk is a
// chain that loops.
template <class Node, class Item>
void packChain(Packer& p, const void* first, size_t areaSize, Item item) {
    size_t at = p.mark();
    uint32_t count = 0;
    Node node{};
    for (const void* n = first; n != nullptr && p.within(); n = node.next, ++count) {
        if (count > areaSize / sizeof node) return p.fail();
        if (!p.load(n, node)) return;
        item(node);
    }
    p.patch(at, count);
}

void pack(Packer& p, const void* value, uint32_t syntaxId, uint32_t size) {
    switch (syntaxId) {
    case ZP_SYNTAX_BOOLEAN: {
        ZPDSBoolean v{};
        if (p.load(value, v, sizeof v.value)) p.u32(v.value);
        return;
    }
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: {
        ZPDSInteger v{};
        if (p.load(value, v)) p.u32(v.value);
        return;
    }
    case ZP_SYNTAX_OCTET_STRING:
    case ZP_SYNTAX_STREAM: {
        ZPDSOctetString v{};
        if (!p.load(value, v)) return;
        p.u32(v.length);
        p.from(v.data, v.length);
        return;
    }
    case ZP_SYNTAX_CASE_IGNORE_LIST:
        packChain<ZPDSCaseIgnoreList>(p, value, size, [&](const ZPDSCaseIgnoreList& n) { p.string(n.string); });
        return;
    case ZP_SYNTAX_FAX_NUMBER: {
        ZPDSFaxNumber v{};
        if (!p.load(value, v)) return;
        p.string(v.telephoneNumber);
        p.u32(v.bitCount);
        p.from(v.parameters, parameterBytes(v.bitCount));
        return;
    }
    case ZP_SYNTAX_NET_ADDRESS: {
        ZPDSNetAddress v{};
        if (!p.load(value, v)) return;
        p.u32(v.type);
        p.u32(v.length);
        p.from(v.address, v.length);
        return;
    }
    case ZP_SYNTAX_OCTET_LIST:
        packChain<ZPDSOctetList>(p, value, size, [&](const ZPDSOctetList& n) {
            p.u32(n.length);
            p.from(n.data, n.length);
        });
        return;
    case ZP_SYNTAX_EMAIL_ADDRESS: {
        ZPDSEMailAddress v{};
        if (!p.load(value, v)) return;
        p.u32(v.type);
        p.string(v.address);
        return;
    }
    case ZP_SYNTAX_PATH: {
        ZPDSPath v{};
        if (!p.load(value, v)) return;
        p.u32(v.nameSpaceType);
        p.string(v.volumeName);
        p.string(v.path);
        return;
    }
    case ZP_SYNTAX_REPLICA_POINTER: {
        // The head, then addressCount address records from its end on.
        constexpr size_t kHead = offsetof(ZPDSReplicaPointer, replicaAddressHint);
        ZPDSReplicaPointer v{};
        if (!p.load(value, v, kHead)) return;
        p.string(v.serverName);
        p.u32(v.replicaType);
        p.u32(v.replicaNumber);
        p.u32(v.addressCount);
        auto* addresses = static_cast<const uint8_t*>(value) + kHead;
        if (v.addressCount > (size - kHead) / sizeof(ZPDSNetAddress)) return p.fail();
        for (uint32_t i = 0; i < v.addressCount && p.within(); ++i) {
            ZPDSNetAddress a{};
            if (!p.load(addresses + i * sizeof a, a)) return;
            p.u32(a.type);
            p.u32(a.length);
            p.from(a.address, a.length);
        }
        return;
    }
    case ZP_SYNTAX_OBJECT_ACL: {
        ZPDSObjectACL v{};
        if (!p.load(value, v)) return;
        p.string(v.protectedAttrName);
        p.string(v.subjectName);
        p.u32(v.privileges);
        return;
    }
    case ZP_SYNTAX_POSTAL_ADDRESS: {
        ZPDSPostalAddress v{};
        if (!p.load(value, v)) return;
        for (const zpunicode* line : v.lines) p.string(line);
        return;
    }
    case ZP_SYNTAX_TIMESTAMP: {
        ZPDSTimestamp v{};
        if (!p.load(value, v)) return;
        p.u32(v.wholeSeconds);
        p.u16(v.replicaNumber);
        p.u16(v.eventId);
        return;
    }
    case ZP_SYNTAX_BACK_LINK: {
        ZPDSBackLink v{};
        if (!p.load(value, v)) return;
        p.u32(v.remoteId);
        p.string(v.objectName);
        return;
    }
    case ZP_SYNTAX_TYPED_NAME: {
        ZPDSTypedName v{};
        if (!p.load(value, v)) return;
        p.string(v.objectName);
        p.u32(v.level);
        p.u32(v.interval);
        return;
    }
    case ZP_SYNTAX_HOLD: {
        ZPDSHold v{};
        if (!p.load(value, v)) return;
        p.string(v.objectName);
        p.u32(v.amount);
        return;
    }
    case ZP_SYNTAX_UNKNOWN: {
        ZPDSUnknown v{};
        if (!p.load(value, v)) return;
        p.string(v.attributeName);
        p.u32(v.syntaxId);
        p.u32(v.length);
        p.from(v.value, v.length);
        return;
    }
    default:  // the string syntaxes: the value is the string itself
        p.string(static_cast<const zpunicode*>(value));
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Packed form -> record. One routine serves two passes: the first (no block) checks the form
// and measures the block, the second builds the record in a block of that size.

class Unpacker {
public:
    Unpacker(const uint8_t* data, size_t size, uint8_t* block) : in_(data), inSize_(size), block_(block) {}
    bool ok() const { return ok_; }
    size_t blockSize() const { return out_; }
    bool building() const { return block_ != nullptr; }
    size_t remaining() const { return inSize_ - inPos_; }
    void fail() { ok_ = false; }

    // Input. A read past the array sets ok() to false and gives zeros.
    uint32_t u32() { return fixed<uint32_t>(); }
    uint16_t u16() { return fixed<uint16_t>(); }
    // `n` bytes of input; null when they are not all there.
    const uint8_t* take(size_t n) {
        if (!ok_ || n > inSize_ - inPos_) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* at = in_ + inPos_;
        inPos_ += n;
        return at;
    }
    // A string with its terminator: its bytes; null when no zero unit ends it inside the array.
    const uint8_t* string(size_t* bytes) {
        size_t units = 0;
        for (size_t at = inPos_; ok_ && at + 2 <= inSize_; at += 2, ++units) {
            if ((in_[at] | in_[at + 1]) == 0) {
                *bytes = 2 * (units + 1);
                return take(*bytes);
            }
        }
        ok_ = false;
        return nullptr;
    }

    // Output: room for `count` Ts, aligned for them; null in the measuring pass.
    template <class T>
    T* reserve(size_t count = 1) {
        out_ = (out_ + alignof(T) - 1) / alignof(T) * alignof(T);
        T* at = building() ? reinterpret_cast<T*>(block_ + out_) : nullptr;
        out_ += sizeof(T) * count;
        return at;
    }
    uint8_t* copy(const uint8_t* data, size_t n) {
        uint8_t* at = building() ? block_ + out_ : nullptr;
        if (at != nullptr && n > 0) std::memcpy(at, data, n);
        out_ += n;
        return at;
    }
    zpunicode* copyString(const uint8_t* data, size_t n) {
        out_ = (out_ + 1) & ~size_t{1};
        return reinterpret_cast<zpunicode*>(copy(data, n));
    }
    // The next string of the input, copied into the block.
    zpunicode* string() {
        size_t n = 0;
        const uint8_t* s = string(&n);
        return s != nullptr ? copyString(s, n) : nullptr;
    }
    // The next `n` input bytes, copied into the block; null for none.
    uint8_t* bytes(size_t n) {
        const uint8_t* data = take(n);
        return data != nullptr && n > 0 ? copy(data, n) : nullptr;
    }

private:
    template <class T>
    T fixed() {
        T v{};
        if (const uint8_t* at = take(sizeof v)) std::memcpy(&v, at, sizeof v);
        return v;
    }
    const uint8_t* in_;
    size_t inSize_;
    size_t inPos_ = 0;
    uint8_t* block_;
    size_t out_ = 0;
    bool ok_ = true;
};

// Assigns only while building.
template <class T, class V>
void put(T* record, V T::*field, V value) {
    if (record != nullptr) record->*field = value;
}

void unpack(Unpacker& u, int32_t syntaxId) {
    if (isStringSyntax(syntaxId)) {
        u.string();
        return;
    }
    switch (static_cast<uint32_t>(syntaxId)) {
    case ZP_SYNTAX_BOOLEAN: {
        auto* r = u.reserve<ZPDSBoolean>();
        put(r, &ZPDSBoolean::value, static_cast<uint8_t>(u.u32()));
        return;
    }
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: {
        auto* r = u.reserve<ZPDSInteger>();
        put(r, &ZPDSInteger::value, u.u32());
        return;
    }
    case ZP_SYNTAX_OCTET_STRING:
    case ZP_SYNTAX_STREAM: {
        auto* r = u.reserve<ZPDSOctetString>();
        uint32_t length = u.u32();
        put(r, &ZPDSOctetString::length, length);
        put(r, &ZPDSOctetString::data, u.bytes(length));
        return;
    }
    case ZP_SYNTAX_CASE_IGNORE_LIST: {
        uint32_t count = u.u32();
        ZPDSCaseIgnoreList* previous = nullptr;
        for (uint32_t i = 0; u.ok() && (i < count || i == 0); ++i) {
            auto* node = u.reserve<ZPDSCaseIgnoreList>();
            put(node, &ZPDSCaseIgnoreList::next, static_cast<ZPDSCaseIgnoreList*>(nullptr));
            if (count > 0) put(node, &ZPDSCaseIgnoreList::string, u.string());
            if (previous != nullptr) previous->next = node;
            previous = node;
        }
        return;
    }
    case ZP_SYNTAX_FAX_NUMBER: {
        auto* r = u.reserve<ZPDSFaxNumber>();
        put(r, &ZPDSFaxNumber::telephoneNumber, u.string());
        uint32_t bits = u.u32();
        put(r, &ZPDSFaxNumber::bitCount, bits);
        put(r, &ZPDSFaxNumber::parameters, u.bytes(parameterBytes(bits)));
        return;
    }
    case ZP_SYNTAX_NET_ADDRESS: {
        auto* r = u.reserve<ZPDSNetAddress>();
        put(r, &ZPDSNetAddress::type, u.u32());
        uint32_t length = u.u32();
        put(r, &ZPDSNetAddress::length, length);
        put(r, &ZPDSNetAddress::address, u.bytes(length));
        return;
    }
    case ZP_SYNTAX_OCTET_LIST: {
        uint32_t count = u.u32();
        ZPDSOctetList* previous = nullptr;
        for (uint32_t i = 0; u.ok() && (i < count || i == 0); ++i) {
            auto* node = u.reserve<ZPDSOctetList>();
            put(node, &ZPDSOctetList::next, static_cast<ZPDSOctetList*>(nullptr));
            if (count > 0) {
                uint32_t length = u.u32();
                put(node, &ZPDSOctetList::length, length);
                put(node, &ZPDSOctetList::data, u.bytes(length));
            }
            if (previous != nullptr) previous->next = node;
            previous = node;
        }
        return;
    }
    case ZP_SYNTAX_EMAIL_ADDRESS: {
        auto* r = u.reserve<ZPDSEMailAddress>();
        put(r, &ZPDSEMailAddress::type, u.u32());
        put(r, &ZPDSEMailAddress::address, u.string());
        return;
    }
    case ZP_SYNTAX_PATH: {
        auto* r = u.reserve<ZPDSPath>();
        put(r, &ZPDSPath::nameSpaceType, u.u32());
        put(r, &ZPDSPath::volumeName, u.string());
        put(r, &ZPDSPath::path, u.string());
        return;
    }
    case ZP_SYNTAX_REPLICA_POINTER: {
        // The head's size follows from the count, which comes after the server name.
        size_t serverBytes = 0;
        const uint8_t* server = u.string(&serverBytes);
        uint32_t type = u.u32(), number = u.u32(), count = u.u32();
        if (count > u.remaining() / 8) u.fail();  // each address needs at least its type and length
        if (!u.ok()) return;
        constexpr size_t kHead = offsetof(ZPDSReplicaPointer, replicaAddressHint);
        auto* r = reinterpret_cast<ZPDSReplicaPointer*>(u.reserve<uint8_t>(kHead));
        ZPDSNetAddress* addresses = u.reserve<ZPDSNetAddress>(count);
        put(r, &ZPDSReplicaPointer::replicaType, type);
        put(r, &ZPDSReplicaPointer::replicaNumber, number);
        put(r, &ZPDSReplicaPointer::addressCount, count);
        for (uint32_t i = 0; u.ok() && i < count; ++i) {
            uint32_t addressType = u.u32(), length = u.u32();
            uint8_t* bytes = u.bytes(length);
            if (addresses != nullptr) addresses[i] = {addressType, length, bytes};
        }
        put(r, &ZPDSReplicaPointer::serverName, server != nullptr ? u.copyString(server, serverBytes) : nullptr);
        return;
    }
    case ZP_SYNTAX_OBJECT_ACL: {
        auto* r = u.reserve<ZPDSObjectACL>();
        put(r, &ZPDSObjectACL::protectedAttrName, u.string());
        put(r, &ZPDSObjectACL::subjectName, u.string());
        put(r, &ZPDSObjectACL::privileges, u.u32());
        return;
    }
    case ZP_SYNTAX_POSTAL_ADDRESS: {
        auto* r = u.reserve<ZPDSPostalAddress>();
        for (size_t i = 0; i < ZP_DS_POSTAL_ADDRESS_LINES; ++i) {
            zpunicode* line = u.string();
            if (r != nullptr) r->lines[i] = line;
        }
        return;
    }
    case ZP_SYNTAX_TIMESTAMP: {
        auto* r = u.reserve<ZPDSTimestamp>();
        put(r, &ZPDSTimestamp::wholeSeconds, u.u32());
        put(r, &ZPDSTimestamp::replicaNumber, u.u16());
        put(r, &ZPDSTimestamp::eventId, u.u16());
        return;
    }
    case ZP_SYNTAX_BACK_LINK: {
        auto* r = u.reserve<ZPDSBackLink>();
        put(r, &ZPDSBackLink::remoteId, u.u32());
        put(r, &ZPDSBackLink::objectName, u.string());
        return;
    }
    case ZP_SYNTAX_TYPED_NAME: {
        auto* r = u.reserve<ZPDSTypedName>();
        put(r, &ZPDSTypedName::objectName, u.string());
        put(r, &ZPDSTypedName::level, u.u32());
        put(r, &ZPDSTypedName::interval, u.u32());
        return;
    }
    case ZP_SYNTAX_HOLD: {
        auto* r = u.reserve<ZPDSHold>();
        put(r, &ZPDSHold::objectName, u.string());
        put(r, &ZPDSHold::amount, u.u32());
        return;
    }
    case ZP_SYNTAX_UNKNOWN: {
        auto* r = u.reserve<ZPDSUnknown>();
        put(r, &ZPDSUnknown::attributeName, u.string());
        put(r, &ZPDSUnknown::syntaxId, u.u32());
        uint32_t length = u.u32();
        put(r, &ZPDSUnknown::length, length);
        put(r, &ZPDSUnknown::value, u.bytes(length));
        return;
    }
    default: return;
    }
}

}  // namespace

bool valueRecordWithin(const void* value, uint32_t syntaxId, uint32_t size) {
    if (syntaxId >= ZP_SYNTAX_COUNT) return true;  // nothing of it is read
    Packer measure(nullptr, 0, value, size);
    pack(measure, value, syntaxId, size);
    return measure.within();
}

jbyteArray syntaxValueToBytes(JNIEnv* env, const void* value, uint32_t syntaxId, uint32_t size) {
    if (syntaxId >= ZP_SYNTAX_COUNT) return nullptr;
    // The Boolean packs as 4 bytes whatever the client's size.
    size_t capacity = syntaxId == ZP_SYNTAX_BOOLEAN ? 4 : size;
    auto tooLong = [env](size_t n) {
        if (n <= static_cast<size_t>(INT32_MAX)) return false;
        throwOutOfMemory(env, "packed value");
        return true;
    };
    if (tooLong(capacity)) return nullptr;
    HeapBuffer scratch(capacity);
    if (!scratch) return nullptr;
    Packer packer(scratch.get(), capacity, value, size);
    pack(packer, value, syntaxId, size);
    if (!packer.within()) return nullptr;
    size_t length = packer.size() <= capacity ? capacity : packer.size();
    if (tooLong(length)) return nullptr;
    if (packer.size() <= capacity) return newByteArray(env, scratch.get(), static_cast<jsize>(length));
    // A form larger than the client said: written again into an area of its own size.
    HeapBuffer larger(length);
    if (!larger) return nullptr;
    Packer again(larger.get(), length, value, size);
    pack(again, value, syntaxId, size);
    return newByteArray(env, larger.get(), static_cast<jsize>(length));
}

void* syntaxValueFromBytes(JNIEnv* env, jbyteArray bytes, int32_t syntaxId, size_t* blockSize) {
    if (bytes == nullptr) return throwNullArgument(env, "byte[] value"), nullptr;
    ByteElements elements(env, bytes, Release::Discard);
    if (!elements.taken()) return nullptr;
    auto n = static_cast<size_t>(elements.length());
    Unpacker measure(elements.bytes(), n, nullptr);
    unpack(measure, syntaxId);
    if (!measure.ok()) {
        elements.release();
        throwIllegalArgument(env, "packed value of syntax %d runs past its %zu bytes", static_cast<int>(syntaxId), n);
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(platform::heapAlloc(measure.blockSize()));
    if (block == nullptr) {
        elements.release();
        throwOutOfMemory(env, "value record");
        return nullptr;
    }
    Unpacker build(elements.bytes(), n, block);
    unpack(build, syntaxId);
    if (blockSize != nullptr) *blockSize = measure.blockSize();
    return block;
}

void freeValueRecord(void* record) { platform::heapFree(record); }

void freeFilterValue(uint32_t, void* value) {
    if (value != nullptr) platform::heapFree(value);
}

}  // namespace jkrp::arbor
