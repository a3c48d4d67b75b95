// Operations on the objects of the simulated directory: servers and ids, add, modify, rename,
// move, remove, read, compare, list, search and rights. Changes need a logged-in workstation;
// reads do not. Replies are laid out as arbor_wire.h says.
#include <algorithm>
#include <cstring>
#include <functional>

#include "arbor.h"
#include "arbor_buffers.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "dispatch.h"
#include "network.h"

namespace zpsim::world {
namespace {

// One unit more than kMaxName, so a stored name of the full 256 units still has room for its
// terminator.
constexpr size_t ZP_DS_NAME_UNITS = 257;
constexpr size_t kClassNameUnits = 33;
// Names the library takes: at most 256 units (513 for the long object names).
constexpr size_t kMaxName = 256;

// A name argument, refused when missing or too long.
ZPRESULT nameOf(const zpunicode* name, std::u16string& out, size_t limit = kMaxName) {
    // A null, empty or overlong name gives the same error. The limit is tested before each unit is
    // stored, so exactly `limit` units pass and the next one is refused without reading further.
    // On that failure `out` holds the cut name, so callers must look at the result first.
    if (name == nullptr) return ZP_ERR_DS_INVALID_NAME;
    out.clear();
    for (size_t i = 0; name[i] != 0; ++i) {
        if (i >= limit) return ZP_ERR_DS_INVALID_NAME;
        out.push_back(name[i]);
    }
    return out.empty() ? ZP_ERR_DS_INVALID_NAME : 0;
}

// Fails in two ways: the handle is unknown, or the context names a tree the directory does not
// have. In the second case `context` is already set, so only the return code tells whether it may
// be used.
ZPRESULT contextOf(ZPCONTEXT handle, DirectoryContext*& context) {
    context = arbor().context(handle);
    if (context == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    return arbor().isTree(context->treeName) ? 0 : ZP_ERR_DS_TREE_NOT_FOUND;
}

// The object of that name, as the context resolves it.
ZPRESULT objectOf(ZPCONTEXT handle, const zpunicode* name, ArborObject*& found, size_t limit = kMaxName) {
    // Errors come in a fixed order: context, then the form of the name, then the lookup. After
    // success the handle is known to be good, which is why callers use arbor().context(handle)
    // again without a null test.
    DirectoryContext* context = nullptr;
    if (ZPRESULT rc = contextOf(handle, context)) return rc;
    std::u16string text;
    if (ZPRESULT rc = nameOf(name, text, limit)) return rc;
    found = arbor().resolve(text, *context);
    return found ? 0 : ZP_ERR_DS_NO_SUCH_ENTRY;
}

// A change needs the workstation logged in.
ZPRESULT changeable(ZPCONTEXT handle, const zpunicode* name, ArborObject*& found) {
    // The lookup comes before the login test, so an unknown name is reported as such even when
    // nobody is logged in.
    if (ZPRESULT rc = objectOf(handle, name, found)) return rc;
    return arbor().identity ? 0 : ZP_ERR_DS_NOT_AUTHENTICATED;
}

// A new object's full name: below the context's name context unless the name is found at the
// root already (a name whose parent exists from the root is taken as it is).
std::u16string fullName(const std::u16string& name, const DirectoryContext& context) {
    // With the name context "O=Zephra", "CN=Alice" has no parent part and becomes
    // "CN=Alice.O=Zephra". "CN=Alice.OU=Lab.O=Zephra" stays as it is when "OU=Lab.O=Zephra"
    // exists. The new object itself need not exist, since only its parent is looked up.
    size_t dot = name.find(u'.');
    std::u16string parent = dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
    if (!parent.empty() && arbor().find(parent)) return name;
    return context.nameContext.empty() ? name : name + u"." + context.nameContext;
}

// Null means either a dead buffer or one prepared for another operation. Callers that must tell
// the two apart ask liveBuffer again and choose the error from that.
DirBuffer* request(ZPDSBUF buffer, uint32_t operation) {
    DirBuffer* b = liveBuffer(buffer);
    return b != nullptr && b->operation == operation ? b : nullptr;
}

// Unlike request(), this accepts a live buffer whatever operation it was set up for.
ZPRESULT replyTo(ZPDSBUF buffer, DirBuffer*& b) {
    b = liveBuffer(buffer);
    return b ? 0 : ZP_ERR_DS_INVALID_BUFFER;
}

// The value of a naming component ("CN=Alice" gives "Alice").
std::u16string valueOf(const std::u16string& rdn) {
    // Splits at the first equals sign, so a value may hold further ones: "CN=a=b" gives "a=b". A
    // component without a type is returned whole.
    size_t equals = rdn.find(u'=');
    return equals == std::u16string::npos ? rdn : rdn.substr(equals + 1);
}
// An empty result marks a typeless component. Renaming and adding rely on that to skip the naming
// attribute.
std::u16string typeOf(const std::u16string& rdn) {
    size_t equals = rdn.find(u'=');
    return equals == std::u16string::npos ? std::u16string() : rdn.substr(0, equals);
}

// Looks in the lists of the class itself and of Top, and nowhere else. Mandatory and optional
// attributes count alike, and a class without a definition is passed over.
bool allowed(const std::u16string& baseClass, const std::u16string& attribute) {
    for (const std::u16string& c : {baseClass, std::u16string(u"Top")}) {
        ClassDefinition* d = arbor().classDefinition(c);
        if (d == nullptr) continue;
        for (const auto* list : {&d->mandatory, &d->optional})
            for (const auto& a : *list)
                if (sameText(a, attribute)) return true;
    }
    return false;
}

// Renames the object and everything below it.
void rename(ArborObject& object, const std::u16string& newName) {
    // The clock goes up before it is read, so the object gets a later time than any change stamped
    // from it before. ZPDSExtSyncList depends on this to find what changed.
    arbor().setNameWithSubtree(object, newName);
    object.modificationTime = ++arbor().clock;
    ++object.revision;
}

// The naming attribute follows a new relative name; the old value stays unless deleteOld.
void renameValue(ArborObject& object, const std::u16string& oldRdn, bool deleteOld) {
    // Must run after rename(), because object.rdn() has to give the new name already; the old one
    // comes in as a parameter. Renaming CN=Alice to CN=Bob leaves the CN values Alice and Bob, or
    // just Bob with deleteOld.
    std::u16string type = typeOf(object.rdn());
    if (type.empty()) return;
    Attribute* a = object.attribute(type);
    AttrValue fresh = stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, valueOf(object.rdn()));
    if (a == nullptr) {
        object.attributes.push_back({type, ZP_SYNTAX_CASE_IGNORE_STRING, {fresh}});
        return;
    }
    // The old value goes before the new one is tested for duplicates. If the two compare as equal,
    // the new spelling then replaces the old; in the other order the new value would be skipped
    // and the old one erased, leaving neither.
    if (deleteOld)
        std::erase_if(a->values,
                      [&](const AttrValue& v) { return sameValue(v, stringValue(a->syntax, valueOf(oldRdn))); });
    if (std::none_of(a->values.begin(), a->values.end(), [&](const AttrValue& v) { return sameValue(v, fresh); }))
        a->values.push_back(fresh);
}

// Shared end of ZPDSModifyDN, ZPDSModifyRDN and ZPDSMoveObject. newName must be a full name from
// the root. All the tests come before the first change, so a refused move leaves the object as it
// was.
ZPRESULT moveTo(ArborObject& object, const std::u16string& newName, bool deleteOld) {
    if (newName.size() > kMaxName) return ZP_ERR_DS_INVALID_NAME;
    ArborObject* clash = arbor().find(newName);
    // Finding the object itself is no clash, so a new name that still resolves to the same object
    // is accepted.
    if (clash != nullptr && clash != &object) return ZP_ERR_DS_ENTRY_EXISTS;
    size_t dot = newName.find(u'.');
    // A name without a dot is a top object and has no parent to test.
    if (dot != std::u16string::npos) {
        ArborObject* parent = arbor().find(newName.substr(dot + 1));
        if (parent == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
        if (!arbor().isContainer(*parent)) return ZP_ERR_DS_ATTRIBUTE_NOT_ALLOWED;
    }
    // Saved now because rename() changes what rdn() returns, and renameValue() needs the old value
    // to remove it.
    std::u16string oldRdn = object.rdn();
    rename(object, newName);
    renameValue(object, oldRdn, deleteOld);
    return 0;
}

// A relative name as the caller gives it, typed like the object's own when it has no type.
std::u16string typedRdn(const ArborObject& object, const std::u16string& rdn) {
    // For an object CN=Alice, "Bob" becomes "CN=Bob" while "OU=Lab" is kept. If the object has no
    // type either, the name stays typeless.
    if (!typeOf(rdn).empty()) return rdn;
    std::u16string type = typeOf(object.rdn());
    return type.empty() ? rdn : type + u"=" + rdn;
}

// A buffer that is not live gives an empty list, not an error. A caller that wants an error must
// test the buffer first, as ZPDSRead does.
std::vector<std::u16string> requestedNames(ZPDSBUF names) {
    std::vector<std::u16string> out;
    if (DirBuffer* b = liveBuffer(names))
        for (const auto& item : b->items)
            if (item.kind == RequestItem::Kind::AttrName) out.push_back(item.name);
    return out;
}

// A null pattern matches everything. A star counts only as the last unit: "Al*" matches "Alice"
// and "*" matches any value, but in "A*e" it is compared as an ordinary character.
bool matchesName(const std::u16string& value, const zpunicode* pattern) {
    if (pattern == nullptr) return true;
    std::u16string p(pattern);
    if (!p.empty() && p.back() == u'*') {
        p.pop_back();
        return value.size() >= p.size() && sameText(std::u16string_view(value).substr(0, p.size()), p);
    }
    return sameText(value, p);
}

// Entries of a listing, with the entry record the context's flags select.
ZPRESULT listing(ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iteration, ZPDSBUF reply,
                 const std::function<bool(ArborObject&)>& keep) {
    // Common body of the four listing calls, which differ only in `keep`. The producer collects
    // all kept children from the start on each run; the iteration handle is simply passed on to
    // putReply. It captures locals and `keep` by reference, so it must not outlive this call.
    ArborObject* parent = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, parent)) return rc;
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyTo(reply, b)) return rc;
    uint32_t flags = arbor().context(context)->infoFlags;
    std::u16string parentName = parent->name;
    return putReply(*b, ReplyKind::List, 0, iteration, [&] {
        std::vector<std::vector<uint8_t>> items;
        ArborObject* p = arbor().find(parentName);
        for (ArborObject* child : arbor().children(*p)) {
            if (!keep(*child)) continue;
            WireWriter out;
            writeEntryRecord(out, *child, flags);
            // Each record is padded at its end, so the one that follows it starts aligned.
            out.align();
            items.push_back(std::move(out.bytes));
        }
        return items;
    });
}

