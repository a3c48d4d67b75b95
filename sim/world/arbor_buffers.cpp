// Directory buffers, request items, search filters and the readers of replies, over the
// model of arbor_buffers.h.
#include "arbor_buffers.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "arbor.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "dir_values.h"
#include "dispatch.h"

namespace zpsim::world {

namespace {

// Largest buffer the library gives out.
constexpr uint32_t kMaxBufferSize = 1u << 24;
// Units of the caller's name buffers.
// Bytes of a reply before its read position.
constexpr size_t kReplyHeaderSize = 4;

// A reply that did not fit one buffer, kept between calls of putReply. Items before next have been
// handed out already, and kind must match when a later call resumes it.
struct Continuation {
    ReplyKind kind = ReplyKind::None;
    std::vector<std::vector<uint8_t>> items;
    size_t next = 0;
};

// Owner of what the client has handed out as raw addresses. A pointer stays in its set from
// allocation until it is freed, so membership in the set is the test of whether an address is
// still live.
struct Buffers {
    std::set<DirBuffer*> buffers;
    std::set<Filter*> filters;
    // Keyed by the handle the caller holds and not tied to a buffer: freeing a buffer leaves its
    // iteration open until it is finished, closed or reset.
    std::map<ZPITERATION, Continuation> iterations;
    ZPITERATION nextIteration = 0x100;

    ~Buffers() { clear(); }
    // Deletes the objects before emptying the sets, since the sets hold plain pointers and would
    // otherwise lose them. Addresses and iteration handles given out earlier are unknown
    // afterwards, and handle numbers start over at 0x100.
    void clear() {
        for (DirBuffer* b : buffers) delete b;
        for (Filter* f : filters) delete f;
        buffers.clear();
        filters.clear();
        iterations.clear();
        nextIteration = 0x100;
    }
};

// A function-local static is built at its first use, so callers do not depend on the order in
// which the globals of different source files are initialised.
Buffers& state() {
    static Buffers b;
    return b;
}

// The comma expression runs onReset for its effect and yields true, so the reset step is passed on
// while globals are initialised. The constant itself carries no information.
[[maybe_unused]] const bool buffersReset = (onReset([] { state().clear(); }), true);

DirBuffer* bufferOf(ZPDSBUF buffer) { return liveBuffer(buffer); }

// Encodes the value into a scratch writer and takes its length, so the bytes charged to a request
// follow from writeValue and need no second set of size rules.
size_t wireSize(const AttrValue& value) {
    WireWriter w;
    writeValue(w, value);
    return w.size();
}

// Four bytes, two per unit and two more, rounded up to a multiple of four. Two units give 4 + 4 +
// 2 = 10, charged as 12; three units give exactly 12; an empty name costs 8.
size_t nameSize(const std::u16string& name) { return (4 + 2 * name.size() + 2 + 3) / 4 * 4; }

// A request item that must fit the buffer's room.
ZPRESULT addItem(DirBuffer& b, RequestItem item, size_t bytes) {
    // Operation 0 means ZPDSInitBuf has not run on this buffer, so nothing may be put in yet.
    if (b.operation == 0) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    // Checked before anything changes, so a refused item leaves both the byte count and the item
    // list as they were. An item that brings the total exactly to the capacity still fits.
    if (b.requestBytes + bytes > b.capacity) return ZP_ERR_DS_BUFFER_FULL;
    b.requestBytes += bytes;
    b.items.push_back(std::move(item));
    return 0;
}

// Common entry check of the buffer calls. The context is tested first, so a call with both a bad
// context and a bad buffer reports the context. On success b points to a live buffer.
ZPRESULT requestBuffer(ZPCONTEXT context, ZPDSBUF buffer, DirBuffer*& b) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    b = bufferOf(buffer);
    return b ? 0 : ZP_ERR_DS_INVALID_BUFFER;
}

// A reader at the reply's read position.
WireReader readerOf(const DirBuffer& b) {
    // The end is set by dataLength and not by the capacity, so bytes left in storage from an
    // earlier, longer reply are out of reach.
    return WireReader(b.record.data, b.record.readPosition, b.record.data + b.record.dataLength);
}

// Adds to requestBuffer the demand that a reply is present. ZPDSInitBuf sets the kind back to
// None, so a buffer prepared for a new request can no longer be read until putReply fills it.
ZPRESULT replyBuffer(ZPCONTEXT context, ZPDSBUF buffer, DirBuffer*& b) {
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    return b->reply == ReplyKind::None ? ZP_ERR_DS_BUFFER_EMPTY : 0;
}

// Reads the 32-bit count at the read position, which is where putReply leaves it. It has to be
// called before the items are read, because the item readers start from wherever the position
// stands.
ZPRESULT readCount(ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyBuffer(context, buffer, b)) return rc;
    if (count == nullptr) return ZP_ERR_INVALID_PARAMETER;
    WireReader in = readerOf(*b);
    uint32_t n = in.u32();
    if (!in.ok()) return ZP_ERR_DS_BUFFER_EMPTY;
    // The position moves after the checks have passed, so a failed call leaves the reply where it
    // was. The cast is needed because the reader walks const bytes while the record holds a
    // mutable pointer.
    b->record.readPosition = const_cast<uint8_t*>(in.cursor());
    *count = n;
    return 0;
}

