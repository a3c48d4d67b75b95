#include "arbor.h"
#include "arbor_packed.h"

#include <algorithm>
#include <set>

#include "dir_buffers.h"
#include "dir_values.h"
#include "dispatch.h"
#include "network.h"
#include "open_counts.h"

namespace zpsim::world {

namespace {

// Folds ASCII letters only, one unit to one unit, so a text keeps its length; u'é' stays as it is.
char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Both views point into the name being parsed and must not outlive it.
struct Component {
    std::u16string_view type;  // empty in a typeless component
    std::u16string_view value;
};

// The first component of rest, taken off it (with its dot); false when none is left.
bool nextComponent(std::u16string_view& rest, Component& out) {
    if (rest.empty()) return false;
    // "CN=Admin.O=Zephra" gives type CN and value Admin, and leaves "O=Zephra". A trailing dot
    // leaves nothing, so "Admin." has one component, not two.
    size_t dot = rest.find(u'.');
    std::u16string_view part = rest.substr(0, dot);
    size_t equals = part.find(u'=');
    if (equals == std::u16string_view::npos) out = {{}, part};
    else out = {part.substr(0, equals), part.substr(equals + 1)};
    rest = dot == std::u16string_view::npos ? std::u16string_view() : rest.substr(dot + 1);
    return true;
}

// The index key of a name: its component values, folded, without their types.
std::u16string nameKey(std::u16string_view name) {
    // "CN=Admin.O=Zephra" and "admin.zephra" both give "ADMIN.ZEPHRA", so typed and typeless
    // spellings land in the same bucket. The key alone does not prove a match; sameName decides.
    std::u16string key;
    key.reserve(name.size());
    bool first = true;
    Component c;
    while (nextComponent(name, c)) {
        if (!first) key += u'.';
        first = false;
        for (char16_t ch : c.value) key += fold(ch);
    }
    return key;
}

// Empty for a name of one component, so top-level objects are indexed by parent under the empty
// key.
std::u16string parentOf(std::u16string_view name) {
    size_t dot = name.find(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

// Keeps the ids ascending, also when a rename brings an old id into a bucket of newer ones.
void insertId(std::vector<uint32_t>& ids, uint32_t id) { ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id); }

void eraseId(std::unordered_map<std::u16string, std::vector<uint32_t>>& index, const std::u16string& key, uint32_t id) {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, id);
    // An emptied bucket goes too, so renames and removals leave no dead keys behind.
    if (it->second.empty()) index.erase(it);
}

void eraseId(std::unordered_map<std::u16string, std::set<uint32_t>>& index, const std::u16string& key, uint32_t id) {
    auto it = index.find(key);
    if (it == index.end()) return;
    it->second.erase(id);
    if (it->second.empty()) index.erase(it);
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    // Component by component, in step: as many in each, at least one.
    Component ca, cb;
    bool any = false;
    while (true) {
        bool moreA = nextComponent(a, ca), moreB = nextComponent(b, cb);
        if (moreA != moreB) return false;
        // Two empty names do not match.
        if (!moreA) return any;
        any = true;
        if (!sameText(ca.value, cb.value)) return false;
        // A type counts only where both sides give one: "Admin.Zephra" matches
        // "CN=Admin.O=Zephra", but "OU=Admin.O=Zephra" does not.
        if (!ca.type.empty() && !cb.type.empty() && !sameText(ca.type, cb.type)) return false;
    }
}

// Leaves id and modificationTime to Arbor::add, which assigns them.
ArborObject object(std::u16string name, std::u16string baseClass, bool hasKeyPair, std::string hostServer = {},
                   uint32_t build = 0, uint32_t version = 0, uint32_t flags = 0) {
    ArborObject o;
    o.name = std::move(name);
    o.baseClass = std::move(baseClass);
    o.hasKeyPair = hasKeyPair;
    o.hostServer = std::move(hostServer);
    o.agentBuild = build;
    o.agentVersion = version;
    o.agentFlags = flags;
    return o;
}

Arbor defaultArbor() {
    Arbor a;
    a.treeName = u"ZEPHRA_TREE";
    a.add(object(u"O=Zephra", u"Organization", false));
    a.add(object(u"OU=Staff.O=Zephra", u"Organizational Unit", false));
    a.add(object(u"CN=Admin.O=Zephra", u"User", true));
    a.add(object(u"CN=Alice.OU=Staff.O=Zephra", u"User", false));
    // Gives ZEPHRA1 to ZEPHRA3 with agent builds 10551 to 10553, each tied to its host server for
    // serverObject().
    for (uint32_t i = 1; i <= 3; ++i) {
        std::string server = "ZEPHRA" + std::to_string(i);
        a.add(object(u"CN=" + widen(server) + u".O=Zephra", u"Server", true, server, 10550 + i, 8, 1));
    }
    // Filled in once these adds are done, and through a fresh find each time: an add may move the
    // objects and leave earlier pointers dangling.
    a.find(u"CN=Admin.O=Zephra")->attributes = {
        {u"Surname", ZP_SYNTAX_CASE_IGNORE_STRING, {stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"Admin")}}};
    a.find(u"CN=Alice.OU=Staff.O=Zephra")->attributes = {
        {u"Surname", ZP_SYNTAX_CASE_IGNORE_STRING, {stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"Liddell")}},
        {u"Telephone Number", ZP_SYNTAX_TELEPHONE_NUMBER, {stringValue(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-0101")}}};

    auto attr = [&](std::u16string name, uint32_t syntax, uint32_t flags) {
        a.attributeDefinitions.push_back({std::move(name), syntax, flags, 0, 0, {}});
    };
    attr(u"Object Class", ZP_SYNTAX_CLASS_NAME, 0x1);
    attr(u"CN", ZP_SYNTAX_CASE_IGNORE_STRING, 0);
    attr(u"O", ZP_SYNTAX_CASE_IGNORE_STRING, 0);
    attr(u"OU", ZP_SYNTAX_CASE_IGNORE_STRING, 0);
    attr(u"Surname", ZP_SYNTAX_CASE_IGNORE_STRING, 0);
    attr(u"Given Name", ZP_SYNTAX_CASE_IGNORE_STRING, 0);
    attr(u"Description", ZP_SYNTAX_CASE_IGNORE_STRING, 0);
    attr(u"Telephone Number", ZP_SYNTAX_TELEPHONE_NUMBER, 0);
    attr(u"Login Disabled", ZP_SYNTAX_BOOLEAN, 0x1);
    attr(u"Login Grace Limit", ZP_SYNTAX_INTEGER, 0x1);
    attr(u"Email Address", ZP_SYNTAX_EMAIL_ADDRESS, 0);
    attr(u"Postal Address", ZP_SYNTAX_POSTAL_ADDRESS, 0);
    attr(u"Member", ZP_SYNTAX_DISTINGUISHED_NAME, 0);
    attr(u"Network Address", ZP_SYNTAX_NET_ADDRESS, 0);
    attr(u"Home Directory", ZP_SYNTAX_PATH, 0x1);
    attr(u"Login Time", ZP_SYNTAX_TIME, 0x1);
    attr(u"Revision", ZP_SYNTAX_COUNTER, 0x1);
    attr(u"Language", ZP_SYNTAX_CASE_IGNORE_LIST, 0x1);
    attr(u"Private Data", ZP_SYNTAX_OCTET_STRING, 0);

    using L = std::vector<std::u16string>;
    // Flag 0x1 is what isContainer() tests, so here Organization and Organizational Unit can count
    // as containers and the other classes cannot.
    a.classDefinitions = {
        {u"Top", 0, {}, {}, {}, {}, {u"Object Class"}, {u"Description"}},
        {u"Organization", 0x1, {}, {u"Top"}, {u"Top"}, {u"O"}, {u"O"}, {u"Description", u"Telephone Number"}},
        {u"Organizational Unit",
         0x1,
         {},
         {u"Top"},
         {u"Organization", u"Organizational Unit"},
         {u"OU"},
         {u"OU"},
         {u"Description", u"Telephone Number"}},
        {u"User",
         0,
         {},
         {u"Top"},
         {u"Organization", u"Organizational Unit"},
         {u"CN"},
         {u"CN", u"Surname"},
         L{u"Given Name", u"Telephone Number", u"Login Disabled", u"Login Grace Limit", u"Email Address",
           u"Postal Address", u"Network Address", u"Home Directory", u"Login Time", u"Language", u"Private Data"}},
        {u"Group", 0, {}, {u"Top"}, {u"Organization", u"Organizational Unit"}, {u"CN"}, {u"CN"}, {u"Member"}},
        {u"Server", 0, {}, {u"Top"}, {u"Organization", u"Organizational Unit"}, {u"CN"}, {u"CN"}, {u"Network Address"}},
    };
    addSampleObject(a);
    return a;
}

// Built on first use, so the initializer of arborReset below can assign to it while statics are
// still being set up.
Arbor& state() {
    static Arbor a;
    return a;
}

// Directory contexts are the workstation's: a reset (the server starting again) leaves them to
// their owner, numbered on from where they were, and forgets only who was logged in.
[[maybe_unused]] const bool arborReset = (onReset([] {
                                              Arbor& a = state();
                                              std::vector<DirectoryContext> contexts = std::move(a.contexts);
                                              ZPCONTEXT next = a.nextContext;
                                              a = defaultArbor();
                                              a.contexts = std::move(contexts);
                                              a.nextContext = next;
                                          }),
                                          true);

}  // namespace

std::u16string widen(std::string_view text) {
    std::u16string out;
    // Through unsigned char, so byte 0xE9 becomes 0x00E9; a signed char would be sign-extended to
    // 0xFFE9.
    for (unsigned char c : text) out.push_back(static_cast<char16_t>(c));
    return out;
}

std::string narrow(std::u16string_view text) {
    std::string out;
    // One char per unit: each non-ASCII unit becomes '?', so a surrogate pair gives two.
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

bool sameText(std::u16string_view a, std::u16string_view b) {
    // Enough to tell unequal texts apart early, because folding never changes a length.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Fills all of dest, cutting the text to leave a terminator; units must be at least 1. With 8
// units, "ZEPHRA_TREE" gives 7 characters and a zero, and "CN" gives 2 characters and 6 zeros.
void writeFull(zpunicode* dest, size_t units, const std::u16string& text) {
    size_t n = std::min(text.size(), units - 1);
    std::copy_n(text.data(), n, dest);
    std::fill(dest + n, dest + units, zpunicode{0});
}

ArborObject* Arbor::find(std::u16string_view name) {
    auto it = byName.find(nameKey(name));
    if (it == byName.end()) return nullptr;
    // Ids ascend, so when a typeless name fits several objects the one with the lowest id is
    // returned.
    for (uint32_t id : it->second)
        if (ArborObject* o = find(id); o != nullptr && sameName(o->name, name)) return o;
    return nullptr;
}

ArborObject* Arbor::find(uint32_t id) { return objects.find(id); }

// Tries the name below the context first, then as a full name. With context "OU=Staff.O=Zephra",
// "Alice" is sought as "Alice.OU=Staff.O=Zephra"; a match there hides one at the top of the tree.
ArborObject* Arbor::resolve(std::u16string_view name, const DirectoryContext& context) {
    if (name.empty()) return nullptr;
    if (!context.nameContext.empty()) {
        std::u16string below(name);
        below += u'.';
        below += context.nameContext;
        if (ArborObject* o = find(below)) return o;
    }
    return find(name);
}

ArborObject* Arbor::serverObject(const std::string& server) {
    for (auto& o : objects)
        if (!o.hostServer.empty() && upper(o.hostServer) == upper(server)) return &o;
    return nullptr;
}

ArborObject& Arbor::add(ArborObject object) {
    object.id = nextId++;
    object.modificationTime = ++clock;
    insertId(byName[nameKey(object.name)], object.id);
    byParent[nameKey(parentOf(object.name))].insert(object.id);
    return objects.put(std::move(object));
}

DirectoryContext* Arbor::context(ZPCONTEXT handle) {
    for (auto& c : contexts)
        if (handle != 0 && c.handle == handle) return &c;
    return nullptr;
}

DirectoryContext& Arbor::newContext() {
    DirectoryContext c;
    c.handle = nextContext++;
    // Copied from the requester's settings now; later changes to those do not reach this context.
    c.nameContext = widen(network().requester.defaultNameContext);
    c.treeName = widen(network().requester.preferredTree);
    contexts.push_back(std::move(c));
    return contexts.back();
}

bool Arbor::isTree(std::u16string_view name) const { return sameText(name, treeName); }

Attribute* ArborObject::attribute(std::u16string_view attrName) {
    for (auto& a : attributes)
        if (sameText(a.name, attrName)) return &a;
    return nullptr;
}

// "CN=Alice.OU=Staff.O=Zephra" gives "CN=Alice"; a name without a dot comes back whole.
std::u16string ArborObject::rdn() const { return name.substr(0, name.find(u'.')); }

std::u16string ArborObject::parent() const {
    size_t dot = name.find(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

AttributeDefinition* Arbor::attributeDefinition(std::u16string_view name) {
    for (auto& d : attributeDefinitions)
        if (sameText(d.name, name)) return &d;
    return nullptr;
}

bool isSchemaClass(std::u16string_view name) {
    // Asks a private copy of the default schema, built on the first call and never freed, so
    // classes added to or removed from the live arbor make no difference.
    static const Arbor* schema = new Arbor(defaultArbor());
    for (const auto& d : schema->classDefinitions)
        if (sameText(d.name, name)) return true;
    return false;
}

ClassDefinition* Arbor::classDefinition(std::u16string_view name) {
    for (auto& d : classDefinitions)
        if (sameText(d.name, name)) return &d;
    return nullptr;
}

bool Arbor::isContainer(const ArborObject& object) {
    ClassDefinition* d = classDefinition(object.baseClass);
    // An object whose class is not defined counts as no container.
    return d != nullptr && (d->flags & 0x1) != 0;
}

std::vector<ArborObject*> Arbor::children(const ArborObject& parent) {
    std::vector<ArborObject*> out;
    auto it = byParent.find(nameKey(parent.name));
    if (it == byParent.end()) return out;
    for (uint32_t id : it->second)
        if (ArborObject* o = find(id); o != nullptr && sameName(parentOf(o->name), parent.name)) out.push_back(o);
    return out;
}

// Applies the same test as children() without building the list; the two must change together.
size_t Arbor::childCount(const ArborObject& parent) {
    auto it = byParent.find(nameKey(parent.name));
    if (it == byParent.end()) return 0;
    size_t count = 0;
    for (uint32_t id : it->second)
        if (ArborObject* o = find(id); o != nullptr && sameName(parentOf(o->name), parent.name)) ++count;
    return count;
}

bool Arbor::remove(uint32_t id) {
    ArborObject* o = find(id);
    if (o == nullptr) return false;
    eraseId(byName, nameKey(o->name), id);
    eraseId(byParent, nameKey(parentOf(o->name)), id);
    return objects.erase(id);
}

void Arbor::setName(ArborObject& object, std::u16string name) {
    eraseId(byName, nameKey(object.name), object.id);
    eraseId(byParent, nameKey(parentOf(object.name)), object.id);
    object.name = std::move(name);
    insertId(byName[nameKey(object.name)], object.id);
    byParent[nameKey(parentOf(object.name))].insert(object.id);
}

void Arbor::setNameWithSubtree(ArborObject& object, const std::u16string& name) {
    // What lies below is found level by level from the object, before any name changes.
    std::vector<ArborObject*> below = children(object);
    for (size_t i = 0; i < below.size(); ++i)
        for (ArborObject* c : children(*below[i])) below.push_back(c);
    size_t old = object.name.size();
    for (ArborObject* o : below) setName(*o, o->name.substr(0, o->name.size() - old) + name);
    setName(object, name);
}

void Arbor::reindex() {
    byName.clear();
    byParent.clear();
    byName.reserve(objects.size());
    for (const ArborObject& o : objects) {
        byName[nameKey(o.name)].push_back(o.id);
        byParent[nameKey(parentOf(o.name))].insert(o.id);
    }
}

// Takes no lock itself. A reset assigns over the same Arbor, so this reference stays valid while
// pointers to its objects and contexts do not.
Arbor& arbor() { return state(); }

size_t openContexts() { return arbor().contexts.size(); }

}  // namespace zpsim::world
