// Volumes of the simulated servers: names and numbers, information records, statistics,
// mounting, per-object disk use and restrictions, directory space and its limits, and the raw
// KRP request for the list of mounted volumes (function 22, subfunction 52), parsed from its
// bytes. The volumes themselves (names, numbers, blocks, mounted flag, directory trees) are the
// file system's; the figures the file system does not keep are here.
//
// Mounting, dismounting and changing restrictions or limits need a connection logged in as
// SUPERVISOR.
#include "volumes.h"

#include <algorithm>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "open_counts.h"
#include "server.h"
#include "svc_bindery.h"
#include "svc_paths.h"
#include "svc_server.h"

namespace zpsim::world {
namespace {

constexpr uint16_t kSectorsPerBlock = 8;  // 4096-byte blocks of 512-byte sectors

std::map<std::string, std::map<uint32_t, VolumeFigures>>& all() {
    static std::map<std::string, std::map<uint32_t, VolumeFigures>> v;
    return v;
}

// Mounts less dismounts since the reset.
int64_t mounts = 0;

[[maybe_unused]] const bool volumesReset = (onReset([] {
                                                all().clear();
                                                mounts = 0;
                                            }),
                                            true);

VolumeFigures defaultFigures(const std::string& server, const Volume& v) {
    VolumeFigures f;
    uint32_t n = v.number;
    f.removable = v.name == "ARCHIVE";
    f.totalDirEntries = static_cast<uint16_t>(4096 + 16 * n);
    f.availableDirEntries = static_cast<uint16_t>(f.totalDirEntries - v.entries.size() - n);
    f.maxDirEntriesUsed = static_cast<uint16_t>(200 + n);
    ZPExtendedVolumeInfo& e = f.extended;
    // Distinct figures in record order, so that no member can stand in for another.
    uint32_t* members = &e.volType;
    for (uint32_t i = 0; i < sizeof e / sizeof *members; ++i) members[i] = 0x01000000u * (n % 7) + 1000 * i + n;
    e.volType = 0;
    e.sectorSize = 512;
    e.sectorsPerCluster = kSectorsPerBlock;
    e.volSizeInClusters = v.totalBlocks;
    e.freeClusters = v.freeBlocks;
    e.totalDirEntries = f.totalDirEntries;
    e.unusedDirEntries = f.availableDirEntries;
    if (v.number == 0) {
        f.use[1] = {12, 340, 5120};
        f.use[2] = {1, 3, 4};
        f.restrictions[2] = 2048;
    }
    (void)server;
    return f;
}

// The 16-bit records count in larger blocks where a volume's own do not fit: a power of two
// of them, with the sectors per block to match.
struct Blocks16 {
    uint16_t sectorsPerBlock, total, available;
};

Blocks16 blocks16(const Volume& v) {
    uint32_t factor = 1;
    while (v.totalBlocks / factor > 0xFFFF) factor *= 2;
    return {static_cast<uint16_t>(kSectorsPerBlock * factor), static_cast<uint16_t>(v.totalBlocks / factor),
            static_cast<uint16_t>(v.freeBlocks / factor)};
}

// A volume of the connection's server, mounted or not, or the code that says why there is none.
struct Found {
    ZPRESULT code = 0;
    FileServer* server = nullptr;
    Volume* volume = nullptr;
};

Found anyVolume(ZPCONN conn, uint32_t number) {
    // The connection keeps its server and file system; volumes are mostly numbered in order.
    Connection* c = network().byHandle(conn);
    FileServer* server = c ? c->host : nullptr;
    ServerFileSystem* fs = c ? c->files : nullptr;
    if (server == nullptr || fs == nullptr) return {ZP_ERR_INVALID_CONNECTION, nullptr, nullptr};
    if (number < fs->volumes.size() && fs->volumes[number].number == number) return {0, server, &fs->volumes[number]};
    for (Volume& v : fs->volumes)
        if (v.number == number) return {0, server, &v};
    return {ZP_ERR_NO_SUCH_VOLUME, server, nullptr};
}

Found mounted(ZPCONN conn, uint32_t number) {
    Found f = anyVolume(conn, number);
    if (f.code == 0 && !f.volume->mounted) return {ZP_ERR_VOLUME_NOT_MOUNTED, f.server, f.volume};
    return f;
}

Volume* byName(ZPCONN conn, const char* name) {
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return nullptr;
    for (Volume& v : fs->volumes)
        if (sameName(v.name, name)) return &v;
    return nullptr;
}

VolumeFigures& figures(const Found& f) { return figuresOf(f.server->name, *f.volume); }

void putName(char* dest, size_t size, const std::string& name) {
    std::memset(dest, 0, size);
    std::memcpy(dest, name.data(), std::min(name.size(), size - 1));
}

uint32_t readLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void writeLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Answers subfunction 52: mounted volumes from the start number on, as many as the items
// fragment holds; next is the number of the first one left out, 0 when none is, and the number
// after the last one given when they fill the fragment exactly.
ZPRESULT mountedVolumeList(ServerFileSystem& fs, const uint8_t* request, uint32_t requestLength, ZPFragment* reply) {
    if (requestLength != 15 || request[0] != 0 || request[1] != 13 || request[2] != ZP_KRP_MOUNTED_VOLUMES_SUBFUNCTION)
        return ZP_ERR_BAD_KRP_REQUEST;
    uint32_t start = readLE32(request + 3), flags = readLE32(request + 7), nameSpace = readLE32(request + 11);
    if (nameSpace != 0) return ZP_ERR_NAME_SPACE_NOT_LOADED;
    if (reply[0].length < 8 || reply[0].data == nullptr || (reply[1].length > 0 && reply[1].data == nullptr))
        return ZP_ERR_INVALID_PARAMETER;
    auto* head = static_cast<uint8_t*>(reply[0].data);
    auto* items = static_cast<uint8_t*>(reply[1].data);
    std::memset(head, 0, reply[0].length);
    if (reply[1].length > 0) std::memset(items, 0, reply[1].length);
    bool names = (flags & ZP_MOUNTED_VOLUMES_WITH_NAMES) != 0;
    std::vector<const Volume*> order;
    for (const Volume& v : fs.volumes)
        if (v.mounted && v.number >= start) order.push_back(&v);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->number < b->number; });
    uint32_t count = 0, next = 0, last = 0;
    size_t at = 0;
    for (const Volume* v : order) {
        size_t size = names ? 5 + v->name.size() : 4;
        if (at + size > reply[1].length) {
            next = v->number;
            break;
        }
        writeLE32(items + at, v->number);
        if (names) {
            items[at + 4] = static_cast<uint8_t>(v->name.size());
            std::memcpy(items + at + 5, v->name.data(), v->name.size());
        }
        at += size;
        last = v->number;
        ++count;
    }
    // A reply filled to its last byte ends there: the server looks no further, so a list that
    // ends with it shows its end in an empty reply after it.
    if (count > 0 && at == reply[1].length) next = last + 1;
    writeLE32(head, count);
    writeLE32(head + 4, next);
    return 0;
}

