// The file-system model, path resolution and the path functions: entry information, name-space
// path translation, the current name space, directory handles.
#include "filesystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "network.h"
#include "open_counts.h"
#include "svc_entries.h"
#include "svc_paths.h"
#include "svc_trustees.h"
#include "volumes.h"

namespace zpsim::world {
namespace {

// In CP932 the second byte of a character can be 0x5C, the backslash, as in 0x95 0x5C. Code that
// looks for separators or changes case must step over such pairs; with other code pages every byte
// stands alone.
bool leadByte(uint8_t b) {
    return text::codePage() == "CP932" && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
}

// A lead byte at the very end of the string has no partner and counts as one byte, so callers do
// not step past the end.
size_t charBytes(const std::string& s, size_t i) {
    return (leadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

bool separator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The form in which names are compared: single bytes are upper-cased, double-byte characters
// copied untouched. Index keys are built with it too, so the code page must not change while a
// volume holds entries, or old keys may no longer be found.
std::string fold(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t n = charBytes(s, i);
        if (n == 1) out += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
        else out.append(s, i, n);
        i += n;
    }
    return out;
}

// A path taken apart: the volume named before its first colon, if any, and the components.
struct ParsedPath {
    // Empty when the path has no colon. A path that starts with a colon has a volume with an empty
    // name, which is not the same.
    std::optional<std::string> volume;
    std::vector<std::string> components;
    bool trailingSeparator = false;
};

// Splits without looking anything up. Repeated separators yield no empty components, and colons
// after the first count as separators.
ParsedPath parse(const std::string& path) {
    ParsedPath p;
    size_t start = 0;
    for (size_t i = 0; i < path.size(); i += charBytes(path, i)) {
        if (path[i] != ':') continue;
        std::string prefix = path.substr(0, i);
        // Whatever precedes the last slash before the colon is dropped: "SERVER/SYS:PUBLIC" gives
        // volume SYS and the single component PUBLIC.
        size_t cut = prefix.find_last_of("\\/");
        p.volume = cut == std::string::npos ? prefix : prefix.substr(cut + 1);
        start = i + 1;
        break;
    }
    std::string current;
    for (size_t i = start; i < path.size();) {
        size_t n = charBytes(path, i);
        if (n == 1 && separator(path[i])) {
            if (!current.empty()) p.components.push_back(current);
            current.clear();
        } else {
            current.append(path, i, n);
        }
        i += n;
    }
    if (!current.empty()) p.components.push_back(current);
    // The test on current tells a real separator from the second byte of a character: a name
    // ending in 0x95 0x5C also ends in a backslash byte, but is still in current here. "SYS:" has
    // nothing after its colon and does not count as trailing.
    p.trailingSeparator = path.size() > start && separator(path.back()) && !current.size();
    return p;
}

// Where a path starts: a volume and a directory in it.
struct Start {
    int32_t code = 0;
    Volume* volume = nullptr;
    // 0 is the volume's root directory.
    uint32_t directory = 0;
};

// Finds the start in this order: a volume named with a colon, the handle's directory, then the
// first component taken as a volume name. That component is removed from parsed, so walk does not
// look for it again.
Start startOf(ZPCONN conn, ZPDIRHANDLE dirHandle, ParsedPath& parsed) {
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return {ZP_ERR_INVALID_CONNECTION};
    // A handle is checked before the path is looked at, whether or not the path names a volume.
    DirectoryHandle* h = nullptr;
    if (dirHandle != 0) {
        h = fileSystem().handle(conn, dirHandle);
        if (h == nullptr || fs->volume(h->volume) == nullptr) return {ZP_ERR_BAD_DIR_HANDLE};
    }
    if (parsed.volume) {
        Volume* v = fs->volume(*parsed.volume);
        if (v == nullptr) return {ZP_ERR_NO_SUCH_VOLUME};
        // A named volume wins over the handle and starts at its root, but a bad handle has already
        // failed the call.
        return {0, v, 0};
    }
    if (h != nullptr) return {0, fs->volume(h->volume), h->directory};
    if (parsed.components.empty()) return {ZP_ERR_NO_SUCH_PATH};
    Volume* v = fs->volume(parsed.components.front());
    if (v == nullptr) return {ZP_ERR_NO_SUCH_VOLUME};
    // "SYS\\PUBLIC" without a handle thus starts at the root of SYS with PUBLIC left to walk.
    parsed.components.erase(parsed.components.begin());
    return {0, v, 0};
}

// Goes down from the start one component at a time, matching names in the given name space. With
// no components left it returns the starting directory itself.
Resolved walk(ZPCONN conn, ZPDIRHANDLE dirHandle, ParsedPath& parsed, uint8_t nameSpace) {
    Start s = startOf(conn, dirHandle, parsed);
    if (s.code != 0) return {s.code};
    if (!s.volume->carries(nameSpace)) return {ZP_ERR_NAME_SPACE_NOT_LOADED, s.volume};
    FsEntry* at = s.volume->entry(s.directory);
    for (size_t i = 0; at != nullptr && i < parsed.components.size(); ++i) {
        if (!at->directory) return {ZP_ERR_NO_SUCH_PATH, s.volume};
        FsEntry* next = s.volume->child(at->number, parsed.components[i], nameSpace);
        // The two codes tell the caller how far the path held: in SYS:PUBLIC\\X\\Y a missing X
        // gives ZP_ERR_NO_SUCH_PATH, a missing Y gives ZP_ERR_NO_SUCH_ENTRY.
        if (next == nullptr)
            return {i + 1 == parsed.components.size() ? ZP_ERR_NO_SUCH_ENTRY : ZP_ERR_NO_SUCH_PATH, s.volume};
        at = next;
    }
    // Reached when the directory behind a handle has been deleted while the handle stayed
    // allocated.
    if (at == nullptr) return {ZP_ERR_NO_SUCH_PATH, s.volume};
    return {0, s.volume, at};
}

}  // namespace

// The bits widen a search and do not filter it: a plain file is found with 0, while a hidden
// directory needs both the hidden and the directory bit.
bool searchable(const FsEntry& e, uint16_t searchAttributes) {
    if (e.directory && !(searchAttributes & ZP_ATTR_DIRECTORY)) return false;
    if ((e.attributes & ZP_ATTR_HIDDEN) && !(searchAttributes & ZP_ATTR_HIDDEN)) return false;
    if ((e.attributes & ZP_ATTR_SYSTEM) && !(searchAttributes & ZP_ATTR_SYSTEM)) return false;
    return true;
}

namespace {

FsEntry& file(Volume& v, uint32_t parent, const std::string& longName, const std::string& dosName, uint32_t size) {
    FsEntry& e = v.add(parent, longName, false, dosName);
    e.dataSize = size;
    // Rounds up to whole blocks. With blocks of 4096 bytes, 1200 gives (1200 + 4095) / 4096 * 4096
    // = 4096, and a size of 0 stays 0.
    e.spaceAlloc = (size + v.blockSize - 1) / v.blockSize * v.blockSize;
    return e;
}

// The order of the calls is part of the data: add gives out numbers in turn and derives dates,
// times and users from them, so an entry put in the middle changes all the later ones.
Volume sysVolume() {
    Volume v = emptyVolume("SYS", 0, {kDosNameSpace, 1, 2, kLongNameSpace}, 262144, 200000);
    uint32_t pub = v.add(0, "PUBLIC", true).number;
    file(v, pub, "README.TXT", "", 1200);
    FsEntry& system = v.add(0, "SYSTEM", true);
    // Goes through appendTrustee so that the volume's index by object id learns of it as well.
    v.appendTrustee(system, {1, ZP_RIGHTS_ALL | ZP_RIGHT_SUPERVISOR});
    FsEntry& docs = v.add(0, "Project Documents", true, "PROJECT~1");
    v.appendTrustee(docs, {2, ZP_RIGHT_READ | ZP_RIGHT_FILE_SCAN});
    uint32_t docsNumber = docs.number;
    file(v, docsNumber, "Annual Report 2025.txt", "ANNUALRE.TXT", 48213);
    FsEntry& notes = v.add(docsNumber, "Notes", true, "NOTES");
    notes.inheritedRightsMask = ZP_RIGHT_FILE_SCAN | ZP_RIGHT_SUPERVISOR;
    file(v, notes.number, "todo list.txt", "TODOLIST.TXT", 310);
    DeletedFile gone;
    gone.sequence = v.nextDeletedSequence++;
    // The deleted file takes a number of its own from the same counter, so no later entry made by
    // add can clash with it. It is not inserted, and so no path or scan finds it.
    gone.entry.number = v.nextNumber++;
    gone.entry.parent = docsNumber;
    gone.entry.longName = "old draft.txt";
    gone.entry.dosName = "OLDDRAFT.TXT";
    gone.entry.creatorNameSpace = kLongNameSpace;
    gone.entry.dataSize = 2048;
    gone.entry.creatorId = 2;
    gone.deletorId = 2;
    gone.deletedDateAndTime = 0x5B2C6000;
    v.deleted.push_back(gone);
    return v;
}

Volume dataVolume() {
    // Carries the DOS name space alone, so calls in any other one get ZP_ERR_NAME_SPACE_NOT_LOADED
    // here.
    Volume v = emptyVolume("DATA", 1, {kDosNameSpace}, 524288, 500000);
    uint32_t shared = v.add(0, "SHARED", true).number;
    file(v, shared, "DATA.DAT", "", 65536);
    return v;
}

ServerFileSystem defaultServer() {
    ServerFileSystem server;
    server.volumes.push_back(sysVolume());
    server.volumes.push_back(dataVolume());
    return server;
}

// Made on first use, so it does not depend on the order in which static objects of different
// source files are set up.
FileSystem& state() {
    static FileSystem fs;
    return fs;
}

// A server's file system is made the first time a connection to it needs it.
[[maybe_unused]] const bool fileSystemReset =
    (onReset([] {
         state() = FileSystem{};
         network().repoint();  // connections that outlive it (none after a whole reset) see the new one
     }),
     true);

}  // namespace

void fillEntryInfo(const Volume& v, const FsEntry& e, uint8_t nameSpace, uint32_t mask, ZPEntryInfo* info) {
    ZPEntryInfo r;
    std::memcpy(&r, info, sizeof r);  // members outside the mask stay as they were
    if (mask & ZP_INFO_NAME) {
        const std::string& name = e.name(nameSpace);
        std::memset(r.entryName, 0, sizeof r.entryName);
        // The length has one byte, so a longer name is cut to 255 instead of wrapping round to a
        // small length.
        r.nameLength = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
        std::memcpy(r.entryName, name.data(), r.nameLength);
    }
    if (mask & ZP_INFO_SPACE) r.spaceAlloc = e.spaceAlloc;
    if (mask & ZP_INFO_ATTRIBUTES) {
        r.attributes = e.attributes;
        r.flags = e.flags;
    }
    if (mask & ZP_INFO_SIZE) r.dataStreamSize = e.dataSize;
    if (mask & ZP_INFO_STREAMS) {
        r.totalStreamSize = e.dataSize;
        r.numberOfStreams = 1;
    }
    // Two attributes A and BCD with values of 10 and 20 bytes give a data size of 30, a count of 2
    // and a key size of 4, with no terminators counted.
    if (mask & ZP_INFO_EA) {
        uint32_t data = 0, keys = 0;
        for (const auto& a : e.attributesEa) {
            data += static_cast<uint32_t>(a.value.size());
            keys += static_cast<uint32_t>(a.name.size());
        }
        r.eaDataSize = data;
        r.eaKeyCount = static_cast<uint32_t>(e.attributesEa.size());
        r.eaKeySize = keys;
    }
    if (mask & ZP_INFO_ARCHIVE) {
        r.archiveTime = e.archiveTime;
        r.archiveDate = e.archiveDate;
        r.archiverId = e.archiverId;
    }
    if (mask & ZP_INFO_MODIFY) {
        r.modifyTime = e.modifyTime;
        r.modifyDate = e.modifyDate;
        r.modifierId = e.modifierId;
        r.lastAccessDate = e.lastAccessDate;
    }
    if (mask & ZP_INFO_CREATION) {
        r.creationTime = e.creationTime;
        r.creationDate = e.creationDate;
        r.creatorId = e.creatorId;
    }
    if (mask & ZP_INFO_OWNING_NS) r.nameSpaceCreator = e.creatorNameSpace;
    // These are the two numbers that indexedEntry later wants back: the entry's number in the
    // chosen name space and its DOS number.
    if (mask & ZP_INFO_DIRECTORY) {
        r.volumeNumber = v.number;
        r.directoryEntryNumber = e.numberIn(nameSpace);
        r.dosDirectoryNumber = e.number;
    }
    if (mask & ZP_INFO_RIGHTS) r.inheritedRightsMask = e.inheritedRightsMask;
    std::memcpy(info, &r, sizeof r);
}

bool sameName(const std::string& a, const std::string& b) { return fold(a) == fold(b); }

// The whole name must match, without regard to case. A dot is an ordinary character, so *.* does
// not match NOTES.
bool matchesPattern(const std::string& name, const std::string& pattern) {
    std::string n = fold(name), p = fold(pattern);
    // Iterative wildcard match with one backtrack point.
    size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == '*') {
            // At first the star stands for nothing: matching goes on right behind it from the same
            // character of the name.
            star = j++;
            mark = i;
        } else if (star != std::string::npos) {
            // On a mismatch the star takes one character more and the rest is tried again. For
            // *.TXT and README.TXT it grows until the dot at index 6 fits. Going back to the
            // latest star is enough; earlier ones need no second try.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == '*') ++j;
    // The name is used up; it matches if nothing but stars was left of the pattern.
    return j == p.size();
}

// Finds an entry by the pair of numbers a client got from an earlier call. dosNumberFirst says
// which of the two fields holds the DOS number, the one entries are stored under.
Indexed indexedEntry(ZPCONN conn, const ZPEntryIndex* index, bool dosNumberFirst) {
    if (index == nullptr) return {ZP_ERR_INVALID_PARAMETER};
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return {ZP_ERR_INVALID_CONNECTION};
    Volume* v = fs->volume(index->volumeNumber);
    if (v == nullptr) return {ZP_ERR_NO_SUCH_VOLUME};
    uint8_t ns = index->destinationNameSpace;
    // Both name spaces must be loaded, although just the destination is used further on.
    if (!v->carries(ns) || !v->carries(index->sourceNameSpace)) return {ZP_ERR_NAME_SPACE_NOT_LOADED};
    uint32_t dos = dosNumberFirst ? index->firstDirectoryNumber : index->secondDirectoryNumber;
    uint32_t own = dosNumberFirst ? index->secondDirectoryNumber : index->firstDirectoryNumber;
    FsEntry* e = v->entry(dos);
    // Both numbers must belong to the same entry, so a mixed-up pair fails instead of reaching
    // some other entry.
    if (e == nullptr || e->numberIn(ns) != own) return {ZP_ERR_NO_SUCH_ENTRY};
    return {0, v, e, ns};
}

Volume emptyVolume(const std::string& name, uint32_t number, std::vector<uint8_t> nameSpaces, uint32_t totalBlocks,
                   uint32_t freeBlocks) {
    Volume v;
    v.name = name;
    v.number = number;
    v.nameSpaces = std::move(nameSpaces);
    v.totalBlocks = totalBlocks;
    v.freeBlocks = freeBlocks;
    FsEntry root;
    root.directory = true;
    root.attributes = ZP_ATTR_DIRECTORY;
    root.dosName = root.longName = v.name;
    // The root goes in as entry 0. insert keeps it out of the child lists and the name index, so
    // it does not show up as its own child.
    v.insert(root);
    return v;
}

bool Volume::carries(uint8_t nameSpace) const {
    return std::find(nameSpaces.begin(), nameSpaces.end(), nameSpace) != nameSpaces.end();
}

FsEntry* Volume::entry(uint32_t wanted) { return entries.find(wanted); }

namespace {

// The file README.TXT in directory 3 gets "3/D/README.TXT" and "3/L/README.TXT". The letter keeps
// DOS and long names apart, so one entry's DOS name does not hide another's long name.
std::string nameKey(uint32_t directory, bool dos, const std::string& name) {
    return std::to_string(directory) + (dos ? "/D/" : "/L/") + fold(name);
}

// Drops a key once no number is left under it, so renames and deletions leave no empty lists
// behind.
void unlist(std::unordered_map<std::string, std::vector<uint32_t>>& index, const std::string& key, uint32_t number) {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, number);
    if (it->second.empty()) index.erase(it);
}

// Keeps the numbers in ascending order. It does not look for duplicates, so each listing has to be
// undone by unlist before the same key is listed again.
void list(std::unordered_map<std::string, std::vector<uint32_t>>& index, const std::string& key, uint32_t number) {
    auto& numbers = index[key];
    numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), number), number);
}

}  // namespace