// The items of an entry record, by flag bit.
struct EntryRecord {
    // The flag word as read from the record. Each bit is also the key under which its item is
    // stored in one of the three maps.
    uint32_t flags = 0;
    std::map<uint32_t, uint32_t> numbers;
    std::map<uint32_t, std::u16string> texts;
    std::map<uint32_t, std::vector<uint8_t>> stamps;
    // An item the record did not carry reads as 0, so callers need not test the flags first.
    // text() does the same with an empty string.
    uint32_t number(uint32_t bit) const {
        auto it = numbers.find(bit);
        return it == numbers.end() ? 0 : it->second;
    }
    std::u16string text(uint32_t bit) const {
        auto it = texts.find(bit);
        return it == texts.end() ? std::u16string() : it->second;
    }
};

// Decodes what writeEntryRecord wrote. Items carry no tags of their own, so their position follows
// from the flags alone: bits are walked upwards from 0x2 to 0x80000, and reader and writer must
// agree on order, width and alignment of each item.
EntryRecord readEntryRecord(WireReader& in) {
    EntryRecord e;
    in.align();
    e.flags = in.u32();
    for (uint32_t bit = 0x2; bit <= 0x80000 && in.ok(); bit <<= 1) {
        if (!(e.flags & bit)) continue;
        switch (bit) {
        case ZP_DSI_MODIFICATION_TIMESTAMP:
        case ZP_DSI_CREATION_TIMESTAMP: {
            // The stamp is packed again into eight bytes (u32, u16, u16), so that ZPDSGetDSIInfo
            // can copy it to the caller as one block.
            WireWriter stamp;
            stamp.u32(in.u32());
            stamp.u16(in.u16());
            stamp.u16(in.u16());
            e.stamps[bit] = stamp.bytes;
            break;
        }
        // Read without an align because writeEntryRecord puts none before it; the items ahead of
        // it are four or eight bytes long and leave the position on a boundary.
        case ZP_DSI_BASE_CLASS: e.texts[bit] = in.string(); break;
        case ZP_DSI_ENTRY_RDN:
        case ZP_DSI_ENTRY_DN:
        case ZP_DSI_PARTITION_ROOT_DN:
        case ZP_DSI_PARENT_DN:
        case ZP_DSI_DEREFERENCE_BASE_CLASS:
            in.align();
            e.texts[bit] = in.string();
            break;
        // These numbers come after strings, which can end off a four-byte boundary, so they need
        // the align that the plain numbers in the default case do without.
        case ZP_DSI_PURGE_TIME:
        case ZP_DSI_REPLICA_NUMBER:
        case ZP_DSI_REPLICA_STATE:
            in.align();
            e.numbers[bit] = in.u32();
            break;
        default: e.numbers[bit] = in.u32(); break;
        }
    }
    return e;
}

// Filter expressions: infix tokens with END last.
//   expr := term {OR term};  term := factor {AND factor}
//   factor := NOT factor | OPEN expr CLOSE | ATTR_NAME (PRESENT | relation VALUE)
class FilterParser {
public:
    // Keeps a reference to the tokens, so the list must outlive the parser. A null object makes it
    // a check of the grammar alone.
    FilterParser(const std::vector<FilterToken>& tokens, ArborObject* object) : t_(tokens), object_(object) {}

