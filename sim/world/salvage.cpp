// Deleted files of the simulated file system. A scan of a directory handle's directory starts
// with iteration value 0xFFFFFFFF and returns each deleted file with its sequence number as the
// new iteration value; the sequence, volume number and directory base name it for a purge or a
// recovery, with directory handle 0 or one of the connection's on that volume. A recovery
// without a new name takes the file's own name.
#include <algorithm>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "filesystem.h"
#include "svc_entries.h"
#include "svc_salvage.h"

namespace zpsim::world {
namespace {

// What a lookup hands to purge and recovery. With code 0, volume and file are set; with another
// code they are not to be used. The iterator points into volume->deleted, so it holds only until
// that list changes.
struct Found {
    ZPRESULT code = 0;
    Volume* volume = nullptr;
    std::vector<DeletedFile>::iterator file{};
};

Found failed(ZPRESULT code) {
    Found f;
    f.code = code;
    return f;
}

// A directory handle, when one is given, must be the connection's and on the file's volume.
Found deletedFile(ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t sequence, uint32_t volume, uint32_t dirBase,
                  const char* name) {
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return failed(ZP_ERR_INVALID_CONNECTION);
    if (dirHandle != 0) {
        const DirectoryHandle* h = fileSystem().handle(conn, dirHandle);
        if (h == nullptr) return failed(ZP_ERR_BAD_DIR_HANDLE);
        if (h->volume != volume) return failed(ZP_ERR_NO_SUCH_DELETED_FILE);
    }
    Volume* v = fs->volume(volume);
    if (v == nullptr) return failed(ZP_ERR_NO_SUCH_VOLUME);
    auto it = std::find_if(v->deleted.begin(), v->deleted.end(), [&](const DeletedFile& d) {
        return d.sequence == sequence && d.entry.parent == dirBase && name != nullptr &&
               (sameName(d.entry.dosName, name) || sameName(d.entry.longName, name));
    });
    if (it == v->deleted.end()) return failed(ZP_ERR_NO_SUCH_DELETED_FILE);
    return {0, v, it};
}

}  // namespace

// Keeps no state between calls: the position travels in *iterHandle, and the outputs are written
// only when a file is found.
ZPSIM_WORLD(ZPRESULT, ZPScanForDeletedFiles,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t* iterHandle, uint32_t* volume, uint32_t* dirBase,
             ZPDeletedFile* entry)) {
    if (iterHandle == nullptr || volume == nullptr || dirBase == nullptr || entry == nullptr)
        return ZP_ERR_INVALID_PARAMETER;
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return ZP_ERR_INVALID_CONNECTION;
    DirectoryHandle* h = fileSystem().handle(conn, dirHandle);
    if (h == nullptr) return ZP_ERR_BAD_DIR_HANDLE;
    Volume* v = fs->volume(h->volume);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    // The start value needs its own test: taken as a sequence number, it would rank above the
    // others and the scan would end at once.
    const bool first = *iterHandle == 0xFFFFFFFFu;
    for (const auto& d : v->deleted) {
        // With *iterHandle at 5, sequences up to 5 are passed over and the next higher one in the
        // list is returned, even if file 5 has since been purged. This relies on the list standing
        // in ascending sequence order.
        if (d.entry.parent != h->directory || (!first && d.sequence <= *iterHandle)) continue;
        ZPDeletedFile r;
        std::memset(&r, 0, sizeof r);
        r.parent = d.entry.parent;
        r.attributes = d.entry.attributes;
        // Holds only the low eight bits, so sequence 300 appears as 44; the full number goes back
        // through *iterHandle.
        r.uniqueID = static_cast<uint8_t>(d.sequence);
        r.flags = 0;
        r.nameSpace = d.entry.creatorNameSpace;
        const std::string& name = d.entry.name(d.entry.creatorNameSpace);
        // The length field is one byte: without the cap a name of 256 bytes would get length 0.
        r.nameLength = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
        std::memcpy(r.name, name.data(), r.nameLength);
        // Date in the upper 16 bits, time in the lower: date 0x5A21 and time 0x4800 give
        // 0x5A214800.
        r.creationDateAndTime = static_cast<uint32_t>(d.entry.creationDate) << 16 | d.entry.creationTime;
        r.ownerID = d.entry.creatorId;
        r.lastArchiveDateAndTime = static_cast<uint32_t>(d.entry.archiveDate) << 16 | d.entry.archiveTime;
        r.lastArchiverID = d.entry.archiverId;
        r.updateDateAndTime = static_cast<uint32_t>(d.entry.modifyDate) << 16 | d.entry.modifyTime;
        r.updatorID = d.entry.modifierId;
        r.fileSize = d.entry.dataSize;
        r.inheritedRightsMask = d.entry.inheritedRightsMask;
        r.lastAccessDate = d.entry.lastAccessDate;
        r.deletedTime = d.deletedTime;
        r.deletedDateAndTime = d.deletedDateAndTime;
        r.deletorID = d.deletorId;
        *entry = r;
        *iterHandle = d.sequence;
        *volume = v->number;
        *dirBase = d.entry.parent;
        return 0;
    }
    // Also the answer for a directory with no deleted files. *iterHandle keeps its value.
    return ZP_ERR_NO_MORE_DELETED_FILES;
}

ZPSIM_WORLD(ZPRESULT, ZPPurgeDeletedFile,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t iterHandle, uint32_t volume, uint32_t dirBase,
             const char* name)) {
    Found f = deletedFile(conn, dirHandle, iterHandle, volume, dirBase, name);
    if (f.code != 0) return f.code;
    f.volume->deleted.erase(f.file);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPRecoverDeletedFile,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t iterHandle, uint32_t volume, uint32_t dirBase,
             const char* deletedName, char* newName)) {
    Found f = deletedFile(conn, dirHandle, iterHandle, volume, dirBase, deletedName);
    if (f.code != 0) return f.code;
    Volume& v = *f.volume;
    FsEntry* parent = v.entry(dirBase);
    if (parent == nullptr || !parent->directory) return ZP_ERR_NO_SUCH_PATH;
    FsEntry restored = f.file->entry;
    uint8_t ns = restored.creatorNameSpace;
    if (newName != nullptr && newName[0] != 0) {
        if (std::strpbrk(newName, "\\/:") != nullptr) return ZP_ERR_INVALID_NAME;
        if (ns == kDosNameSpace) restored.dosName = restored.longName = newName;
        else restored.longName = newName;
    }
    if (v.child(dirBase, restored.name(ns), ns) != nullptr) return ZP_ERR_RECOVER_NAME_EXISTS;
    if (ns != kDosNameSpace && (newName != nullptr && newName[0] != 0))
        restored.dosName = v.dosNameFor(dirBase, restored.longName);
    else if (v.child(dirBase, restored.dosName, kDosNameSpace) != nullptr)
        restored.dosName = v.dosNameFor(dirBase, restored.longName);
    v.deleted.erase(f.file);
    v.insert(std::move(restored));
    return 0;
}

}  // namespace zpsim::world
