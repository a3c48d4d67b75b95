// Saving the world as a world file: the keys world_file.cpp reads, from the families' structures
// as calls left them, so that loading the file gives the same servers, bindery, volumes, queues,
// requester settings and directory objects. What a world file cannot say is left out: passwords
// (no world file sets one), the call log, partitions, iterators, semaphores, extensions, the
// schema, extended attributes and name-space information of entries, entries' dates and users,
// property values that are not UTF-8 text, directory values of syntaxes a world file cannot give.
// Numbers the reader assigns in file order (entry numbers, directory object IDs, queue IDs, the
// next bindery ID) are assigned again when the file is loaded.
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

#include "arbor.h"
#include "arbor_packed.h"
#include "dir_values.h"
#include "dispatch.h"
#include "filesystem.h"
#include "network.h"
#include "queues.h"
#include "world_file_check.h"

namespace zpsim {
namespace world {
namespace {

int64_t number(uint64_t value) { return static_cast<int64_t>(value); }

// A number shown in hexadecimal, as the world files write flags, security and rights.
toml::value<int64_t> hex(uint64_t value) {
    toml::value<int64_t> v(number(value));
    v.flags(toml::value_flags::format_as_hexadecimal);
    return v;
}

// Each item of `items` (in their order) after the one its parent names: `parentOf` gives that
// parent's key, `none` for an item at the top; an item whose parent is not among them is left out.
template <class Item, class Key>
std::vector<const Item*> parentsFirst(const std::vector<const Item*>& items, std::function<Key(const Item&)> keyOf,
                                      std::function<std::optional<Key>(const Item&)> parentOf) {
    std::vector<const Item*> out;
    out.reserve(items.size());
    std::set<Key> placed;
    std::map<Key, std::vector<const Item*>> waitingFor;  // by their parent's key
    auto place = [&](const Item* first) {
        std::vector<const Item*> next{first};
        while (!next.empty()) {
            const Item* item = next.back();
            next.pop_back();
            out.push_back(item);
            Key key = keyOf(*item);
            placed.insert(key);
            auto it = waitingFor.find(key);
            if (it == waitingFor.end()) continue;
            next.insert(next.end(), it->second.rbegin(), it->second.rend());
            waitingFor.erase(it);
        }
    };
    for (const Item* item : items) {
        std::optional<Key> parent = parentOf(*item);
        if (!parent || placed.count(*parent) != 0) place(item);
        else waitingFor[*parent].push_back(item);
    }
    return out;
}

const char* typeName(uint16_t type) {
    switch (type) {
    case 1: return "user";
    case 2: return "group";
    case 3: return "print_queue";
    case 4: return "file_server";
    case 5: return "job_server";
    case 7: return "print_server";
    default: return nullptr;
    }
}

class Writer {
public:
    toml::table root;
    std::string unwritable;  // the first text a world file cannot hold, if any

    // Text as a world file holds it: UTF-8 (the formatter would drop the other bytes).
    std::string utf8(std::string text) {
        if (unwritable.empty() && !isUtf8(text)) unwritable = text;
        return text;
    }
    // A directory name or value: the reader widens its bytes one by one.
    std::string utf8(const std::u16string& wide) {
        if (auto t = text(wide)) return *t;
        if (unwritable.empty()) unwritable = narrow(wide);
        return std::string();
    }

    void write() {
        Network& net = network();
        toml::table requester;
        requester.insert("preferred_server", utf8(net.requester.preferredServer));
        requester.insert("preferred_tree", utf8(net.requester.preferredTree));
        requester.insert("name_context", utf8(net.requester.defaultNameContext));
        root.insert("requester", std::move(requester));
        toml::array servers;
        for (FileServer& s : net.servers) servers.push_back(server(s));
        root.insert("server", std::move(servers));
        root.insert("directory", directory(arbor()));
    }

private:
    // The queues' bindery objects of the server, by ID.
    std::map<uint32_t, const JobQueue*> queuesOf(const FileServer& s) {
        std::map<uint32_t, const JobQueue*> out;
        for (const JobQueue& q : queues())
            if (q.server == s.name) out[q.id] = &q;
        return out;
    }