    // Parses the whole expression and then requires END exactly where it stopped. Leftover tokens,
    // such as a second ATTR_NAME with no AND or OR before it, therefore make the filter invalid.
    bool valid() {
        at_ = 0;
        expr();
        return !failed_ && at_ < t_.size() && t_[at_].token == ZP_DS_FILTER_TOKEN_END;
    }
    // Parses and evaluates in the same walk. It does not look for END, relying on valid() having
    // accepted the tokens in ZPDSPutFilter.
    bool matches() {
        at_ = 0;
        return expr() && !failed_;
    }

private:
    const FilterToken* peek() const { return at_ < t_.size() ? &t_[at_] : nullptr; }
    bool is(uint32_t token) const { return peek() && peek()->token == token; }
    bool expr() {
        bool result = term();
        while (is(ZP_DS_FILTER_TOKEN_OR)) {
            ++at_;
            // term() stands left of the || so that it runs even when result is already true.
            // Swapped, short-circuiting would skip the parse and leave at_ in the middle of the
            // expression.
            result = term() || result;
        }
        return result;
    }
    bool term() {
        bool result = factor();
        while (is(ZP_DS_FILTER_TOKEN_AND)) {
            ++at_;
            // Same order as in expr(): factor() must consume its tokens even when the result is
            // already false.
            result = factor() && result;
        }
        return result;
    }
    // NOT applies to the next factor alone, so NOT a AND b means (NOT a) AND b. Once failed_ is
    // set the returned value has no meaning, as both entry points check the flag.
    bool factor() {
        if (is(ZP_DS_FILTER_TOKEN_NOT)) {
            ++at_;
            return !factor();
        }
        if (is(ZP_DS_FILTER_TOKEN_OPEN)) {
            ++at_;
            bool result = expr();
            if (!is(ZP_DS_FILTER_TOKEN_CLOSE)) failed_ = true;
            else ++at_;
            return result;
        }
        if (!is(ZP_DS_FILTER_TOKEN_ATTR_NAME)) {
            failed_ = true;
            return false;
        }
        const std::u16string& name = t_[at_++].name;
        const FilterToken* op = peek();
        if (op == nullptr) {
            failed_ = true;
            return false;
        }
        // Steps past the relation before it is examined, so the is() test for VALUE below looks at
        // the token after it. PRESENT takes no value and returns first.
        ++at_;
        if (op->token == ZP_DS_FILTER_TOKEN_PRESENT) return values(name) != nullptr;
        if (op->token < ZP_DS_FILTER_TOKEN_EQUAL || op->token > ZP_DS_FILTER_TOKEN_APPROX ||
            !is(ZP_DS_FILTER_TOKEN_VALUE)) {
            failed_ = true;
            return false;
        }
        const AttrValue& wanted = t_[at_++].value;
        const std::vector<AttrValue>* have = values(name);
        // An attribute the object lacks fails every relation, which also means that NOT around
        // such a comparison is true.
        if (have == nullptr) return false;
        // One matching value is enough. With values 3 and 9 against GREATER_OR_EQUAL 5, the 3
        // fails, the 9 passes and the result is true. The wanted value was consumed before the
        // loop, so returning early does not disturb the parse.
        for (const AttrValue& v : *have) {
            int order = compareValues(v, wanted);
            switch (op->token) {
            case ZP_DS_FILTER_TOKEN_EQUAL:
            case ZP_DS_FILTER_TOKEN_APPROX:
                if (sameValue(v, wanted)) return true;
                break;
            case ZP_DS_FILTER_TOKEN_GREATER_OR_EQUAL:
                // Order counts just between values of the same syntax; values of another syntax
                // are passed over.
                if (v.syntax == wanted.syntax && order >= 0) return true;
                break;
            default:
                if (v.syntax == wanted.syntax && order <= 0) return true;
                break;
            }
        }
        return false;
    }
    // Finds the values to compare. Object Class is built from the base class and Top and does not
    // come from the attribute list. The pointer for it leads into classes_, which the next such
    // call overwrites.
    const std::vector<AttrValue>* values(const std::u16string& name) {
        // While checking the grammar every attribute appears to have one default value, so the
        // comparison code runs without an object and its result is ignored.
        if (object_ == nullptr) return &empty_;
        if (sameText(name, u"Object Class")) {
            classes_ = {stringValue(ZP_SYNTAX_CLASS_NAME, object_->baseClass),
                        stringValue(ZP_SYNTAX_CLASS_NAME, u"Top")};
            return &classes_;
        }
        Attribute* a = object_->attribute(name);
        return a ? &a->values : nullptr;
    }

    const std::vector<FilterToken>& t_;
    ArborObject* object_;
    size_t at_ = 0;
    bool failed_ = false;
    std::vector<AttrValue> classes_, empty_{AttrValue{}};
};

}  // namespace

bool filterMatches(const std::vector<FilterToken>& tokens, ArborObject& object) {
    return FilterParser(tokens, &object).matches();
}

// Compares the address with the record of each live buffer and never reads through it, so a
// pointer that was already freed or did not come from here can be passed in. The search is linear
// in the number of live buffers.
DirBuffer* liveBuffer(const void* address) {
    auto& all = state().buffers;
    auto it = std::find_if(all.begin(), all.end(), [&](DirBuffer* b) { return &b->record == address; });
    return it == all.end() ? nullptr : *it;
}

size_t liveBufferCount() { return state().buffers.size(); }
size_t liveFilterCount() { return state().filters.size(); }
size_t openIterations() { return state().iterations.size(); }

// A lookup by pointer value; the address is not followed. The casts just bring it to the key type
// of the set.
Filter* liveFilter(const void* address) {
    auto& all = state().filters;
    auto it = all.find(static_cast<Filter*>(const_cast<void*>(address)));
    return it == all.end() ? nullptr : *it;
}

