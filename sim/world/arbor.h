// The simulated Arbor directory: one tree of objects named by distinguished names, the
// workstation's directory contexts, and the identity the workstation is logged in as. Every
// client call runs under zpsim::lock(), which guards this state too.
//
// Names are dotted and typeful or typeless ("CN=Admin.O=Zephra", "Admin.Zephra"); components
// compare without regard to ASCII case, and a type given on both sides must agree.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arbor_values.h"
#include "secret.h"
#include "zpdefs.h"

namespace zpsim::world {

struct Attribute {
    std::u16string name;
    uint32_t syntax = 0;
    std::vector<AttrValue> values;
};

struct ArborObject {
    uint32_t id = 0;
    std::u16string name;             // distinguished name, typeful: u"CN=Admin.OU=Staff.O=Zephra"
    std::u16string baseClass;        // u"User", u"Organization", u"Organizational Unit", u"Server"
    std::optional<Secret> password;  // local text; none until one is set
    bool hasKeyPair = false;
    // Server objects: the file server of network() they stand for, and what its directory
    // agent reports through ZPDSGetDSVerInfo.
    std::string hostServer;
    uint32_t agentBuild = 0, agentVersion = 0, agentFlags = 0;
    // Attributes other than the base class, which reads back as "Object Class".
    std::vector<Attribute> attributes;
    uint32_t modificationTime = 0;
    uint32_t revision = 0;

    Attribute* attribute(std::u16string_view attrName);
    // The first component ("CN=Alice") and the rest ("OU=Staff.O=Zephra", empty at the top).
    std::u16string rdn() const;
    std::u16string parent() const;
};

// Schema entries the object operations consult; the schema natives may grow them.
struct AttributeDefinition {
    std::u16string name;
    uint32_t syntax = 0;
    uint32_t flags = 0;
    uint32_t lowerLimit = 0, upperLimit = 0;
    std::vector<uint8_t> asn1Id;
};

struct ClassDefinition {
    std::u16string name;
    uint32_t flags = 0;  // 0x1: container class
    std::vector<uint8_t> asn1Id;
    std::vector<std::u16string> superClasses, containment, naming, mandatory, optional;
};

// A directory context and its settings, by context key.
struct DirectoryContext {
    ZPCONTEXT handle = 0;
    uint32_t flags = 0;           // key 1
    uint32_t confidence = 0;      // key 2
    std::u16string nameContext;   // key 3: names are resolved below it first
    uint32_t transportType = 0;   // key 4
    uint32_t referenceType = 0;   // key 5
    uint32_t lastConnection = 0;  // key 8
    std::u16string treeName;      // key 11
    uint32_t infoFlags = 0x281C;  // key 12: entry flags, subordinates, modification time, base class, DN
    uint32_t cacheDepth = 0;      // key 15
};

// The objects of the directory by id, iterated in id order as ArborObject&.
class ArborObjects {
    using Map = std::map<uint32_t, ArborObject>;

public:
    template <typename Base, typename Value>
    struct Iterator {
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = ArborObject;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Base at;
        Value& operator*() const { return at->second; }
        Value* operator->() const { return &at->second; }
        Iterator& operator++() { return ++at, *this; }
        Iterator& operator--() { return --at, *this; }
        bool operator==(const Iterator&) const = default;
    };
    using iterator = Iterator<Map::iterator, ArborObject>;
    using const_iterator = Iterator<Map::const_iterator, const ArborObject>;

    iterator begin() { return {objects_.begin()}; }
    iterator end() { return {objects_.end()}; }
    const_iterator begin() const { return {objects_.begin()}; }
    const_iterator end() const { return {objects_.end()}; }
    size_t size() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    void reserve(size_t) {}
    ArborObject& back() { return std::prev(objects_.end())->second; }
    // Keeps the object under its id (replacing one of the same id).
    ArborObject& put(ArborObject object) {
        uint32_t id = object.id;
        return objects_.insert_or_assign(id, std::move(object)).first->second;
    }
    ArborObject* find(uint32_t id) {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : &it->second;
    }
    bool erase(uint32_t id) { return objects_.erase(id) == 1; }

private:
    Map objects_;
};

struct Arbor {
    std::u16string treeName;
    // In id order. Objects come and go through add and remove, names change through setName,
    // and a whole new set is followed by reindex(): those keep the indexes below.
    ArborObjects objects;
    // The case-folded component values of a name ("ADMIN.ZEPHRA") to the ids of the objects of
    // that name, and of a name to the ids of the objects directly below it; both in id order.
    std::unordered_map<std::u16string, std::vector<uint32_t>> byName;
    std::unordered_map<std::u16string, std::set<uint32_t>> byParent;
    std::vector<DirectoryContext> contexts;
    std::optional<uint32_t> identity;  // the object the workstation is logged in as
    uint32_t nextId = 1;
    ZPCONTEXT nextContext = 0x5001;
    std::vector<AttributeDefinition> attributeDefinitions;
    std::vector<ClassDefinition> classDefinitions;
    uint32_t clock = 0x5F000000;  // seconds; every change moves it on

    AttributeDefinition* attributeDefinition(std::u16string_view name);
    ClassDefinition* classDefinition(std::u16string_view name);
    bool isContainer(const ArborObject& object);
    std::vector<ArborObject*> children(const ArborObject& parent);
    size_t childCount(const ArborObject& parent);
    // Removes the object; false when it has none of that id.
    bool remove(uint32_t id);
    // Gives the object a new distinguished name, its place in the indexes with it.
    void setName(ArborObject& object, std::u16string name);
    // Renames the object and everything below it (old name suffix replaced by the new name).
    void setNameWithSubtree(ArborObject& object, const std::u16string& name);
    // Builds the indexes again after `objects` was replaced whole.
    void reindex();

    // The object of that exact distinguished name (typeful or typeless), or null.
    ArborObject* find(std::u16string_view name);
    ArborObject* find(uint32_t id);
    // A name as a context resolves it: below the context's name context first, then from the root.
    ArborObject* resolve(std::u16string_view name, const DirectoryContext& context);
    // The Server object standing for the file server, or null.
    ArborObject* serverObject(const std::string& server);
    // Adds an object (its id assigned) and returns it.
    ArborObject& add(ArborObject object);

    DirectoryContext* context(ZPCONTEXT handle);
    // A new context with the requester's defaults (name context, preferred tree).
    DirectoryContext& newContext();
    bool isTree(std::u16string_view name) const;
};

// The directory, rebuilt to its default by zpsim::reset(): tree ZEPHRA_TREE with O=Zephra,
// OU=Staff.O=Zephra, the users CN=Admin.O=Zephra and CN=Alice.OU=Staff.O=Zephra (neither
// has a password until one is set: the world ships no known credential), and CN=ZEPHRA1.O=Zephra to CN=ZEPHRA3.O=Zephra
// standing for the file servers of network(). No context is open and nobody is logged in.
Arbor& arbor();
// Whether the built-in schema has a class of that name (case ignored); world files may use only
// those, since the schema stays the built-in one.
bool isSchemaClass(std::u16string_view name);

// Text helpers of the simulated directory: ASCII widening and narrowing, ASCII case folding.
std::u16string widen(std::string_view text);
std::string narrow(std::u16string_view text);
bool sameText(std::u16string_view a, std::u16string_view b);
// Writes the text into the caller's whole buffer of `units` (cut to fit), zeros after it.
void writeFull(zpunicode* dest, size_t units, const std::u16string& text);

}  // namespace zpsim::world
