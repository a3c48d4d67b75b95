// Names of the simulated directory: taking dotted names apart, their forms (typeless,
// abbreviated, canonical), and the attribute names behind the naming abbreviations.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arbor.h"
#include "zpdefs.h"

namespace zpsim::world {

struct NameComponent {
    std::u16string type;   // empty in a typeless component: u"CN"
    std::u16string value;  // u"Alice"
};

// The components of a dotted name, leaf first; nullopt when a component is empty or has an
// empty type or value.
std::optional<std::vector<NameComponent>> parseName(std::u16string_view name);
std::u16string joinName(const std::vector<NameComponent>& components, bool withTypes);

// The parent's distinguished name (empty for a top object) and the leaf's value.
std::u16string parentName(std::u16string_view name);
std::u16string leafValue(std::u16string_view name);

// The attribute name behind a naming abbreviation ("CN" -> "Common Name"), or nullopt.
std::optional<std::u16string> attributeOfAbbreviation(std::u16string_view abbreviation);

// Writes text into a caller buffer of `units` units: cut to units - 1, terminated, and the
// rest of the buffer filled with zeros (the client may write all of it).
void putUnicode(zpunicode* dest, size_t units, std::u16string_view text);

// The context, or null for an unknown handle.
DirectoryContext* contextOf(ZPCONTEXT handle);

}  // namespace zpsim::world