ZPRESULT putReply(DirBuffer& buffer, ReplyKind kind, uint32_t infoType, ZPITERATION* iteration,
                  const std::function<std::vector<std::vector<uint8_t>>()>& produce) {
    // Refused before produce() runs, since without a place for the handle the caller could not
    // continue a partial reply.
    if (iteration == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Buffers& s = state();
    ZPITERATION handle = *iteration;
    bool fresh = handle == -1;
    // A fresh reply's items are kept as an iteration only when they take more than this reply.
    Continuation made;
    auto it = s.iterations.end();
    if (fresh) {
        // The number is used up even if the reply turns out complete or fails, so stored handles
        // can have gaps between them.
        handle = s.nextIteration++;
        made = Continuation{kind, produce(), 0};
    } else {
        // A handle resumes just the kind of reply it was started for; one from a List cannot
        // continue a Search. produce() is not called again, so later pages come from the items
        // made at the start.
        it = s.iterations.find(handle);
        if (it == s.iterations.end() || it->second.kind != kind) return ZP_ERR_DS_INVALID_ITERATION;
    }
    // For a continued reply this refers to the stored entry, so advancing c.next below is what
    // remembers the progress.
    Continuation& c = fresh ? made : it->second;

    // The reply as the library leaves it: the server's iteration handle, which the library has
    // read (the read position is past it), then the count and the items.
    WireWriter out;
    // Reserves at most 64 KiB up front, so a small reply into a very large buffer does not cost a
    // large allocation.
    out.bytes.reserve(std::min<size_t>(buffer.capacity, 1u << 16));
    // Room for the handle and the count, filled in by patch32 once both are known. These eight
    // bytes count towards the capacity.
    out.u32(0);
    out.u32(0);
    uint32_t count = 0;
    // Takes whole items while they fit. With a capacity of 100 and items of 40 bytes the size goes
    // 8, 48, 88; a third would make 128, so the page holds two and the rest waits.
    while (c.next < c.items.size() && out.size() + c.items[c.next].size() <= buffer.capacity) {
        out.raw(c.items[c.next++]);
        ++count;
    }
    // Fails when even the eight header bytes do not fit, or when items remain but not one fits.
    // Nothing has been written to the buffer and c.next has not moved, so a continued listing can
    // be tried again with a larger buffer. An empty listing is no failure: it gives a count of 0.
    if (out.size() > buffer.capacity || (count == 0 && c.next < c.items.size())) return ZP_ERR_DS_REPLY_TOO_LARGE;
    // A server stops at a full reply without looking further: a listing whose last items fill
    // the buffer exactly goes on, and its last page is empty.
    bool more = c.next < c.items.size() || (count > 0 && out.size() == buffer.capacity);
    ZPITERATION after = more ? handle : -1;
    out.patch32(0, static_cast<uint32_t>(after));
    out.patch32(4, count);
    // Fits because the size was checked against the capacity. Copying into storage in place keeps
    // record.data valid, which assigning a new vector might not.
    std::copy(out.bytes.begin(), out.bytes.end(), buffer.storage.begin());
    buffer.record.dataLength = static_cast<uint32_t>(out.size());
    buffer.record.readPosition = buffer.record.data + kReplyHeaderSize;
    buffer.reply = kind;
    buffer.replyInfoType = infoType;
    // A fresh reply is stored under its handle just when there is more to come. Both this move and
    // the erase below must come after the last use of c, which refers to made or to the stored
    // entry.
    if (fresh && more) s.iterations.emplace(handle, std::move(made));
    if (!fresh && !more) s.iterations.erase(it);
    *iteration = after;
    return 0;
}

// Builds one record per selected attribute, in the layout ZPDSGetAttrName and ZPDSGetAttrVal read
// back. A null names pointer selects every attribute; otherwise an attribute is kept when one of
// the names matches it.
std::vector<std::vector<uint8_t>> attributeRecords(ArborObject& object, uint32_t infoType,
                                                   const std::vector<std::u16string>* names) {
    // The object's class first, then its attributes where they are: nothing copied but the reply.
    Attribute objectClass{
        u"Object Class",
        ZP_SYNTAX_CLASS_NAME,
        {stringValue(ZP_SYNTAX_CLASS_NAME, object.baseClass), stringValue(ZP_SYNTAX_CLASS_NAME, u"Top")}};
    std::vector<std::vector<uint8_t>> records;
    records.reserve(object.attributes.size() + 1);
    // Index 0 stands for the object's class and index i for attribute i - 1, hence the <= in the
    // condition: two attributes give three passes.
    for (size_t i = 0; i <= object.attributes.size(); ++i) {
        const Attribute& a = i == 0 ? objectClass : object.attributes[i - 1];
        if (names && std::none_of(names->begin(), names->end(), [&](const auto& n) { return sameText(n, a.name); }))
            continue;
        WireWriter out;
        if (infoType == ZP_DS_INFO_ATTRIBUTE_VALUES) out.u32(a.syntax);
        out.string(a.name);
        if (infoType == ZP_DS_INFO_ATTRIBUTE_VALUES) {
            out.align();
            out.u32(static_cast<uint32_t>(a.values.size()));
            for (const AttrValue& v : a.values) writeValue(out, v);
        }
        // Pads the record to a multiple of four. putReply joins records after an eight-byte
        // header, so each one starts on a boundary and the alignment inside it still holds.
        out.align();
        records.push_back(std::move(out.bytes));
    }
    return records;
}

// An object whose parent is not found counts as the root of a partition.
uint32_t entryFlagsOf(ArborObject& object) {
    bool root = arbor().find(object.parent()) == nullptr;
    return (arbor().isContainer(object) ? ZP_DS_ENTRY_CONTAINER : 0) | (root ? ZP_DS_ENTRY_PARTITION_ROOT : 0);
}

// Writes the flag word and then the selected items, in the order and with the alignment
// readEntryRecord expects. A new item needs a change in both functions.
void writeEntryRecord(WireWriter& out, ArborObject& object, uint32_t flags) {
    Arbor& a = arbor();
    ArborObject* parent = a.find(object.parent());
    // Climbs until a parent is not found; an object without a known parent is its own root.
    ArborObject* root = &object;
    while (ArborObject* up = a.find(root->parent())) root = up;
    uint32_t entryFlags = entryFlagsOf(object);
    out.align();
    // Keeps the low 20 bits, up to 0x80000, the last bit the reader looks at. Higher bits would
    // announce items that are not in the record.
    flags &= 0xFFFFF;
    out.u32(flags);
    // Eight bytes: the seconds, a fixed 1 and the low 16 bits of the revision, so revision 65537
    // is written as 1.
    auto timestamp = [&](uint32_t seconds) {
        out.u32(seconds);
        out.u16(1);
        out.u16(static_cast<uint16_t>(object.revision));
    };
    if (flags & ZP_DSI_ENTRY_ID) out.u32(object.id);
    if (flags & ZP_DSI_ENTRY_FLAGS) out.u32(entryFlags);
    if (flags & ZP_DSI_SUBORDINATE_COUNT) out.u32(static_cast<uint32_t>(a.childCount(object)));
    if (flags & ZP_DSI_MODIFICATION_TIME) out.u32(object.modificationTime);
    if (flags & ZP_DSI_MODIFICATION_TIMESTAMP) timestamp(object.modificationTime);
    if (flags & ZP_DSI_CREATION_TIMESTAMP) timestamp(object.modificationTime);
    if (flags & ZP_DSI_PARTITION_ROOT_ID) out.u32(root->id);
    if (flags & ZP_DSI_PARENT_ID) out.u32(parent ? parent->id : 0);
    if (flags & ZP_DSI_REVISION_COUNT) out.u32(object.revision);
    if (flags & ZP_DSI_REPLICA_TYPE) out.u32(0);
    if (flags & ZP_DSI_BASE_CLASS) out.string(object.baseClass);
    // Aligns before each string, because the string ahead of it may have ended between boundaries.
    // An item that is not selected adds no padding either.
    auto text = [&](uint32_t bit, const std::u16string& s) {
        if (!(flags & bit)) return;
        out.align();
        out.string(s);
    };
    auto number = [&](uint32_t bit, uint32_t v) {
        if (!(flags & bit)) return;
        out.align();
        out.u32(v);
    };
    text(ZP_DSI_ENTRY_RDN, object.rdn());
    text(ZP_DSI_ENTRY_DN, object.name);
    text(ZP_DSI_PARTITION_ROOT_DN, root->name);
    text(ZP_DSI_PARENT_DN, object.parent());
    number(ZP_DSI_PURGE_TIME, 0);
    text(ZP_DSI_DEREFERENCE_BASE_CLASS, object.baseClass);
    number(ZP_DSI_REPLICA_NUMBER, 1);
    number(ZP_DSI_REPLICA_STATE, 0);
}

// Buffers -----------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSAllocBuf, (uint32_t size, ZPDSBUF* buffer)) {
    if (buffer == nullptr || size > kMaxBufferSize) return ZP_ERR_INVALID_PARAMETER;
    auto* b = new DirBuffer;
    b->capacity = size;
    // At least one byte, so that data() gives a real address even for size 0. The capacity stays 0
    // in that case and requests or replies still do not fit.
    b->storage.assign(std::max<uint32_t>(size, 1), 0);
    // The record points into storage, so storage must not be resized while the buffer lives.
    b->record.data = b->storage.data();
    b->record.readPosition = b->record.data;
    state().buffers.insert(b);
    *buffer = &b->record;
    return 0;
}

