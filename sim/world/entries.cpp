// Name-space entries of the simulated file system: scans with search sequences, open and
// create, delete (files go to salvage), rename, name-space information, DOS information and the
// loaded name spaces.
//
// Name-space information: the plain functions move one 8-byte field per information mask bit
// (bit i at offset 8 * i of the data; other fields read as zero). The extended functions move
// the entry's extended data in pieces of up to ZP_NS_INFO_DATA_SIZE bytes from the position kept
// in the first four bytes of the extended state. Reads expect the entry's number in the
// destination name space first and its DOS number second; writes the other way round.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "filesystem.h"
#include "network.h"
#include "open_counts.h"
#include "svc_entries.h"

namespace zpsim::world {
namespace {

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes
// above 0x7F would be where char is signed.
std::string upperAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool hasSeparator(const std::string& s) { return s.find_first_of("\\/:") != std::string::npos; }

// A DOS name: up to 8 characters, optionally a dot and up to 3 more, no spaces or wildcards.
bool validDosName(const std::string& name) {
    // An empty name fails here, so the checks below can count on at least one character.
    if (name.empty() || name.find_first_of(" *?\"<>|+,;=[]") != std::string::npos) return false;
    size_t dot = name.find('.');
    if (dot == std::string::npos) return name.size() <= 8;
    // ANNUALRE.TXT passes with dot = 8 and 12 - 8 - 1 = 3. A leading dot, a second dot or a fourth
    // extension character fails; a bare dot at the end, as in "A.", passes.
    return dot >= 1 && dot <= 8 && name.size() - dot - 1 <= 3 && name.find('.', dot + 1) == std::string::npos;
}

// Separators are refused because path resolution would split the name at them and not find the
// entry again. The 255 limit is also the largest length fillEntryInfo can report in its one-byte
// field.
bool validName(const std::string& name, uint8_t nameSpace) {
    if (name.empty() || hasSeparator(name) || name.size() > 255) return false;
    return nameSpace != kDosNameSpace || validDosName(name);
}

// A new file handle, counted open until the world is reset (the file is Java's to close).
uint32_t openFile() {
    uint32_t handle = fileSystem().nextFileHandle++;
    fileSystem().openFiles.insert(handle);
    return handle;
}

// Resolves the parent and then looks for the last component in it, so one walk serves both opening
// and creating. Directories succeed with file handle 0, as they have no open file to count.
ZPRESULT openOrCreate(ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, const char* path,
                      const ZPOpenCreateInfo* info, ZPFILEHANDLE* fileHandle) {
    if (info == nullptr || fileHandle == nullptr) return ZP_ERR_INVALID_PARAMETER;
    std::string last;
    Resolved parent = resolveParent(conn, dirHandle, path, nameSpace, last);
    if (parent.code != 0) return parent.code;
    Volume& v = *parent.volume;
    uint32_t parentNumber = parent.entry->number;
    if (FsEntry* existing = v.child(parentNumber, last, nameSpace)) {
        // A mode with ZP_OPEN_CREATE alone means the name must be new.
        if (!(info->openCreateMode & (ZP_OPEN_EXISTING | ZP_OPEN_REPLACE))) return ZP_ERR_ENTRY_EXISTS;
        // The directory bit is added so that a caller who did not ask for directories still gets
        // one by name; hidden and system entries still need their own bits.
        if (!searchable(*existing, info->searchAttributes | ZP_ATTR_DIRECTORY)) return ZP_ERR_NO_SUCH_ENTRY;
        if (existing->directory) {
            *fileHandle = 0;
            return 0;
        }
        // Replacing empties the file in place: its number, names, attributes and trustees stay.
        if (info->openCreateMode & ZP_OPEN_REPLACE) existing->dataSize = existing->spaceAlloc = 0;
        *fileHandle = openFile();
        return 0;
    }
    if (!(info->openCreateMode & ZP_OPEN_CREATE)) return ZP_ERR_NO_SUCH_ENTRY;
    // The name is checked on creation alone, as an existing entry was already found under it.
    if (!validName(last, nameSpace)) return ZP_ERR_INVALID_NAME;
    bool directory = (info->createAttributes & ZP_ATTR_DIRECTORY) != 0;
    // In the DOS name space both names become the upper-case one. In the others the DOS name is
    // left to Volume::add, which makes a free one from the long name.
    FsEntry& made = nameSpace == kDosNameSpace ? v.add(parentNumber, upperAscii(last), directory, upperAscii(last))
                                               : v.add(parentNumber, last, directory);
    made.attributes = info->createAttributes | (directory ? ZP_ATTR_DIRECTORY : 0);
    // Overrides the choice made in Volume::add, which goes by what the volume carries and not by
    // the name space of the call.
    made.creatorNameSpace = nameSpace;
    *fileHandle = directory ? 0 : openFile();
    return 0;
}

// Copies the bytes because the state is a plain byte array and need not be aligned for a uint32_t.
uint32_t statePosition(const uint8_t* state) {
    uint32_t p;
    std::memcpy(&p, state, sizeof p);
    return p;
}

void setStatePosition(uint8_t* state, uint32_t p) { std::memcpy(state, &p, sizeof p); }

}  // namespace

// Returns one entry per call. The caller passes the updated sequence back to get the next one,
// until ZP_ERR_NO_MORE_ENTRIES.
ZPSIM_WORLD(ZPRESULT, ZPScanNSEntryInfo,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, uint16_t searchAttributes,
             ZPSearchSequence* sequence, const char* pattern, uint32_t infoMask, ZPEntryInfo* info)) {
    if (sequence == nullptr || info == nullptr || pattern == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return ZP_ERR_INVALID_CONNECTION;
    // Works on a copy, so a call that fails or finds nothing leaves the caller's sequence as it
    // was.
    ZPSearchSequence s = *sequence;
    const bool first = s.searchDirectoryNumber == 0xFFFFFFFFu;
    // A first call starts in the handle's directory; a continued one goes on from the
    // sequence, through a handle the connection still holds (or none).
    DirectoryHandle* h = dirHandle == 0 ? nullptr : fileSystem().handle(conn, dirHandle);
    // When this check passes on a first call, h is not null, which the two lines below rely on. A
    // continued call may pass handle 0, but a nonzero handle must still be good.
    if ((first || dirHandle != 0) && (h == nullptr || fs->volume(h->volume) == nullptr)) return ZP_ERR_BAD_DIR_HANDLE;
    Volume* v = fs->volume(first ? h->volume : s.volumeNumber);
    uint32_t directory = first ? h->directory : s.directoryNumber;
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    if (!v->carries(nameSpace)) return ZP_ERR_NAME_SPACE_NOT_LOADED;
    FsEntry* dir = v->entry(directory);
    if (dir == nullptr || !dir->directory) return ZP_ERR_NO_SUCH_PATH;
    // The scan goes on after the entry the sequence names, in number order.
    const std::vector<uint32_t>* numbers = v->childNumbers(directory);
    if (numbers == nullptr) return ZP_ERR_NO_MORE_ENTRIES;
    // upper_bound looks for the next larger number, not for the old entry itself. With children 3,
    // 5 and 9 and a sequence at 5, the scan goes on at 9 even if 5 has been deleted in between.
    for (auto at = first ? numbers->begin()
                         : std::upper_bound(numbers->begin(), numbers->end(), s.searchDirectoryNumber);
         at != numbers->end(); ++at) {
        FsEntry* e = v->entry(*at);
        // Volume::erase leaves erased numbers in the list for a while, so a number without an
        // entry is normal here.
        if (e == nullptr) continue;
        if (!searchable(*e, searchAttributes) || !matchesPattern(e->name(nameSpace), pattern)) continue;
        s.volumeNumber = static_cast<uint8_t>(v->number);
        s.directoryNumber = directory;
        s.searchDirectoryNumber = e->number;
        *sequence = s;
        fillEntryInfo(*v, *e, nameSpace, infoMask, info);
        return 0;
    }
    return ZP_ERR_NO_MORE_ENTRIES;
}

ZPSIM_WORLD(ZPRESULT, ZPGetNSLoadedList,
            (ZPCONN conn, uint32_t volumeNumber, uint32_t listSize, uint8_t* list, uint8_t* count)) {
    if (list == nullptr || count == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return ZP_ERR_INVALID_CONNECTION;
    Volume* v = fs->volume(volumeNumber);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    std::memset(list, 0, listSize);
    // A short list is filled as far as it goes, and count gives the number copied, not the number
    // loaded on the volume.
    size_t n = std::min<size_t>(v->nameSpaces.size(), listSize);
    std::copy_n(v->nameSpaces.begin(), n, list);
    *count = static_cast<uint8_t>(n);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPOpenCreateNSEntry,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, const char* path, ZPOpenCreateInfo* info,
             ZPFILEHANDLE* fileHandle)) {
    return openOrCreate(conn, dirHandle, nameSpace, path, info, fileHandle);
}

ZPSIM_WORLD(ZPRESULT, ZPOpenNSEntry,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, uint32_t dataStream, const char* path,
             ZPOpenCreateInfo* info, ZPFILEHANDLE* fileHandle)) {
    if (dataStream != 0) return ZP_ERR_NO_SUCH_ENTRY;  // entries have their primary stream only
    return openOrCreate(conn, dirHandle, nameSpace, path, info, fileHandle);
}