// The admin name is tested first, so that object gets 0x1F on itself too, not 0x0F. The test for
// the own object compares addresses, so both references must be to objects held by the directory,
// not to copies.
uint32_t rightsOf(const ArborObject& subject, const ArborObject& object) {
    if (sameText(subject.name, u"CN=Admin.O=Zephra")) return 0x1F;
    return &subject == &object ? 0x0F : 0x03;
}

}  // namespace

// Servers and ids ---------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSOpenConnToArborServer, (ZPCONTEXT context, const zpunicode* serverName, ZPCONN* conn)) {
    ArborObject* server = nullptr;
    if (ZPRESULT rc = objectOf(context, serverName, server)) return rc;
    if (conn == nullptr) return ZP_ERR_INVALID_PARAMETER;
    FileServer* host = network().server(server->hostServer);
    // An object that names no host server, or one the network does not know, is reported as if the
    // entry did not exist. *conn is written only after this.
    if (server->hostServer.empty() || host == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
    *conn = network().open(*host);
    return 0;
}

// The server's network address, as one Network Address value of the reply, read with
// ZPDSGetAttrVal.
ZPSIM_WORLD(ZPRESULT, ZPDSGetServerAddresses, (ZPCONTEXT context, ZPCONN conn, uint32_t* addressCount, ZPDSBUF reply)) {
    DirectoryContext* c = nullptr;
    if (ZPRESULT rc = contextOf(context, c)) return rc;
    Connection* connection = network().byHandle(conn);
    if (connection == nullptr) return ZP_ERR_INVALID_CONNECTION;
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyTo(reply, b)) return rc;
    if (addressCount == nullptr) return ZP_ERR_INVALID_PARAMETER;
    FileServer* server = network().serverOf(*connection);
    // This call has no iteration handle for the caller, so a local one starts at -1 and is dropped
    // afterwards. The reply is a single item.
    ZPITERATION once = -1;
    ZPRESULT rc = putReply(*b, ReplyKind::Other, 0, &once, [&] {
        WireWriter out;
        writeValue(out, AttrValue{ZP_SYNTAX_NET_ADDRESS, {}, {server->addressType}, {server->address}});
        out.align();
        return std::vector<std::vector<uint8_t>>{out.bytes};
    });
    // The read position belongs to the record putReply has just laid out, so it may be moved only
    // after success.
    if (rc != 0) return rc;
    // The count went to the caller: reading starts at the first address.
    b->record.readPosition += 4;
    *addressCount = 1;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSMapIDToName, (ZPCONTEXT context, ZPCONN conn, uint32_t objectId, zpunicode* objectName)) {
    DirectoryContext* c = nullptr;
    if (ZPRESULT rc = contextOf(context, c)) return rc;
    // The connection only has to be known. The id is looked up in the one shared directory,
    // whichever server the connection leads to.
    if (network().byHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (objectName == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ArborObject* o = arbor().find(objectId);
    if (o == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
    // writeFull is told the buffer has 257 units, so the caller must provide that many even for a
    // short name.
    writeFull(objectName, ZP_DS_NAME_UNITS, o->name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSMapNameToID,
            (ZPCONTEXT context, ZPCONN conn, const zpunicode* objectName, uint32_t* objectId)) {
    ArborObject* o = nullptr;
    // Takes up to 513 units instead of the usual 256. A bad name is reported before a bad
    // connection.
    if (ZPRESULT rc = objectOf(context, objectName, o, 513)) return rc;
    if (network().byHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (objectId == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *objectId = o->id;
    return 0;
}

// value: the object's id; auditId: its audit id.
ZPSIM_WORLD(ZPRESULT, ZPDSAuditGetObjectID,
            (ZPCONTEXT context, const zpunicode* objectName, uint32_t* value, uint32_t* auditId)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    // Both results are required, and neither is written if one is missing. The audit id is the
    // object id with bit 24 set: id 5 gives 0x01000005.
    if (value == nullptr || auditId == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *value = o->id;
    *auditId = 0x01000000u | o->id;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSGetPartitionRoot,
            (ZPCONTEXT context, const zpunicode* objectName, zpunicode* partitionRoot)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    if (partitionRoot == nullptr) return ZP_ERR_INVALID_PARAMETER;
    // Climbs until no object has the parent's name, so the topmost ancestor is the answer. With
    // its parents present, CN=Alice.OU=Lab.O=Zephra gives O=Zephra; a top object gives itself.
    ArborObject* root = o;
    while (ArborObject* up = arbor().find(root->parent())) root = up;
    writeFull(partitionRoot, ZP_DS_NAME_UNITS, root->name);
    return 0;
}

// Creating, changing and removing ---------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSAddObject,
            (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION*, uint32_t, ZPDSBUF requestBuffer)) {
    DirectoryContext* c = nullptr;
    // Only the context is resolved here, not the object, because the name must not exist yet.
    if (ZPRESULT rc = contextOf(context, c)) return rc;
    std::u16string name;
    if (ZPRESULT rc = nameOf(objectName, name)) return rc;
    if (!arbor().identity) return ZP_ERR_DS_NOT_AUTHENTICATED;
    DirBuffer* b = request(requestBuffer, ZP_DS_OP_ADD_ENTRY);
    if (b == nullptr) return liveBuffer(requestBuffer) ? ZP_ERR_DS_WRONG_BUFFER_OPERATION : ZP_ERR_DS_INVALID_BUFFER;
    std::u16string full = fullName(name, *c);
    // nameOf tested the name as given, but the name context may have been added since: 250 units,
    // a dot and a context of 8 units make 259, which is too long.
    if (full.size() > kMaxName) return ZP_ERR_DS_INVALID_NAME;
    if (arbor().find(full)) return ZP_ERR_DS_ENTRY_EXISTS;
    // Built as a local object and handed to the directory only at the end, so an error on the way
    // adds nothing.
    ArborObject object;
    object.name = full;
    ArborObject* parent = arbor().find(object.parent());
    if (parent == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
    if (!arbor().isContainer(*parent)) return ZP_ERR_DS_ATTRIBUTE_NOT_ALLOWED;
    for (const auto& item : b->items) {
        if (item.kind != RequestItem::Kind::AttrName) continue;
        // The class is kept in baseClass, not among the attributes. Every later test of "Object
        // Class" in this code follows from that.
        if (sameText(item.name, u"Object Class")) {
            if (!item.values.empty()) object.baseClass = item.values[0].strings.at(0);
            continue;
        }
        // An attribute without values is dropped here. If the class demands it, the mandatory test
        // below then reports it missing.
        if (item.values.empty()) continue;
        object.attributes.push_back({item.name, item.values[0].syntax, item.values});
    }
    if (object.baseClass.empty()) return ZP_ERR_DS_MANDATORY_MISSING;
    ClassDefinition* d = arbor().classDefinition(object.baseClass);
    if (d == nullptr) return ZP_ERR_DS_NO_SUCH_CLASS;
    // Takes the spelling of the definition in place of the caller's.
    object.baseClass = d->name;
    for (const auto& a : object.attributes)
        if (!allowed(object.baseClass, a.name)) return ZP_ERR_DS_ATTRIBUTE_NOT_ALLOWED;
    // The naming attribute comes from the relative name.
    std::u16string type = typeOf(object.rdn());
    // Added only if the caller gave no such attribute. It comes after the allowed() test, so it is
    // not checked against the class, and before the mandatory test, so that CN=Alice already
    // satisfies a mandatory CN.
    if (!type.empty() && object.attribute(type) == nullptr)
        object.attributes.push_back(
            {type, ZP_SYNTAX_CASE_IGNORE_STRING, {stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, valueOf(object.rdn()))}});
    // "Object Class" is left out because it is never in the attribute list; baseClass was tested
    // above.
    for (const auto& m : d->mandatory)
        if (!sameText(m, u"Object Class") && object.attribute(m) == nullptr) return ZP_ERR_DS_MANDATORY_MISSING;
    arbor().add(std::move(object));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSModifyObject,
            (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle, uint32_t, ZPDSBUF changes)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o, 513)) return rc;
    // Tested here and not through changeable(), which would hold the name to 256 units instead of
    // 513.
    if (!arbor().identity) return ZP_ERR_DS_NOT_AUTHENTICATED;
    DirBuffer* b = request(changes, ZP_DS_OP_MODIFY_ENTRY);
    if (b == nullptr) return liveBuffer(changes) ? ZP_ERR_DS_WRONG_BUFFER_OPERATION : ZP_ERR_DS_INVALID_BUFFER;
    // The changes work on a copy that replaces the original after the last one succeeds. If the
    // third change fails, the first two are lost with it and the object keeps its old time and
    // revision.
    std::vector<Attribute> attributes = o->attributes;
    // The pointer it returns goes into the vector and is good only until an attribute is added or
    // erased, so each change looks its attribute up again.
    auto find = [&](const std::u16string& name) -> Attribute* {
        for (auto& a : attributes)
            if (sameText(a.name, name)) return &a;
        return nullptr;
    };
    for (const auto& item : b->items) {
        if (item.kind != RequestItem::Kind::Change) continue;
        if (sameText(item.name, u"Object Class")) return ZP_ERR_DS_NO_ACCESS;
        // Applies to removals as well as additions.
        if (!allowed(o->baseClass, item.name)) return ZP_ERR_DS_ATTRIBUTE_NOT_ALLOWED;
        Attribute* a = find(item.name);
        switch (item.change) {
        case ZP_DS_CHANGE_ADD_ATTRIBUTE:
            if (a != nullptr) return ZP_ERR_DS_ATTRIBUTE_EXISTS;
            if (item.values.empty()) return ZP_ERR_DS_NO_SUCH_VALUE;
            attributes.push_back({item.name, item.values[0].syntax, item.values});
            break;
        case ZP_DS_CHANGE_REMOVE_ATTRIBUTE:
            if (a == nullptr) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
            // Compares addresses, so exactly the attribute found above goes.
            std::erase_if(attributes, [&](const Attribute& x) { return &x == a; });
            break;
        case ZP_DS_CHANGE_ADD_VALUE:
            // A missing attribute is created by its first value and takes that value's syntax.
            // Without values nothing is created.
            for (const AttrValue& v : item.values) {
                if (a == nullptr) {
                    attributes.push_back({item.name, v.syntax, {}});
                    // push_back may have moved the vector, so the pointer is taken from it afresh.
                    a = &attributes.back();
                }
                // Earlier values of the same request are already in the list, so giving one value
                // twice fails too, and with it the whole request.
                if (std::any_of(a->values.begin(), a->values.end(),
                                [&](const AttrValue& x) { return sameValue(x, v); }))
                    return ZP_ERR_DS_VALUE_EXISTS;
                a->values.push_back(v);
            }
            break;
        case ZP_DS_CHANGE_REMOVE_VALUE:
            // The test for a missing attribute is inside the loop, so a request without values for
            // an attribute the object lacks is no error.
            for (const AttrValue& v : item.values) {
                if (a == nullptr) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
                auto at = std::find_if(a->values.begin(), a->values.end(),
                                       [&](const AttrValue& x) { return sameValue(x, v); });
                if (at == a->values.end()) return ZP_ERR_DS_NO_SUCH_VALUE;
                a->values.erase(at);
            }
            // Removing the last value removes the attribute, so no empty one stays behind. This
            // waits until the loop is over because `a` is used for each value.
            if (a != nullptr && a->values.empty())
                std::erase_if(attributes, [&](const Attribute& x) { return &x == a; });
            break;
        // Every other change code ends here. Unlike removing an attribute, clearing one that is
        // missing is no error.
        default:  // clear
            if (a != nullptr) std::erase_if(attributes, [&](const Attribute& x) { return &x == a; });
            break;
        }
    }
    o->attributes = std::move(attributes);
    o->modificationTime = ++arbor().clock;
    ++o->revision;
    // Tells the caller that the request was handled in one call and nothing is left to continue.
    if (iterationHandle) *iterationHandle = -1;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSModifyDN,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* newDN, uint32_t deleteOldName)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = changeable(context, objectName, o)) return rc;
    std::u16string name;
    if (ZPRESULT rc = nameOf(newDN, name)) return rc;
    // A bare name goes below the context's name context, not below the old parent. In the context
    // O=Zephra, giving CN=Alice.OU=Lab.O=Zephra the name CN=Bob moves it to CN=Bob.O=Zephra.
    return moveTo(*o, fullName(name, *arbor().context(context)), deleteOldName != 0);
}

ZPSIM_WORLD(ZPRESULT, ZPDSModifyRDN,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* newRDN, uint32_t deleteOldName)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = changeable(context, objectName, o)) return rc;
    std::u16string rdn;
    if (ZPRESULT rc = nameOf(newRDN, rdn)) return rc;
    // A dot would bring in another parent, and this call changes only the leaf.
    if (rdn.find(u'.') != std::u16string::npos) return ZP_ERR_DS_INVALID_NAME;
    std::u16string parent = o->parent();
    // "Bob" for CN=Alice.O=Zephra gives CN=Bob.O=Zephra. A top object gets no dot, which moveTo()
    // would take as the start of a parent.
    std::u16string full = typedRdn(*o, rdn) + (parent.empty() ? u"" : u"." + parent);
    return moveTo(*o, full, deleteOldName != 0);
}