std::vector<FsEntry*> Volume::children(uint32_t directory) {
    std::vector<FsEntry*> out;
    if (const std::vector<uint32_t>* numbers = childNumbers(directory))
        for (uint32_t n : *numbers)
            if (FsEntry* e = entry(n)) out.push_back(e);
    return out;
}

// The list is in number order but may still hold erased numbers, so each one must be checked with
// entry before use. The pointer is good until the directory's list is removed.
const std::vector<uint32_t>* Volume::childNumbers(uint32_t directory) const {
    auto it = childrenOf.find(directory);
    return it == childrenOf.end() ? nullptr : &it->second;
}

// Every name space but DOS shares the long names. Where several entries have the same name, the
// one with the lowest number is found.
FsEntry* Volume::child(uint32_t directory, const std::string& name, uint8_t nameSpace) {
    auto it = byName.find(nameKey(directory, nameSpace == kDosNameSpace, name));
    if (it == byName.end() || it->second.empty()) return nullptr;
    return entry(it->second.front());
}

// Takes an entry with its number already set, new or brought back after an erase, and enters it in
// the child list, both name keys and the trustee index. Names are not checked for clashes.
FsEntry& Volume::insert(FsEntry e) {
    if (auto gone = goneFrom.find(e.number); gone != goneFrom.end()) {
        // Its number is back: no longer erased, and listed only where the entry now is.
        uint32_t listing = gone->second;
        goneFrom.erase(gone);
        // One erased number fewer in that list, so the count that triggers the sweep in erase has
        // to go down too.
        if (auto count = goneIn.find(listing); count != goneIn.end() && --count->second == 0) goneIn.erase(count);
        // If the entry returns to its old directory, its number is still in the list and can stay;
        // otherwise the directory would show an entry that now lives elsewhere.
        if (listing != e.parent)
            if (auto c = childrenOf.find(listing); c != childrenOf.end()) {
                if (auto at = std::lower_bound(c->second.begin(), c->second.end(), e.number);
                    at != c->second.end() && *at == e.number)
                    c->second.erase(at);
                if (c->second.empty()) childrenOf.erase(c);
            }
    }
    // Must be set before the trustees are indexed, as they are filed under it.
    e.place = nextPlace++;
    for (const Trustee& t : e.trustees) trusteeOf[t.objectId][e.place] = e.number;
    if (e.number != 0) {
        std::vector<uint32_t>& numbers = childrenOf[e.parent];
        // New numbers grow, so most land at the end without a search. Otherwise the sorted place
        // is looked up, and a number still listed from before an erase is not added twice.
        if (numbers.empty() || numbers.back() < e.number) numbers.push_back(e.number);
        else if (auto at = std::lower_bound(numbers.begin(), numbers.end(), e.number);
                 at == numbers.end() || *at != e.number)
            numbers.insert(at, e.number);
        list(byName, nameKey(e.parent, true, e.dosName), e.number);
        list(byName, nameKey(e.parent, false, e.longName), e.number);
    }
    return entries.push_back(std::move(e));
}

