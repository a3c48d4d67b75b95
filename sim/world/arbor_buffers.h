// Directory buffers and search filters of the simulated client.
//
// A buffer is a DirBuffer whose first member is the client's buffer record, so the address the
// client hands out is the record's. Requests are kept as items (what ZPDSPut* put in); replies
// are bytes in the buffer's data in the layouts of arbor_wire.h, with the record's length and
// read position set as the bridge reads them. Reading functions advance the read position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arbor_values.h"
#include "dir_buffers.h"

namespace zpsim::world {

struct FilterToken {
    uint32_t token = 0;
    uint32_t syntax = 0;
    AttrValue value;           // VALUE tokens
    std::u16string name;       // ATTR_NAME tokens
    void* original = nullptr;  // the caller's value record, handed to the release routine
};

struct Filter {
    std::vector<FilterToken> tokens;
};

struct RequestItem {
    enum class Kind { AttrName, Change, ClassItemsBegin, ClassItem };
    Kind kind = Kind::AttrName;
    uint32_t change = 0;
    std::u16string name;
    std::vector<AttrValue> values;
};

enum class ReplyKind { None, Read, List, Search, Other, Syntaxes, AttrDefs, ClassDefs, Partitions };

struct DirBuffer {
    ZPDSBuffer record{};  // first: the buffer's address is the record's
    uint32_t capacity = 0;
    uint32_t operation = 0;  // set by ZPDSInitBuf; 0 before
    size_t requestBytes = 0;
    std::vector<RequestItem> items;
    std::vector<FilterToken> filter;  // put by ZPDSPutFilter
    bool hasFilter = false;
    ReplyKind reply = ReplyKind::None;
    uint32_t replyInfoType = 0;
    std::vector<uint8_t> storage;  // capacity bytes; record.data points here
};

// The live buffer or filter at that address, or null.
DirBuffer* liveBuffer(const void* address);
size_t liveBufferCount();
Filter* liveFilter(const void* address);

// Fills the buffer with a reply: the iteration handle (before the read position), a 32-bit
// count, then as many whole items as fit. produce() makes the items when *iteration is -1; a
// later call with the handle the world left in *iteration continues with the next item.
// *iteration is -1 again when the reply is complete; a reply that fills the buffer exactly is
// never complete, so the page after it is empty. Each item must start with its own alignment
// step (items are written from 4-byte boundaries).
ZPRESULT putReply(DirBuffer& buffer, ReplyKind kind, uint32_t infoType, ZPITERATION* iteration,
                  const std::function<std::vector<std::vector<uint8_t>>()>& produce);

// The attribute records of an object for a read or search: info type 0 names, 1 names and
// values; names empty for every attribute. The object's base class reads as "Object Class".
struct ArborObject;
std::vector<std::vector<uint8_t>> attributeRecords(ArborObject& object, uint32_t infoType,
                                                   const std::vector<std::u16string>* names);
// Reply items of schema reads and partition listings, read by ZPDSGetAttrDef, ZPDSGetClassDef,
// ZPDSGetClassItemCount / ZPDSGetClassItem, ZPDSGetSyntaxDef, ZPDSGetServerName,
// ZPDSGetPartitionInfo and ZPDSGetPartitionExtInfoPtr (each reply: u32 count, then the items;
// the buffer's replyInfoType says what an item holds):
//   attribute definition  align; string name; info type 1: u32 flags, syntax, lower limit,
//                         upper limit, ASN.1 length; 32 ASN.1 bytes
//   class definition      align; string name; info type 2 or 3: u32 flags, u32 ASN.1 length,
//                         32 ASN.1 bytes; info type 1 or 3: five item lists (super classes,
//                         containment, naming, mandatory, optional), each align; u32 count;
//                         count times (align; string)
//   syntax definition     align; string name; info type 1: align; u32 id; string definition;
//                         align; u32 flags (low 16 bits)
//   partition listing     align; string server; u32 partition count (the reply's first item,
//                         its count 1), then per partition: align; string root; u32 replica type;
//                         align; u32 length of the extended information; that many bytes
//   extended information  u32 types present; per type bit in increasing order: 8: u32, u16, u16
//                         (a time stamp); 64: align, string; any other: u32
struct AttributeDefinition;
struct ClassDefinition;
struct PartitionExtInfo {
    uint32_t types = 0;
    std::vector<uint32_t> numbers;  // in increasing type order, the types other than 8 and 64
    uint32_t seconds = 0;
    uint16_t replicaNumber = 0, eventId = 0;  // type 8
    std::u16string name;                      // type 64
};
void writeAttributeDefinition(WireWriter& out, const AttributeDefinition& d, uint32_t infoType);
void writeClassDefinition(WireWriter& out, const ClassDefinition& d, uint32_t infoType);
void writeSyntaxDefinition(WireWriter& out, uint32_t id, const std::u16string& name, const std::u16string& definition,
                           uint16_t flags, uint32_t infoType);
void writeServerPartitions(WireWriter& out, const std::u16string& server, uint32_t partitions);
void writePartition(WireWriter& out, const std::u16string& root, uint32_t replicaType, const PartitionExtInfo& info);

// Whether the object satisfies a filter that ZPDSPutFilter accepted.
bool filterMatches(const std::vector<FilterToken>& tokens, ArborObject& object);
// The entry flags of an object: container, partition root.
uint32_t entryFlagsOf(ArborObject& object);
// One entry record of an object with the items the flags select (arbor_wire.h).
void writeEntryRecord(WireWriter& out, ArborObject& object, uint32_t flags);

}  // namespace zpsim::world