// The address is looked up first, so freeing an unknown address or the same buffer twice returns
// an error and deletes nothing.
ZPSIM_WORLD(ZPRESULT, ZPDSFreeBuf, (ZPDSBUF buffer)) {
    DirBuffer* b = bufferOf(buffer);
    if (b == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    state().buffers.erase(b);
    delete b;
    return 0;
}

// Makes the buffer ready for a new request, dropping earlier items, filter and reply. Capacity and
// storage stay. Operation 0 is refused because that value marks a buffer that was not initialised.
ZPSIM_WORLD(ZPRESULT, ZPDSInitBuf, (ZPCONTEXT context, uint32_t operation, ZPDSBUF buffer)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    if (operation == 0) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    b->operation = operation;
    b->requestBytes = 0;
    b->items.clear();
    b->filter.clear();
    b->hasFilter = false;
    b->reply = ReplyKind::None;
    b->record.dataLength = 0;
    b->record.readPosition = b->record.data;
    return 0;
}

// Request items --------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSPutAttrName, (ZPCONTEXT context, ZPDSBUF buffer, const zpunicode* attrName)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    if (attrName == nullptr || *attrName == 0) return ZP_ERR_DS_INVALID_NAME;
    RequestItem item{RequestItem::Kind::AttrName, 0, attrName, {}};
    // Measured in its own statement, because the order in which the arguments of the next call are
    // evaluated is not fixed and the move might empty the name first.
    size_t bytes = nameSize(item.name);
    return addItem(*b, std::move(item), bytes);
}