ZPSIM_WORLD(ZPRESULT, ZPDSMoveObject,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* destParent, const zpunicode* destRDN)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = changeable(context, objectName, o)) return rc;
    ArborObject* parent = nullptr;
    if (ZPRESULT rc = objectOf(context, destParent, parent)) return rc;
    std::u16string rdn;
    if (ZPRESULT rc = nameOf(destRDN, rdn, 128)) return rc;
    // parent->name is already full, so fullName() is not needed. The old naming value is always
    // removed, as this call has no option to keep it.
    return moveTo(*o, typedRdn(*o, rdn) + u"." + parent->name, true);
}

ZPSIM_WORLD(ZPRESULT, ZPDSRemoveObject, (ZPCONTEXT context, const zpunicode* objectName)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = changeable(context, objectName, o)) return rc;
    // Only an object with nothing below it can go, so no child is left without its parent.
    if (!arbor().children(*o).empty()) return ZP_ERR_DS_HAS_SUBORDINATES;
    // The logged-in object may not remove itself; otherwise the identity would refer to an entry
    // that is gone.
    if (arbor().identity == o->id) return ZP_ERR_DS_NO_ACCESS;
    arbor().remove(o->id);
    return 0;
}

// Reading and comparing ---------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSRead,
            (ZPCONTEXT context, const zpunicode* objectName, uint32_t infoType, uint32_t allAttrs, ZPDSBUF attrNames,
             ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    if (infoType > ZP_DS_INFO_ATTRIBUTE_VALUES) return ZP_ERR_DS_INVALID_INFO_TYPE;
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyTo(reply, b)) return rc;
    std::vector<std::u16string> names;
    // attrNames is looked at only when not all attributes are wanted, so it may be anything
    // otherwise.
    if (allAttrs == 0) {
        if (liveBuffer(attrNames) == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
        names = requestedNames(attrNames);
        // A trial run before the reply is touched. It fails only if nothing at all is found: when
        // one of two names exists, the read succeeds and the other is left out.
        if (attributeRecords(*o, infoType, &names).empty()) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    }
    // The producer finds the object again by id. It passes a null list to ask for all attributes.
    uint32_t id = o->id;
    return putReply(*b, ReplyKind::Read, infoType, iterationHandle,
                    [&] { return attributeRecords(*arbor().find(id), infoType, allAttrs ? nullptr : &names); });
}

