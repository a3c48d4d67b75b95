// The simulated file system: each server's volumes with a directory tree, every entry named in
// the DOS name space (8.3, upper case) and, on volumes that carry it, in the long name space;
// directory handles per connection; extended attributes, trustees, name-space information and
// deleted files per entry. Every client call runs under zpsim::lock(), which guards this state.
//
// Paths: components separated by a backslash, a slash or a colon, matched in one name space
// without regard to case. A path whose first component ends in a colon ("SYS:DOCS",
// "ZEPHRA1/SYS:DOCS") starts at that volume's root; any other path is relative to the directory
// handle's directory (with handle 0 its first component must name a volume). A handle other
// than 0 must be one the connection holds, also when the path names a volume. The empty path
// names the handle's directory itself.
//
// Name spaces: DOS (0) and the long name space (4), and on some volumes further ones (1, 2, 3)
// that name every entry by its long name. An entry's directory number differs in each name
// space (numberIn).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "indexed_list.h"
#include "svc_paths.h"
#include "zpdefs.h"

namespace zpsim::world {

inline constexpr uint8_t kDosNameSpace = 0;
inline constexpr uint8_t kLongNameSpace = 4;
// A long-name-space directory entry number is the DOS number plus this.
inline constexpr uint32_t kLongNumberOffset = 0x10000;
// The DOS number plus this is the entry's number in the name space.
constexpr uint32_t numberOffset(uint8_t nameSpace) {
    if (nameSpace == kDosNameSpace) return 0;
    if (nameSpace == kLongNameSpace) return kLongNumberOffset;
    return kLongNumberOffset * (nameSpace + 1u);
}

struct Trustee {
    uint32_t objectId = 0;
    uint16_t rights = 0;
};

struct ExtendedAttribute {
    std::string name;
    std::vector<uint8_t> value;
};

struct FsEntry {
    uint32_t number = 0;  // DOS directory number, unique on the volume; the root is 0
    uint32_t parent = 0;  // the parent directory's number (the root's own is 0)
    bool directory = false;
    std::string dosName;      // 8.3, upper case
    std::string longName;     // the long name space's name
    uint32_t attributes = 0;  // ZP_ATTR_DIRECTORY is kept in step with `directory`
    uint16_t flags = 0;
    uint32_t dataSize = 0;
    uint16_t creationTime = 0, creationDate = 0, modifyTime = 0, modifyDate = 0;
    uint16_t lastAccessDate = 0, archiveTime = 0, archiveDate = 0;
    uint32_t creatorId = 0, modifierId = 0, archiverId = 0;
    uint32_t spaceAlloc = 0;
    uint16_t inheritedRightsMask = 0x01FF;
    uint8_t creatorNameSpace = 0;
    uint64_t place = 0;  // its place in the volume's order of entries, given when it is inserted
    // Changed through Volume::addTrustee and removeTrustee once the entry is on a volume.
    std::vector<Trustee> trustees;
    std::vector<ExtendedAttribute> attributesEa;
    // Name-space information per name space: fields of the plain functions, the extended data.
    std::map<uint8_t, std::array<uint8_t, 256>> nsInfo;
    std::map<uint8_t, std::vector<uint8_t>> nsExtended;

