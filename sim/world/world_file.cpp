// World files: a TOML description of the network (servers with their bindery, volumes and
// queues), the requester's settings and the directory, read into the families' structures.
// A loaded world replaces the default one wholesale and is what reset() restores until
// another is loaded or useDefaultWorld() is called. ZPSIM_WORLD_FILE names a world to load when
// the simulator starts. See default-world.toml beside this file for the keys.
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "arbor.h"
#include "arbor_packed.h"
#include "bindery.h"
#include "dir_values.h"
#include "dispatch.h"
#include "filesystem.h"
#include "network.h"
#include "queues.h"
#include "world_file_check.h"

namespace zpsim {
namespace world {
namespace {

// How many of each a world file may list where they sit.
constexpr size_t kMaxServers = 64;
constexpr size_t kMaxObjects = 131072;            // of a server
constexpr size_t kMaxProperties = 64;             // of an object
constexpr size_t kMaxMembers = 8160;              // of a set: 255 segments of 32 IDs
constexpr size_t kMaxVolumes = 256;               // of a server
constexpr size_t kMaxEntries = 131072;            // of a volume, the directories a path makes included
constexpr size_t kMaxDeleted = kMaxDeletedFiles;  // of a volume: what it keeps for salvage
constexpr size_t kMaxTrustees = 64;               // of an entry
constexpr size_t kMaxQueues = 64;                 // of a server
constexpr size_t kMaxArborObjects = 131072;       // of the directory
constexpr size_t kMaxAttributes = 256;            // of a directory object
constexpr size_t kMaxValues = 256;                // of an attribute
// How many the whole world may hold, the copies a server `like` another makes included.
constexpr size_t kWorldObjects = 262144;
constexpr size_t kWorldEntries = 131072;  // volume entries and deleted files
constexpr size_t kWorldSegments = 65536;  // 128-byte property segments, a set's included

// The parsed world: what the families' structures are set to on every reset().
struct Seed {
    std::string file;
    std::vector<FileServer> servers;
    std::set<std::string> serverNames;  // of `servers`
    Requester requester;
    std::map<std::string, ServerFileSystem> fileSystems;
    std::vector<JobQueue> queues;
    Arbor directory;
    size_t objects = 0, entries = 0, segments = 0;  // held so far, against the world's bounds
};

[[noreturn]] void fail(const std::string& file, const toml::source_region& where, const std::string& key,
                       const std::string& message) {
    refuse(file, where.begin.line, key, message);
}

// A key path of messages ("server[0].object") as a file spells its table ("server.object").
std::string tomlPath(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '[') {
            out += path[i];
            continue;
        }
        size_t close = path.find(']', i);
        if (close == std::string::npos) break;
        i = close;
    }
    return out;
}

// Whether two keys differ by at most two letters (one for short keys) added, dropped, changed
// or swapped with a neighbour, case aside: a misspelling of the other.
bool alike(std::string_view a, std::string_view b) {
    size_t most = std::min(a.size(), b.size()) <= 4 ? 1 : 2;
    if (a.size() > b.size() + most || b.size() > a.size() + most || a.size() > 64 || b.size() > 64) return false;
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] =
                std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()] <= most;
}