// Blocks used by the files under a directory, its subdirectories included.
// Walked with a list of the directories still to see, not by recursion: a world file may nest
// directories as deep as a volume holds entries.
uint32_t blocksUnder(Volume& v, uint32_t directory) {
    uint32_t blocks = 0;
    std::vector<uint32_t> pending{directory};
    while (!pending.empty()) {
        uint32_t at = pending.back();
        pending.pop_back();
        for (FsEntry* e : v.children(at)) {
            if (e->directory) pending.push_back(e->number);
            else blocks += (e->spaceAlloc + v.blockSize - 1) / v.blockSize;
        }
    }
    return blocks;
}

}  // namespace

VolumeFigures& figuresOf(const std::string& server, const Volume& volume) {
    auto& volumes = all()[server];
    auto it = volumes.find(volume.number);
    if (it == volumes.end()) it = volumes.emplace(volume.number, defaultFigures(server, volume)).first;
    return it->second;
}

namespace {

Volume numberedVolume(const std::string& name, uint32_t n) {
    uint32_t total = 2048 + 64 * n;
    return emptyVolume(name, n, {kDosNameSpace}, total, total - total / (4 + n % 5));
}

}  // namespace

void addServerVolumes(const std::string& server, ServerFileSystem& fs) {
    if (server == "ZEPHRA3") {
        // Long names and numbers with gaps: the list takes three replies, and the one from
        // volume 18 on fills its 530 bytes exactly.
        for (uint32_t n = 2; n < 60; ++n) {
            if (n % 5 == 0) continue;
            std::string digits = std::to_string(n);
            size_t length = n % 3 == 0 ? 14 : 15;
            fs.volumes.push_back(numberedVolume("POOL" + std::string(length - 4 - digits.size(), '0') + digits, n));
        }
        return;
    }
    if (server != "ZEPHRA2") return;
    for (uint32_t n = 2; n < 40; ++n)
        fs.volumes.push_back(numberedVolume("VOL" + std::string(n < 10 ? "0" : "") + std::to_string(n), n));
    Volume archive = fs.volumes.back();
    archive.name = archive.entries.front().dosName = archive.entries.front().longName = "ARCHIVE";
    archive.number = 40;
    archive.totalBlocks = 32768;
    archive.freeBlocks = 30000;
    archive.mounted = false;
    fs.volumes.push_back(archive);
}