ZPSIM_WORLD(ZPRESULT, ZPDSReadObjectInfo,
            (ZPCONTEXT context, const zpunicode* objectName, zpunicode* distinguishedName,
             ZPDSObjectInfo* objectInfo)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    // Both results are optional; a caller may ask for either one or for neither.
    if (distinguishedName) writeFull(distinguishedName, ZP_DS_NAME_UNITS, o->name);
    if (objectInfo) {
        // Starts zeroed and is copied out whole, so fields not set here reach the caller as zero.
        ZPDSObjectInfo info{};
        info.objectFlags = entryFlagsOf(*o);
        info.subordinateCount = static_cast<uint32_t>(arbor().childCount(*o));
        info.modificationTime = o->modificationTime;
        writeFull(info.baseClass, kClassNameUnits, o->baseClass);
        *objectInfo = info;
    }
    return 0;
}

// info: size bytes; the entry record of the context's flags, zeros after it.
ZPSIM_WORLD(ZPRESULT, ZPDSReadObjectDSIInfo,
            (ZPCONTEXT context, const zpunicode* objectName, uint32_t size, void* info)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    WireWriter out;
    writeEntryRecord(out, *o, arbor().context(context)->infoFlags);
    // Tested before anything is copied, so a buffer that is too small stays untouched. A record of
    // 40 bytes in a buffer of 64 is followed by 24 zero bytes.
    if (out.size() > size) return ZP_ERR_DS_BUFFER_FULL;
    auto* to = static_cast<uint8_t*>(info);
    std::copy(out.bytes.begin(), out.bytes.end(), to);
    std::fill(to + out.size(), to + size, uint8_t{0});
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSCompare, (ZPCONTEXT context, const zpunicode* objectName, ZPDSBUF buffer, uint8_t* matched)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    DirBuffer* b = request(buffer, ZP_DS_OP_COMPARE);
    if (b == nullptr) return liveBuffer(buffer) ? ZP_ERR_DS_WRONG_BUFFER_OPERATION : ZP_ERR_DS_INVALID_BUFFER;
    if (matched == nullptr) return ZP_ERR_INVALID_PARAMETER;
    // Only the first value of the first item is compared; anything after it is ignored.
    if (b->items.empty() || b->items[0].values.empty()) return ZP_ERR_DS_NO_SUCH_VALUE;
    const RequestItem& item = b->items[0];
    FilterToken name{ZP_DS_FILTER_TOKEN_ATTR_NAME, 0, {}, item.name, nullptr};
    FilterToken equal{ZP_DS_FILTER_TOKEN_EQUAL, 0, {}, {}, nullptr};
    FilterToken value{ZP_DS_FILTER_TOKEN_VALUE, item.values[0].syntax, item.values[0], {}, nullptr};
    FilterToken present{ZP_DS_FILTER_TOKEN_PRESENT, 0, {}, {}, nullptr};
    // The comparison is done with the search filter's own matching. Presence is asked first, so
    // that a missing attribute is an error and not just a value that does not match.
    if (!filterMatches({name, present}, *o)) return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    *matched = filterMatches({name, equal, value}, *o) ? 1 : 0;
    return 0;
}