    // The name of an object the file can name: one of its objects (a queue's comes after them).
    std::optional<std::string> nameable(FileServer& s, const std::map<uint32_t, const JobQueue*>& queueIds,
                                        uint32_t id) {
        const BinderyObject* o = s.object(id);
        if (o == nullptr || queueIds.count(id) != 0) return std::nullopt;
        return o->name;
    }

    toml::table server(FileServer& s) {
        auto queueIds = queuesOf(s);
        toml::table t;
        t.insert("name", utf8(s.name));
        if (s.address.size() == 6) {
            const auto& a = s.address;
            t.insert("address", std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
                                    std::to_string(a[3]) + ":" + std::to_string(a[4] << 8 | a[5]));
        }
        t.insert("version", std::to_string(s.versionMajor) + "." + std::to_string(s.versionMinor) + "." +
                                std::to_string(s.revision));
        t.insert("tree", utf8(s.tree));
        t.insert("distance", number(s.distance));
        t.insert("stations", number(s.nextConnectionNumber - 1));
        t.insert("max_packet_size", number(s.maxPacketSize));
        t.insert("bindery_open", s.binderyOpen);

        toml::array objects;
        for (const BinderyObject& o : s.bindery) {
            if (queueIds.count(o.id) != 0) continue;
            toml::table object;
            object.insert("name", utf8(o.name));
            if (const char* name = typeName(o.type)) object.insert("type", name);
            else object.insert("type", number(o.type));
            object.insert("id", hex(o.id));
            object.insert("flags", number(o.flags));
            object.insert("security", hex(o.security));
            if (o.diskLimit) object.insert("disk_limit", number(*o.diskLimit));
            object.insert("blocks_in_use", number(o.blocksInUse));
            toml::array properties;
            for (const BinderyProperty& p : o.properties) {
                toml::table property;
                property.insert("name", utf8(p.name));
                property.insert("flags", number(p.flags & 0x01));
                property.insert("set", p.isSet());
                property.insert("security", hex(p.security));
                if (p.isSet()) {
                    toml::array members;
                    for (uint32_t id : p.members)
                        if (auto name = nameable(s, queueIds, id)) members.push_back(utf8(*name));
                    property.insert("members", std::move(members));
                } else if (!p.segments.empty()) {
                    std::string value = valueOf(p);
                    if (!isUtf8(value)) continue;  // a world file holds text
                    property.insert("value", std::move(value));
                }
                properties.push_back(std::move(property));
            }
            if (!properties.empty()) object.insert("property", std::move(properties));
            objects.push_back(std::move(object));
        }
        if (!objects.empty()) t.insert("object", std::move(objects));

        toml::array volumes;
        for (Volume& v : fileSystem().made(s.name)->volumes) volumes.push_back(volume(s, queueIds, v));
        if (!volumes.empty()) t.insert("volume", std::move(volumes));

        toml::array queueTables;
        for (const auto& [id, q] : queueIds) queueTables.push_back(queue(s, *q));
        if (!queueTables.empty()) t.insert("queue", std::move(queueTables));
        return t;
    }

    // The value's bytes as the reader takes them back to the same segments: the zeros after
    // the last byte that is not one are dropped, but one in the last segment is kept.
    static std::string valueOf(const BinderyProperty& p) {
        std::string bytes;
        for (const auto& segment : p.segments) bytes.append(reinterpret_cast<const char*>(segment.data()), 128);
        size_t end = bytes.size();
        while (end > 0 && bytes[end - 1] == '\0') --end;
        size_t least = (p.segments.size() - 1) * 128 + (p.segments.size() > 1 ? 1 : 0);
        bytes.resize(std::max(end, least));
        return bytes;
    }

