/*
 * Converts attribute values between three forms: AttrValue with its lists of strings, ints and
 * blocks, the pointer-linked records that callers hold, and the byte stream of WireWriter and
 * WireReader. layout() describes the records once; recordSize() runs it without memory to measure
 * and writeRecord() runs it again to fill, so a caller sizes first and writes second. readRecord()
 * turns a record back into a value, while writeValue() and readValue() are the pair for the
 * stream. The switches share one convention, which slot of the three lists holds which field, so a
 * change to a syntax has to be carried through each of them.
 */
#include "arbor_values.h"

#include <algorithm>
#include <cstring>

#include "arbor.h"
#include "dir_values.h"
#include "network.h"

namespace zpsim::world {

namespace {

// Lays a record out in memory: the head first, then what it points to. Without memory it
// only measures.
class Arena {
public:
    // A null base selects measuring. The arena neither owns the memory nor knows its size, so the
    // caller must supply enough.
    explicit Arena(uint8_t* base) : base_(base) {}
    // The next free offset, which is also the total size so far, alignment gaps included.
    size_t used() const { return used_; }

    // Reserves room for count objects and returns where they start, or null when measuring; the
    // offset advances equally in both modes.
    template <class T>
    T* put(size_t count = 1) {
        // Rounds the offset up to T's alignment: at 5 with alignment 4, (5 + 3) / 4 * 4 gives 8.
        // The offset is aligned, not the address, so the base itself must be suitably aligned.
        used_ = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
        T* at = base_ ? reinterpret_cast<T*>(base_ + used_) : nullptr;
        // Later code relies on the zeros: string terminators, the next pointer of a last list node
        // and unused postal lines are never written explicitly.
        if (at) std::memset(static_cast<void*>(at), 0, sizeof(T) * count);
        used_ += sizeof(T) * count;
        return at;
    }
    // Reserves one unit more than the text; put() has already zeroed it, so copying the text alone
    // leaves it terminated.
    zpunicode* text(const std::u16string& s) {
        zpunicode* at = put<zpunicode>(s.size() + 1);
        if (at) std::copy(s.begin(), s.end(), at);
        return at;
    }
    // An empty block still takes one byte, so a written record has a real pointer beside its
    // length of 0.
    uint8_t* bytes(const std::vector<uint8_t>& b) {
        uint8_t* at = put<uint8_t>(b.empty() ? 1 : b.size());
        if (at) std::copy(b.begin(), b.end(), at);
        return at;
    }

private:
    uint8_t* base_;
    size_t used_ = 0;
};

// Skips the store when measuring, but its arguments are evaluated before the call. A nested
// a.text() or a.bytes() therefore advances the arena in both modes, which keeps the measured size
// equal to the written one.
template <class T>
void set(T* record, auto T::*member, auto value) {
    if (record) record->*member = value;
}

// A value with fewer strings than its syntax needs reads as if the missing ones were empty. The
// static gives the returned reference something that outlives the call.
const std::u16string& str(const AttrValue& v, size_t i) {
    static const std::u16string empty;
    return i < v.strings.size() ? v.strings[i] : empty;
}
// Missing numbers read as 0, in the same way as str() and blk() fill in for their lists.
uint32_t num(const AttrValue& v, size_t i) { return i < v.ints.size() ? v.ints[i] : 0; }
const std::vector<uint8_t>& blk(const AttrValue& v, size_t i) {
    static const std::vector<uint8_t> empty;
    return i < v.blocks.size() ? v.blocks[i] : empty;
}

// Lays out one value by its syntax. Both passes must make the same sequence of put() calls, so
// nothing that reserves room may depend on whether a pointer is null.
void layout(const AttrValue& v, Arena& a) {
    switch (v.syntax) {
    case ZP_SYNTAX_DISTINGUISHED_NAME:
    case ZP_SYNTAX_CASE_EXACT_STRING:
    case ZP_SYNTAX_CASE_IGNORE_STRING:
    case ZP_SYNTAX_PRINTABLE_STRING:
    case ZP_SYNTAX_NUMERIC_STRING:
    case ZP_SYNTAX_TELEPHONE_NUMBER:
    // These have no head: the record is the terminated text itself.
    case ZP_SYNTAX_CLASS_NAME: a.text(str(v, 0)); return;
    case ZP_SYNTAX_CASE_IGNORE_LIST: {
        ZPDSCaseIgnoreList* previous = nullptr;
        std::vector<ZPDSCaseIgnoreList*> nodes;
        // The nodes are reserved first and the strings follow them. An empty list still gets one
        // node, with an empty string, so the record always has a head to point at.
        for (size_t i = 0; i < std::max<size_t>(v.strings.size(), 1); ++i) nodes.push_back(a.put<ZPDSCaseIgnoreList>());
        for (size_t i = 0; i < nodes.size(); ++i) {
            zpunicode* s = a.text(str(v, i));
            set(nodes[i], &ZPDSCaseIgnoreList::string, s);
            // Null for the first node and throughout measuring, so there is nothing to link then.
            // The last node keeps the null next that put() gave it.
            if (previous) previous->next = nodes[i];
            previous = nodes[i];
        }
        return;
    }
    case ZP_SYNTAX_BOOLEAN: set(a.put<ZPDSBoolean>(), &ZPDSBoolean::value, static_cast<uint8_t>(num(v, 0))); return;
    // Four syntaxes share one record of a single 32-bit number.
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: set(a.put<ZPDSInteger>(), &ZPDSInteger::value, num(v, 0)); return;
    case ZP_SYNTAX_OCTET_STRING:
    case ZP_SYNTAX_STREAM: {
        // The length is the block's own size, 0 for an empty one, although a.bytes() reserves a
        // byte for it.
        auto* r = a.put<ZPDSOctetString>();
        set(r, &ZPDSOctetString::length, static_cast<uint32_t>(blk(v, 0).size()));
        set(r, &ZPDSOctetString::data, a.bytes(blk(v, 0)));
        return;
    }
    case ZP_SYNTAX_FAX_NUMBER: {
        // The bit count comes from the value's number and is not derived from the block's size.
        auto* r = a.put<ZPDSFaxNumber>();
        set(r, &ZPDSFaxNumber::telephoneNumber, a.text(str(v, 0)));
        set(r, &ZPDSFaxNumber::bitCount, num(v, 0));
        set(r, &ZPDSFaxNumber::parameters, a.bytes(blk(v, 0)));
        return;
    }
    case ZP_SYNTAX_NET_ADDRESS: {
        auto* r = a.put<ZPDSNetAddress>();
        set(r, &ZPDSNetAddress::type, num(v, 0));
        set(r, &ZPDSNetAddress::length, static_cast<uint32_t>(blk(v, 0).size()));
        set(r, &ZPDSNetAddress::address, a.bytes(blk(v, 0)));
        return;
    }
    case ZP_SYNTAX_OCTET_LIST: {
        std::vector<ZPDSOctetList*> nodes;
        // Built like the string list: nodes first, at least one, then the data of each node.
        for (size_t i = 0; i < std::max<size_t>(v.blocks.size(), 1); ++i) nodes.push_back(a.put<ZPDSOctetList>());
        for (size_t i = 0; i < nodes.size(); ++i) {
            set(nodes[i], &ZPDSOctetList::length, static_cast<uint32_t>(blk(v, i).size()));
            set(nodes[i], &ZPDSOctetList::data, a.bytes(blk(v, i)));
            if (i > 0 && nodes[i - 1]) nodes[i - 1]->next = nodes[i];
        }
        return;
    }
    case ZP_SYNTAX_EMAIL_ADDRESS: {
        auto* r = a.put<ZPDSEMailAddress>();
        set(r, &ZPDSEMailAddress::type, num(v, 0));
        set(r, &ZPDSEMailAddress::address, a.text(str(v, 0)));
        return;
    }
    case ZP_SYNTAX_PATH: {
        auto* r = a.put<ZPDSPath>();
        set(r, &ZPDSPath::nameSpaceType, num(v, 0));
        set(r, &ZPDSPath::volumeName, a.text(str(v, 0)));
        set(r, &ZPDSPath::path, a.text(str(v, 1)));
        return;
    }
    case ZP_SYNTAX_REPLICA_POINTER: {
        size_t count = v.blocks.size();
        // The head and its address records are one piece: ZPDSReplicaPointer declares one.
        auto* r = a.put<ZPDSReplicaPointer>();
        // The record already has room for one address, so three addresses reserve two more
        // directly behind it. This must happen before any text is laid out, or the address records
        // would not adjoin.
        if (count > 1) a.put<ZPDSNetAddress>(count - 1);
        set(r, &ZPDSReplicaPointer::serverName, a.text(str(v, 0)));
        set(r, &ZPDSReplicaPointer::replicaType, num(v, 0));
        set(r, &ZPDSReplicaPointer::replicaNumber, num(v, 1));
        set(r, &ZPDSReplicaPointer::addressCount, static_cast<uint32_t>(count));
        for (size_t i = 0; i < count; ++i) {
            // Reserved outside the null test, so that measuring counts the address bytes too.
            uint8_t* bytes = a.bytes(blk(v, i));
            if (r) {
                ZPDSNetAddress* hint = &r->replicaAddressHint[0] + i;
                // The first two numbers are the replica type and number, so address i has its type
                // at 2 + i: the third address uses ints[4].
                hint->type = num(v, 2 + i);
                hint->length = static_cast<uint32_t>(blk(v, i).size());
                hint->address = bytes;
            }
        }
        return;
    }
    case ZP_SYNTAX_OBJECT_ACL: {
        auto* r = a.put<ZPDSObjectACL>();
        set(r, &ZPDSObjectACL::protectedAttrName, a.text(str(v, 0)));
        set(r, &ZPDSObjectACL::subjectName, a.text(str(v, 1)));
        set(r, &ZPDSObjectACL::privileges, num(v, 0));
        return;
    }
    case ZP_SYNTAX_POSTAL_ADDRESS: {
        auto* r = a.put<ZPDSPostalAddress>();
        // Strings beyond the fixed number of lines are dropped; lines without a string stay null.
        for (size_t i = 0; i < v.strings.size() && i < ZP_DS_POSTAL_ADDRESS_LINES; ++i) {
            zpunicode* line = a.text(v.strings[i]);
            if (r) r->lines[i] = line;
        }
        return;
    }
    case ZP_SYNTAX_TIMESTAMP: {
        // The second and third numbers are cut to 16 bits, so 65537 would be stored as 1.
        auto* r = a.put<ZPDSTimestamp>();
        set(r, &ZPDSTimestamp::wholeSeconds, num(v, 0));
        set(r, &ZPDSTimestamp::replicaNumber, static_cast<uint16_t>(num(v, 1)));
        set(r, &ZPDSTimestamp::eventId, static_cast<uint16_t>(num(v, 2)));
        return;
    }
    case ZP_SYNTAX_BACK_LINK: {
        auto* r = a.put<ZPDSBackLink>();
        set(r, &ZPDSBackLink::remoteId, num(v, 0));
        set(r, &ZPDSBackLink::objectName, a.text(str(v, 0)));
        return;
    }
    case ZP_SYNTAX_TYPED_NAME: {
        auto* r = a.put<ZPDSTypedName>();
        set(r, &ZPDSTypedName::objectName, a.text(str(v, 0)));
        set(r, &ZPDSTypedName::level, num(v, 0));
        set(r, &ZPDSTypedName::interval, num(v, 1));
        return;
    }
    case ZP_SYNTAX_HOLD: {
        auto* r = a.put<ZPDSHold>();
        set(r, &ZPDSHold::objectName, a.text(str(v, 0)));
        set(r, &ZPDSHold::amount, num(v, 0));
        return;
    }
    // Also takes any syntax id without a case of its own. The first number is the syntax id
    // reported inside the record, separate from v.syntax.
    default: {  // Unknown
        auto* r = a.put<ZPDSUnknown>();
        set(r, &ZPDSUnknown::attributeName, a.text(str(v, 0)));
        set(r, &ZPDSUnknown::syntaxId, num(v, 0));
        set(r, &ZPDSUnknown::length, static_cast<uint32_t>(blk(v, 0).size()));
        set(r, &ZPDSUnknown::value, a.bytes(blk(v, 0)));
        return;
    }
    }
}

// Strings of a caller's record are bounded so that a record without a terminator cannot run on.
constexpr size_t kMaxRecordText = 4096;
// Null reads as an empty text, and a longer text is cut at 4096 units. The bound is tested before
// the unit is read.
std::u16string textAt(const zpunicode* s) {
    std::u16string out;
    if (s == nullptr) return out;
    for (size_t i = 0; i < kMaxRecordText && s[i] != 0; ++i) out.push_back(s[i]);
    return out;
}
// A length above 1 MiB gives an empty block, not a shortened one; exactly 1048576 bytes are still
// copied.
std::vector<uint8_t> bytesAt(const uint8_t* p, uint32_t n) {
    if (p == nullptr || n > (1u << 20)) return {};
    return std::vector<uint8_t>(p, p + n);
}

// Decides how sameValue() compares strings. Syntaxes not named here, such as case exact and
// numeric strings or paths, must match unit for unit.
bool ignoresCase(uint32_t syntax) {
    return syntax == ZP_SYNTAX_DISTINGUISHED_NAME || syntax == ZP_SYNTAX_CASE_IGNORE_STRING ||
           syntax == ZP_SYNTAX_CASE_IGNORE_LIST || syntax == ZP_SYNTAX_CLASS_NAME ||
           syntax == ZP_SYNTAX_PRINTABLE_STRING || syntax == ZP_SYNTAX_TELEPHONE_NUMBER;
}

}  // namespace

// The braces follow AttrValue's member order: syntax, strings, ints, blocks. The result has one
// string and no numbers or blocks.
AttrValue stringValue(uint32_t syntax, std::u16string text) { return AttrValue{syntax, {std::move(text)}, {}, {}}; }
AttrValue integerValue(uint32_t syntax, uint32_t value) { return AttrValue{syntax, {}, {value}, {}}; }

// The syntaxes whose value is one bare text. writeValue() and readValue() both branch on this to
// leave out the length prefix, and layout() and readRecord() repeat the same list, so the lists
// must change together.
bool isStringSyntax(uint32_t syntax) {
    switch (syntax) {
    case ZP_SYNTAX_DISTINGUISHED_NAME:
    case ZP_SYNTAX_CASE_EXACT_STRING:
    case ZP_SYNTAX_CASE_IGNORE_STRING:
    case ZP_SYNTAX_PRINTABLE_STRING:
    case ZP_SYNTAX_NUMERIC_STRING:
    case ZP_SYNTAX_TELEPHONE_NUMBER:
    case ZP_SYNTAX_CLASS_NAME: return true;
    default: return false;
    }
}

// Equality by syntax and content. Lists are compared position by position, so the same entries in
// another order differ.
bool sameValue(const AttrValue& a, const AttrValue& b) {
    // Equal sizes are settled first, which lets the loop index both string lists with one counter.
    if (a.syntax != b.syntax || a.strings.size() != b.strings.size()) return false;
    if (a.ints != b.ints || a.blocks != b.blocks) return false;
    for (size_t i = 0; i < a.strings.size(); ++i) {
        bool same = ignoresCase(a.syntax) ? sameText(a.strings[i], b.strings[i]) : a.strings[i] == b.strings[i];
        if (!same) return false;
    }
    return true;
}

// Returns -1, 0 or 1. Numbers decide when both values have one and a has no strings, and then just
// the first: two timestamps with the same seconds compare as 0 whatever their other fields hold.
int compareValues(const AttrValue& a, const AttrValue& b) {
    if (!a.ints.empty() && !b.ints.empty() && a.strings.empty())
        return a.ints[0] < b.ints[0] ? -1 : a.ints[0] > b.ints[0];
    // Otherwise the first strings decide, with case folded whatever the syntax; a missing string
    // counts as empty and so sorts first.
    std::string x = upper(narrow(str(a, 0))), y = upper(narrow(str(b, 0)));
    return x < y ? -1 : x > y;
}

// A dry run of layout() with a null base: the offset moves as it would in writing, and the final
// offset is the size.
size_t recordSize(const AttrValue& value) {
    Arena a(nullptr);
    layout(value, a);
    return a.used();
}

// The memory must hold at least recordSize() bytes for the same unchanged value and be aligned for
// the record's head. The pointers inside the record lead into this memory, so the record cannot be
// moved by copying its bytes.
void writeRecord(const AttrValue& value, void* memory) {
    Arena a(static_cast<uint8_t*>(memory));
    layout(value, a);
}

// Copies a caller's record into a value, which afterwards refers to none of the caller's memory.
// The record carries no type of its own, so the syntax passed in must be the one it was built for.
// A null record or an id past the last syntax gives no value.
std::optional<AttrValue> readRecord(uint32_t syntax, const void* record) {
    if (record == nullptr || syntax >= ZP_SYNTAX_COUNT) return std::nullopt;
    AttrValue v;
    v.syntax = syntax;
    switch (syntax) {
    case ZP_SYNTAX_DISTINGUISHED_NAME:
    case ZP_SYNTAX_CASE_EXACT_STRING:
    case ZP_SYNTAX_CASE_IGNORE_STRING:
    case ZP_SYNTAX_PRINTABLE_STRING:
    case ZP_SYNTAX_NUMERIC_STRING:
    case ZP_SYNTAX_TELEPHONE_NUMBER:
    case ZP_SYNTAX_CLASS_NAME: v.strings.push_back(textAt(static_cast<const zpunicode*>(record))); break;
    case ZP_SYNTAX_CASE_IGNORE_LIST:
        // At most 64 nodes are followed, which also ends a list that links back to itself.
        for (auto* n = static_cast<const ZPDSCaseIgnoreList*>(record); n && v.strings.size() < 64; n = n->next)
            v.strings.push_back(textAt(n->string));
        break;
    case ZP_SYNTAX_BOOLEAN: v.ints.push_back(static_cast<const ZPDSBoolean*>(record)->value); break;
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: v.ints.push_back(static_cast<const ZPDSInteger*>(record)->value); break;
    case ZP_SYNTAX_OCTET_STRING:
    case ZP_SYNTAX_STREAM: {
        auto* r = static_cast<const ZPDSOctetString*>(record);
        v.blocks.push_back(bytesAt(r->data, r->length));
        break;
    }
    case ZP_SYNTAX_FAX_NUMBER: {
        auto* r = static_cast<const ZPDSFaxNumber*>(record);
        v.strings.push_back(textAt(r->telephoneNumber));
        v.ints.push_back(r->bitCount);
        // Bits round up to whole bytes: 12 bits give (12 + 7) / 8 = 2 bytes.
        v.blocks.push_back(bytesAt(r->parameters, (r->bitCount + 7) / 8));
        break;
    }
    case ZP_SYNTAX_NET_ADDRESS: {
        auto* r = static_cast<const ZPDSNetAddress*>(record);
        v.ints.push_back(r->type);
        v.blocks.push_back(bytesAt(r->address, r->length));
        break;
    }
    case ZP_SYNTAX_OCTET_LIST:
        // The limit of 64 nodes applies here as well.
        for (auto* n = static_cast<const ZPDSOctetList*>(record); n && v.blocks.size() < 64; n = n->next)
            v.blocks.push_back(bytesAt(n->data, n->length));
        break;
    case ZP_SYNTAX_EMAIL_ADDRESS: {
        auto* r = static_cast<const ZPDSEMailAddress*>(record);
        v.ints.push_back(r->type);
        v.strings.push_back(textAt(r->address));
        break;
    }
    case ZP_SYNTAX_PATH: {
        auto* r = static_cast<const ZPDSPath*>(record);
        v.ints.push_back(r->nameSpaceType);
        v.strings = {textAt(r->volumeName), textAt(r->path)};
        break;
    }
    case ZP_SYNTAX_REPLICA_POINTER: {
        auto* r = static_cast<const ZPDSReplicaPointer*>(record);
        v.strings.push_back(textAt(r->serverName));
        // These two must go in before the loop appends the address types, since layout() and
        // writeValue() look for the types from index 2 on.
        v.ints = {r->replicaType, r->replicaNumber};
        // Takes 16 addresses at most. The records beyond the declared one are reached by stepping
        // on from it, matching how layout() places them.
        for (uint32_t i = 0; i < r->addressCount && i < 16; ++i) {
            const ZPDSNetAddress* hint = &r->replicaAddressHint[0] + i;
            v.ints.push_back(hint->type);
            v.blocks.push_back(bytesAt(hint->address, hint->length));
        }
        break;
    }
    case ZP_SYNTAX_OBJECT_ACL: {
        auto* r = static_cast<const ZPDSObjectACL*>(record);
        v.strings = {textAt(r->protectedAttrName), textAt(r->subjectName)};
        v.ints.push_back(r->privileges);
        break;
    }
    case ZP_SYNTAX_POSTAL_ADDRESS: {
        auto* r = static_cast<const ZPDSPostalAddress*>(record);
        for (auto* line : r->lines)
            if (line) v.strings.push_back(textAt(line));
        break;
    }
    case ZP_SYNTAX_TIMESTAMP: {
        auto* r = static_cast<const ZPDSTimestamp*>(record);
        v.ints = {r->wholeSeconds, r->replicaNumber, r->eventId};
        break;
    }
    case ZP_SYNTAX_BACK_LINK: {
        auto* r = static_cast<const ZPDSBackLink*>(record);
        v.ints.push_back(r->remoteId);
        v.strings.push_back(textAt(r->objectName));
        break;
    }
    case ZP_SYNTAX_TYPED_NAME: {
        auto* r = static_cast<const ZPDSTypedName*>(record);
        v.strings.push_back(textAt(r->objectName));
        v.ints = {r->level, r->interval};
        break;
    }
    case ZP_SYNTAX_HOLD: {
        auto* r = static_cast<const ZPDSHold*>(record);
        v.strings.push_back(textAt(r->objectName));
        v.ints.push_back(r->amount);
        break;
    }
    // Counterpart of the default case in layout(): the id found in the record goes to the first
    // number, and v.syntax keeps the one passed in.
    default: {
        auto* r = static_cast<const ZPDSUnknown*>(record);
        v.strings.push_back(textAt(r->attributeName));
        v.ints.push_back(r->syntaxId);
        v.blocks.push_back(bytesAt(r->value, r->length));
        break;
    }
    }
    return v;
}

// Appends one value to the stream, starting on an aligned position. Single texts and octet strings
// are written directly; other syntaxes get a length in front of their fields.
void writeValue(WireWriter& out, const AttrValue& v) {
    out.align();
    if (isStringSyntax(v.syntax)) {
        out.string(str(v, 0));
        return;
    }
    if (v.syntax == ZP_SYNTAX_OCTET_STRING) {
        out.block(blk(v, 0));
        return;
    }
    // The length is not known until the fields are written, so its place is remembered and a 0
    // stands in until patch32() at the end.
    size_t lengthAt = out.size();
    out.u32(0);
    size_t start = out.size();
    switch (v.syntax) {
    case ZP_SYNTAX_CASE_IGNORE_LIST:
    case ZP_SYNTAX_POSTAL_ADDRESS:
        // The count comes first so the reader knows where to stop. Each string is aligned on its
        // own, because the one before may end at any offset.
        out.u32(static_cast<uint32_t>(v.strings.size()));
        for (const auto& s : v.strings) {
            out.align();
            out.string(s);
        }
        break;
    // One byte of content, so the length becomes 1 where the number syntaxes below give 4.
    case ZP_SYNTAX_BOOLEAN: out.u8(static_cast<uint8_t>(num(v, 0))); break;
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: out.u32(num(v, 0)); break;
    case ZP_SYNTAX_FAX_NUMBER:
        out.string(str(v, 0));
        // The text before may end off the boundary, so the number after it needs its own
        // alignment.
        out.align();
        out.u32(num(v, 0));
        out.block(blk(v, 0));
        break;
    case ZP_SYNTAX_NET_ADDRESS:
        out.u32(num(v, 0));
        out.block(blk(v, 0));
        break;
    case ZP_SYNTAX_OCTET_LIST:
        out.u32(static_cast<uint32_t>(v.blocks.size()));
        for (const auto& b : v.blocks) {
            out.align();
            out.block(b);
        }
        break;
    case ZP_SYNTAX_EMAIL_ADDRESS:
        out.u32(num(v, 0));
        out.string(str(v, 0));
        break;
    case ZP_SYNTAX_PATH:
        out.u32(num(v, 0));
        out.string(str(v, 0));
        out.align();
        out.string(str(v, 1));
        break;
    case ZP_SYNTAX_REPLICA_POINTER:
        // The text comes first here, then type, number and count; readValue() must take them in
        // this order to fill the slots that layout() expects.
        out.string(str(v, 0));
        out.align();
        out.u32(num(v, 0));
        out.u32(num(v, 1));
        out.u32(static_cast<uint32_t>(v.blocks.size()));
        for (size_t i = 0; i < v.blocks.size(); ++i) {
            out.align();
            // The same 2 + i slot as in layout(): the address types follow the replica type and
            // number.
            out.u32(num(v, 2 + i));
            out.block(v.blocks[i]);
        }
        break;
    case ZP_SYNTAX_OBJECT_ACL:
        out.string(str(v, 0));
        out.align();
        out.string(str(v, 1));
        out.align();
        out.u32(num(v, 0));
        break;
    // Eight bytes of content: one 32-bit number and two 16-bit ones, the latter cut to size as in
    // the record.
    case ZP_SYNTAX_TIMESTAMP:
        out.u32(num(v, 0));
        out.u16(static_cast<uint16_t>(num(v, 1)));
        out.u16(static_cast<uint16_t>(num(v, 2)));
        break;
    case ZP_SYNTAX_STREAM: break;  // the length stays 0
    case ZP_SYNTAX_BACK_LINK:
        out.u32(num(v, 0));
        out.string(str(v, 0));
        break;
    // With the numbers first and the text last, no alignment is needed inside; the next value
    // aligns itself at its start.
    case ZP_SYNTAX_TYPED_NAME:
        out.u32(num(v, 0));
        out.u32(num(v, 1));
        out.string(str(v, 0));
        break;
    case ZP_SYNTAX_HOLD:
        out.u32(num(v, 0));
        out.string(str(v, 0));
        break;
    default:  // Unknown
        out.string(str(v, 0));
        out.align();
        out.u32(num(v, 0));
        out.block(blk(v, 0));
        break;
    }
    // Counted from behind the length field, so its own four bytes are left out; padding before the
    // next value is not included either.
    out.patch32(lengthAt, static_cast<uint32_t>(out.size() - start));
}

// Reads what writeValue() wrote, field by field in the same order and with the same alignment
// steps. Running out of input shows in in.ok(), and the result is then no value instead of a
// partly filled one.
std::optional<AttrValue> readValue(WireReader& in, uint32_t syntax) {
    if (syntax >= ZP_SYNTAX_COUNT) return std::nullopt;
    AttrValue v;
    v.syntax = syntax;
    in.align();
    if (isStringSyntax(syntax)) {
        v.strings.push_back(in.string());
        return in.ok() ? std::optional(v) : std::nullopt;
    }
    if (syntax == ZP_SYNTAX_OCTET_STRING) {
        v.blocks.push_back(in.block());
        return in.ok() ? std::optional(v) : std::nullopt;
    }
    // The syntax alone determines which fields follow, so the length is stepped over and not kept.
    in.u32();  // the length
    // The count comes from the input, so the loop also stops at the first failed read: a count
    // larger than the data cannot keep it running.
    auto strings = [&](size_t n) {
        for (size_t i = 0; i < n && in.ok(); ++i) {
            in.align();
            v.strings.push_back(in.string());
        }
    };
    switch (syntax) {
    case ZP_SYNTAX_CASE_IGNORE_LIST:
    case ZP_SYNTAX_POSTAL_ADDRESS: strings(in.u32()); break;
    case ZP_SYNTAX_BOOLEAN: v.ints.push_back(in.u8()); break;
    case ZP_SYNTAX_INTEGER:
    case ZP_SYNTAX_COUNTER:
    case ZP_SYNTAX_TIME:
    case ZP_SYNTAX_INTERVAL: v.ints.push_back(in.u32()); break;
    case ZP_SYNTAX_FAX_NUMBER:
        v.strings.push_back(in.string());
        in.align();
        v.ints.push_back(in.u32());
        v.blocks.push_back(in.block());
        break;
    case ZP_SYNTAX_NET_ADDRESS:
        v.ints.push_back(in.u32());
        v.blocks.push_back(in.block());
        break;
    case ZP_SYNTAX_OCTET_LIST:
        // The count is read once, in the loop's initializer; the test of in.ok() bounds it as in
        // the lambda above.
        for (uint32_t n = in.u32(), i = 0; i < n && in.ok(); ++i) {
            in.align();
            v.blocks.push_back(in.block());
        }
        break;
    case ZP_SYNTAX_EMAIL_ADDRESS:
        v.ints.push_back(in.u32());
        v.strings.push_back(in.string());
        break;
    case ZP_SYNTAX_PATH:
        v.ints.push_back(in.u32());
        v.strings.push_back(in.string());
        in.align();
        v.strings.push_back(in.string());
        break;
    case ZP_SYNTAX_REPLICA_POINTER: {
        v.strings.push_back(in.string());
        in.align();
        // Type and number take slots 0 and 1, so the address types pushed in the loop land at 2 +
        // i.
        v.ints.push_back(in.u32());
        v.ints.push_back(in.u32());
        for (uint32_t n = in.u32(), i = 0; i < n && in.ok(); ++i) {
            in.align();
            v.ints.push_back(in.u32());
            v.blocks.push_back(in.block());
        }
        break;
    }
    case ZP_SYNTAX_OBJECT_ACL:
        v.strings.push_back(in.string());
        in.align();
        v.strings.push_back(in.string());
        in.align();
        v.ints.push_back(in.u32());
        break;
    case ZP_SYNTAX_TIMESTAMP:
        v.ints.push_back(in.u32());
        // The two 16-bit fields widen to 32-bit numbers, so the value has three ints, as it does
        // after readRecord().
        v.ints.push_back(in.u16());
        v.ints.push_back(in.u16());
        break;
    // No content was written, so the value comes back without a block, and layout() then gives it
    // a length of 0.
    case ZP_SYNTAX_STREAM: break;
    case ZP_SYNTAX_BACK_LINK:
        v.ints.push_back(in.u32());
        v.strings.push_back(in.string());
        break;
    case ZP_SYNTAX_TYPED_NAME:
        v.ints.push_back(in.u32());
        v.ints.push_back(in.u32());
        v.strings.push_back(in.string());
        break;
    case ZP_SYNTAX_HOLD:
        v.ints.push_back(in.u32());
        v.strings.push_back(in.string());
        break;
    default:
        v.strings.push_back(in.string());
        in.align();
        v.ints.push_back(in.u32());
        v.blocks.push_back(in.block());
        break;
    }
    // One check covers the whole switch: a failure in any field above discards the value.
    return in.ok() ? std::optional(v) : std::nullopt;
}

}  // namespace zpsim::world
