// Schema definitions and partitions in replies: the writers the schema and partition
// operations use, and the client's readers of them (layouts in arbor_buffers.h).
#include <algorithm>
#include <cstring>

#include "arbor.h"
#include "arbor_buffers.h"
#include "conn_connections.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "dir_values.h"
#include "dispatch.h"

namespace zpsim::world {

namespace {

// Packs schema definitions and partition records into replies and unpacks them again for the
// client. The write functions append to a WireWriter, while the readers check context and buffer
// through reply(), decode from the buffer's read position and move that position only once
// decoding has succeeded. Records carry no tags, so reader calls must follow the order in which
// the data was written. Both sides must also agree on the info type and on where they align, since
// a change on one side alone shifts every field after it.
constexpr uint32_t kTimestampType = 8;
// Like kTimestampType, one bit of the types mask; a set bit other than these two stands for a
// single u32.
constexpr uint32_t kNameType = 64;

// Takes the same room for any id: a length capped at 32, then 32 bytes padded with zeros. A 5-byte
// id gives length 5, its bytes and 27 zeros.
void writeAsn1(WireWriter& out, const std::vector<uint8_t>& id) {
    out.u32(static_cast<uint32_t>(std::min<size_t>(id.size(), 32)));
    for (size_t i = 0; i < 32; ++i) out.u8(i < id.size() ? id[i] : 0);
}

// Reads all 32 bytes whatever the length says, which leaves the reader just past the fixed-size
// field.
void readAsn1(WireReader& in, uint32_t& length, uint8_t (&data)[32]) {
    length = in.u32();
    for (auto& b : data) b = in.u8();
}

// The reply buffer and a reader at its read position.
ZPRESULT reply(ZPCONTEXT context, ZPDSBUF buffer, DirBuffer*& b) {
    // The context is checked before the buffer, so a call with both wrong reports the context.
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    b = liveBuffer(buffer);
    if (b == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    return b->reply == ReplyKind::None ? ZP_ERR_DS_BUFFER_EMPTY : 0;
}

// Works on its own cursor: decoding does not touch the buffer until advance() stores the new
// position. The end comes from dataLength, the used part of the record.
WireReader readerOf(const DirBuffer& b) {
    return WireReader(b.record.data, b.record.readPosition, b.record.data + b.record.dataLength);
}

// If decoding ran past the end, the stored position stays where it was and the same call can be
// repeated with the same outcome.
ZPRESULT advance(DirBuffer& b, const WireReader& in) {
    if (!in.ok()) return ZP_ERR_DS_BUFFER_EMPTY;
    b.record.readPosition = const_cast<uint8_t*>(in.cursor());
    return 0;
}

ZPRESULT readCount(ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count, bool aligned) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    // Refused before anything is read, so the count is still there for the next call.
    if (count == nullptr) return ZP_ERR_INVALID_PARAMETER;
    WireReader in = readerOf(*b);
    if (aligned) in.align();
    uint32_t n = in.u32();
    if (ZPRESULT rc = advance(*b, in)) return rc;
    *count = n;
    return 0;
}

}  // namespace

// Info type 0 sends names alone. Flags follow the name without an align, exactly as ZPDSGetAttrDef
// reads them.
void writeAttributeDefinition(WireWriter& out, const AttributeDefinition& d, uint32_t infoType) {
    out.align();
    out.string(d.name);
    if (infoType == 0) return;
    for (uint32_t v : {d.flags, d.syntax, d.lowerLimit, d.upperLimit}) out.u32(v);
    writeAsn1(out, d.asn1Id);
}

// Info type 0 writes the name, 1 the name and item lists, 2 the name with flags and id, and 3 or
// more all of these.
void writeClassDefinition(WireWriter& out, const ClassDefinition& d, uint32_t infoType) {
    out.align();
    out.string(d.name);
    if (infoType >= 2) {
        out.u32(d.flags);
        writeAsn1(out, d.asn1Id);
    }
    if (infoType == 1 || infoType >= 3) {
        // The client can tell the five lists apart only by this order. An empty list still writes
        // its zero count, which keeps the later lists in place.
        for (const auto* list : {&d.superClasses, &d.containment, &d.naming, &d.mandatory, &d.optional}) {
            out.align();
            out.u32(static_cast<uint32_t>(list->size()));
            for (const auto& item : *list) {
                out.align();
                out.string(item);
            }
        }
    }
}

void writeSyntaxDefinition(WireWriter& out, uint32_t id, const std::u16string& name, const std::u16string& definition,
                           uint16_t flags, uint32_t infoType) {
    out.align();
    out.string(name);
    if (infoType == 0) return;
    out.align();
    out.u32(id);
    out.string(definition);
    out.align();
    // Widened to 32 bits here; ZPDSGetSyntaxDef narrows it back without loss.
    out.u32(flags);
}

void writeServerPartitions(WireWriter& out, const std::u16string& server, uint32_t partitions) {
    out.align();
    out.string(server);
    out.u32(partitions);
}

void writePartition(WireWriter& out, const std::u16string& root, uint32_t replicaType, const PartitionExtInfo& info) {
    out.align();
    out.string(root);
    out.u32(replicaType);
    // Built separately because its length has to go in front of it. That length lets
    // ZPDSGetPartitionExtInfoPtr step over the block without decoding it.
    WireWriter ext;
    ext.u32(info.types);
    size_t next = 0;
    // Fields go out from the lowest set bit to the highest. The test for zero ends the loop when
    // bit 31 is shifted out; without it, a mask with that bit set would loop forever.
    for (uint32_t type = 1; type != 0 && type <= info.types; type <<= 1) {
        if (!(info.types & type)) continue;
        if (type == kTimestampType) {
            ext.u32(info.seconds);
            ext.u16(info.replicaNumber);
            ext.u16(info.eventId);
        } else if (type == kNameType) {
            ext.align();
            ext.string(info.name);
        } else {
            // Numbers are used up in order, not indexed by bit: with types 5, bit 1 takes
            // numbers[0] and bit 4 takes numbers[1]. A missing number is written as 0 because the
            // reader expects a field for each set bit.
            ext.u32(next < info.numbers.size() ? info.numbers[next] : 0);
            ++next;
        }
    }
    out.align();
    out.u32(static_cast<uint32_t>(ext.size()));
    out.raw(ext.bytes);
}

// Readers -----------------------------------------------------------------------------------------------

// attrName: 33 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetAttrDef, (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* attrName, ZPDSAttrDef* attrDef)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    in.align();
    std::u16string name = in.string();
    ZPDSAttrDef d{};
    // The info type kept with the reply tells whether these fields were written; in a reply of
    // names alone, attrDef comes back zeroed.
    if (b->replyInfoType != 0) {
        d.attrFlags = in.u32();
        d.syntaxId = in.u32();
        d.lowerLimit = in.u32();
        d.upperLimit = in.u32();
        readAsn1(in, d.asn1IdLength, d.asn1IdData);
    }
    // The outputs are filled only after the whole definition has been decoded and the position
    // moved.
    if (ZPRESULT rc = advance(*b, in)) return rc;
    if (attrName) writeFull(attrName, ZP_DS_SCHEMA_NAME_UNITS, name);
    if (attrDef) *attrDef = d;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetClassDefCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count)) {
    return readCount(context, buffer, count, false);
}