// Listing and searching ---------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSList,
            (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    return listing(context, objectName, iterationHandle, reply, [](ArborObject&) { return true; });
}

ZPSIM_WORLD(ZPRESULT, ZPDSListContainers,
            (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    return listing(context, objectName, iterationHandle, reply, [](ArborObject& o) { return arbor().isContainer(o); });
}

ZPSIM_WORLD(ZPRESULT, ZPDSListByClassAndName,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* className,
             const zpunicode* subordinateName, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    return listing(context, objectName, iterationHandle, reply, [&](ArborObject& o) {
        // A null class or name sets no limit. The class must match in full, while the name may end
        // in a star and is compared without its type, so "Al*" finds CN=Alice.
        return (className == nullptr || sameText(o.baseClass, className)) &&
               matchesName(valueOf(o.rdn()), subordinateName);
    });
}

// timeStamp: a ZPDSTimestamp, read whole as a server's request carries it; only what changed
// after it is listed (everything when null).
ZPSIM_WORLD(ZPRESULT, ZPDSExtSyncList,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* className,
             const zpunicode* subordinateName, ZPITERATION* iterationHandle, const void* timeStamp,
             uint8_t onlyContainers, ZPDSBUF reply)) {
    ZPDSTimestamp stamp{};
    // Copied as bytes, so the caller's pointer need not be aligned, but sizeof stamp bytes must be
    // readable there.
    if (timeStamp != nullptr) std::memcpy(&stamp, timeStamp, sizeof stamp);
    uint32_t after = stamp.wholeSeconds;
    return listing(context, objectName, iterationHandle, reply, [&](ArborObject& o) {
        // The time must be strictly later: with a stamp of 7, an object changed at 7 is left out
        // and one changed at 8 is listed. Only the whole seconds of the stamp count.
        return (className == nullptr || sameText(o.baseClass, className)) &&
               matchesName(valueOf(o.rdn()), subordinateName) && o.modificationTime > after &&
               (!onlyContainers || arbor().isContainer(o));
    });
}

