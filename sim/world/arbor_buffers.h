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
    AttrValue value;       // VALUE tokens
    std::u16string name;   // ATTR_NAME tokens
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

// Fills the buffer with a reply: a 32-bit count, then as many whole items as fit. produce()
// makes the items when *iteration is -1; a later call with the handle the world left in
// *iteration continues with the next item. *iteration is -1 again when the reply is complete.
// Each item must start with its own alignment step (items are written from 4-byte boundaries).
ZPRESULT putReply(DirBuffer& buffer, ReplyKind kind, uint32_t infoType, ZPITERATION* iteration,
                  const std::function<std::vector<std::vector<uint8_t>>()>& produce);

// The attribute records of an object for a read or search: info type 0 names, 1 names and
// values; names empty for every attribute. The object's base class reads as "Object Class".
struct ArborObject;
std::vector<std::vector<uint8_t>> attributeRecords(ArborObject& object, uint32_t infoType,
                                                   const std::vector<std::u16string>* names);
// Whether the object satisfies a filter that ZPDSPutFilter accepted.
bool filterMatches(const std::vector<FilterToken>& tokens, ArborObject& object);
// The entry flags of an object: container, partition root.
uint32_t entryFlagsOf(ArborObject& object);
// One entry record of an object with the items the flags select (arbor_wire.h).
void writeEntryRecord(WireWriter& out, ArborObject& object, uint32_t flags);

}  // namespace zpsim::world