// Removes the entry from all the indexes and then from the store. Entries below a directory are
// not touched, so callers make sure it is empty first.
void Volume::erase(uint32_t number) {
    const FsEntry* gone = entries.find(number);
    if (gone == nullptr) return;
    const FsEntry& e = *gone;
    if (number != 0) {
        if (auto c = childrenOf.find(e.parent); c != childrenOf.end()) {
            // The number stays listed, skipped by readers, until most of the list is gone.
            goneFrom[number] = e.parent;
            size_t& gone = goneIn[e.parent];
            // The sweep waits until more than half of the list is erased, which spreads its cost
            // over many deletions. Of 10 children the first 5 stay listed (5 * 2 = 10 is not above
            // 10); the sixth gives 12 and cuts the list to 4.
            if (++gone * 2 > c->second.size()) {
                std::erase_if(c->second, [&](uint32_t n) {
                    auto g = goneFrom.find(n);
                    // Numbers that are still live, or were erased from another directory, stay in
                    // the list.
                    if (g == goneFrom.end() || g->second != e.parent) return false;
                    goneFrom.erase(g);
                    return true;
                });
                goneIn.erase(e.parent);
                if (c->second.empty()) childrenOf.erase(c);
            }
        }
        // Unlike the child list, the names go at once, so a new entry can take the name straight
        // away.
        unlist(byName, nameKey(e.parent, true, e.dosName), number);
        unlist(byName, nameKey(e.parent, false, e.longName), number);
    }
    for (const Trustee& t : e.trustees) unlistTrustee(t.objectId, e.place);
    // Comes last because e refers into this store and its names, parent, trustees and place are
    // needed above.
    entries.erase(number);
}

