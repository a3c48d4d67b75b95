// The schema of the simulated directory: the syntaxes 0 to 27 beside the attribute and class
// definitions of arbor.h, and the replies of the three schema reads.
//
// Replies (arbor_wire.h; each item starts with an alignment step):
//   ZPDSReadSyntaxes   info 0: string name; info 1: string name; align; u32 id; u32 flags
//   ZPDSReadAttrDef    info 0: string name; info 1: string name; align; u32 flags, syntax,
//                      lower limit, upper limit, ASN.1 length; 32 bytes ASN.1 id
//   ZPDSReadClassDef   info 0: string name; info 2: string name; align; u32 flags, ASN.1
//                      length; 32 bytes ASN.1 id; info 1: as 2, then the five item lists
//                      (super classes, containment, naming, mandatory, optional), each
//                      align; u32 count; count times (align; string)
// A definition without an ASN.1 id of its own reads with the world's id for its position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zpsim::world {

inline constexpr uint32_t kSchemaInfoNames = 0;
inline constexpr uint32_t kSchemaInfoDefinitions = 1;
inline constexpr uint32_t kClassInfoDefinitionsOnly = 2;

struct SyntaxDefinition {
    uint32_t id = 0;
    std::u16string name;  // u"Case Ignore String"
    uint16_t flags = 0;   // 0x1 string, 0x2 ordered
};

const std::vector<SyntaxDefinition>& syntaxes();

}  // namespace zpsim::world
