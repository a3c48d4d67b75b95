// The schema of the simulated directory: the syntaxes 0 to 27, attribute definitions and
// class definitions with their item lists. Rebuilt to its default by zpsim::reset().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zpsim::world {

using Asn1Id = std::array<uint8_t, 32>;

// Attribute flags.
inline constexpr uint32_t kAttrSingleValued = 0x01;
inline constexpr uint32_t kAttrSized = 0x02;
inline constexpr uint32_t kAttrNonRemovable = 0x04;
inline constexpr uint32_t kAttrReadOnly = 0x08;
inline constexpr uint32_t kAttrString = 0x40;
// Class flags.
inline constexpr uint32_t kClassContainer = 0x01;
inline constexpr uint32_t kClassEffective = 0x02;
inline constexpr uint32_t kClassNonRemovable = 0x04;

struct SyntaxDefinition {
    uint32_t id = 0;
    std::u16string name;  // u"Case Ignore String"
    uint16_t flags = 0;
};

struct AttributeDefinition {
    std::u16string name;
    uint32_t flags = 0;
    uint32_t syntaxId = 0;
    uint32_t lowerLimit = 0, upperLimit = 0;
    Asn1Id asn1{};
};

struct ClassDefinition {
    std::u16string name;
    uint32_t flags = 0;
    Asn1Id asn1{};
    // The five item lists, in the order a definition request carries them.
    std::vector<std::u16string> superClasses, containment, naming, mandatory, optional;
};

struct Schema {
    std::vector<SyntaxDefinition> syntaxes;
    std::vector<AttributeDefinition> attributes;
    std::vector<ClassDefinition> classes;

    // By name, without regard to ASCII case; null when absent.
    const SyntaxDefinition* syntax(std::u16string_view name) const;
    AttributeDefinition* attribute(std::u16string_view name);
    ClassDefinition* cls(std::u16string_view name);
};

// Default: the 28 syntaxes; the naming, person and server attributes; the classes Top,
// Organization, Organizational Unit, User, Group and Server (all non-removable).
Schema& schema();

}  // namespace zpsim::world