// Adds a value to the item put last, so the name or change must come first and several calls in a
// row give that one item several values.
ZPSIM_WORLD(ZPRESULT, ZPDSPutAttrVal, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t syntax, const void* value)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    // An empty list also covers a buffer without ZPDSInitBuf, as addItem takes no item before
    // that; hence no separate test of the operation.
    if (b->items.empty() ||
        (b->items.back().kind != RequestItem::Kind::AttrName && b->items.back().kind != RequestItem::Kind::Change))
        return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    if (value == nullptr) return ZP_ERR_INVALID_PARAMETER;
    std::optional<AttrValue> v = readRecord(syntax, value);
    if (!v) return ZP_ERR_DS_NO_SUCH_SYNTAX;
    AttributeDefinition* d = arbor().attributeDefinition(b->items.back().name);
    // The syntax is compared when the schema knows the attribute; a name without a definition
    // takes a value of any readable syntax.
    if (d != nullptr && d->syntax != syntax) return ZP_ERR_DS_SYNTAX_MISMATCH;
    size_t bytes = wireSize(*v);
    // The same accounting as addItem, done here because the value joins an existing item and is
    // not a new one.
    if (b->requestBytes + bytes > b->capacity) return ZP_ERR_DS_BUFFER_FULL;
    b->requestBytes += bytes;
    b->items.back().values.push_back(std::move(*v));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSPutChange,
            (ZPCONTEXT context, ZPDSBUF buffer, uint32_t changeType, const zpunicode* attrName)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    if (b->operation != ZP_DS_OP_MODIFY_ENTRY) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    if (attrName == nullptr || *attrName == 0) return ZP_ERR_DS_INVALID_NAME;
    if (changeType > ZP_DS_CHANGE_CLEAR_ATTRIBUTE) return ZP_ERR_INVALID_PARAMETER;
    RequestItem item{RequestItem::Kind::Change, changeType, attrName, {}};
    // Four bytes for the change type on top of the name: a name of two units costs 4 + 12 = 16.
    size_t bytes = 4 + nameSize(item.name);
    return addItem(*b, std::move(item), bytes);
}

ZPSIM_WORLD(ZPRESULT, ZPDSBeginClassItem, (ZPCONTEXT context, ZPDSBUF buffer)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    // A marker without a name, charged four bytes. Names put after it follow it in the item list,
    // which is how the start of each list can be told.
    return addItem(*b, RequestItem{RequestItem::Kind::ClassItemsBegin, 0, {}, {}}, 4);
}

ZPSIM_WORLD(ZPRESULT, ZPDSPutClassItem, (ZPCONTEXT context, ZPDSBUF buffer, const zpunicode* itemName)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    if (itemName == nullptr || *itemName == 0) return ZP_ERR_DS_INVALID_NAME;
    RequestItem item{RequestItem::Kind::ClassItem, 0, itemName, {}};
    size_t bytes = nameSize(item.name);
    return addItem(*b, std::move(item), bytes);
}

// Filters ----------------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSAllocFilter, (ZPDSFILTER * cursor)) {
    if (cursor == nullptr) return ZP_ERR_INVALID_PARAMETER;
    auto* f = new Filter;
    // The cursor is the filter's own address. The registry owns the filter until ZPDSPutFilter
    // succeeds or a reset clears it.
    state().filters.insert(f);
    *cursor = f;
    return 0;
}