// className: 33 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetClassDef,
            (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* className, ZPDSClassDef* classDef)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    in.align();
    std::u16string name = in.string();
    ZPDSClassDef d{};
    // Item lists are left unread, so the position stops at the first item count, ready for
    // ZPDSGetClassItemCount.
    if (b->replyInfoType >= 2) {
        d.classFlags = in.u32();
        readAsn1(in, d.asn1IdLength, d.asn1IdData);
    }
    if (ZPRESULT rc = advance(*b, in)) return rc;
    if (className) writeFull(className, ZP_DS_SCHEMA_NAME_UNITS, name);
    if (classDef) *classDef = d;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetClassItemCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count)) {
    // Aligned because this count follows fields of varying length, such as names; the writer
    // aligns before each list size too.
    return readCount(context, buffer, count, true);
}

// itemName: 33 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetClassItem, (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* itemName)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    in.align();
    std::u16string name = in.string();
    if (ZPRESULT rc = advance(*b, in)) return rc;
    if (itemName) writeFull(itemName, ZP_DS_SCHEMA_NAME_UNITS, name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetSyntaxCount, (ZPCONTEXT context, ZPDSBUF buffer, uint32_t* count)) {
    return readCount(context, buffer, count, false);
}

// syntaxName: 33 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetSyntaxDef,
            (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* syntaxName, ZPDSSyntaxDef* syntaxDef)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    in.align();
    std::u16string name = in.string();
    ZPDSSyntaxDef d{};
    if (b->replyInfoType != 0) {
        in.align();
        d.id = in.u32();
        writeFull(d.defStr, std::size(d.defStr), in.string());
        in.align();
        d.flags = static_cast<uint16_t>(in.u32());
    }
    if (ZPRESULT rc = advance(*b, in)) return rc;
    if (syntaxName) writeFull(syntaxName, ZP_DS_SCHEMA_NAME_UNITS, name);
    if (syntaxDef) *syntaxDef = d;
    return 0;
}