// Names and numbers -------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPGetVolumeName, (ZPCONN conn, uint32_t volume, char* name)) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    putName(name, ZP_VOLUME_NAME_BUFFER_SIZE, f.volume->name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetVolumeNumber, (ZPCONN conn, const char* name, uint16_t* volume)) {
    if (serverOfHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr || volume == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Volume* v = byName(conn, name);
    if (v == nullptr || !v->mounted) return ZP_ERR_NO_SUCH_VOLUME;
    *volume = static_cast<uint16_t>(v->number);
    return 0;
}

// Information records -----------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPGetVolumeInfoWithNumber,
            (ZPCONN conn, uint32_t volume, char* name, uint16_t* totalBlocks, uint16_t* sectorsPerBlock,
             uint16_t* availableBlocks, uint16_t* totalDirEntries, uint16_t* availableDirEntries,
             uint16_t* removable)) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (!name || !totalBlocks || !sectorsPerBlock || !availableBlocks || !totalDirEntries || !availableDirEntries ||
        !removable)
        return ZP_ERR_INVALID_PARAMETER;
    const VolumeFigures& x = figures(f);
    Blocks16 b = blocks16(*f.volume);
    putName(name, ZP_VOLUME_NAME_BUFFER_SIZE, f.volume->name);
    *totalBlocks = b.total;
    *sectorsPerBlock = b.sectorsPerBlock;
    *availableBlocks = b.available;
    *totalDirEntries = x.totalDirEntries;
    *availableDirEntries = x.availableDirEntries;
    *removable = x.removable ? 1 : 0;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetExtendedVolumeInfo, (ZPCONN conn, uint32_t volume, ZPExtendedVolumeInfo* info)) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *info = figures(f).extended;
    return 0;
}

// Statistics are kept for dismounted volumes too.
ZPSIM_WORLD(ZPRESULT, ZPGetVolumeStats, (ZPCONN conn, uint32_t volume, ZPVolumeStats* stats)) {
    Found f = anyVolume(conn, volume);
    if (f.code != 0) return f.code;
    if (stats == nullptr) return ZP_ERR_INVALID_PARAMETER;
    const Volume& v = *f.volume;
    const VolumeFigures& x = figures(f);
    ZPVolumeStats s{};
    const ServerState* state = serverState(f.server->name);
    s.systemElapsedTime = state ? state->info.serverUpTime * 18 : 0;  // ticks
    s.volumeNumber = static_cast<uint8_t>(v.number);
    s.logicalDriveNumber = static_cast<uint8_t>(v.number);
    Blocks16 b = blocks16(v);
    s.sectorsPerBlock = b.sectorsPerBlock;
    s.startingBlock = 0;
    s.totalBlocks = b.total;
    s.availableBlocks = b.available;
    s.totalDirectorySlots = x.totalDirEntries;
    s.availableDirectorySlots = x.availableDirEntries;
    s.maxDirectorySlotsUsed = x.maxDirEntriesUsed;
    s.isHashing = v.mounted ? 1 : 0;
    s.isCaching = v.mounted ? 1 : 0;
    s.isRemovable = x.removable ? 1 : 0;
    s.isMounted = v.mounted ? 1 : 0;
    std::memcpy(s.volumeName, v.name.data(), std::min(v.name.size(), sizeof s.volumeName));
    *stats = s;
    return 0;
}

// Directory space ---------------------------------------------------------------------------

namespace {

// The directories from the handle's directory up to the root, with the volume.
struct Chain {
    ZPRESULT code = 0;
    Volume* volume = nullptr;
    std::vector<uint32_t> directories;  // the handle's directory first
};

Chain chainOf(ZPCONN conn, ZPDIRHANDLE dirHandle) {
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return {ZP_ERR_INVALID_CONNECTION, nullptr, {}};
    DirectoryHandle* h = fileSystem().handle(conn, dirHandle);
    if (h == nullptr) return {ZP_ERR_BAD_DIR_HANDLE, nullptr, {}};
    Volume* v = fs->volume(h->volume);
    if (v == nullptr) return {ZP_ERR_NO_SUCH_VOLUME, nullptr, {}};
    Chain c{0, v, {}};
    for (uint32_t d = h->directory;; d = v->entry(d)->parent) {
        c.directories.push_back(d);
        if (d == 0 || v->entry(d) == nullptr) break;
    }
    return c;
}

}  // namespace