ZPSIM_WORLD(ZPRESULT, ZPDeleteNSEntry,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, uint16_t searchAttributes)) {
    Resolved r = resolve(conn, dirHandle, path, nameSpace);
    if (r.code != 0) return r.code;
    // Entry 0 is the volume's root, which can be neither deleted nor renamed.
    if (r.entry->number == 0) return ZP_ERR_ACCESS_DENIED;
    if (!searchable(*r.entry, searchAttributes)) return ZP_ERR_NO_SUCH_ENTRY;
    Volume& v = *r.volume;
    uint32_t number = r.entry->number;
    // children leaves out numbers already erased, so a directory counts as empty as soon as its
    // last entry is deleted.
    if (r.entry->directory && !v.children(number).empty()) return ZP_ERR_DIRECTORY_NOT_EMPTY;
    if (!r.entry->directory) {
        DeletedFile d;
        d.sequence = v.nextDeletedSequence++;
        // Copied before the erase below, after which r.entry no longer points to a live entry.
        // Directories are not kept for salvage.
        d.entry = *r.entry;
        d.deletedDateAndTime = 0x5B2C6000;
        Connection* c = network().byHandle(conn);
        // Stays 0 when nobody is logged in on the connection.
        d.deletorId = c && c->loggedInObject ? *c->loggedInObject : 0;
        v.keepDeleted(std::move(d));
    }
    v.erase(number);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPNSRename,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint8_t nameSpace, const char* oldName, uint16_t oldNameType,
             const char* newName, uint8_t renameFlag)) {
    if (newName == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = resolve(conn, dirHandle, oldName, nameSpace);
    if (r.code != 0) return r.code;
    if (r.entry->number == 0) return ZP_ERR_ACCESS_DENIED;
    bool wantsFile = oldNameType == ZP_RENAME_FILE;
    // The first test fails a file type on a directory and a directory type on a file. The second
    // fails any other type, which would slip past the first when the entry is a directory.
    if (wantsFile == r.entry->directory || (oldNameType != ZP_RENAME_FILE && oldNameType != ZP_RENAME_DIRECTORY))
        return ZP_ERR_NO_SUCH_ENTRY;
    // Upper-cased before the checks, so that the name tested is the name stored.
    std::string name = nameSpace == kDosNameSpace ? upperAscii(newName) : std::string(newName);
    if (!validName(name, nameSpace)) return ZP_ERR_INVALID_NAME;
    FsEntry* other = r.volume->child(r.entry->parent, name, nameSpace);
    // Finding the entry itself is allowed, which lets a rename change just the case of a name.
    if (other != nullptr && other != r.entry) return ZP_ERR_ENTRY_EXISTS;
    FsEntry& e = *r.entry;
    Volume& v = *r.volume;
    if (nameSpace == kDosNameSpace) {
        // Without the convert flag the long name stays; with it both names become the new DOS
        // name.
        v.rename(e, name, renameFlag == ZP_RENAME_CONVERT ? name : e.longName);
    } else {
        v.rename(e, e.dosName, name);
        if (renameFlag == ZP_RENAME_CONVERT) {
            // Take an entry REPORT.TXT renamed to "report.TXT": with its old DOS name still
            // listed, dosNameFor would find the entry itself and answer REPORT~1.TXT instead of
            // REPORT.TXT.
            v.rename(e, "", name);  // not a candidate while the new one is made
            v.rename(e, v.dosNameFor(e.parent, name), name);
        }
    }
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPReadNSInfo, (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, uint8_t* data)) {
    if (info == nullptr || data == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Indexed x = indexedEntry(conn, index, false);
    if (x.code != 0) return x.code;
    auto& fields = x.entry->nsInfo[x.nameSpace];
    // Clears the full ZP_NS_INFO_DATA_SIZE, so data must have that room even when the mask asks
    // for one field.
    std::memset(data, 0, ZP_NS_INFO_DATA_SIZE);
    for (uint32_t bit = 0; bit < ZP_NS_INFO_DATA_SIZE / ZP_NS_INFO_FIELD_SIZE; ++bit)
        if (info->infoMask & (1u << bit))
            std::memcpy(data + bit * ZP_NS_INFO_FIELD_SIZE, fields.data() + bit * ZP_NS_INFO_FIELD_SIZE,
                        ZP_NS_INFO_FIELD_SIZE);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPWriteNSInfo, (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, const uint8_t* data)) {
    if (info == nullptr || data == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Indexed x = indexedEntry(conn, index, true);
    if (x.code != 0) return x.code;
    auto& fields = x.entry->nsInfo[x.nameSpace];
    // Bit 3 moves bytes 24 to 31, for example. Fields whose bit is not set keep what the entry
    // already stores.
    for (uint32_t bit = 0; bit < ZP_NS_INFO_DATA_SIZE / ZP_NS_INFO_FIELD_SIZE; ++bit)
        if (info->infoMask & (1u << bit))
            std::memcpy(fields.data() + bit * ZP_NS_INFO_FIELD_SIZE, data + bit * ZP_NS_INFO_FIELD_SIZE,
                        ZP_NS_INFO_FIELD_SIZE);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPReadExtendedNSInfo, (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, uint8_t* data)) {
    if (info == nullptr || data == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Indexed x = indexedEntry(conn, index, true);
    if (x.code != 0) return x.code;
    const auto& blob = x.entry->nsExtended[x.nameSpace];
    // A position past the end is pulled back to it, so the subtraction below cannot wrap. The
    // caller sees the end as a length of 0 with a result of 0.
    uint32_t position = std::min<uint32_t>(statePosition(info->extendedState), static_cast<uint32_t>(blob.size()));
    uint32_t n = std::min<uint32_t>(ZP_NS_INFO_DATA_SIZE, static_cast<uint32_t>(blob.size()) - position);
    std::memset(data, 0, ZP_NS_INFO_DATA_SIZE);
    std::memcpy(data, blob.data() + position, n);
    info->extendedDataLength = n;
    setStatePosition(info->extendedState, position + n);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPWriteExtendedNSInfo,
            (ZPCONN conn, const ZPEntryIndex* index, ZPNSInfo* info, const uint8_t* data)) {
    if (info == nullptr || data == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Indexed x = indexedEntry(conn, index, true);
    if (x.code != 0) return x.code;
    if (info->extendedDataLength > ZP_NS_INFO_DATA_SIZE) return ZP_ERR_NS_DATA_TOO_LONG;
    auto& blob = x.entry->nsExtended[x.nameSpace];
    uint32_t position = statePosition(info->extendedState);
    // Writing may start inside the data or right at its end, but not beyond, so no gap of
    // unwritten bytes can arise.
    if (position > blob.size()) return ZP_ERR_INVALID_PARAMETER;
    // The server takes what room is left and says how much that was; a full store takes none.
    uint32_t n =
        std::min<uint32_t>(info->extendedDataLength, kMaxExtendedNSData - std::min(position, kMaxExtendedNSData));
    if (n == 0 && info->extendedDataLength != 0) return ZP_ERR_NS_DATA_TOO_LONG;
    // The data grows but does not shrink: writing over the front leaves the bytes behind it in
    // place.
    if (blob.size() < position + n) blob.resize(position + n);
    std::memcpy(blob.data() + position, data, n);
    info->extendedDataLength = n;
    setStatePosition(info->extendedState, position + n);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSetNSEntryDOSInfo,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, uint16_t searchAttributes,
             uint32_t modifyMask, const ZPDosInfo* info)) {
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = resolve(conn, dirHandle, path, nameSpace);
    if (r.code != 0) return r.code;
    // Tested against the attributes before the change. Once a call has made an entry hidden, the
    // next one must ask for hidden entries to reach it.
    if (!searchable(*r.entry, searchAttributes)) return ZP_ERR_NO_SUCH_ENTRY;
    FsEntry& e = *r.entry;
    // The directory bit is taken from the entry and not from the caller, so a file cannot be
    // turned into a directory or the reverse.
    if (modifyMask & ZP_DOS_MODIFY_ATTRIBUTES)
        e.attributes = (info->attributes & ~ZP_ATTR_DIRECTORY) | (e.directory ? ZP_ATTR_DIRECTORY : 0);
    if (modifyMask & ZP_DOS_MODIFY_CREATION) {
        e.creationDate = info->creationDate;
        e.creationTime = info->creationTime;
    }
    if (modifyMask & ZP_DOS_MODIFY_CREATOR) e.creatorId = info->creatorId;
    if (modifyMask & ZP_DOS_MODIFY_ARCHIVE) {
        e.archiveDate = info->archiveDate;
        e.archiveTime = info->archiveTime;
    }
    if (modifyMask & ZP_DOS_MODIFY_ARCHIVER) e.archiverId = info->archiverId;
    if (modifyMask & ZP_DOS_MODIFY_MODIFY) {
        e.modifyDate = info->modifyDate;
        e.modifyTime = info->modifyTime;
    }
    if (modifyMask & ZP_DOS_MODIFY_MODIFIER) e.modifierId = info->modifierId;
    if (modifyMask & ZP_DOS_MODIFY_LAST_ACCESS) e.lastAccessDate = info->lastAccessDate;
    if (modifyMask & ZP_DOS_MODIFY_RIGHTS_MASK) e.inheritedRightsMask = info->inheritedRightsMaskLow;
    // Taken as given; it is not rounded to whole blocks or compared with the data size.
    if (modifyMask & ZP_DOS_MODIFY_SPACE) e.spaceAlloc = info->spaceAlloc;
    return 0;
}

// Counts the handles made by openFile; directories opened with handle 0 are not among them.
size_t openEntryFiles() { return fileSystem().openFiles.size(); }

}  // namespace zpsim::world