// Characters of UTF-8 text (the parser has checked it).
size_t characters(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// One table of the file: typed reads of its keys, and a check that no key went unread. Its
// path ("server[0].object[7]") is spelt only for a message, from the table it is a key of:
// that one must stay where it is while this one is read.
class Table {
public:
    static constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();

    Table(const std::string& file, const toml::table& table) : file_(file), table_(table) {}
    Table(const Table& parent, const toml::table& table, std::string_view key, size_t index)
        : file_(parent.file_), table_(table), parent_(&parent), key_(key), index_(index) {}

    std::string path() const {
        if (parent_ == nullptr) return std::string();
        std::string out = parent_->keyPath(key_);
        if (index_ != kNoIndex) out += "[" + std::to_string(index_) + "]";
        return out;
    }
    std::string keyPath(std::string_view key) const {
        std::string out = path();
        if (!out.empty()) out += '.';
        out += key;
        return out;
    }
    [[noreturn]] void fail(std::string_view key, const std::string& message) const {
        const toml::node* n = table_.get(key);
        world::fail(file_, n ? n->source() : table_.source(), keyPath(key), message);
    }
    [[noreturn]] void failHere(const std::string& message) const {
        world::fail(file_, table_.source(), path(), message);
    }
    // A required key the table lacks, named with the keys not read yet that look like it (a
    // misspelling is an unknown key too).
    [[noreturn]] void missing(std::string_view key) const {
        std::string message = "missing key " + std::string(key);
        std::string near;
        for (const auto& [other, node] : table_)
            if (!wasUsed(other.str()) && alike(other.str(), key))
                near += (near.empty() ? "" : ", ") + std::string(other.str());
        if (!near.empty()) message += " (unknown key " + near + ")";
        failHere(message);
    }

    bool has(std::string_view key) const { return table_.contains(key); }
    bool isText(std::string_view key) const { return table_.get(key) != nullptr && table_.get(key)->is_string(); }

    // A string that may hold any byte (a property's value).
    std::optional<std::string> bytes(std::string_view key) {
        const toml::node* n = take(key);
        if (n == nullptr) return std::nullopt;
        if (!n->is_string()) fail(key, "expected a string, got " + typeName(*n));
        return n->as_string()->get();
    }
    // A string for a name, path or setting: the client takes it as a C string.
    std::optional<std::string> text(std::string_view key) {
        auto t = bytes(key);
        if (t) noNul(key, *t);
        return t;
    }
    void noNul(std::string_view key, std::string_view text) const {
        if (text.find('\0') != std::string_view::npos) fail(key, "holds a NUL character");
    }
    std::string requiredText(std::string_view key) {
        auto t = text(key);
        if (!t) missing(key);
        if (t->empty()) fail(key, "is empty");
        return *t;
    }

    // An integer in [low, high].
    template <class T>
    std::optional<T> integer(std::string_view key, T low = std::numeric_limits<T>::min(),
                             T high = std::numeric_limits<T>::max()) {
        const toml::node* n = take(key);
        if (n == nullptr) return std::nullopt;
        return integerOf<T>(*n, key, low, high);
    }
    template <class T>
    T integerOf(const toml::node& n, std::string_view key, T low, T high) const {
        if (!n.is_integer()) fail(key, "expected an integer, got " + typeName(n));
        int64_t v = n.as_integer()->get();
        if (v < static_cast<int64_t>(low) || v > static_cast<int64_t>(high))
            fail(key, "out of range " + std::to_string(low) + ".." + std::to_string(high));
        return static_cast<T>(v);
    }

    std::optional<bool> boolean(std::string_view key) {
        const toml::node* n = take(key);
        if (n == nullptr) return std::nullopt;
        if (!n->is_boolean()) fail(key, "expected true or false, got " + typeName(*n));
        return n->as_boolean()->get();
    }

    // The strings of an array, at most `max` of them.
    std::optional<std::vector<std::string>> texts(std::string_view key, size_t max, const char* what) {
        const toml::node* n = take(key);
        if (n == nullptr) return std::nullopt;
        if (!n->is_array()) fail(key, "expected an array of strings, got " + typeName(*n));
        if (n->as_array()->size() > max) tooMany(key, max, what);
        std::vector<std::string> out;
        for (const auto& item : *n->as_array()) {
            if (!item.is_string()) fail(key, "expected an array of strings, holding " + typeName(item));
            noNul(key, item.as_string()->get());
            out.push_back(item.as_string()->get());
        }
        return out;
    }

    // The integers of an array, each in [low, high].
    template <class T>
    std::optional<std::vector<T>> integers(std::string_view key, T low, T high) {
        const toml::node* n = take(key);
        if (n == nullptr) return std::nullopt;
        if (!n->is_array()) fail(key, "expected an array of integers, got " + typeName(*n));
        std::vector<T> out;
        for (const auto& item : *n->as_array()) out.push_back(integerOf<T>(item, key, low, high));
        return out;
    }

    // The tables of an array of tables ([[key]]), at most `max` of them, each with its path "key[i]".
    std::vector<Table> tables(std::string_view key, size_t max, const char* what) {
        std::vector<Table> out;
        const toml::node* n = take(key);
        if (n == nullptr) return out;
        const toml::array* a = n->as_array();
        if (a == nullptr || !a->is_array_of_tables())
            fail(key, "expected an array of tables ([[" + tomlPath(keyPath(key)) + "]])");
        if (a->size() > max)
            world::fail(file_, a->get(max)->source(), keyPath(key) + "[" + std::to_string(max) + "]",
                        "more than " + std::to_string(max) + " " + what);
        // Reserved: a table's children point at it, so none may move once read.
        out.reserve(a->size());
        for (size_t i = 0; i < a->size(); ++i) out.emplace_back(*this, *a->get(i)->as_table(), key, i);
        return out;
    }
    // A single table ([key]).
    std::optional<Table> table(std::string_view key) {
        const toml::node* n = take(key);
        if (n == nullptr) return std::nullopt;
        if (!n->is_table()) fail(key, "expected a table, got " + typeName(*n));
        return Table(*this, *n->as_table(), key, kNoIndex);
    }

    // Every key, at most `max` of them, each then counted as read.
    std::vector<std::string> keys(size_t max, const char* what) {
        if (table_.size() > max) failHere("more than " + std::to_string(max) + " " + what);
        std::vector<std::string> out;
        for (const auto& [key, node] : table_) out.emplace_back(key.str());
        allUsed_ = true;
        return out;
    }
    // A key's value, or each element when it holds an array of at most `max`.
    std::vector<const toml::node*> values(std::string_view key, size_t max, const char* what) {
        std::vector<const toml::node*> out;
        const toml::node* n = take(key);
        if (n != nullptr && n->is_array() && n->as_array()->size() > max) tooMany(key, max, what);
        if (n != nullptr && n->is_array())
            for (const auto& item : *n->as_array()) out.push_back(&item);
        else if (n != nullptr) out.push_back(n);
        return out;
    }

    // Fails on the first key not read.
    void finish() const {
        if (allUsed_) return;
        for (const auto& [key, node] : table_)
            if (!wasUsed(key.str())) world::fail(file_, node.source(), keyPath(key.str()), "unknown key");
    }

private:
    [[noreturn]] void tooMany(std::string_view key, size_t max, const char* what) const {
        fail(key, "more than " + std::to_string(max) + " " + what);
    }
    const toml::node* take(std::string_view key) {
        auto it = table_.find(key);
        if (it == table_.end()) return nullptr;
        markUsed(it->first.str());
        return &it->second;
    }
    static std::string typeName(const toml::node& n) {
        switch (n.type()) {
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "a boolean";
        case toml::node_type::array: return "an array";
        case toml::node_type::table: return "a table";
        default: return "a date or time";
        }
    }

    const std::string& file_;
    const toml::table& table_;
    const Table* parent_ = nullptr;  // null: the file's top
    std::string_view key_;           // of this table in the parent; the parser holds the text
    size_t index_ = kNoIndex;        // in the parent's array of tables
    // The keys read that the table holds, as the parser spells them: a handful, so a list, in
    // place up to kUsedInPlace and beyond that in `moreUsed_`.
    static constexpr size_t kUsedInPlace = 8;
    bool wasUsed(std::string_view key) const {
        for (size_t i = 0; i < usedCount_; ++i)
            if (used_[i] == key) return true;
        return std::find(moreUsed_.begin(), moreUsed_.end(), key) != moreUsed_.end();
    }
    void markUsed(std::string_view key) {
        if (wasUsed(key)) return;
        if (usedCount_ < kUsedInPlace) used_[usedCount_++] = key;
        else moreUsed_.push_back(key);
    }
    std::array<std::string_view, kUsedInPlace> used_{};
    size_t usedCount_ = 0;
    std::vector<std::string_view> moreUsed_;
    bool allUsed_ = false;  // keys() read them all
};

// A run of decimal digits at the start of `text`, taken off it: false for no digit or a value
// above `max` (no sign, no blank).
bool decimal(std::string_view& text, unsigned max, unsigned& out) {
    size_t n = 0;
    unsigned value = 0;
    for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n) {
        unsigned digit = static_cast<unsigned>(text[n] - '0');
        if (value > (max - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (n == 0) return false;
    text.remove_prefix(n);
    out = value;
    return true;
}

// `c` at the start of `text`, taken off it.
bool separator(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// "10.0.0.1:524": four address bytes and the port, high byte first.
std::vector<uint8_t> parseAddress(Table& t, std::string_view key, const std::string& text) {
    unsigned a, b, c, d, port;
    std::string_view rest = text;
    if (!decimal(rest, 255, a) || !separator(rest, '.') || !decimal(rest, 255, b) || !separator(rest, '.') ||
        !decimal(rest, 255, c) || !separator(rest, '.') || !decimal(rest, 255, d) || !separator(rest, ':') ||
        !decimal(rest, 65535, port) || !rest.empty())
        t.fail(key, "expected \"A.B.C.D:PORT\", got \"" + text + "\"");
    return {static_cast<uint8_t>(a), static_cast<uint8_t>(b),         static_cast<uint8_t>(c),
            static_cast<uint8_t>(d), static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)};
}

// "MAJOR.MINOR" or "MAJOR.MINOR.REVISION".
void parseVersion(Table& t, std::string_view key, const std::string& text, FileServer& s) {
    unsigned major, minor, revision = 0;
    std::string_view rest = text;
    if (!decimal(rest, 255, major) || !separator(rest, '.') || !decimal(rest, 255, minor) ||
        (separator(rest, '.') && !decimal(rest, 255, revision)) || !rest.empty())
        t.fail(key, "expected \"MAJOR.MINOR[.REVISION]\" of numbers up to 255, got \"" + text + "\"");
    s.versionMajor = major, s.versionMinor = minor, s.revision = revision;
}

// A name of at most `max` characters, in upper case.
std::string nameOf(Table& t, std::string_view key, size_t max) {
    std::string name = upper(t.requiredText(key));
    if (characters(name) > max) t.fail(key, "longer than " + std::to_string(max) + " characters");
    return name;
}

// Takes `n` more of what the world holds, failing at the key (the table for none) past `max`.
void spend(Table& t, std::string_view key, size_t& held, size_t n, size_t max, const char* what) {
    if (n <= max - held) {
        held += n;
        return;
    }
    std::string message = "the world holds more than " + std::to_string(max) + " " + what;
    if (key.empty()) t.failHere(message);
    t.fail(key, message);
}

// The 128-byte segments a property fills: its value's, or its members' at 32 IDs a segment.
size_t segmentsOf(const BinderyProperty& p) { return p.segments.size() + (p.members.size() + 31) / 32; }

size_t segmentsOf(const BinderyObject& o) {
    size_t n = 0;
    for (const auto& p : o.properties) n += segmentsOf(p);
    return n;
}

// Bindery object types by name, or a number.
uint16_t objectType(Table& t) {
    static const std::pair<const char*, uint16_t> names[] = {
        {"user", 1}, {"group", 2}, {"print_queue", 3}, {"file_server", 4}, {"job_server", 5}, {"print_server", 7}};
    if (!t.has("type")) t.missing("type");
    if (!t.isText("type")) return *t.integer<uint16_t>("type", 0, 0xFFFE);
    std::string name = *t.text("type");
    for (const auto& [known, value] : names)
        if (name == known) return value;
    t.fail("type", "unknown object type \"" + name +
                       "\" (user, group, print_queue, file_server, job_server, print_server or a number)");
}

BinderyProperty readProperty(Table& t) {
    BinderyProperty p;
    p.name = nameOf(t, "name", 15);
    p.flags = t.integer<uint8_t>("flags", 0, 3).value_or(0);
    if (t.boolean("set").value_or(false)) p.flags |= 0x02;
    p.security = t.integer<uint8_t>("security").value_or(0x31);
    if (auto value = t.bytes("value")) {
        if (p.isSet()) t.fail("value", "a set holds members, not a value");
        std::string text = *value;
        size_t count = std::max<size_t>(1, (text.size() + 127) / 128);
        if (count > 255) t.fail("value", "longer than 255 segments");
        p.segments.resize(count);
        for (size_t i = 0; i < count; ++i) {
            p.segments[i].fill(0);
            size_t at = i * 128;
            if (at < text.size())
                std::memcpy(p.segments[i].data(), text.data() + at, std::min<size_t>(128, text.size() - at));
        }
    }
    return p;
}

// The next ID no object of the server has; creating objects later goes on from there.
uint32_t freeId(FileServer& s) {
    while (s.object(s.nextObjectId) != nullptr) ++s.nextObjectId;
    return s.nextObjectId++;
}

BinderyObject readObject(Table& t, FileServer& s, Seed& seed) {
    BinderyObject o;
    o.name = nameOf(t, "name", (ZP_BINDERY_NAME_SIZE - 1));
    if (o.name.find_first_of("*?") != std::string::npos) t.fail("name", "holds a wildcard");
    spend(t, "", seed.objects, 1, kWorldObjects, "bindery objects");
    o.type = objectType(t);
    o.id = t.integer<uint32_t>("id", 1, 0xFFFFFFFE).value_or(0);
    if (o.id == 0) o.id = freeId(s);
    else if (s.object(o.id) != nullptr) t.fail("id", "already the ID of " + s.object(o.id)->name);
    else if (o.id >= s.nextObjectId) s.nextObjectId = o.id + 1;
    if (s.object(o.name, o.type) != nullptr) t.fail("name", o.name + " of this type is already on " + s.name);
    o.flags = t.integer<uint8_t>("flags", 0, 1).value_or(0);
    o.security = t.integer<uint8_t>("security").value_or(0x31);
    o.diskLimit = t.integer<uint32_t>("disk_limit");
    o.blocksInUse = t.integer<uint32_t>("blocks_in_use").value_or(0);
    return o;
}

// The names of a path below a volume's root, split at slashes and backslashes.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> names;
    std::string current;
    for (char c : path + "/") {
        if (c != '/' && c != '\\') {
            current += c;
        } else if (!current.empty()) {
            names.push_back(current);
            current.clear();
        }
    }
    return names;
}

// The object of that name on the server (any type), for the keys that name one.
uint32_t objectNamed(Table& t, std::string_view key, const FileServer& s) {
    std::string who = upper(t.requiredText(key));
    if (const BinderyObject* o = s.named(who, false)) return o->id;
    t.fail(key, "no object " + who + " on " + s.name);
}

// One more entry of the volume (below its root), of the world.
void spendEntry(Table& t, std::string_view key, const Volume& v, Seed& seed) {
    if (v.entries.size() > kMaxEntries)
        t.fail(key, "more than " + std::to_string(kMaxEntries) + " entries on " + v.name);
    spend(t, key, seed.entries, 1, kWorldEntries, "volume entries and deleted files");
}

// Volume entries: a path of long names below the root; directories on the way are made.
void readEntry(Table& t, Volume& v, const FileServer& s, Seed& seed) {
    std::string path = t.requiredText("path");
    std::vector<std::string> names = components(path);
    if (names.empty()) t.fail("path", "names no entry");
    bool isDirectory = t.boolean("directory").value_or(false);
    uint32_t parent = 0;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        FsEntry* e = v.child(parent, names[i], kLongNameSpace);
        if (e == nullptr) {
            spendEntry(t, "path", v, seed);
            e = &v.add(parent, names[i], true);
        } else if (!e->directory) {
            t.fail("path", names[i] + " is a file");
        }
        parent = e->number;
    }
    if (v.child(parent, names.back(), kLongNameSpace) != nullptr)
        t.fail("path", "\"" + path + "\" is already on " + v.name);
    std::string dosName = upper(t.text("dos_name").value_or(""));
    if (dosName.size() > 12) t.fail("dos_name", "longer than 8.3");
    if (!dosName.empty() && v.child(parent, dosName, kDosNameSpace) != nullptr)
        t.fail("dos_name", dosName + " is taken");
    spendEntry(t, "path", v, seed);
    FsEntry& e = v.add(parent, names.back(), isDirectory, dosName);
    if (auto size = t.integer<uint32_t>("size")) {
        if (isDirectory) t.fail("size", "a directory has no size");
        e.dataSize = *size;
        e.spaceAlloc = static_cast<uint32_t>((uint64_t{*size} + v.blockSize - 1) / v.blockSize * v.blockSize);
    }
    if (auto attributes = t.integer<uint32_t>("attributes"))
        e.attributes = (*attributes & ~ZP_ATTR_DIRECTORY) | (isDirectory ? ZP_ATTR_DIRECTORY : 0);
    if (auto mask = t.integer<uint16_t>("inherited_rights")) e.inheritedRightsMask = *mask;
    for (Table& trustee : t.tables("trustee", kMaxTrustees, "trustees")) {
        uint32_t id = objectNamed(trustee, "object", s);
        if (!trustee.has("rights")) trustee.missing("rights");
        v.appendTrustee(e, {id, *trustee.integer<uint16_t>("rights", 0, 0x01FF)});
        trustee.finish();
    }
    t.finish();
}

// A deleted file of a directory, for salvage.
void readDeleted(Table& t, Volume& v, const FileServer& s, Seed& seed) {
    std::string directory = t.text("directory").value_or("");
    uint32_t parent = 0;
    for (const auto& name : components(directory)) {
        FsEntry* e = v.child(parent, name, kLongNameSpace);
        if (e == nullptr || !e->directory) t.fail("directory", "no directory \"" + directory + "\" on " + v.name);
        parent = e->number;
    }
    spend(t, "", seed.entries, 1, kWorldEntries, "volume entries and deleted files");
    DeletedFile d;
    d.sequence = v.nextDeletedSequence++;
    d.entry.number = v.nextNumber++;
    d.entry.parent = parent;
    d.entry.longName = t.requiredText("name");
    d.entry.dosName = upper(t.text("dos_name").value_or(v.dosNameFor(parent, d.entry.longName)));
    d.entry.creatorNameSpace = v.carries(kLongNameSpace) ? kLongNameSpace : kDosNameSpace;
    d.entry.dataSize = t.integer<uint32_t>("size").value_or(0);
    d.entry.creatorId = d.deletorId = objectNamed(t, "deleted_by", s);
    d.deletedDateAndTime = t.integer<uint32_t>("deleted_at").value_or(0);
    v.deleted.push_back(d);
    t.finish();
}

Volume readVolume(Table& t, uint32_t index, const FileServer& s, Seed& seed) {
    Volume v;
    v.name = upper(t.requiredText("name"));
    if (characters(v.name) > 15 || v.name.find_first_of(":/\\") != std::string::npos)
        t.fail("name", "not a volume name");
    v.number = t.integer<uint32_t>("number", 0, 255).value_or(index);
    v.nameSpaces = {kDosNameSpace};
    if (t.boolean("long_names").value_or(false)) v.nameSpaces.push_back(kLongNameSpace);
    for (uint8_t ns : t.integers<uint8_t>("name_spaces", 1, 254).value_or(std::vector<uint8_t>{})) {
        if (ns == kLongNameSpace) t.fail("name_spaces", "name space 4 is long_names = true");
        if (v.carries(ns)) t.fail("name_spaces", "name space " + std::to_string(ns) + " twice");
        v.nameSpaces.push_back(ns);
    }
    std::sort(v.nameSpaces.begin(), v.nameSpaces.end());
    v.blockSize = t.integer<uint32_t>("block_size", 512, 1u << 20).value_or(4096);
    v.totalBlocks = t.integer<uint32_t>("total_blocks").value_or(65536);
    v.freeBlocks = t.integer<uint32_t>("free_blocks", 0, v.totalBlocks).value_or(v.totalBlocks);
    v.mounted = t.boolean("mounted").value_or(true);
    FsEntry root;
    root.directory = true;
    root.attributes = ZP_ATTR_DIRECTORY;
    root.dosName = root.longName = v.name;
    v.insert(root);
    std::vector<Table> entries = t.tables("entry", kMaxEntries, "entries");
    v.entries.reserve(entries.size() + 1);
    v.byName.reserve(2 * entries.size());
    for (Table& entry : entries) readEntry(entry, v, s, seed);
    for (Table& d : t.tables("deleted", kMaxDeleted, "deleted files")) readDeleted(d, v, s, seed);
    t.finish();
    return v;
}

void readQueue(Table& t, FileServer& s, Seed& seed) {
    BinderyObject o;
    o.name = nameOf(t, "name", (ZP_BINDERY_NAME_SIZE - 1));
    o.type = t.integer<uint16_t>("type", 0, 0xFFFE).value_or(3);
    if (s.object(o.name, o.type) != nullptr) t.fail("name", o.name + " of this type is already on " + s.name);
    spend(t, "", seed.objects, 1, kWorldObjects, "bindery objects");
    spend(t, "", seed.segments, 1, kWorldSegments, "property segments");
    o.id = freeId(s);
    JobQueue q;
    q.server = s.name;
    q.id = o.id;
    q.path = t.requiredText("path");
    q.status = t.integer<uint32_t>("status", 0, 7).value_or(0);
    BinderyProperty directory;
    directory.name = "Q_DIRECTORY";
    std::array<uint8_t, 128> segment{};
    std::memcpy(segment.data(), q.path.data(), std::min<size_t>(q.path.size(), segment.size() - 1));
    directory.segments.push_back(segment);
    o.properties.push_back(directory);
    for (Table& job : t.tables("job", ZP_QUEUE_JOB_LIST_SIZE, "jobs")) {
        QueueJobState state;
        ZPQueueJob& r = state.record;
        std::string client = upper(job.requiredText("client"));
        const BinderyObject* c = s.object(client, 1);
        if (c == nullptr) job.fail("client", "no user " + client + " on " + s.name);
        r.clientId = c->id;
        r.clientTask = 1;
        r.jobType = job.integer<uint16_t>("type").value_or(0);
        std::string description = job.text("description").value_or("");
        if (description.size() >= sizeof r.jobDescription) job.fail("description", "longer than 49 bytes");
        std::memcpy(r.jobDescription, description.data(), description.size());
        state.fileSize = job.integer<uint32_t>("size").value_or(0);
        state.fileOpen = false;
        state.ready = true;
        r.jobNumber = q.nextJobNumber++;
        r.jobPosition = static_cast<uint16_t>(q.jobs.size() + 1);
        if (q.jobs.size() >= ZP_QUEUE_JOB_LIST_SIZE) job.failHere("the queue is full");
        std::snprintf(reinterpret_cast<char*>(r.jobFileName), sizeof r.jobFileName, "%08X.QJ",
                      static_cast<unsigned>(r.jobNumber));
        q.jobs.push_back(state);
        job.finish();
    }
    s.addObject(std::move(o));
    seed.queues.push_back(std::move(q));
    t.finish();
}

// A server like one before it: its bindery (but its own object and its queues) and volumes.
void copyServer(Table& t, const std::string& model, Seed& seed, FileServer& s, ServerFileSystem& fs) {
    auto from =
        std::find_if(seed.servers.begin(), seed.servers.end(), [&](const FileServer& o) { return o.name == model; });
    if (from == seed.servers.end()) t.fail("like", "no server " + model + " before this one");
    for (const auto& o : from->bindery) {
        bool queue = std::any_of(seed.queues.begin(), seed.queues.end(),
                                 [&](const JobQueue& q) { return q.server == model && q.id == o.id; });
        if (queue || (o.type == 4 && o.name == model)) continue;
        spend(t, "like", seed.objects, 1, kWorldObjects, "bindery objects");
        spend(t, "like", seed.segments, segmentsOf(o), kWorldSegments, "property segments");
        s.addObject(o);
    }
    s.nextObjectId = from->nextObjectId;
    const ServerFileSystem& files = seed.fileSystems.at(model);
    for (const auto& v : files.volumes)
        spend(t, "like", seed.entries, v.entries.size() - 1 + v.deleted.size(), kWorldEntries,
              "volume entries and deleted files");
    fs = files;
}

void readServer(Table& t, size_t index, Seed& seed) {
    FileServer s;
    s.name = nameOf(t, "name", (ZP_BINDERY_NAME_SIZE - 1));
    if (seed.serverNames.count(s.name) != 0) t.fail("name", "a second server " + s.name);
    s.address = {0x0A, 0x00, 0x00, static_cast<uint8_t>(index + 1), 0x02, 0x0C};
    if (auto address = t.text("address")) s.address = parseAddress(t, "address", *address);
    if (auto version = t.text("version")) parseVersion(t, "version", *version, s);
    s.tree = t.text("tree").value_or("");
    s.distance = t.integer<uint32_t>("distance", 1, 0xFFFF).value_or(1);
    s.nextConnectionNumber = t.integer<uint32_t>("stations", 0, 0xFFFE).value_or(0) + 1;
    s.maxPacketSize = t.integer<uint32_t>("max_packet_size", 512, 65536).value_or(4096);
    s.binderyOpen = t.boolean("bindery_open").value_or(true);
    ServerFileSystem fs;
    if (auto model = t.text("like")) copyServer(t, upper(*model), seed, s, fs);

    // The objects first (members and trustees name them), then the server's own object.
    std::vector<Table> objects = t.tables("object", kMaxObjects, "objects");
    std::vector<std::pair<BinderyObject*, std::vector<Table>>> properties;
    s.byName.reserve(s.bindery.size() + objects.size() + 1);
    for (Table& o : objects) {
        BinderyObject& added = s.addObject(readObject(o, s, seed));
        properties.emplace_back(&added, o.tables("property", kMaxProperties, "properties"));
    }
    if (s.object(s.name, 4) == nullptr) {
        spend(t, "name", seed.objects, 1, kWorldObjects, "bindery objects");
        uint32_t id = 0x10000 + static_cast<uint32_t>(index + 1);
        s.addObject({s.object(id) == nullptr ? id : freeId(s), s.name, 4, 0, 0x40, std::nullopt});
    }
    for (auto& [at, list] : properties) {
        for (Table& p : list) {
            BinderyProperty property = readProperty(p);
            if (at->property(property.name) != nullptr) p.fail("name", "a second property " + property.name);
            if (auto members = p.texts("members", kMaxMembers, "members")) {
                if (!property.isSet()) p.fail("members", "only a set (set = true) has members");
                for (const auto& name : *members) {
                    std::string wanted = upper(name);
                    const BinderyObject* m = s.named(wanted, true);
                    if (m == nullptr) p.fail("members", "no object " + wanted + " on " + s.name);
                    property.members.push_back(m->id);
                }
            }
            spend(p, "", seed.segments, segmentsOf(property), kWorldSegments, "property segments");
            s.addProperty(*at, std::move(property));
            p.finish();
        }
    }
    for (Table& o : objects) o.finish();

    std::vector<Table> volumes = t.tables("volume", kMaxVolumes, "volumes");
    for (size_t i = 0; i < volumes.size(); ++i) {
        Volume v = readVolume(volumes[i], static_cast<uint32_t>(fs.volumes.size()), s, seed);
        for (const auto& other : fs.volumes) {
            if (other.name == v.name) volumes[i].fail("name", "a second volume " + v.name);
            if (other.number == v.number)
                volumes[i].fail(volumes[i].has("number") ? "number" : "name",
                                "volume number " + std::to_string(v.number) + " is " + other.name + "'s already");
        }
        fs.volumes.push_back(std::move(v));
    }
    for (Table& q : t.tables("queue", kMaxQueues, "queues")) readQueue(q, s, seed);
    t.finish();
    seed.fileSystems[s.name] = std::move(fs);
    seed.serverNames.insert(s.name);
    seed.servers.push_back(std::move(s));
}

// The requester's preferences; by default the first server, the directory's tree (else the
// first server's) and no name context.
void readRequester(std::optional<Table> t, Seed& seed) {
    Requester& r = seed.requester;
    r.preferredServer = seed.servers.front().name;
    r.preferredTree = seed.directory.treeName.empty() ? seed.servers.front().tree : narrow(seed.directory.treeName);
    r.defaultNameContext.clear();
    if (!t) return;
    if (auto v = t->text("preferred_server")) {
        r.preferredServer = upper(*v);
        auto known = [&](const FileServer& s) { return s.name == r.preferredServer; };
        if (std::none_of(seed.servers.begin(), seed.servers.end(), known))
            t->fail("preferred_server", "no server " + r.preferredServer + " in this world");
    }
    if (auto v = t->text("preferred_tree")) r.preferredTree = *v;
    if (auto v = t->text("name_context")) r.defaultNameContext = *v;
    t->finish();
}

// Attributes by name, each a value or an array of values, of the syntax the built-in schema
// gives it: text for the string syntaxes, true or false for a boolean, an integer for the
// integer, counter, time and interval syntaxes.
void readAttributes(Table& t, ArborObject& object) {
    for (const std::string& name : t.keys(kMaxAttributes, "attributes")) {
        uint32_t syntax = 0;
        {
            std::lock_guard guard(lock());
            AttributeDefinition* d = arbor().attributeDefinition(widen(name));
            if (d == nullptr) t.fail(name, "no attribute of that name in the schema");
            syntax = d->syntax;
        }
        Attribute attribute{widen(name), syntax, {}};
        for (const toml::node* n : t.values(name, kMaxValues, "values")) {
            if (isStringSyntax(syntax) && n->is_string()) {
                t.noNul(name, n->as_string()->get());
                attribute.values.push_back(stringValue(syntax, widen(n->as_string()->get())));
            } else if (syntax == ZP_SYNTAX_BOOLEAN && n->is_boolean()) {
                attribute.values.push_back(integerValue(syntax, n->as_boolean()->get() ? 1 : 0));
            } else if ((syntax == ZP_SYNTAX_INTEGER || syntax == ZP_SYNTAX_COUNTER || syntax == ZP_SYNTAX_TIME ||
                        syntax == ZP_SYNTAX_INTERVAL) &&
                       n->is_integer()) {
                attribute.values.push_back(integerValue(syntax, t.integerOf<uint32_t>(*n, name, 0, UINT32_MAX)));
            } else if (isStringSyntax(syntax) || syntax == ZP_SYNTAX_BOOLEAN || syntax == ZP_SYNTAX_INTEGER ||
                       syntax == ZP_SYNTAX_COUNTER || syntax == ZP_SYNTAX_TIME || syntax == ZP_SYNTAX_INTERVAL) {
                t.fail(name, std::string("expected ") +
                                 (isStringSyntax(syntax)        ? "a string"
                                  : syntax == ZP_SYNTAX_BOOLEAN ? "true or false"
                                                                : "an integer") +
                                 " or an array of them");
            } else {
                t.fail(name, "values of syntax " + std::to_string(syntax) + " cannot be given in a world file");
            }
        }
        if (attribute.values.empty()) t.fail(name, "has no value");
        object.attributes.push_back(std::move(attribute));
    }
    t.finish();
}

void readDirectory(Table& t, Seed& seed) {
    Arbor& a = seed.directory;
    a.treeName = widen(t.text("tree").value_or(""));
    std::vector<Table> objects = t.tables("object", kMaxArborObjects, "objects");
    a.objects.reserve(a.objects.size() + objects.size());
    a.byName.reserve(a.objects.size() + objects.size());
    for (Table& o : objects) {
        ArborObject object;
        object.name = widen(o.requiredText("name"));
        if (a.find(object.name) != nullptr) o.fail("name", "a second object " + narrow(object.name));
        std::u16string parent = object.parent();
        if (!parent.empty() && a.find(parent) == nullptr)
            o.fail("name", "no object " + narrow(parent) + " above it (a parent comes before its objects)");
        object.baseClass = widen(o.requiredText("class"));
        if (!isSchemaClass(object.baseClass))
            o.fail("class", "no class " + narrow(object.baseClass) + " in the directory's schema");
        object.hasKeyPair = o.boolean("key_pair").value_or(false);
        if (auto server = o.text("server")) {
            object.hostServer = upper(*server);
            if (seed.serverNames.count(object.hostServer) == 0)
                o.fail("server", "no server " + object.hostServer + " in this world");
        }
        object.agentBuild = o.integer<uint32_t>("agent_build").value_or(0);
        object.agentVersion = o.integer<uint32_t>("agent_version").value_or(0);
        object.agentFlags = o.integer<uint32_t>("agent_flags").value_or(0);
        if (auto attributes = o.table("attributes")) readAttributes(*attributes, object);
        a.add(std::move(object));
        o.finish();
    }
    if (t.boolean("samples").value_or(false)) addSampleObject(a);
    t.finish();
}

[[noreturn]] void tooLarge(const std::string& file, uint64_t size) {
    refuse(file, 0, "too large", std::to_string(size) + " bytes, at most " + std::to_string(kMaxWorldFileBytes));
}

std::shared_ptr<const Seed> parse(const std::string& text, const std::string& file) {
    if (text.size() > kMaxWorldFileBytes) tooLarge(file, text.size());
    checkWorldText(text, file);
    toml::table root;
    try {
        root = toml::parse(text, std::string_view(file));
    } catch (const toml::parse_error& e) {
        refuse(file, e.source().begin.line, "syntax error", e.description());
    }
    auto seed = std::make_shared<Seed>();
    seed->file = file;
    Table top(file, root);
    std::vector<Table> servers = top.tables("server", kMaxServers, "servers");
    for (size_t i = 0; i < servers.size(); ++i) readServer(servers[i], i, *seed);
    if (servers.empty()) {
        // A misspelt [[server]] is named before its absence is.
        top.table("directory");
        top.table("requester");
        top.finish();
        top.failHere("no [[server]] in the world");
    }
    if (auto d = top.table("directory")) readDirectory(*d, *seed);
    readRequester(top.table("requester"), *seed);
    top.finish();
    return seed;
}

// The world loaded last; null: the default one.
std::shared_ptr<const Seed>& loaded() {
    static auto* s = new std::shared_ptr<const Seed>();
    return *s;
}

void plant() {
    const auto& seed = loaded();
    if (!seed) return;
    network().servers = seed->servers;
    network().requester = seed->requester;
    fileSystem().servers = seed->fileSystems;
    network().repoint();
    queues() = seed->queues;
    // The directory's objects; the schema stays the built-in one.
    Arbor& a = arbor();
    a.treeName = seed->directory.treeName;
    a.objects = seed->directory.objects;
    a.reindex();
    a.nextId = seed->directory.nextId;
    a.clock = seed->directory.clock;
}

void use(std::shared_ptr<const Seed> seed) {
    std::lock_guard guard(lock());
    loaded() = std::move(seed);
    reset();
}

// Why the world named in the environment could not be loaded; empty when it was.
std::string& startupError() {
    static auto* s = new std::string();
    return *s;
}

// A world named in the environment is loaded when the simulator starts. A bad one is kept as
// the reason ZPInitialize fails, so the program learns it through its own calls (the bridge
// refuses every native, World throws) instead of running against a world it did not ask for.
[[maybe_unused]] const bool seeded = [] {
    setSeed(plant);
    const char* path = std::getenv("ZPSIM_WORLD_FILE");
    if (path == nullptr || *path == '\0') return true;
    try {
        loadWorld(path);
    } catch (const WorldFileError& e) {
        startupError() = e.what();
    } catch (const std::exception& e) {
        startupError() = std::string(path) + ": cannot load: " + e.what();
    }
    return true;
}();

}  // namespace