    // The entry's name in that name space.
    const std::string& name(uint8_t nameSpace) const { return nameSpace == kDosNameSpace ? dosName : longName; }
    uint32_t numberIn(uint8_t nameSpace) const { return number + numberOffset(nameSpace); }
};

// The extended name-space data an entry holds in one name space, in bytes.
inline constexpr uint32_t kMaxExtendedNSData = 1024;

// The deleted files a volume keeps for salvage; past it the oldest is purged.
inline constexpr size_t kMaxDeletedFiles = 1024;

struct DeletedFile {
    uint32_t sequence = 0;  // the scan's iteration value that names it
    FsEntry entry;          // as it was, with its parent directory's number
    uint32_t deletedTime = 0, deletedDateAndTime = 0, deletorId = 0;
};

// A volume's entries in the order added, indexed by number.
using FsEntries = IndexedList<FsEntry, uint32_t, &FsEntry::number, std::unordered_map>;

struct Volume {
    std::string name;  // upper case
    uint32_t number = 0;
    std::vector<uint8_t> nameSpaces = {kDosNameSpace};
    bool mounted = true;
    uint32_t totalBlocks = 0, freeBlocks = 0, blockSize = 4096;
    // The first entry is the root. Entries come and go through insert and erase and change
    // name through rename, which keep the indexes below.
    FsEntries entries;
    // Directory to its entries' numbers, ascending (numbers only grow, so adding appends). An
    // erased entry's number stays in its directory's list until that list is compacted, when
    // more than half of it is gone; readers skip numbers that name no entry.
    std::unordered_map<uint32_t, std::vector<uint32_t>> childrenOf;
    std::unordered_map<uint32_t, uint32_t> goneFrom;  // an erased number to the directory listing it
    std::unordered_map<uint32_t, size_t> goneIn;      // a directory to how many of its numbers are erased
    // An object to the entries it is a trustee of: their places in the order of entries, and
    // their numbers.
    std::unordered_map<uint32_t, std::map<uint64_t, uint32_t>> trusteeOf;
    uint64_t nextPlace = 0;
    // Directory, name space kind (DOS or long) and folded name to the numbers of that name.
    std::unordered_map<std::string, std::vector<uint32_t>> byName;
    std::vector<DeletedFile> deleted;  // oldest first, at most kMaxDeletedFiles
    uint32_t nextNumber = 1;
    uint32_t nextDeletedSequence = 1;

    bool carries(uint8_t nameSpace) const;
    FsEntry* entry(uint32_t number);
    FsEntry& root() { return entries.front(); }
    // The children of a directory, in number order.
    std::vector<FsEntry*> children(uint32_t directory);
    // Their numbers, in order; null for a directory without entries.
    const std::vector<uint32_t>* childNumbers(uint32_t directory) const;
    FsEntry* child(uint32_t directory, const std::string& name, uint8_t nameSpace);
    // Adds an entry under `parent`; a DOS name is made from the long name when none is given.
    FsEntry& add(uint32_t parent, const std::string& longName, bool directory, const std::string& dosName = "");
    // Adds the entry as it is (its number one the volume does not hold yet).
    FsEntry& insert(FsEntry entry);
    void erase(uint32_t number);
    // Adds a trustee assignment after the entry's others.
    void appendTrustee(FsEntry& entry, Trustee trustee);
    // Removes the object's assignments of the entry; how many there were.
    size_t removeTrustee(FsEntry& entry, uint32_t objectId);
    void rename(FsEntry& entry, std::string dosName, std::string longName);
    void unlistTrustee(uint32_t objectId, uint64_t place);
    // Keeps a deleted file for salvage, purging the oldest when the volume keeps too many.
    void keepDeleted(DeletedFile file);
    // A DOS name for the long name, unique in the directory.
    std::string dosNameFor(uint32_t parent, const std::string& longName);
    // "VOL:DIR\SUB" of the entry in the name space ("VOL:" for the root).
    std::string pathOf(uint32_t number, uint8_t nameSpace);
};

struct DirectoryHandle {
    uint8_t number = 0;
    uint32_t volume = 0;
    uint32_t directory = 0;  // the directory's DOS number
    uint8_t nameSpace = 0;
    bool temporary = false;
};

struct ServerFileSystem {
    std::vector<Volume> volumes;
    Volume* volume(const std::string& name);
    Volume* volume(uint32_t number);
};

// An open extended attribute, named by the id kept in its handle block.
struct OpenAttribute {
    std::string server;
    uint32_t volume = 0;
    uint32_t entry = 0;
    std::string name;
    uint32_t readPosition = 0;
    std::vector<uint8_t> pending;  // a value being written
    uint32_t pendingTotal = 0;
    bool writing = false;
};

// An enumeration of an entry's attribute names, named by the id kept in its find block.
struct AttributeFind {
    std::string server;
    uint32_t volume = 0;
    uint32_t entry = 0;
    size_t next = 0;
};

struct FileSystem {
    std::map<std::string, ServerFileSystem> servers;  // by server name
    std::map<ZPCONN, std::vector<DirectoryHandle>> handles;
    std::map<ZPCONN, uint8_t> currentNameSpace;  // absent: DOS
    std::map<uint32_t, OpenAttribute> openAttributes;
    std::map<uint32_t, AttributeFind> attributeFinds;
    uint32_t nextAttributeId = 1;
    uint32_t nextFileHandle = 0x100;
    std::set<uint32_t> openFiles;  // handles of the files opened through entries

