// Attribute values of the simulated directory, held in a neutral form, and the three shapes the
// client gives them: the in-memory value record of a syntax, the value's bytes inside a read
// reply, and the packed byte-array form (for tests that state expectations in it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zpsim::world {

// One value: its syntax and its parts in the order the syntax lists them (see arbor_values.cpp).
struct AttrValue {
    uint32_t syntax = 0;
    std::vector<std::u16string> strings;
    std::vector<uint32_t> ints;
    std::vector<std::vector<uint8_t>> blobs;
    bool operator==(const AttrValue&) const = default;
};

// The value a client value record of the syntax holds.
AttrValue valueFromRecord(uint32_t syntax, const void* record);
// Bytes the record of the value takes, with everything it points to.
uint32_t recordSize(const AttrValue& value);
// Lays the record out at area (size bytes, all of them written): the record first, then what
// it points to.
void writeRecord(const AttrValue& value, void* area, uint32_t size);
// The value as a read reply carries it, appended to out after an alignment step (out holds
// the reply from its first byte, so alignment counts from there).
void appendReplyValue(const AttrValue& value, std::vector<uint8_t>& out);
// The packed byte-array form.
std::vector<uint8_t> packedForm(const AttrValue& value);

// A sample value of every syntax 0 to 27, each part distinct.
std::vector<AttrValue> sampleValues();

}  // namespace zpsim::world