void Volume::unlistTrustee(uint32_t objectId, uint64_t place) {
    auto it = trusteeOf.find(objectId);
    if (it == trusteeOf.end()) return;
    it->second.erase(place);
    if (it->second.empty()) trusteeOf.erase(it);
}

// The entry must have been inserted already, since the index uses its place. An object already on
// the list is not looked for; a second grant is added beside the first.
void Volume::appendTrustee(FsEntry& e, Trustee trustee) {
    e.trustees.push_back(trustee);
    trusteeOf[trustee.objectId][e.place] = e.number;
}

// Removes all grants of the object on this entry; the index holds one line for them together, so
// one unlisting is enough.
size_t Volume::removeTrustee(FsEntry& e, uint32_t objectId) {
    size_t removed = std::erase_if(e.trustees, [objectId](const Trustee& t) { return t.objectId == objectId; });
    if (removed > 0) unlistTrustee(objectId, e.place);
    return removed;
}

void Volume::keepDeleted(DeletedFile file) {
    // The oldest stand at the front and go first. At exactly kMaxDeletedFiles one is dropped,
    // which makes room for the new one.
    if (deleted.size() >= kMaxDeletedFiles)
        deleted.erase(deleted.begin(),
                      deleted.begin() + static_cast<std::ptrdiff_t>(deleted.size() - kMaxDeletedFiles + 1));
    deleted.push_back(std::move(file));
}