    // "DIR/SUB/NAME" of an entry below the root; empty for the root.
    static std::string pathOf(Volume& v, uint32_t entry) {
        std::string path = v.pathOf(entry, kLongNameSpace);
        path.erase(0, v.name.size() + 1);
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    toml::table volume(FileServer& s, const std::map<uint32_t, const JobQueue*>& queueIds, Volume& v) {
        toml::table t;
        t.insert("name", utf8(v.name));
        t.insert("number", number(v.number));
        t.insert("long_names", v.carries(kLongNameSpace));
        toml::array nameSpaces;
        for (uint8_t ns : v.nameSpaces)
            if (ns != kDosNameSpace && ns != kLongNameSpace) nameSpaces.push_back(number(ns));
        t.insert("name_spaces", std::move(nameSpaces));
        t.insert("block_size", number(v.blockSize));
        t.insert("total_blocks", number(v.totalBlocks));
        t.insert("free_blocks", number(v.freeBlocks));
        t.insert("mounted", v.mounted);

        std::vector<const FsEntry*> byNumber;
        for (const FsEntry& e : v.entries)
            if (e.number != 0) byNumber.push_back(&e);
        std::sort(byNumber.begin(), byNumber.end(), [](auto* a, auto* b) { return a->number < b->number; });
        auto ordered = parentsFirst<FsEntry, uint32_t>(
            byNumber, [](const FsEntry& e) { return e.number; },
            [](const FsEntry& e) { return e.parent == 0 ? std::nullopt : std::optional<uint32_t>(e.parent); });
        toml::array entries;
        for (const FsEntry* e : ordered) {
            toml::table entry;
            entry.insert("path", utf8(pathOf(v, e->number)));
            entry.insert("directory", e->directory);
            entry.insert("dos_name", utf8(e->dosName));
            if (!e->directory) entry.insert("size", number(e->dataSize));
            entry.insert("attributes", hex(e->attributes & ~uint32_t{ZP_ATTR_DIRECTORY}));
            entry.insert("inherited_rights", hex(e->inheritedRightsMask));
            toml::array trustees;
            for (const Trustee& trustee : e->trustees)
                if (auto name = nameable(s, queueIds, trustee.objectId))
                    trustees.push_back(toml::table{{"object", utf8(*name)}, {"rights", hex(trustee.rights)}});
            if (!trustees.empty()) entry.insert("trustee", std::move(trustees));
            entries.push_back(std::move(entry));
        }
        if (!entries.empty()) t.insert("entry", std::move(entries));

        toml::array deleted;
        for (const DeletedFile& d : v.deleted) {
            FsEntry* directory = d.entry.parent == 0 ? &v.root() : v.entry(d.entry.parent);
            auto deletor = nameable(s, queueIds, d.deletorId);
            if (directory == nullptr || !directory->directory || !deletor) continue;  // the reader needs both
            toml::table file;
            file.insert("directory", utf8(pathOf(v, directory->number)));
            file.insert("name", utf8(d.entry.longName));
            file.insert("dos_name", utf8(d.entry.dosName));
            file.insert("size", number(d.entry.dataSize));
            file.insert("deleted_by", utf8(*deletor));
            file.insert("deleted_at", hex(d.deletedDateAndTime));
            deleted.push_back(std::move(file));
        }
        if (!deleted.empty()) t.insert("deleted", std::move(deleted));
        return t;
    }

    toml::table queue(FileServer& s, const JobQueue& q) {
        const BinderyObject* o = s.object(q.id);
        toml::table t;
        t.insert("name", utf8(o->name));
        t.insert("type", number(o->type));
        t.insert("path", utf8(q.path));
        t.insert("status", number(q.status));
        toml::array jobs;
        for (const QueueJobState& job : q.jobs) {
            const ZPQueueJob& r = job.record;
            const BinderyObject* client = s.object(r.clientId);
            if (client == nullptr || client->type != 1) continue;  // the reader names a user
            toml::table j;
            j.insert("client", utf8(client->name));
            j.insert("type", number(r.jobType));
            j.insert("description",
                     utf8(std::string(r.jobDescription, strnlen(r.jobDescription, sizeof r.jobDescription))));
            j.insert("size", number(job.fileSize));
            jobs.push_back(std::move(j));
        }
        if (!jobs.empty()) t.insert("job", std::move(jobs));
        return t;
    }

    // Text a world file can hold for a directory string: the reader widens its bytes one by one.
    static std::optional<std::string> text(const std::u16string& wide) {
        if (std::any_of(wide.begin(), wide.end(), [](char16_t c) { return c > 0xFF || c == 0; })) return std::nullopt;
        std::string out = narrow(wide);
        if (!isUtf8(out)) return std::nullopt;
        return out;
    }

    static bool integerSyntax(uint32_t syntax) {
        return syntax == ZP_SYNTAX_INTEGER || syntax == ZP_SYNTAX_COUNTER || syntax == ZP_SYNTAX_TIME ||
               syntax == ZP_SYNTAX_INTERVAL;
    }

    // One value in the form the reader takes for its syntax; false for the other syntaxes.
    static bool valueInto(toml::array& out, const AttrValue& v) {
        if (isStringSyntax(v.syntax) && !v.strings.empty()) {
            auto t = text(v.strings[0]);
            if (!t) return false;
            out.push_back(*t);
        } else if (v.syntax == ZP_SYNTAX_BOOLEAN && !v.ints.empty()) {
            out.push_back(v.ints[0] != 0);
        } else if (integerSyntax(v.syntax) && !v.ints.empty()) {
            out.push_back(number(v.ints[0]));
        } else {
            return false;
        }
        return true;
    }

    // The Samples object as the reader adds it with `samples = true`.
    static bool isSamples(const ArborObject& o, const ArborObject& samples) {
        if (o.name != samples.name || o.baseClass != samples.baseClass || o.hasKeyPair || !o.hostServer.empty() ||
            o.agentBuild != 0 || o.agentVersion != 0 || o.agentFlags != 0 ||
            o.attributes.size() != samples.attributes.size())
            return false;
        for (size_t i = 0; i < o.attributes.size(); ++i)
            if (o.attributes[i].name != samples.attributes[i].name ||
                o.attributes[i].syntax != samples.attributes[i].syntax ||
                o.attributes[i].values != samples.attributes[i].values)
                return false;
        return true;
    }

    toml::table directory(Arbor& a) {
        toml::table t;
        t.insert("tree", utf8(a.treeName));
        std::vector<const ArborObject*> all;
        bool samples = false;
        Arbor made;
        addSampleObject(made);
        for (const ArborObject& o : a.objects) {
            if (!samples && isSamples(o, made.objects.back())) samples = true;  // the reader adds it back last
            else if (isSchemaClass(o.baseClass)) all.push_back(&o);
        }
        t.insert("samples", samples);
        auto ordered = parentsFirst<ArborObject, uint32_t>(
            all, [](const ArborObject& o) { return o.id; },
            [&](const ArborObject& o) -> std::optional<uint32_t> {
                std::u16string parent = o.parent();
                if (parent.empty()) return std::nullopt;
                ArborObject* p = a.find(parent);
                return p == nullptr ? 0 : p->id;  // 0: no object has it, so this one is left out
            });
        toml::array objects;
        for (const ArborObject* o : ordered) {
            toml::table object;
            object.insert("name", utf8(o->name));
            object.insert("class", utf8(o->baseClass));
            object.insert("key_pair", o->hasKeyPair);
            if (!o->hostServer.empty()) object.insert("server", utf8(o->hostServer));
            object.insert("agent_build", number(o->agentBuild));
            object.insert("agent_version", number(o->agentVersion));
            object.insert("agent_flags", number(o->agentFlags));
            toml::table attributes;
            for (const Attribute& at : o->attributes) {
                toml::array values;
                bool all = !at.values.empty();
                for (const AttrValue& v : at.values) all = all && valueInto(values, v);
                if (!all) continue;
                auto name = text(at.name);
                if (!name || a.attributeDefinition(at.name) == nullptr) continue;
                if (values.size() == 1) values.get(0)->visit([&](auto& value) { attributes.insert(*name, value); });
                else attributes.insert(*name, std::move(values));
            }
            if (!attributes.empty()) {
                attributes.is_inline(true);
                object.insert("attributes", std::move(attributes));
            }
            objects.push_back(std::move(object));
        }
        if (!objects.empty()) t.insert("object", std::move(objects));
        return t;
    }
};

using Kind = WorldSaveError::Kind;

[[noreturn]] void cannot(const std::string& path, const std::string& why, Kind kind) {
    try {
        refuse(path, 0, "cannot save", why);
    } catch (const WorldFileError& e) {
        throw WorldSaveError(e.what(), kind);
    }
}

std::string systemError() { return std::strerror(errno); }

// Writes the text to a new file at `path`: refused when anything (a link included) is there,
// written to a temporary file beside it (mode 0600) and renamed into place, which fails too when
// something took the name meanwhile.
void writeNew(const std::string& path, const std::string& text) {
    size_t slash = path.find_last_of("/\\");
    std::string temporary = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".world-" +
                            std::to_string(::getpid()) + "-XXXXXX";
#ifdef _WIN32
    if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        cannot(path, "the file exists already", Kind::Path);
    int fd = -1;
    for (unsigned n = 0; fd < 0 && n < 100; ++n) {
        temporary.replace(temporary.size() - 6, 6, std::to_string(100000 + n).substr(0, 6));
        fd = ::_open(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) break;
    }
#else
    struct stat about;
    if (::lstat(path.c_str(), &about) == 0) cannot(path, "the file exists already", Kind::Path);
    if (errno != ENOENT) cannot(path, systemError(), Kind::System);
    int fd = ::mkstemp(temporary.data());  // mode 0600
#endif
    if (fd < 0) cannot(path, systemError(), Kind::System);
    bool written = true;
    for (size_t at = 0; written && at < text.size();) {
        auto n = ::write(fd, text.data() + at, static_cast<unsigned>(std::min<size_t>(text.size() - at, 1u << 20)));
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) at += static_cast<size_t>(n);
    }
    std::string why = written ? std::string() : systemError();
#ifndef _WIN32
    if (written && ::fsync(fd) != 0) written = false, why = systemError();
#endif
    if (::close(fd) != 0 && written) written = false, why = systemError();
    if (!written) {
        ::unlink(temporary.c_str());
        cannot(path, why, Kind::System);
    }
#ifdef _WIN32
    bool moved = ::MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0;  // never replaces
    bool taken = !moved && ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (!moved) why = taken ? "the file exists already" : "cannot rename " + temporary;
#else
    // A hard link is made only where no name is: the rename that never replaces.
    bool moved = ::link(temporary.c_str(), path.c_str()) == 0;
    bool taken = !moved && errno == EEXIST;
    if (!moved) why = taken ? "the file exists already" : systemError();
#endif
    ::unlink(temporary.c_str());
    if (!moved) cannot(path, why, taken ? Kind::Path : Kind::System);
}

}  // namespace
}  // namespace world

void saveWorld(const std::string& path) {
    world::Writer writer;
    {
        std::lock_guard guard(lock());  // exclusive: a server's file system is made on first use
        writer.write();
    }
    if (!writer.unwritable.empty())
        world::cannot(path, "the world holds text that is not UTF-8: " + writer.unwritable, world::Kind::World);
    std::ostringstream out;
    out << "# The world as it was saved: load it with World.load or ZPSIM_WORLD_FILE.\n\n";
    // Strings in double quotes on one line, escapes for control characters.
    out << toml::toml_formatter(writer.root, toml::format_flags::allow_unicode_strings |
                                                 toml::format_flags::allow_hexadecimal_integers |
                                                 toml::format_flags::indent_sub_tables);
    out << "\n";
    std::string text = out.str();
    // What the reader would refuse is never written.
    try {
        world::checkWorld(text, path);
    } catch (const WorldFileError& e) {
        world::cannot(path, std::string("the world holds what a world file cannot: ") + e.what(), world::Kind::World);
    }
    world::writeNew(path, text);
}

}  // namespace zpsim
