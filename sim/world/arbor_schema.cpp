// The schema of the simulated directory: defining, changing and removing attribute and class
// definitions, the three schema reads, and the readers of their replies.
#include "arbor_schema.h"

#include <algorithm>
#include <map>

#include "arbor.h"
#include "arbor_buffers.h"
#include "arbor_names.h"
#include "arbor_wire.h"
#include "dir_context.h"
#include "dir_names.h"
#include "dir_schema.h"
#include "dir_values.h"
#include "dispatch.h"

namespace zpsim::world {

namespace {

// Counts the terminator too: validDefinitionName() tests for a size below 33, so 32 units is the
// longest name accepted.
constexpr size_t kDefinitionNameUnits = 33;
// The longest id the two define calls take from a caller, and the fixed size asn1Of() pads each id
// to for a reply.
constexpr uint32_t kAsn1Bytes = 32;

// Indexed by syntax id, so the order must follow the ids: entry 3 names syntax 3. If
// ZP_SYNTAX_COUNT grew without a name added here, the tail would be filled with null pointers, and
// makeSyntaxes() would build a string from null.
constexpr const char16_t* kSyntaxNames[ZP_SYNTAX_COUNT] = {u"Unknown",
                                                           u"Distinguished Name",
                                                           u"Case Exact String",
                                                           u"Case Ignore String",
                                                           u"Printable String",
                                                           u"Numeric String",
                                                           u"Case Ignore List",
                                                           u"Boolean",
                                                           u"Integer",
                                                           u"Octet String",
                                                           u"Telephone Number",
                                                           u"Facsimile Telephone Number",
                                                           u"Network Address",
                                                           u"Octet List",
                                                           u"EMail Address",
                                                           u"Path",
                                                           u"Replica Pointer",
                                                           u"Object ACL",
                                                           u"Postal Address",
                                                           u"Timestamp",
                                                           u"Class Name",
                                                           u"Stream",
                                                           u"Counter",
                                                           u"Back Link",
                                                           u"Time",
                                                           u"Typed Name",
                                                           u"Hold",
                                                           u"Interval"};

// Builds the table in id order, so the element at index i has id i.
std::vector<SyntaxDefinition> makeSyntaxes() {
    std::vector<SyntaxDefinition> out;
    for (uint32_t id = 0; id < ZP_SYNTAX_COUNT; ++id) {
        // The conditional binds more loosely than ||, so the whole id test chooses between 0x1 and
        // 0. Ids 1 to 5, 10 and 20 are the ones whose value is a single text; a list of strings
        // such as id 6 gets no flag.
        uint16_t flags = (id >= 1 && id <= 5) || id == 10 || id == 20 ? 0x1 : 0;
        // The ordered ones are Boolean, Integer, Counter, Time and Interval. None of them is in
        // the string set above, so an id carries one flag at most: 8 gives 0x2, 3 gives 0x1, 9
        // gives 0.
        if (id == 7 || id == 8 || id == 22 || id == 24 || id == 27) flags |= 0x2;
        out.push_back({id, kSyntaxNames[id], flags});
    }
    return out;
}

// The 32 id bytes of a definition: its own, or the world's arc and the definition's kind and
// position.
std::vector<uint8_t> asn1Of(const std::vector<uint8_t>& own, uint8_t kind, size_t position) {
    // Starts as 32 zeros, so a shorter id keeps zeros behind it: an own id of 5 bytes reads as
    // those 5 and 27 zeros.
    std::vector<uint8_t> id(kAsn1Bytes, 0);
    if (!own.empty()) {
        std::copy_n(own.begin(), std::min<size_t>(own.size(), kAsn1Bytes), id.begin());
        return id;
    }
    // The last two variable bytes set a generated id apart: the kind separates attributes from
    // classes, and position + 1 the definitions of one kind, so the first definition in a list
    // ends in 1.
    const uint8_t arc[] = {0x06, 0x0A, 0x60, 0x86, 0x48, 0x01,
                           0x86, 0xF8, 0x37, kind, 0x01, static_cast<uint8_t>(position + 1)};
    std::copy(std::begin(arc), std::end(arc), id.begin());
    return id;
}

// Names a read asks for: every item name of the names buffer, or all when the flag is set.
ZPRESULT requestedNames(ZPDSBUF names, uint32_t all, std::vector<std::u16string>& out) {
    // With the flag set, the names handle is not looked at and out stays empty; wanted() then
    // accepts each name by the same flag.
    if (all != 0) return 0;
    // A dead or null names buffer fails the read instead of standing for an empty request. The
    // marker items that open class lists carry no request and are passed over.
    DirBuffer* b = liveBuffer(names);
    if (b == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    for (const auto& item : b->items)
        if (item.kind != RequestItem::Kind::ClassItemsBegin) out.push_back(item.name);
    return 0;
}

// With the flag clear and an empty list nothing matches, which gives a reply without items and not
// an error. Names compare through sameText(), not by exact units.
bool wanted(const std::vector<std::u16string>& names, uint32_t all, std::u16string_view name) {
    return all != 0 || std::any_of(names.begin(), names.end(), [&](const auto& n) { return sameText(n, name); });
}

// A schema read: the context, the reply buffer and the names, then the items of the reply.
ZPRESULT schemaRead(ZPCONTEXT context, uint32_t infoType, uint32_t maxInfo, uint32_t all, ZPDSBUF names,
                    ZPITERATION* iteration, ZPDSBUF reply, ReplyKind kind,
                    const std::function<std::vector<std::vector<uint8_t>>(const std::vector<std::u16string>&)>& items) {
    // The checks run from context to info type to reply buffer to names, and the first failure
    // decides the result. None of them writes to the reply buffer, so a refused read leaves its
    // content alone.
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (infoType > maxInfo) return ZP_ERR_DS_INVALID_INFO_TYPE;
    DirBuffer* out = liveBuffer(reply);
    if (out == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    std::vector<std::u16string> asked;
    // Names are gathered only on the call that starts an iteration, marked by a handle value of
    // -1. On other calls the names buffer is not examined and asked stays empty.
    if (iteration != nullptr && *iteration == -1)
        if (ZPRESULT rc = requestedNames(names, all, asked)) return rc;
    // The items are built inside putReply(), if and when it calls the lambda. The lambda holds
    // asked and items by reference, so it must not be kept beyond this call.
    return putReply(*out, kind, infoType, iteration, [&] { return items(asked); });
}

// An attribute or class name for a definition: 1 to 32 units, no dot.
bool validDefinitionName(const zpunicode* name) {
    // Must come before the view is made, since building a string_view from a null pointer is
    // undefined.
    if (name == nullptr) return false;
    std::u16string_view n(name);
    return !n.empty() && n.size() < kDefinitionNameUnits && n.find(u'.') == std::u16string_view::npos;
}

// Whether any class lists the name among its items, or any object is of that class or has
// that attribute.
bool inUse(std::u16string_view name) {
    // One test serves both kinds of definition: all five lists are searched whatever kind they
    // hold, so a class name found in an attribute list also counts as use.
    Arbor& a = arbor();
    for (const auto& c : a.classDefinitions)
        for (const auto* list : {&c.superClasses, &c.containment, &c.naming, &c.mandatory, &c.optional})
            if (std::any_of(list->begin(), list->end(), [&](const auto& n) { return sameText(n, name); })) return true;
    // Comparing the base class alone is enough for objects. A parent class of that base class is
    // found by the loop above, in the super class list of the derived definition.
    for (auto& o : a.objects)
        if (sameText(o.baseClass, name) || o.attribute(name) != nullptr) return true;
    return false;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// local static also avoids any dependence on initialization order between source files.
const std::vector<SyntaxDefinition>& syntaxes() {
    static const std::vector<SyntaxDefinition> all = makeSyntaxes();
    return all;
}

// Defining and removing ---------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSDefineAttr, (ZPCONTEXT context, const zpunicode* attrName, const ZPDSAttrDef* attrDef)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    // A missing definition record gives the same error as a bad name.
    if (!validDefinitionName(attrName) || attrDef == nullptr) return ZP_ERR_DS_INVALID_NAME;
    Arbor& a = arbor();
    if (a.attributeDefinition(attrName) != nullptr) return ZP_ERR_DS_ATTRIBUTE_EXISTS;
    // Ids are counted from 0, so with 28 syntaxes 27 is the last one accepted.
    if (attrDef->syntaxId >= ZP_SYNTAX_COUNT) return ZP_ERR_DS_NO_SUCH_SYNTAX;
    // Must come before the copy below, which takes its byte count from the caller's record: 32
    // passes, 33 is refused.
    if (attrDef->asn1IdLength > kAsn1Bytes) return ZP_ERR_DS_SYNTAX_MISMATCH;
    // A length of 0 stores an empty id, the sign for asn1Of() to generate one when the definition
    // is read. Adding can move the stored definitions, so pointers got from attributeDefinition()
    // do not outlast this call.
    a.attributeDefinitions.push_back(
        {attrName, attrDef->syntaxId, attrDef->attrFlags, attrDef->lowerLimit, attrDef->upperLimit,
         std::vector<uint8_t>(attrDef->asn1IdData, attrDef->asn1IdData + attrDef->asn1IdLength)});
    return 0;
}

// The class items: five lists, each opened by ZPDSBeginClassItem, in the order super classes,
// containment, naming, mandatory, optional. Every named class and attribute must exist.
ZPSIM_WORLD(ZPRESULT, ZPDSDefineClass,
            (ZPCONTEXT context, const zpunicode* className, const ZPDSClassDef* classDef, ZPDSBUF classItems)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (!validDefinitionName(className) || classDef == nullptr) return ZP_ERR_DS_INVALID_NAME;
    Arbor& a = arbor();
    if (a.classDefinition(className) != nullptr) return ZP_ERR_DS_CLASS_EXISTS;
    if (classDef->asn1IdLength > kAsn1Bytes) return ZP_ERR_DS_SYNTAX_MISMATCH;
    // Filled as a local and added to the schema only at the end, so an error in any class item
    // leaves the schema unchanged.
    ClassDefinition c{className,
                      classDef->classFlags,
                      std::vector<uint8_t>(classDef->asn1IdData, classDef->asn1IdData + classDef->asn1IdLength),
                      {},
                      {},
                      {},
                      {},
                      {}};
    // The index is the section number counted by the markers, so this order is part of the calling
    // contract, and the class or attribute choice below depends on it.
    std::vector<std::u16string>* lists[] = {&c.superClasses, &c.containment, &c.naming, &c.mandatory, &c.optional};
    // A null handle means a class with five empty lists; a handle that is given but not live is an
    // error.
    if (classItems != nullptr) {
        DirBuffer* b = liveBuffer(classItems);
        if (b == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
        // Stands before the first section; each marker moves it on by one.
        int list = -1;
        for (const auto& item : b->items) {
            if (item.kind == RequestItem::Kind::ClassItemsBegin) {
                // The fifth marker brings list to 4, the last valid index, and a sixth is refused
                // before lists[] is indexed. With fewer than five markers the remaining lists stay
                // empty.
                if (++list >= 5) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
                continue;
            }
            // A name ahead of the first marker belongs to no list.
            if (list < 0) return ZP_ERR_DS_WRONG_BUFFER_OPERATION;
            // Sections 0 and 1 (super classes, containment) name classes, sections 2 to 4 name
            // attributes. The new class is not in the schema yet, so it cannot name itself here.
            bool isClass = list < 2;
            bool known =
                isClass ? a.classDefinition(item.name) != nullptr : a.attributeDefinition(item.name) != nullptr;
            if (!known) return isClass ? ZP_ERR_DS_NO_SUCH_CLASS : ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
            lists[list]->push_back(item.name);
        }
    }
    a.classDefinitions.push_back(std::move(c));
    return 0;
}

// Adds optional attributes (the buffer's attribute names) to a class.
ZPSIM_WORLD(ZPRESULT, ZPDSModifyClassDef, (ZPCONTEXT context, const zpunicode* className, ZPDSBUF optionalAttrs)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    Arbor& a = arbor();
    // A null name ends in the same error as an unknown one. The pointer leads into the schema's
    // own storage, so the additions below take effect at once.
    ClassDefinition* c = className ? a.classDefinition(className) : nullptr;
    if (c == nullptr) return ZP_ERR_DS_NO_SUCH_CLASS;
    DirBuffer* b = liveBuffer(optionalAttrs);
    if (b == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    // The whole buffer is checked before anything is added: with one known and one unknown name
    // the call fails and the class keeps its old list.
    for (const auto& item : b->items)
        if (item.kind != RequestItem::Kind::ClassItemsBegin && a.attributeDefinition(item.name) == nullptr)
            return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    for (const auto& item : b->items) {
        if (item.kind == RequestItem::Kind::ClassItemsBegin) continue;
        // The list is searched again for each item, so a name repeated within the buffer is added
        // once too. A call that adds nothing still succeeds.
        if (std::none_of(c->optional.begin(), c->optional.end(), [&](const auto& n) { return sameText(n, item.name); }))
            c->optional.push_back(item.name);
    }
    return 0;
}

// Removes an attribute definition that no class lists and no object carries; otherwise the call is
// refused and nothing changes.
ZPSIM_WORLD(ZPRESULT, ZPDSRemoveAttrDef, (ZPCONTEXT context, const zpunicode* attrName)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    Arbor& a = arbor();
    AttributeDefinition* d = attrName ? a.attributeDefinition(attrName) : nullptr;
    if (d == nullptr) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    if (inUse(d->name)) return ZP_ERR_DS_NO_ACCESS;
    // Turns the pointer into an index for erase(): for the third definition the difference is 2.
    // The erase moves later definitions down one place, so d must not be used afterwards, and
    // generated ids, which follow the position, move with them.
    a.attributeDefinitions.erase(a.attributeDefinitions.begin() + (d - a.attributeDefinitions.data()));
    return 0;
}

// Removes a class that no definition lists and no object has as its base class. inUse() also looks
// at the lists of the class itself, so one that contains its own kind is held by that entry.
ZPSIM_WORLD(ZPRESULT, ZPDSRemoveClassDef, (ZPCONTEXT context, const zpunicode* className)) {
    if (contextOf(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    Arbor& a = arbor();
    ClassDefinition* d = className ? a.classDefinition(className) : nullptr;
    if (d == nullptr) return ZP_ERR_DS_NO_SUCH_CLASS;
    if (inUse(d->name)) return ZP_ERR_DS_NO_ACCESS;
    a.classDefinitions.erase(a.classDefinitions.begin() + (d - a.classDefinitions.data()));
    return 0;
}

// Reads ---------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSReadSyntaxes,
            (ZPCONTEXT context, uint32_t infoType, uint32_t allSyntaxes, ZPDSBUF syntaxNames,
             ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    return schemaRead(context, infoType, kSchemaInfoDefinitions, allSyntaxes, syntaxNames, iterationHandle, reply,
                      ReplyKind::Syntaxes, [&](const std::vector<std::u16string>& names) {
                          std::vector<std::vector<uint8_t>> items;
                          // The reply follows the table's order, not the order of the request, and
                          // a requested name that matches no syntax is left out without an error.
                          for (const auto& d : syntaxes()) {
                              if (!wanted(names, allSyntaxes, d.name)) continue;
                              WireWriter out;
                              writeSyntaxDefinition(out, d.id, d.name, d.name, d.flags, infoType);
                              out.align();  // the next item starts on a 4-byte boundary
                              items.push_back(std::move(out.bytes));
                          }
                          return items;
                      });
}

ZPSIM_WORLD(ZPRESULT, ZPDSReadAttrDef,
            (ZPCONTEXT context, uint32_t infoType, uint32_t allAttrs, ZPDSBUF attrNames, ZPITERATION* iterationHandle,
             ZPDSBUF attrDefs)) {
    return schemaRead(context, infoType, kSchemaInfoDefinitions, allAttrs, attrNames, iterationHandle, attrDefs,
                      ReplyKind::AttrDefs, [&](const std::vector<std::u16string>& names) {
                          std::vector<std::vector<uint8_t>> items;
                          const auto& all = arbor().attributeDefinitions;
                          for (size_t i = 0; i < all.size(); ++i) {
                              if (!wanted(names, allAttrs, all[i].name)) continue;
                              // A copy, so that the generated id goes into the reply alone and the
                              // stored definition keeps its empty one.
                              AttributeDefinition d = all[i];
                              // The position is the index in the full list, not among the wanted
                              // names, so an attribute reads with the same id whether it was asked
                              // for by name or with the flag.
                              d.asn1Id = asn1Of(d.asn1Id, 4, i);
                              WireWriter out;
                              writeAttributeDefinition(out, d, infoType);
                              out.align();  // the next item starts on a 4-byte boundary
                              items.push_back(std::move(out.bytes));
                          }
                          return items;
                      });
}

ZPSIM_WORLD(ZPRESULT, ZPDSReadClassDef,
            (ZPCONTEXT context, uint32_t infoType, uint32_t allClasses, ZPDSBUF classNames,
             ZPITERATION* iterationHandle, ZPDSBUF classDefs)) {
    return schemaRead(context, infoType, kClassInfoAll, allClasses, classNames, iterationHandle, classDefs,
                      ReplyKind::ClassDefs, [&](const std::vector<std::u16string>& names) {
                          std::vector<std::vector<uint8_t>> items;
                          const auto& all = arbor().classDefinitions;
                          for (size_t i = 0; i < all.size(); ++i) {
                              if (!wanted(names, allClasses, all[i].name)) continue;
                              // Copied for the same reason as in ZPDSReadAttrDef; kind 6 in place
                              // of 4 keeps a class's generated id apart from that of an attribute
                              // at the same position.
                              ClassDefinition d = all[i];
                              d.asn1Id = asn1Of(d.asn1Id, 6, i);
                              WireWriter out;
                              writeClassDefinition(out, d, infoType);
                              out.align();  // the next item starts on a 4-byte boundary
                              items.push_back(std::move(out.bytes));
                          }
                          return items;
                      });
}

}  // namespace zpsim::world