// Changes both names at once and does not check for clashes. The names come by value, so a caller
// may pass the entry's own current name to keep it.
void Volume::rename(FsEntry& e, std::string dosName, std::string longName) {
    if (e.number != 0) {
        // The old keys are built from the old names, so they must go before the names change;
        // afterwards they could not be worked out any more.
        unlist(byName, nameKey(e.parent, true, e.dosName), e.number);
        unlist(byName, nameKey(e.parent, false, e.longName), e.number);
    }
    e.dosName = std::move(dosName);
    e.longName = std::move(longName);
    if (e.number != 0) {
        list(byName, nameKey(e.parent, true, e.dosName), e.number);
        list(byName, nameKey(e.parent, false, e.longName), e.number);
    }
}

std::string Volume::dosNameFor(uint32_t parent, const std::string& longName) {
    std::string base, ext;
    size_t dot = longName.find_last_of('.');
    // Keeps letters and digits, upper-cased, up to max characters; spaces, dots and other signs
    // drop out.
    auto keep = [](const std::string& s, size_t max) {
        std::string out;
        for (unsigned char c : s)
            if (std::isalnum(c) && out.size() < max) out += static_cast<char>(std::toupper(c));
        return out;
    };
    // "Annual Report 2025.txt" becomes ANNUALRE and TXT. The last dot splits the name, so
    // ".profile" has an empty base and ends up as NONAME.PRO.
    base = keep(dot == std::string::npos ? longName : longName.substr(0, dot), 8);
    if (dot != std::string::npos) ext = keep(longName.substr(dot + 1), 3);
    if (base.empty()) base = "NONAME";
    std::string candidate = ext.empty() ? base : base + "." + ext;
    for (int n = 1; child(parent, candidate, kDosNameSpace) != nullptr && n < 100; ++n) {
        std::string tail = "~" + std::to_string(n);
        // The base gives way to the tail so that both fit in 8 characters: PROJECTD becomes
        // PROJEC~1, and with ~10 five characters of it remain.
        std::string b = base.substr(0, 8 - tail.size()) + tail;
        candidate = ext.empty() ? b : b + "." + ext;
    }
    return candidate;
}