// Directory handle 0: the volume's own figures; another handle: its directory's volume, with
// what is available bounded by the limits on the way up.
ZPSIM_WORLD(ZPRESULT, ZPGetDirSpaceInfo, (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t volume, ZPDirSpaceInfo* info)) {
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Found f;
    uint32_t available = 0;
    if (dirHandle == 0) {
        f = mounted(conn, volume);
        if (f.code != 0) return f.code;
        available = f.volume->freeBlocks;
    } else {
        Chain c = chainOf(conn, dirHandle);
        if (c.code != 0) return c.code;
        f = {0, serverOfHandle(conn), c.volume};
        available = c.volume->freeBlocks;
        const auto& limits = figures(f).directoryLimits;
        for (uint32_t d : c.directories)
            if (auto it = limits.find(d); it != limits.end()) {
                uint32_t used = blocksUnder(*c.volume, d);
                available = std::min(available, it->second > used ? it->second - used : 0u);
            }
    }
    const Volume& v = *f.volume;
    const VolumeFigures& x = figures(f);
    ZPDirSpaceInfo d{};
    d.totalBlocks = v.totalBlocks;
    d.availableBlocks = available;
    d.purgeableBlocks = static_cast<uint32_t>(v.deleted.size()) * 2;
    d.notYetPurgeableBlocks = 0;
    d.totalDirEntries = x.totalDirEntries;
    d.availableDirEntries = x.availableDirEntries;
    d.reserved = 0;
    d.sectorsPerBlock = static_cast<uint8_t>(kSectorsPerBlock);
    d.volNameLength = static_cast<uint8_t>(std::min<size_t>(v.name.size(), 255));
    *info = d;
    // The name runs on past the record's field as far as its length; the whole area is written.
    auto* name = reinterpret_cast<unsigned char*>(info) + offsetof(ZPDirSpaceInfo, volName);
    std::memset(name, 0, ZP_DIR_SPACE_INFO_AREA_SIZE - offsetof(ZPDirSpaceInfo, volName));
    std::memcpy(name, v.name.data(), d.volNameLength);
    return 0;
}