// Checks each token by itself; whether the tokens form an expression is settled in ZPDSPutFilter.
// The caller's pointer is kept in original so that it can be released there.
ZPSIM_WORLD(ZPRESULT, ZPDSAddFilterToken, (ZPDSFILTER cursor, uint32_t token, void* value, uint32_t syntax)) {
    Filter* f = liveFilter(cursor);
    if (f == nullptr) return ZP_ERR_DS_INVALID_CURSOR;
    FilterToken t{token, syntax, {}, {}, nullptr};
    if (token == ZP_DS_FILTER_TOKEN_VALUE) {
        std::optional<AttrValue> v = readRecord(syntax, value);
        if (!v) return value == nullptr ? ZP_ERR_INVALID_PARAMETER : ZP_ERR_DS_NO_SUCH_SYNTAX;
        t.value = std::move(*v);
        t.original = value;
    } else if (token == ZP_DS_FILTER_TOKEN_ATTR_NAME) {
        if (value == nullptr) return ZP_ERR_INVALID_PARAMETER;
        // The name arrives as a record of this string syntax, and its first string is the
        // attribute's name.
        t.name = readRecord(ZP_SYNTAX_CASE_IGNORE_STRING, value)->strings[0];
        t.original = value;
    } else if (token > ZP_DS_FILTER_TOKEN_PRESENT ||
               (token > ZP_DS_FILTER_TOKEN_APPROX && token < ZP_DS_FILTER_TOKEN_ATTR_NAME)) {
        return ZP_ERR_DS_INVALID_FILTER;
    }
    f->tokens.push_back(std::move(t));
    return 0;
}

// On success the filter goes into the buffer, its values are handed to freeValue (when there
// is one) and the cursor is gone.
ZPSIM_WORLD(ZPRESULT, ZPDSPutFilter,
            (ZPCONTEXT context, ZPDSBUF buffer, ZPDSFILTER cursor, ZPDSFreeValueFn freeValue)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = requestBuffer(context, buffer, b)) return rc;
    Filter* f = liveFilter(cursor);
    if (f == nullptr) return ZP_ERR_DS_INVALID_CURSOR;
    if (b->operation == 0) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    // Parsed without an object, which checks the grammar alone. On this or any other error the
    // cursor stays live and the caller's values are not released.
    if (!FilterParser(f->tokens, nullptr).valid()) return ZP_ERR_DS_INVALID_FILTER;
    // Each token costs 8 bytes plus its value or name. Operators have an empty name, charged 8, so
    // they come to 16; a two-unit ATTR_NAME, PRESENT and END take 20 + 16 + 16 = 52.
    size_t bytes = 0;
    for (const auto& t : f->tokens)
        bytes += 8 + (t.token == ZP_DS_FILTER_TOKEN_VALUE ? wireSize(t.value) : nameSize(t.name));
    if (b->requestBytes + bytes > b->capacity) return ZP_ERR_DS_BUFFER_FULL;
    b->requestBytes += bytes;
    b->filter = f->tokens;
    b->hasFilter = true;
    if (freeValue != nullptr)
        for (const auto& t : f->tokens)
            if (t.original) freeValue(t.syntax, t.original);
    // The caller's records may be gone after the release above, so the buffer's copy must not keep
    // pointers to them.
    for (auto& t : b->filter) t.original = nullptr;
    state().filters.erase(f);
    delete f;
    return 0;
}

// Reading replies --------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSGetAttrCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count)) {
    return readCount(context, buffer, count);
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetObjectCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count)) {
    return readCount(context, buffer, count);
}

// Measures the next value without consuming it: the reader is local and its position is not
// stored, so ZPDSGetAttrVal then reads the same value.
ZPSIM_WORLD(ZPRESULT, ZPDSComputeAttrValSize, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t syntax, uint32_t* size)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyBuffer(context, buffer, b)) return rc;
    if (size == nullptr) return ZP_ERR_INVALID_PARAMETER;
    WireReader in = readerOf(*b);
    std::optional<AttrValue> v = readValue(in, syntax);
    // A missing value has two causes, told apart by the syntax: a number outside the known range,
    // or bytes that ran out or did not decode.
    if (!v) return syntax >= ZP_SYNTAX_COUNT ? ZP_ERR_DS_NO_SUCH_SYNTAX : ZP_ERR_DS_BUFFER_EMPTY;
    *size = static_cast<uint32_t>(recordSize(*v));
    return 0;
}

// value: room for the record ZPDSComputeAttrValSize measured; null skips the value.
ZPSIM_WORLD(ZPRESULT, ZPDSGetAttrVal, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t syntax, void* value)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyBuffer(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    std::optional<AttrValue> v = readValue(in, syntax);
    if (!v) return syntax >= ZP_SYNTAX_COUNT ? ZP_ERR_DS_NO_SUCH_SYNTAX : ZP_ERR_DS_BUFFER_EMPTY;
    if (value != nullptr) writeRecord(*v, value);
    // Moves on even when value was null, which is how a caller skips a value.
    b->record.readPosition = const_cast<uint8_t*>(in.cursor());
    return 0;
}