FsEntry& Volume::add(uint32_t parent, const std::string& longName, bool isDirectory, const std::string& dosName) {
    FsEntry e;
    // Numbers count upwards and are not reused here, which lets scans go on by number and lets
    // insert append at the end.
    e.number = nextNumber++;
    e.parent = parent;
    e.directory = isDirectory;
    e.attributes = isDirectory ? ZP_ATTR_DIRECTORY : 0;
    e.longName = longName;
    // An empty dosName asks for a made-up one that avoids the names already in the directory.
    e.dosName = dosName.empty() ? dosNameFor(parent, longName) : dosName;
    e.creatorNameSpace = carries(kLongNameSpace) ? kLongNameSpace : kDosNameSpace;
    // Each entry its own dates, times and users: made in January 2025, changed in March,
    // archived in May, read in June, on a day and at a time its number gives.
    const uint16_t day = static_cast<uint16_t>(e.number % 28);
    const uint16_t seconds = static_cast<uint16_t>(e.number % 30);  // in 2-second units
    e.creationDate = 0x5A21 + day;                                  // 2025-01-01 on
    e.modifyDate = 0x5A61 + day;                                    // 2025-03-01 on
    e.archiveDate = 0x5AA1 + day;                                   // 2025-05-01 on
    e.lastAccessDate = 0x5AC1 + day;                                // 2025-06-01 on
    e.creationTime = 0x4800 + seconds;                              // 09:00:00 on
    e.modifyTime = 0x6000 + seconds;                                // 12:00:00 on
    e.archiveTime = 0x7800 + seconds;                               // 15:00:00 on
    e.creatorId = e.archiverId = e.number % 2 == 0 ? 1 : 2;         // SUPERVISOR or GUEST, the other changed it
    // Turns 1 into 2 and 2 into 1.
    e.modifierId = 3 - e.creatorId;
    return insert(std::move(e));
}

std::string Volume::pathOf(uint32_t wanted, uint8_t nameSpace) {
    std::vector<std::string> names;
    // Climbs from the entry to the root, so the names come out deepest first and are put together
    // backwards below. The root itself yields just "SYS:".
    for (FsEntry* e = entry(wanted); e != nullptr && e->number != 0; e = entry(e->parent))
        names.push_back(e->name(nameSpace));
    std::string path = name + ":";
    for (size_t i = names.size(); i-- > 0;) {
        path += names[i];
        if (i != 0) path += "\\";
    }
    return path;
}

