// Names of the simulated directory: the four name transformations, resolving a name to a
// server connection and an object id, and a file server's UTC time.
#include "arbor_names.h"

#include <algorithm>

#include "conn_connections.h"
#include "dir_context.h"
#include "dir_names.h"
#include "dispatch.h"
#include "network.h"

namespace zpsim::world {

namespace {

// Output capacities of the transformations (units, terminator included).
constexpr size_t kShortName = 129;
constexpr size_t kFullName = 257;

// Seconds since 1970 of the first server's clock; each further server runs a minute later.
constexpr uint32_t kWorldClock = 1767225600;  // 2026-01-01 00:00:00 UTC

struct NamingAbbreviation {
    const char16_t* abbreviation;
    const char16_t* attribute;
};
constexpr NamingAbbreviation kAbbreviations[] = {
    {u"CN", u"Common Name"},      {u"OU", u"Organizational Unit Name"},
    {u"O", u"Organization Name"}, {u"C", u"Country Name"},
    {u"L", u"Locality Name"},     {u"S", u"State or Province Name"},
};

// The name with a default type on each typeless component: CN for the leaf, O for the top,
// OU between.
std::vector<NameComponent> typed(std::vector<NameComponent> parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].type.empty()) continue;
        parts[i].type = i + 1 == parts.size() ? u"O" : (i == 0 ? u"CN" : u"OU");
    }
    return parts;
}

bool endsWith(const std::vector<NameComponent>& name, const std::vector<NameComponent>& suffix) {
    if (suffix.size() >= name.size()) return false;
    size_t offset = name.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i)
        if (!sameText(name[offset + i].value, suffix[i].value)) return false;
    return true;
}

// The typeful name of the object the context resolves the name to, else the name typed by
// position.
std::optional<std::vector<NameComponent>> canonical(std::u16string_view name, const DirectoryContext& context) {
    auto parts = parseName(name);
    if (!parts) return std::nullopt;
    if (ArborObject* object = arbor().resolve(name, context)) return parseName(object->name);
    return typed(*parts);
}

}  // namespace

std::optional<std::vector<NameComponent>> parseName(std::u16string_view name) {
    std::vector<NameComponent> out;
    if (name.empty()) return std::nullopt;
    while (true) {
        size_t dot = name.find(u'.');
        std::u16string_view part = name.substr(0, dot);
        size_t equals = part.find(u'=');
        NameComponent c;
        if (equals == std::u16string_view::npos) {
            c.value = part;
        } else {
            c.type = part.substr(0, equals);
            c.value = part.substr(equals + 1);
            if (c.type.empty()) return std::nullopt;
        }
        if (c.value.empty()) return std::nullopt;
        out.push_back(std::move(c));
        if (dot == std::u16string_view::npos) break;
        name.remove_prefix(dot + 1);
    }
    return out;
}

std::u16string joinName(const std::vector<NameComponent>& components, bool withTypes) {
    std::u16string out;
    for (const auto& c : components) {
        if (!out.empty()) out += u'.';
        if (withTypes && !c.type.empty()) out += c.type + u"=";
        out += c.value;
    }
    return out;
}

std::u16string parentName(std::u16string_view name) {
    size_t dot = name.find(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

std::u16string leafValue(std::u16string_view name) {
    auto parts = parseName(name);
    return parts ? parts->front().value : std::u16string();
}

std::optional<std::u16string> attributeOfAbbreviation(std::u16string_view abbreviation) {
    for (const auto& a : kAbbreviations)
        if (sameText(abbreviation, a.abbreviation)) return std::u16string(a.attribute);
    return std::nullopt;
}

void putUnicode(zpunicode* dest, size_t units, std::u16string_view text) {
    if (dest == nullptr || units == 0) return;
    size_t n = std::min(text.size(), units - 1);
    std::copy_n(text.data(), n, dest);
    std::fill(dest + n, dest + units, zpunicode{0});
}

DirectoryContext* contextOf(ZPCONTEXT handle) { return arbor().context(handle); }

// Typeless, and relative to the context's name context where the name lies below it.
ZPSIM_WORLD(ZPRESULT, ZPDSAbbreviateName, (ZPCONTEXT context, const zpunicode* name, zpunicode* abbreviatedName)) {
    DirectoryContext* c = contextOf(context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    auto full = name ? canonical(name, *c) : std::nullopt;
    if (!full) return ZP_ERR_DS_INVALID_NAME;
    auto below = parseName(c->nameContext);
    if (below && endsWith(*full, *below)) full->resize(full->size() - below->size());
    putUnicode(abbreviatedName, kShortName, joinName(*full, false));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSCanonicalizeName, (ZPCONTEXT context, const zpunicode* name, zpunicode* canonicalName)) {
    DirectoryContext* c = contextOf(context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    auto full = name ? canonical(name, *c) : std::nullopt;
    if (!full) return ZP_ERR_DS_INVALID_NAME;
    putUnicode(canonicalName, kFullName, joinName(*full, true));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSRemoveAllTypes, (ZPCONTEXT context, const zpunicode* name, zpunicode* typelessName)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    auto parts = name ? parseName(name) : std::nullopt;
    if (!parts) return ZP_ERR_DS_INVALID_NAME;
    putUnicode(typelessName, kFullName, joinName(*parts, false));
    return 0;
}

// A naming abbreviation becomes its attribute name; any other text comes back unchanged.
ZPSIM_WORLD(ZPRESULT, ZPDSReplaceAttrNameAbbrev, (ZPCONTEXT context, const zpunicode* text, zpunicode* replacedText)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (text == nullptr) return ZP_ERR_DS_INVALID_NAME;
    std::u16string_view given(text);
    putUnicode(replacedText, kShortName, attributeOfAbbreviation(given).value_or(std::u16string(given)));
    return 0;
}

// Every object is held by the first server of the tree: the connection is a new one to it, for
// the caller to close.
ZPSIM_WORLD(ZPRESULT, ZPDSResolveName,
            (ZPCONTEXT context, const zpunicode* objectName, ZPCONN* conn, uint32_t* objectId)) {
    DirectoryContext* c = contextOf(context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    ArborObject* object = objectName ? arbor().resolve(objectName, *c) : nullptr;
    if (object == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
    FileServer* holder = network().servers.empty() ? nullptr : &network().servers.front();
    if (holder == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
    if (conn != nullptr) *conn = network().open(*holder);
    if (objectId != nullptr) *objectId = object->id;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetSyntaxID, (ZPCONTEXT context, const zpunicode* attrName, uint32_t* syntax)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    const AttributeDefinition* a = attrName ? arbor().attributeDefinition(attrName) : nullptr;
    if (a == nullptr) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    if (syntax != nullptr) *syntax = a->syntax;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetFileServerUTCTime, (ZPCONN conn, uint32_t* time)) {
    Network& n = network();
    Connection* connection = n.byHandle(conn);
    FileServer* server = connection ? n.serverOf(*connection) : nullptr;
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    auto index = static_cast<uint32_t>(server - n.servers.data());
    if (time != nullptr) *time = kWorldClock + 60 * index;
    return 0;
}

}  // namespace zpsim::world