// The levels with a limit, from the handle's directory up: {limit, blocks used under it}.
ZPSIM_WORLD(ZPRESULT, ZPGetDirSpaceLimitList, (ZPCONN conn, ZPDIRHANDLE dirHandle, ZPDirSpaceLimitList* list)) {
    if (list == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Chain c = chainOf(conn, dirHandle);
    if (c.code != 0) return c.code;
    Found f{0, serverOfHandle(conn), c.volume};
    const auto& limits = figures(f).directoryLimits;
    ZPDirSpaceLimitList out{};
    for (uint32_t d : c.directories) {
        auto it = limits.find(d);
        if (it == limits.end() || out.count == std::size(out.entries)) continue;
        out.entries[out.count++] = {0, it->second, blocksUnder(*c.volume, d)};
    }
    *list = out;
    return 0;
}

// A limit of 0 removes the directory's limit.
ZPSIM_WORLD(ZPRESULT, ZPSetDirSpaceLimit, (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t limit)) {
    Chain c = chainOf(conn, dirHandle);
    if (c.code != 0) return c.code;
    if (!hasConsoleRights(conn)) return ZP_ERR_ACCESS_DENIED;
    Found f{0, serverOfHandle(conn), c.volume};
    auto& limits = figures(f).directoryLimits;
    if (limit == 0) limits.erase(c.directories.front());
    else limits[c.directories.front()] = limit;
    return 0;
}

// The server grants whole blocks.
ZPSIM_WORLD(ZPRESULT, ZPSetCompressedFileSize,
            (ZPCONN conn, ZPFILEHANDLE file, uint32_t requestedSize, uint32_t* resultingSize)) {
    if (fileSystem().of(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (resultingSize == nullptr || file < 0x100 || file >= fileSystem().nextFileHandle)
        return ZP_ERR_INVALID_PARAMETER;
    uint64_t blocks = (static_cast<uint64_t>(requestedSize) + 4095) / 4096;
    *resultingSize = static_cast<uint32_t>(std::min<uint64_t>(blocks * 4096, 0xFFFFF000));
    return 0;
}

// Mounting ------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPSMMountVolume, (ZPCONN conn, const char* name, uint32_t* volume)) {
    if (serverOfHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr || volume == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    Volume* v = byName(conn, name);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    if (v->mounted) return ZP_ERR_VOLUME_ALREADY_MOUNTED;
    v->mounted = true;
    ++mounts;
    *volume = v->number;
    return 0;
}

// Directory handles on the volume go with it.
ZPSIM_WORLD(ZPRESULT, ZPSMDismountVolumeByName, (ZPCONN conn, const char* name)) {
    if (serverOfHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    Volume* v = byName(conn, name);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    if (!v->mounted) return ZP_ERR_VOLUME_NOT_MOUNTED;
    v->mounted = false;
    --mounts;
    std::string server = fileSystem().serverOf(conn);
    for (auto& [c, handles] : fileSystem().handles)
        if (fileSystem().serverOf(c) == server)
            std::erase_if(handles, [&](const DirectoryHandle& h) { return h.volume == v->number; });
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPKRPRequest,
            (ZPCONN conn, uint32_t function, uint32_t requestCount, const ZPFragment* request, uint32_t replyCount,
             ZPFragment* reply)) {
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (function != ZP_KRP_MOUNTED_VOLUMES_FUNCTION || requestCount != 1 || request == nullptr ||
        request->data == nullptr || replyCount != 2 || reply == nullptr)
        return ZP_ERR_BAD_KRP_REQUEST;
    return mountedVolumeList(*fs, static_cast<const uint8_t*>(request->data), request->length, reply);
}

// Disk use and restrictions -------------------------------------------------------------------

namespace {

// The mounted volume, and the object in the server's bindery.
Found objectOnVolume(ZPCONN conn, uint32_t volume, uint32_t objectId) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f;
    if (f.server->object(objectId) == nullptr) return {ZP_ERR_NO_SUCH_OBJECT, f.server, f.volume};
    return f;
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPGetDiskUtilization,
            (ZPCONN conn, uint32_t objectId, uint32_t volume, uint16_t* directories, uint16_t* files,
             uint16_t* blocks)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!directories || !files || !blocks) return ZP_ERR_INVALID_PARAMETER;
    auto& use = figures(f).use;
    DiskUse u = use.count(objectId) ? use[objectId] : DiskUse{};
    *directories = u.directories;
    *files = u.files;
    *blocks = u.blocks;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetObjDiskRestrictions,
            (ZPCONN conn, uint32_t volume, uint32_t objectId, uint32_t* restriction, uint32_t* inUse)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!restriction || !inUse) return ZP_ERR_INVALID_PARAMETER;
    VolumeFigures& x = figures(f);
    auto it = x.restrictions.find(objectId);
    *restriction = it == x.restrictions.end() ? kNoRestriction : it->second;
    *inUse = x.use.count(objectId) ? x.use[objectId].blocks : 0;
    return 0;
}

// *iterHandle: how many entries earlier pages gave (0 starts). An empty page ends the scan.
ZPSIM_WORLD(ZPRESULT, ZPScanVolDiskRestrictions2,
            (ZPCONN conn, uint32_t volume, uint32_t* iterHandle, ZPVolumeRestrictionList* list)) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (!iterHandle || !list) return ZP_ERR_INVALID_PARAMETER;
    ZPVolumeRestrictionList page{};
    uint32_t index = 0;
    for (const auto& [object, limit] : figures(f).restrictions) {
        if (index++ < *iterHandle) continue;
        if (page.count == std::size(page.entries)) break;
        page.entries[page.count++] = {object, limit};
    }
    *iterHandle += page.count;
    *list = page;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPRemoveObjectDiskRestrictions, (ZPCONN conn, uint32_t volume, uint32_t objectId)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!hasConsoleRights(conn)) return ZP_ERR_ACCESS_DENIED;
    if (figures(f).restrictions.erase(objectId) == 0) return ZP_ERR_NO_DISK_RESTRICTION;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSetObjectVolSpaceLimit, (ZPCONN conn, uint16_t volume, uint32_t objectId, uint32_t limit)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!hasConsoleRights(conn)) return ZP_ERR_ACCESS_DENIED;
    figures(f).restrictions[objectId] = limit;
    return 0;
}

int64_t volumeMounts() { return mounts; }

}  // namespace zpsim::world