// Volumes that are not mounted count as missing, here and in the search by number, so paths and
// handles into them fail.
Volume* ServerFileSystem::volume(const std::string& wanted) {
    for (auto& v : volumes)
        if (v.mounted && sameName(v.name, wanted)) return &v;
    return nullptr;
}

Volume* ServerFileSystem::volume(uint32_t wanted) {
    for (auto& v : volumes)
        if (v.mounted && v.number == wanted) return &v;
    return nullptr;
}

// Null for an unknown connection and for one without a host; callers report both as
// ZP_ERR_INVALID_CONNECTION.
ServerFileSystem* FileSystem::of(ZPCONN conn) {
    Connection* c = network().byHandle(conn);
    return c == nullptr || c->host == nullptr ? nullptr : c->files;
}

// Builds the default volumes the first time a server is asked for and then adds those set up for
// that server; later calls return the same object with all changes made to it.
ServerFileSystem* FileSystem::made(const std::string& server) {
    auto it = servers.find(server);
    if (it == servers.end()) {
        it = servers.emplace(server, defaultServer()).first;
        addServerVolumes(server, it->second);
    }
    return &it->second;
}

// Handles belong to a connection, so the same number on another one is a different handle. 0
// stands for no handle.
DirectoryHandle* FileSystem::handle(ZPCONN conn, uint8_t number) {
    auto it = handles.find(conn);
    if (it == handles.end() || number == 0) return nullptr;
    for (auto& h : it->second)
        if (h.number == number) return &h;
    return nullptr;
}

// Gives the lowest free number from 1 to 254: with 1 and 3 in use the next is 2. A result of 0
// means that all are taken.
uint8_t FileSystem::allocate(ZPCONN conn, uint32_t volume, uint32_t directory, uint8_t nameSpace, bool temporary) {
    for (unsigned n = 1; n < 255; ++n) {
        if (handle(conn, static_cast<uint8_t>(n)) != nullptr) continue;
        handles[conn].push_back({static_cast<uint8_t>(n), volume, directory, nameSpace, temporary});
        return static_cast<uint8_t>(n);
    }
    return 0;
}

bool FileSystem::release(ZPCONN conn, uint8_t number) {
    auto it = handles.find(conn);
    if (it == handles.end()) return false;
    return std::erase_if(it->second, [number](const DirectoryHandle& h) { return h.number == number; }) > 0;
}

size_t FileSystem::temporaryHandles(ZPCONN conn) {
    auto it = handles.find(conn);
    if (it == handles.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](auto& h) { return h.temporary; }));
}

// Goes by server name and not by connection, as attribute handles do. It does not build a missing
// server, so after a reset old references give null.
FsEntry* FileSystem::entryOf(const std::string& server, uint32_t volume, uint32_t entry) {
    auto it = servers.find(server);
    if (it == servers.end()) return nullptr;
    Volume* v = it->second.volume(volume);
    return v ? v->entry(entry) : nullptr;
}

std::string FileSystem::serverOf(ZPCONN conn) {
    Connection* c = network().byHandle(conn);
    return c ? c->server : std::string();
}

FileSystem& fileSystem() { return state(); }

// A null path counts as empty and means the handle's own directory; without a handle it ends in
// ZP_ERR_NO_SUCH_PATH.
Resolved resolve(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace) {
    ParsedPath parsed = parse(path ? path : "");
    return walk(conn, dirHandle, parsed, nameSpace);
}

// For names that may not exist yet: last gets the final component and the result is the directory
// it belongs in. A path without a final name, such as "SYS:" or one ending in a separator, is
// refused.
Resolved resolveParent(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, std::string& last) {
    ParsedPath parsed = parse(path ? path : "");
    if (parsed.components.empty() || parsed.trailingSeparator) return {ZP_ERR_INVALID_NAME};
    last = parsed.components.back();
    parsed.components.pop_back();
    // A single name with neither volume nor handle would be read as a volume name, so it has no
    // parent to be created in.
    if (!parsed.volume && dirHandle == 0 && parsed.components.empty()) return {ZP_ERR_NO_SUCH_PATH};
    Resolved r = walk(conn, dirHandle, parsed, nameSpace);
    if (r.code == 0 && !r.entry->directory) return {ZP_ERR_NO_SUCH_PATH, r.volume};
    // What walk saw as the last component is a directory on the way to the real one, so its
    // absence is a path error for the caller.
    if (r.code == ZP_ERR_NO_SUCH_ENTRY) r.code = ZP_ERR_NO_SUCH_PATH;
    return r;
}