ZPSIM_WORLD(ZPRESULT, ZPDSSearch,
            (ZPCONTEXT context, const zpunicode* baseObjectName, uint32_t scope, uint32_t, ZPDSBUF filter,
             uint32_t infoType, uint32_t allAttrs, ZPDSBUF attrNames, ZPITERATION* iterationHandle,
             uint32_t countObjectsToSearch, uint32_t* countObjectsSearched, ZPDSBUF reply)) {
    ArborObject* base = nullptr;
    if (ZPRESULT rc = objectOf(context, baseObjectName, base)) return rc;
    if (infoType > ZP_DS_INFO_ATTRIBUTE_VALUES) return ZP_ERR_DS_INVALID_INFO_TYPE;
    if (scope > ZP_DS_SEARCH_SUBTREE) return ZP_ERR_INVALID_PARAMETER;
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyTo(reply, b)) return rc;
    DirBuffer* f = filter ? liveBuffer(filter) : nullptr;
    // A null filter means no filter, but a handle that is given must be live. A live buffer that
    // holds no filter matches everything, as a null one does.
    if (filter != nullptr && f == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    std::vector<FilterToken> tokens = f && f->hasFilter ? f->filter : std::vector<FilterToken>{};
    std::vector<std::u16string> names = requestedNames(attrNames);
    uint32_t flags = arbor().context(context)->infoFlags;
    std::u16string baseName = base->name;
    uint32_t searched = 0;
    ZPRESULT rc = putReply(*b, ReplyKind::Search, infoType, iterationHandle, [&] {
        std::vector<ArborObject*> candidates;
        ArborObject* root = arbor().find(baseName);
        // The base belongs to the entry and subtree scopes, but not to a search of the
        // subordinates.
        if (scope != ZP_DS_SEARCH_SUBORDINATES) candidates.push_back(root);
        if (scope != ZP_DS_SEARCH_ENTRY) {
            std::vector<ArborObject*> level = arbor().children(*root);
            // Goes down level by level. If the base has children A and B, and A has a child A1,
            // the order is base, A, B, A1. Outside a subtree search `next` stays empty, so the
            // loop ends after the direct children.
            while (!level.empty()) {
                std::vector<ArborObject*> next;
                for (ArborObject* o : level) {
                    candidates.push_back(o);
                    if (scope == ZP_DS_SEARCH_SUBTREE)
                        for (ArborObject* c : arbor().children(*o)) next.push_back(c);
                }
                level = std::move(next);
            }
        }
        std::vector<std::vector<uint8_t>> items;
        for (ArborObject* o : candidates) {
            // Zero means no limit. Objects are counted when examined, not when they match, so a
            // limit of 3 can end the search without a single result.
            if (countObjectsToSearch != 0 && searched >= countObjectsToSearch) break;
            ++searched;
            if (!tokens.empty() && !filterMatches(tokens, *o)) continue;
            WireWriter out;
            writeEntryRecord(out, *o, flags);
            auto records = attributeRecords(*o, infoType, allAttrs ? nullptr : &names);
            out.align();
            // The count tells a reader how many attribute records follow the entry record. It is
            // aligned first because the entry record may end anywhere.
            out.u32(static_cast<uint32_t>(records.size()));
            for (const auto& r : records) out.raw(r);
            out.align();
            items.push_back(std::move(out.bytes));
        }
        return items;
    });
    // Written only on success, and optional.
    if (rc == 0 && countObjectsSearched) *countObjectsSearched = searched;
    return rc;
}

