// Attribute values of the simulated directory, in the three forms the client knows: the
// world's own (components by kind), the client's in-memory value record (what ZPDSGetAttrVal
// writes and ZPDSPutAttrVal / ZPDSAddFilterToken take), and the reply byte form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arbor_wire.h"

namespace zpsim::world {

// One value: its components in the order its syntax lists them.
//   1-5, 10, 20  strings[0]                    6, 18  strings (18: at most 6)
//   7            ints[0] (the byte)            8, 22, 24, 27  ints[0]
//   9, 21        blocks[0] (21: none)          11  strings[0], ints[0] bit count, blocks[0]
//   12           ints[0] type, blocks[0]       13  blocks
//   14           ints[0] type, strings[0]      15  ints[0] name space, strings[0] volume, [1] path
//   16           strings[0] server, ints[0] type, ints[1] number, then per address
//                ints[2 + i] type and blocks[i]
//   17           strings[0] attribute, strings[1] subject, ints[0] privileges
//   19           ints[0] seconds, ints[1] replica number, ints[2] event id
//   23           ints[0] remote id, strings[0]  25  strings[0], ints[0] level, ints[1] interval
//   26           strings[0], ints[0] amount     0   strings[0] attribute, ints[0] syntax, blocks[0]
struct AttrValue {
    uint32_t syntax = 0;
    std::vector<std::u16string> strings;
    std::vector<uint32_t> ints;
    std::vector<std::vector<uint8_t>> blocks;
    bool operator==(const AttrValue&) const = default;
};

AttrValue stringValue(uint32_t syntax, std::u16string text);
AttrValue integerValue(uint32_t syntax, uint32_t value);

bool isStringSyntax(uint32_t syntax);
// Matching as the directory compares values: case-insensitive for the case-ignore syntaxes
// and names, exact otherwise.
bool sameValue(const AttrValue& a, const AttrValue& b);
// Ordering for the greater-or-equal and less-or-equal filter items: integers by value,
// strings by folded text.
int compareValues(const AttrValue& a, const AttrValue& b);

// The in-memory record: its full size in bytes (the record and everything it points to, laid
// out after it), writing it into memory of that size, and reading one a caller built.
size_t recordSize(const AttrValue& value);
void writeRecord(const AttrValue& value, void* memory);
std::optional<AttrValue> readRecord(uint32_t syntax, const void* record);

// The reply byte form: align; the value (see arbor_wire.h for strings and blocks).
void writeValue(WireWriter& out, const AttrValue& value);
std::optional<AttrValue> readValue(WireReader& in, uint32_t syntax);

}  // namespace zpsim::world