// objectName: 257 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetObjectName,
            (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* objectName, uint32_t* attrCount,
             ZPDSObjectInfo* objectInfo)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyBuffer(context, buffer, b)) return rc;
    // List and Search replies are the ones whose items start with an entry record.
    if (b->reply != ReplyKind::List && b->reply != ReplyKind::Search) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    WireReader in = readerOf(*b);
    EntryRecord entry = readEntryRecord(in);
    ZPDSObjectInfo info{};
    info.objectFlags = entry.number(ZP_DSI_ENTRY_FLAGS);
    info.subordinateCount = entry.number(ZP_DSI_SUBORDINATE_COUNT);
    info.modificationTime = entry.number(ZP_DSI_MODIFICATION_TIME);
    std::u16string baseClass = entry.text(ZP_DSI_BASE_CLASS), dereferenced = entry.text(ZP_DSI_DEREFERENCE_BASE_CLASS);
    std::u16string name = entry.text(ZP_DSI_ENTRY_DN), rdn = entry.text(ZP_DSI_ENTRY_RDN);
    uint32_t attributes = 0;
    // A Search item carries an attribute count after the entry record, and that many attribute
    // records follow for ZPDSGetAttrName. For a List the count is reported as 0.
    if (b->reply == ReplyKind::Search) {
        in.align();
        attributes = in.u32();
    }
    // Tested before the position or an output changes, so a reply that has run out leaves the
    // caller's variables untouched.
    if (!in.ok()) return ZP_ERR_DS_BUFFER_EMPTY;
    b->record.readPosition = const_cast<uint8_t*>(in.cursor());
    // Which items are present depends on the flags of the request: the dereferenced class stands
    // in for a missing base class, and below, the RDN for a missing full name.
    if (baseClass.empty()) baseClass = dereferenced;
    if (objectName) writeFull(objectName, ZP_DS_NAME_UNITS, name.empty() ? rdn : name);
    if (attrCount) *attrCount = attributes;
    if (objectInfo) {
        writeFull(info.baseClass, 33, baseClass);
        *objectInfo = info;
    }
    return 0;
}

// attrName: 257 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetAttrName,
            (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* attrName, uint32_t* valueCount, uint32_t* syntaxId)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyBuffer(context, buffer, b)) return rc;
    if (b->reply != ReplyKind::Read && b->reply != ReplyKind::Search) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
    WireReader in = readerOf(*b);
    // Skips padding left at the end of the record before, which reading its name or last value
    // does not consume.
    in.align();
    uint32_t syntax = 0, count = 0;
    // Syntax and value count are in the record just for the info type with values; with names
    // alone both are reported as 0. Otherwise the position ends at the first value, and the caller
    // reads count values before the next name.
    if (b->replyInfoType == ZP_DS_INFO_ATTRIBUTE_VALUES) syntax = in.u32();
    std::u16string name = in.string();
    if (b->replyInfoType == ZP_DS_INFO_ATTRIBUTE_VALUES) {
        in.align();
        count = in.u32();
    }
    if (!in.ok()) return ZP_ERR_DS_BUFFER_EMPTY;
    b->record.readPosition = const_cast<uint8_t*>(in.cursor());
    if (attrName) writeFull(attrName, ZP_DS_NAME_UNITS, name);
    if (valueCount) *valueCount = count;
    if (syntaxId) *syntaxId = syntax;
    return 0;
}

// One item of an entry record that ZPDSReadObjectDSIInfo wrote: a u32, a time stamp, or a name
// of 257 units (the whole room written).
ZPSIM_WORLD(ZPRESULT, ZPDSGetDSIInfo,
            (ZPCONTEXT context, const void* dsiInfo, uint32_t dsiInfoSize, uint32_t infoFlag, void* result)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (dsiInfo == nullptr || result == nullptr) return ZP_ERR_INVALID_PARAMETER;
    auto* base = static_cast<const uint8_t*>(dsiInfo);
    WireReader in(base, base, base + dsiInfoSize);
    EntryRecord entry = readEntryRecord(in);
    if (!in.ok()) return ZP_ERR_DS_BUFFER_EMPTY;
    // The flag must be a single bit that the record carries. 0x6 & 0x5 leaves 0x4 and is refused,
    // 0x4 & 0x3 leaves 0 and passes; a flag of 0 fails the first test.
    if (!(entry.flags & infoFlag) || (infoFlag & (infoFlag - 1)) != 0) return ZP_ERR_INVALID_PARAMETER;
    if (auto it = entry.texts.find(infoFlag); it != entry.texts.end())
        writeFull(static_cast<zpunicode*>(result), ZP_DS_NAME_UNITS, it->second);
    else if (auto stamp = entry.stamps.find(infoFlag); stamp != entry.stamps.end())
        std::copy(stamp->second.begin(), stamp->second.end(), static_cast<uint8_t*>(result));
    else std::memcpy(result, &entry.numbers[infoFlag], sizeof(uint32_t));
    return 0;
}

// Iterations ----------------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSCloseIteration, (ZPCONTEXT context, ZPITERATION iterationHandle, uint32_t)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    return state().iterations.erase(iterationHandle) == 1 ? 0 : ZP_ERR_DS_INVALID_ITERATION;
}

}  // namespace zpsim::world