ZPSIM_WORLD(ZPRESULT, ZPGetNSEntryInfo,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace,
             uint8_t destinationNameSpace, uint16_t searchAttributes, uint32_t infoMask, ZPEntryInfo* info)) {
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = resolve(conn, dirHandle, path, sourceNameSpace);
    if (r.code != 0) return r.code;
    if (!r.volume->carries(destinationNameSpace)) return ZP_ERR_NAME_SPACE_NOT_LOADED;
    if (!searchable(*r.entry, searchAttributes)) return ZP_ERR_NO_SUCH_ENTRY;
    fillEntryInfo(*r.volume, *r.entry, destinationNameSpace, infoMask, info);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPTranslateNSPath,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t fileFlag, uint8_t sourceNameSpace,
             uint8_t destinationNameSpace, ZPNSPath* nsPath)) {
    if (nsPath == nullptr || nsPath->destination == nullptr || nsPath->destinationSize == 0)
        return ZP_ERR_INVALID_PARAMETER;
    Resolved r = resolve(conn, dirHandle, nsPath->sourcePath, sourceNameSpace);
    if (r.code != 0) return r.code;
    if (!r.volume->carries(destinationNameSpace)) return ZP_ERR_NAME_SPACE_NOT_LOADED;
    // A nonzero flag asks for a file and 0 for a directory; the call fails when the entry is of
    // the other kind.
    if ((fileFlag != 0) == r.entry->directory) return ZP_ERR_NO_SUCH_ENTRY;
    std::string out = r.volume->pathOf(r.entry->number, destinationNameSpace);
    std::memset(nsPath->destination, 0, nsPath->destinationSize);
    // The terminator needs room too: SYS:PUBLIC\\README.TXT has 21 characters and needs 22 bytes.
    // On failure the destination is already cleared and reads as an empty string.
    if (out.size() + 1 > nsPath->destinationSize) return ZP_ERR_NAME_NOT_REPRESENTABLE;
    std::memcpy(nsPath->destination, out.c_str(), out.size() + 1);
    return 0;
}

// The handle's name space comes first, then the one set for the connection, then DOS. If the
// volume concerned does not carry the result, DOS is returned; with no known volume the result
// stands unchecked.
uint8_t currentNameSpace(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path) {
    FileSystem& fs = fileSystem();
    const DirectoryHandle* h = fs.handle(conn, dirHandle);
    auto set = fs.currentNameSpace.find(conn);
    uint8_t nameSpace = h != nullptr ? h->nameSpace : set != fs.currentNameSpace.end() ? set->second : kDosNameSpace;
    ServerFileSystem* files = fs.of(conn);
    if (files == nullptr) return nameSpace;
    std::optional<std::string> named = parse(path ? path : "").volume;
    const Volume* v = named ? files->volume(*named) : h != nullptr ? files->volume(h->volume) : nullptr;
    return v != nullptr && !v->carries(nameSpace) ? kDosNameSpace : nameSpace;
}

ZPSIM_WORLD(uint32_t, ZPGetCurrentNameSpace, (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path)) {
    return currentNameSpace(conn, dirHandle, path);
}

ZPSIM_WORLD(ZPRESULT, ZPAllocTempNSDirHandle,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, ZPDIRHANDLE* newHandle,
             uint8_t newHandleNameSpace)) {
    if (newHandle == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = resolve(conn, dirHandle, path, nameSpace);
    // The caller wants a directory to stand in, so a missing last component counts as a bad path
    // here.
    if (r.code == ZP_ERR_NO_SUCH_ENTRY) return ZP_ERR_NO_SUCH_PATH;
    if (r.code != 0) return r.code;
    if (!r.entry->directory) return ZP_ERR_NO_SUCH_PATH;
    // 255 means the new handle takes the name space the path was given in.
    uint8_t handleNameSpace = newHandleNameSpace == 255 ? nameSpace : newHandleNameSpace;
    if (!r.volume->carries(handleNameSpace)) return ZP_ERR_NAME_SPACE_NOT_LOADED;
    uint8_t number = fileSystem().allocate(conn, r.volume->number, r.entry->number, handleNameSpace, true);
    if (number == 0) return ZP_ERR_NO_DIR_HANDLES;
    *newHandle = number;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDeallocateDirectoryHandle, (ZPCONN conn, ZPDIRHANDLE dirHandle)) {
    if (fileSystem().of(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    return fileSystem().release(conn, dirHandle) ? 0 : ZP_ERR_BAD_DIR_HANDLE;
}

// Sums over all connections, temporary handles and others alike.
size_t openDirectoryHandles() {
    size_t n = 0;
    for (const auto& [conn, handles] : fileSystem().handles) n += handles.size();
    return n;
}

// Enumerations count as well, not just open attributes.
size_t openAttributeHandles() { return fileSystem().openAttributes.size() + fileSystem().attributeFinds.size(); }

}  // namespace zpsim::world