    // The file system of the connection's server (made on first use); null for an unknown
    // connection.
    ServerFileSystem* of(ZPCONN conn);
    // The file system of the server of that name (upper case), made when it has none yet.
    ServerFileSystem* made(const std::string& server);
    DirectoryHandle* handle(ZPCONN conn, uint8_t number);
    // A free handle number (1 to 254) of the connection; 0 when none is left.
    uint8_t allocate(ZPCONN conn, uint32_t volume, uint32_t directory, uint8_t nameSpace, bool temporary);
    bool release(ZPCONN conn, uint8_t number);
    size_t temporaryHandles(ZPCONN conn);
    // The entry an open attribute or an enumeration belongs to; null when it is gone.
    FsEntry* entryOf(const std::string& server, uint32_t volume, uint32_t entry);
    // The server name of the connection; empty for an unknown connection.
    std::string serverOf(ZPCONN conn);
};

// A volume with its root directory only.
Volume emptyVolume(const std::string& name, uint32_t number, std::vector<uint8_t> nameSpaces, uint32_t totalBlocks,
                   uint32_t freeBlocks);

// A location resolved: the code (0 when found), the volume and the entry.
struct Resolved {
    int32_t code = 0;
    Volume* volume = nullptr;
    FsEntry* entry = nullptr;
};
// Resolves a path relative to a directory handle in a name space (see the top of this file).
Resolved resolve(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace);
// The name space the server addresses the path in: the directory handle's own, without one the
// connection's (DOS until set); DOS on a volume, named by the path or the handle's, without it.
uint8_t currentNameSpace(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path);
// Resolves all but the last component; the last one goes into `last`.
Resolved resolveParent(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, std::string& last);
// The entry is found with those search attributes (directories, hidden and system entries
// only when asked for).
bool searchable(const FsEntry& entry, uint16_t searchAttributes);
// Fills the members of the information mask, the name and numbers as seen in the name space;
// the whole record is rewritten, the other members with what they held.
void fillEntryInfo(const Volume& volume, const FsEntry& entry, uint8_t nameSpace, uint32_t mask, ZPEntryInfo* info);
// The entry an entry index names on the connection's server: its volume mounted, both its name
// spaces loaded there, the entry's DOS number and its number in the destination name space in
// the order the function expects (dosNumberFirst), else the code a server gives.
struct Indexed {
    int32_t code = 0;
    Volume* volume = nullptr;
    FsEntry* entry = nullptr;
    uint8_t nameSpace = 0;  // the destination name space
};
Indexed indexedEntry(ZPCONN conn, const ZPEntryIndex* index, bool dosNumberFirst);
// Case-blind match of a name against a pattern with * and ?.
bool matchesPattern(const std::string& name, const std::string& pattern);
bool sameName(const std::string& a, const std::string& b);

// The file systems, rebuilt by zpsim::reset(). Every server has volume SYS (number 0; DOS, long
// and name spaces 1 and 2) and DATA (number 1; DOS only). SYS holds:
//   PUBLIC\ (README.TXT), SYSTEM\, and "Project Documents" (DOS PROJECT~1) with
//   "Annual Report 2025.txt" (ANNUALRE.TXT) and "Notes" (NOTES) holding "todo list.txt" (TODOLIST.TXT)
// and one deleted file in "Project Documents": "old draft.txt" (OLDDRAFT.TXT).
// DATA holds SHARED\ with DATA.DAT. SUPERVISOR (1) is a trustee of SYS:SYSTEM with all rights.
FileSystem& fileSystem();

}  // namespace zpsim::world
