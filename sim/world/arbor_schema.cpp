// The schema of the simulated directory and the functions that define and remove its
// attribute and class definitions.
#include "arbor_schema.h"

#include "arbor.h"
#include "arbor_names.h"
#include "dir_context.h"
#include "dir_schema.h"
#include "dispatch.h"

namespace zpsim::world {

namespace {

constexpr const char16_t* kSyntaxNames[28] = {
    u"Unknown", u"Distinguished Name", u"Case Exact String", u"Case Ignore String", u"Printable String",
    u"Numeric String", u"Case Ignore List", u"Boolean", u"Integer", u"Octet String", u"Telephone Number",
    u"Facsimile Telephone Number", u"Network Address", u"Octet List", u"EMail Address", u"Path",
    u"Replica Pointer", u"Object ACL", u"Postal Address", u"Timestamp", u"Class Name", u"Stream", u"Counter",
    u"Back Link", u"Time", u"Typed Name", u"Hold", u"Interval"};

// A 32-byte id: the world's arc, then the serial number of the definition.
Asn1Id idOf(uint8_t kind, uint8_t serial) {
    Asn1Id id{};
    const uint8_t arc[] = {0x06, 0x0A, 0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x37, kind, 0x01, serial};
    std::copy(std::begin(arc), std::end(arc), id.begin());
    return id;
}

Schema defaultSchema() {
    Schema s;
    for (uint32_t id = 0; id < 28; ++id) {
        // Syntaxes 1 to 5, 10 and 20 are strings; 7, 8, 22, 24 and 27 compare by order.
        uint16_t flags = (id >= 1 && id <= 5) || id == 10 || id == 20 ? 0x01 : 0;
        if (id == 7 || id == 8 || id == 22 || id == 24 || id == 27) flags |= 0x02;
        s.syntaxes.push_back({id, kSyntaxNames[id], flags});
    }
    const uint32_t base = kAttrNonRemovable;
    struct A {
        const char16_t* name;
        uint32_t flags, syntax, lower, upper;
    };
    const A attributes[] = {
        {u"CN", base | kAttrSized | kAttrString, 3, 1, 64},
        {u"O", base | kAttrSized | kAttrString, 3, 1, 64},
        {u"OU", base | kAttrSized | kAttrString, 3, 1, 64},
        {u"Surname", base | kAttrSized | kAttrString, 3, 1, 64},
        {u"Given Name", base | kAttrSized | kAttrString, 3, 1, 32},
        {u"Full Name", base | kAttrString, 3, 0, 0},
        {u"Title", base | kAttrString, 3, 0, 0},
        {u"Description", base | kAttrSized | kAttrString, 3, 1, 1024},
        {u"Telephone Number", base | kAttrString, 10, 0, 0},
        {u"Facsimile Telephone Number", base, 11, 0, 0},
        {u"Internet EMail Address", base | kAttrString, 3, 0, 0},
        {u"EMail Address", base, 14, 0, 0},
        {u"Member", base, 1, 0, 0},
        {u"Object Class", base | kAttrReadOnly, 20, 0, 0},
        {u"Login Disabled", base | kAttrSingleValued, 7, 0, 0},
        {u"Login Grace Limit", base | kAttrSingleValued, 8, 0, 0},
        {u"Network Address", base | kAttrReadOnly, 12, 0, 0},
        {u"Home Directory", base | kAttrSingleValued, 15, 0, 0},
        {u"ACL", base, 17, 0, 0},
        {u"Replica", base | kAttrReadOnly, 16, 0, 0},
        {u"Postal Address", base, 18, 0, 0},
        {u"Last Login Time", base | kAttrSingleValued | kAttrReadOnly, 24, 0, 0},
        {u"Revision", base | kAttrSingleValued | kAttrReadOnly, 22, 0, 0},
        {u"Back Link", base | kAttrReadOnly, 23, 0, 0},
    };
    uint8_t serial = 1;
    for (const A& a : attributes)
        s.attributes.push_back({a.name, a.flags, a.syntax, a.lower, a.upper, idOf(4, serial++)});
    auto cls = [&](const char16_t* name, uint32_t flags, std::vector<std::u16string> super,
                   std::vector<std::u16string> containment, std::vector<std::u16string> naming,
                   std::vector<std::u16string> mandatory, std::vector<std::u16string> optional) {
        s.classes.push_back({name, flags | kClassNonRemovable, idOf(6, static_cast<uint8_t>(s.classes.size() + 1)),
                             std::move(super), std::move(containment), std::move(naming), std::move(mandatory),
                             std::move(optional)});
    };
    cls(u"Top", 0, {}, {}, {}, {u"Object Class"}, {u"ACL", u"Back Link", u"Revision"});
    cls(u"Organization", kClassContainer | kClassEffective, {u"Top"}, {u"Top"}, {u"O"}, {u"O"},
        {u"Description", u"Telephone Number", u"Postal Address"});
    cls(u"Organizational Unit", kClassContainer | kClassEffective, {u"Top"}, {u"Organization", u"Organizational Unit"},
        {u"OU"}, {u"OU"}, {u"Description", u"Telephone Number", u"Postal Address"});
    cls(u"User", kClassEffective, {u"Top"}, {u"Organization", u"Organizational Unit"}, {u"CN"}, {u"CN", u"Surname"},
        {u"Given Name", u"Full Name", u"Title", u"Description", u"Telephone Number", u"Facsimile Telephone Number",
         u"Internet EMail Address", u"EMail Address", u"Login Disabled", u"Login Grace Limit", u"Network Address",
         u"Home Directory", u"Last Login Time", u"Postal Address"});
    cls(u"Group", kClassEffective, {u"Top"}, {u"Organization", u"Organizational Unit"}, {u"CN"}, {u"CN"},
        {u"Member", u"Description"});
    cls(u"Server", kClassEffective, {u"Top"}, {u"Organization", u"Organizational Unit"}, {u"CN"}, {u"CN"},
        {u"Network Address", u"Replica", u"Description"});
    return s;
}

Schema& state() {
    static Schema s;
    return s;
}

[[maybe_unused]] const bool schemaReset = (onReset([] { state() = defaultSchema(); }), true);

template <class T>
T* byName(std::vector<T>& items, std::u16string_view name) {
    for (auto& item : items)
        if (sameText(item.name, name)) return &item;
    return nullptr;
}

// An attribute or class name: 1 to 32 units, no dot.
bool validDefinitionName(const zpunicode* name) {
    if (name == nullptr) return false;
    std::u16string_view n(name);
    return !n.empty() && n.size() <= 32 && n.find(u'.') == std::u16string_view::npos;
}

}  // namespace

const SyntaxDefinition* Schema::syntax(std::u16string_view name) const {
    for (const auto& s : syntaxes)
        if (sameText(s.name, name)) return &s;
    return nullptr;
}
AttributeDefinition* Schema::attribute(std::u16string_view name) { return byName(attributes, name); }
ClassDefinition* Schema::cls(std::u16string_view name) { return byName(classes, name); }

Schema& schema() { return state(); }

ZPSIM_WORLD(ZPRESULT, ZPDSDefineAttr, (ZPCONTEXT context, const zpunicode* attrName, const ZPDSAttrDef* attrDef)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (!validDefinitionName(attrName) || attrDef == nullptr) return ZP_ERR_DS_INVALID_NAME;
    Schema& s = schema();
    if (s.attribute(attrName) != nullptr) return ZP_ERR_DS_ATTRIBUTE_EXISTS;
    if (attrDef->syntaxId >= s.syntaxes.size()) return ZP_ERR_DS_NO_SUCH_SYNTAX;
    if (attrDef->asn1IdLength > sizeof attrDef->asn1IdData) return ZP_ERR_DS_SYNTAX_MISMATCH;
    AttributeDefinition a{attrName, attrDef->attrFlags, attrDef->syntaxId, attrDef->lowerLimit, attrDef->upperLimit, {}};
    std::copy_n(attrDef->asn1IdData, attrDef->asn1IdLength, a.asn1.begin());
    s.attributes.push_back(std::move(a));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSRemoveAttrDef, (ZPCONTEXT context, const zpunicode* attrName)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    Schema& s = schema();
    AttributeDefinition* a = attrName ? s.attribute(attrName) : nullptr;
    if (a == nullptr) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    if (a->flags & kAttrNonRemovable) return ZP_ERR_DS_NO_ACCESS;
    s.attributes.erase(s.attributes.begin() + (a - s.attributes.data()));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSRemoveClassDef, (ZPCONTEXT context, const zpunicode* className)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    Schema& s = schema();
    ClassDefinition* c = className ? s.cls(className) : nullptr;
    if (c == nullptr) return ZP_ERR_DS_NO_SUCH_CLASS;
    if (c->flags & kClassNonRemovable) return ZP_ERR_DS_NO_ACCESS;
    for (const auto& o : arbor().objects)
        if (sameText(o.baseClass, c->name)) return ZP_ERR_DS_NO_ACCESS;
    s.classes.erase(s.classes.begin() + (c - s.classes.data()));
    return 0;
}

}  // namespace zpsim::world