void checkWorld(const std::string& text, const std::string& file) { parse(text, file); }

}  // namespace world

void loadWorldText(const std::string& text, const std::string& name) { world::use(world::parse(text, name)); }

// A regular file only: a FIFO or a device would block the reader or never end. Opened without
// blocking, checked, then read to at most one byte past the bound.
void loadWorld(const std::string& path) {
    auto unreadable = [&](const char* why) { world::refuse(path, 0, "cannot read", why); };
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) unreadable(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat about;
    if (::fstat(fd, &about) != 0) unreadable(std::strerror(errno));
    if (!S_ISREG(about.st_mode)) unreadable("not a regular file");
    if (about.st_size > static_cast<off_t>(world::kMaxWorldFileBytes))
        world::tooLarge(path, static_cast<uint64_t>(about.st_size));
    // The size the file had, and one byte to see it grew; more only while it goes on growing.
    std::string text(std::min<size_t>(static_cast<size_t>(about.st_size), world::kMaxWorldFileBytes) + 1, '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) unreadable(std::strerror(errno));
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == text.size() && text.size() <= world::kMaxWorldFileBytes)
            text.resize(std::min(text.size() * 2, world::kMaxWorldFileBytes + 1));
    }
    text.resize(got);
    loadWorldText(text, path);
}

void useDefaultWorld() { world::use(nullptr); }

std::string startupWorldError() {
    std::lock_guard guard(lock());
    return world::startupError();
}

std::string loadedWorld() {
    std::lock_guard guard(lock());
    return world::loaded() ? world::loaded()->file : std::string();
}

}  // namespace zpsim