// Rights ----------------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSGetEffectiveRights,
            (ZPCONTEXT context, const zpunicode* subjectName, const zpunicode* objectName, const zpunicode* attrName,
             uint32_t* rights)) {
    ArborObject* subject = nullptr;
    if (ZPRESULT rc = objectOf(context, subjectName, subject)) return rc;
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    // An attribute name must be given, but the rights depend only on the subject and the object.
    if (attrName == nullptr || rights == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *rights = rightsOf(*subject, *o);
    return 0;
}

// Reply items: align; attribute name; u32 rights.
ZPSIM_WORLD(ZPRESULT, ZPDSListAttrsEffectiveRights,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* subjectName, uint32_t allAttrs,
             ZPDSBUF attrNames, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, o)) return rc;
    ArborObject* subject = nullptr;
    if (ZPRESULT rc = objectOf(context, subjectName, subject)) return rc;
    DirBuffer* b = nullptr;
    if (ZPRESULT rc = replyTo(reply, b)) return rc;
    std::vector<std::u16string> names = requestedNames(attrNames);
    // Computed once, as each attribute listed gets the same rights.
    uint32_t rights = rightsOf(*subject, *o);
    uint32_t id = o->id;
    return putReply(*b, ReplyKind::Other, 0, iterationHandle, [&] {
        std::vector<std::vector<uint8_t>> items;
        ArborObject* object = arbor().find(id);
        // Put in by hand because the class is held in baseClass and not in the attribute list.
        std::vector<std::u16string> all{u"Object Class"};
        for (const auto& a : object->attributes) all.push_back(a.name);
        // Requested names are answered as given, whether or not the object has such an attribute.
        for (const auto& name : allAttrs ? all : names) {
            WireWriter out;
            out.string(name);
            out.align();
            out.u32(rights);
            items.push_back(std::move(out.bytes));
        }
        return items;
    });
}

}  // namespace zpsim::world