// serverName: 257 units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetServerName,
            (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* serverName, uint32_t* partitionCount)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    in.align();
    std::u16string name = in.string();
    uint32_t count = in.u32();
    if (ZPRESULT rc = advance(*b, in)) return rc;
    if (serverName) writeFull(serverName, ZP_DS_NAME_UNITS, name);
    if (partitionCount) *partitionCount = count;
    return 0;
}

// partitionRoot: 257 units. The extended information after it is left for
// ZPDSGetPartitionExtInfoPtr.
ZPSIM_WORLD(ZPRESULT, ZPDSGetPartitionInfo,
            (ZPCONTEXT context, ZPDSBUF buffer, zpunicode* partitionRoot, uint32_t* replicaType)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    WireReader in = readerOf(*b);
    in.align();
    std::u16string root = in.string();
    uint32_t type = in.u32();
    if (ZPRESULT rc = advance(*b, in)) return rc;
    if (partitionRoot) writeFull(partitionRoot, ZP_DS_NAME_UNITS, root);
    if (replicaType) *replicaType = type;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetPartitionExtInfoPtr,
            (ZPCONTEXT context, ZPDSBUF buffer, const void** start, const void** end)) {
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = reply(context, buffer, b)) return rc;
    // Checked before the position moves, so a refused call leaves the block unread.
    if (start == nullptr || end == nullptr) return ZP_ERR_INVALID_PARAMETER;
    WireReader in = readerOf(*b);
    in.align();
    uint32_t length = in.u32();
    const uint8_t* from = in.cursor();
    // The length is compared with the bytes left before it is added to the pointer, so a length
    // too large never moves the position out of the record.
    if (!in.ok() || length > in.remaining()) return ZP_ERR_DS_BUFFER_EMPTY;
    // Moves past the whole block to whatever follows. The pointers handed out lie inside the
    // record itself, so they hold only as long as its data stays in place.
    b->record.readPosition = const_cast<uint8_t*>(from + length);
    *start = from;
    *end = from + length;
    return 0;
}

// data: a u32, a ZPDSTimestamp or 257 units, by infoType.
ZPSIM_WORLD(ZPRESULT, ZPDSGetPartitionExtInfo,
            (ZPCONTEXT context, const void* start, const void* end, uint32_t infoType, uint32_t* length, void* data)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (start == nullptr || end == nullptr || end < start || data == nullptr) return ZP_ERR_INVALID_PARAMETER;
    // Exactly one bit must be set: 8 & 7 is 0 and passes, while 12 & 11 is 8 and is refused.
    if (infoType == 0 || (infoType & (infoType - 1)) != 0) return ZP_ERR_DS_INVALID_INFO_TYPE;
    auto* from = static_cast<const uint8_t*>(start);
    WireReader in(from, from, static_cast<const uint8_t*>(end));
    uint32_t types = in.u32();
    if (!in.ok() || !(types & infoType)) return ZP_ERR_DS_INVALID_INFO_TYPE;
    // Steps over the fields of the lower set bits, in the writer's order. With types 13 and
    // infoType 8, it skips two numbers and stops at the timestamp.
    for (uint32_t type = 1; type != infoType && in.ok(); type <<= 1) {
        if (!(types & type)) continue;
        if (type == kTimestampType) {
            in.u32();
            in.u32();
        } else if (type == kNameType) {
            in.align();
            in.string();
        } else {
            in.u32();
        }
    }
    uint32_t written = 0;
    if (infoType == kTimestampType) {
        // Braces make the three reads run left to right, as the fields were written; ordinary
        // function arguments would not promise that order.
        ZPDSTimestamp stamp{in.u32(), in.u16(), in.u16()};
        std::memcpy(data, &stamp, sizeof stamp);
        written = sizeof stamp;
    } else if (infoType == kNameType) {
        in.align();
        writeFull(static_cast<zpunicode*>(data), ZP_DS_NAME_UNITS, in.string());
        written = 2 * ZP_DS_NAME_UNITS;
    } else {
        uint32_t v = in.u32();
        std::memcpy(data, &v, sizeof v);
        written = sizeof v;
    }
    if (!in.ok()) return ZP_ERR_DS_BUFFER_EMPTY;
    if (length) *length = written;
    return 0;
}

}  // namespace zpsim::world
