// The schema of the simulated directory: the syntaxes 0 to 27 beside the attribute and class
// definitions of arbor.h, and the replies of the three schema reads.
//
// The reads reply in the layouts of arbor_buffers.h: ZPDSReadSyntaxes and ZPDSReadAttrDef with
// info type 0 (names) or 1 (definitions), ZPDSReadClassDef with 0 (names), 1 (item lists),
// 2 (definitions) or 3 (both). A definition without an ASN.1 id of its own reads with the
// world's id for its kind and position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zpsim::world {

inline constexpr uint32_t kSchemaInfoNames = 0;
inline constexpr uint32_t kSchemaInfoDefinitions = 1;
inline constexpr uint32_t kClassInfoAll = 3;

struct SyntaxDefinition {
    uint32_t id = 0;
    std::u16string name;  // u"Case Ignore String"
    uint16_t flags = 0;   // 0x1 string, 0x2 ordered
};

const std::vector<SyntaxDefinition>& syntaxes();

}  // namespace zpsim::world
