// The packed byte-array form of attribute values (the record's fields end to end, strings and
// bytes in place of its pointers), as tests state what the bridge must produce and accept, and
// a sample value of every syntax.
#pragma once

#include <cstdint>
#include <vector>

#include "arbor_values.h"

namespace zpsim::world {

std::vector<uint8_t> packedForm(const AttrValue& value);

// A value of every syntax 0 to 27, each part distinct.
std::vector<AttrValue> sampleValues();

// CN=Samples.O=Zephra, a User with one attribute per syntax ("Sample 0" to "Sample 27")
// holding its sample value; part of the default world.
struct Arbor;
void addSampleObject(Arbor& arbor);

}  // namespace zpsim::world
