// Volumes of the simulated servers: names and numbers, information records, statistics,
// mounting, per-object disk use and restrictions, and the raw KRP request for the list of
// mounted volumes (function 22, subfunction 52), parsed from its bytes.
//
// Mounting, dismounting and changing restrictions need a connection logged in as SUPERVISOR.
#include "volumes.h"

#include <algorithm>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "server.h"
#include "svc_bindery.h"
#include "svc_paths.h"
#include "svc_server.h"

namespace zpsim::world {
namespace {

std::map<std::string, ServerVolumes>& all() {
    static std::map<std::string, ServerVolumes> v;
    return v;
}

Volume makeVolume(uint32_t number, const std::string& name, uint16_t totalBlocks) {
    Volume v;
    v.number = number;
    v.name = name;
    v.totalBlocks = totalBlocks;
    v.availableBlocks = static_cast<uint16_t>(totalBlocks - totalBlocks / (4 + number % 5));
    v.totalDirEntries = static_cast<uint16_t>(4096 + 16 * number);
    v.availableDirEntries = static_cast<uint16_t>(v.totalDirEntries - 100 - number);
    v.maxDirEntriesUsed = static_cast<uint16_t>(200 + number);
    ZPExtendedVolumeInfo& e = v.extended;
    // Distinct figures in record order, so that no member can stand in for another.
    uint32_t* members = &e.volType;
    for (uint32_t i = 0; i < sizeof e / sizeof *members; ++i) members[i] = 0x01000000u * (number % 7) + 1000 * i + number;
    e.volType = 0;
    e.sectorSize = 512;
    e.sectorsPerCluster = v.sectorsPerBlock;
    e.volSizeInClusters = totalBlocks;
    e.freeClusters = v.availableBlocks;
    return v;
}

ServerVolumes defaultVolumes(const std::string& server) {
    ServerVolumes s;
    if (server == "ZEPHRA1") {
        s.volumes.push_back(makeVolume(0, "SYS", 51200));
        s.volumes.push_back(makeVolume(1, "DATA", 64000));
        for (uint32_t n = 2; n < 40; ++n) s.volumes.push_back(makeVolume(n, "VOL" + std::string(n < 10 ? "0" : "") + std::to_string(n), static_cast<uint16_t>(2048 + 64 * n)));
        Volume archive = makeVolume(40, "ARCHIVE", 32768);
        archive.mounted = false;
        archive.removable = true;
        s.volumes.push_back(archive);
    } else {
        s.volumes.push_back(makeVolume(0, "SYS", 25600));
        if (server == "ZEPHRA2") s.volumes.push_back(makeVolume(1, "DATA", 30000));
    }
    Volume& sys = s.volumes[0];
    sys.use[1] = {12, 340, 5120};
    sys.use[2] = {1, 3, 4};
    sys.restrictions[2] = 2048;
    return s;
}

[[maybe_unused]] const bool volumesReset = (onReset([] { all().clear(); }), true);

// A mounted volume of the connection's server, or the code that says why there is none.
struct Found {
    ZPRESULT code = 0;
    FileServer* server = nullptr;
    Volume* volume = nullptr;
};

Found mounted(ZPCONN conn, uint32_t number) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return {ZP_ERR_INVALID_CONNECTION, nullptr, nullptr};
    Volume* v = volumesOf(server->name).byNumber(number);
    if (v == nullptr) return {ZP_ERR_NO_SUCH_VOLUME, server, nullptr};
    if (!v->mounted) return {ZP_ERR_VOLUME_NOT_MOUNTED, server, v};
    return {0, server, v};
}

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
// fragment holds; next is the number after the last one given while more follow.
ZPRESULT mountedVolumeList(const std::string& server, const uint8_t* request, uint32_t requestLength,
                           ZPFragment* reply) {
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
    uint32_t count = 0, next = 0;
    size_t at = 0;
    for (const Volume& v : volumesOf(server).volumes) {
        if (!v.mounted || v.number < start) continue;
        size_t size = names ? 5 + v.name.size() : 4;
        if (at + size > reply[1].length) {
            next = v.number;
            break;
        }
        writeLE32(items + at, v.number);
        if (names) {
            items[at + 4] = static_cast<uint8_t>(v.name.size());
            std::memcpy(items + at + 5, v.name.data(), v.name.size());
        }
        at += size;
        ++count;
    }
    writeLE32(head, count);
    writeLE32(head + 4, next);
    return 0;
}

}  // namespace

Volume* ServerVolumes::byNumber(uint32_t number) {
    for (auto& v : volumes)
        if (v.number == number) return &v;
    return nullptr;
}

Volume* ServerVolumes::byName(const std::string& wanted) {
    std::string name = upper(wanted);
    for (auto& v : volumes)
        if (v.name == name) return &v;
    return nullptr;
}

ServerVolumes& volumesOf(const std::string& serverName) {
    std::string name = upper(serverName);
    auto it = all().find(name);
    if (it == all().end()) it = all().emplace(name, defaultVolumes(name)).first;
    return it->second;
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
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr || volume == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Volume* v = volumesOf(server->name).byName(name);
    if (v == nullptr || !v->mounted) return ZP_ERR_NO_SUCH_VOLUME;
    *volume = static_cast<uint16_t>(v->number);
    return 0;
}

// Information records -----------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPGetVolumeInfoWithNumber,
            (ZPCONN conn, uint32_t volume, char* name, uint16_t* totalBlocks, uint16_t* sectorsPerBlock,
             uint16_t* availableBlocks, uint16_t* totalDirEntries, uint16_t* availableDirEntries, uint16_t* removable)) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (!name || !totalBlocks || !sectorsPerBlock || !availableBlocks || !totalDirEntries || !availableDirEntries ||
        !removable)
        return ZP_ERR_INVALID_PARAMETER;
    const Volume& v = *f.volume;
    putName(name, ZP_VOLUME_NAME_BUFFER_SIZE, v.name);
    *totalBlocks = v.totalBlocks;
    *sectorsPerBlock = v.sectorsPerBlock;
    *availableBlocks = v.availableBlocks;
    *totalDirEntries = v.totalDirEntries;
    *availableDirEntries = v.availableDirEntries;
    *removable = v.removable ? 1 : 0;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetExtendedVolumeInfo, (ZPCONN conn, uint32_t volume, ZPExtendedVolumeInfo* info)) {
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *info = f.volume->extended;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetVolumeStats, (ZPCONN conn, uint32_t volume, ZPVolumeStats* stats)) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (stats == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Volume* v = volumesOf(server->name).byNumber(volume);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    ZPVolumeStats s{};
    const ServerState* state = serverState(server->name);
    s.systemElapsedTime = state ? state->info.serverUpTime * 18 : 0;  // ticks
    s.volumeNumber = static_cast<uint8_t>(v->number);
    s.logicalDriveNumber = static_cast<uint8_t>(v->number);
    s.sectorsPerBlock = v->sectorsPerBlock;
    s.startingBlock = 0;
    s.totalBlocks = v->totalBlocks;
    s.availableBlocks = v->availableBlocks;
    s.totalDirectorySlots = v->totalDirEntries;
    s.availableDirectorySlots = v->availableDirEntries;
    s.maxDirectorySlotsUsed = v->maxDirEntriesUsed;
    s.isHashing = v->mounted ? 1 : 0;
    s.isCaching = v->mounted ? 1 : 0;
    s.isRemovable = v->removable ? 1 : 0;
    s.isMounted = v->mounted ? 1 : 0;
    std::memcpy(s.volumeName, v->name.data(), std::min(v->name.size(), sizeof s.volumeName));
    *stats = s;
    return 0;
}

// Directory handle 0: the volume's own figures.
ZPSIM_WORLD(ZPRESULT, ZPGetDirSpaceInfo, (ZPCONN conn, ZPDIRHANDLE dirHandle, uint32_t volume, ZPDirSpaceInfo* info)) {
    if (dirHandle != 0) return ZP_ERR_NOT_SIMULATED;
    Found f = mounted(conn, volume);
    if (f.code != 0) return f.code;
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    const Volume& v = *f.volume;
    ZPDirSpaceInfo d{};
    d.totalBlocks = v.totalBlocks;
    d.availableBlocks = v.availableBlocks;
    d.purgeableBlocks = v.totalBlocks / 64u;
    d.notYetPurgeableBlocks = v.totalBlocks / 128u;
    d.totalDirEntries = v.totalDirEntries;
    d.availableDirEntries = v.availableDirEntries;
    d.reserved = 0;
    d.sectorsPerBlock = static_cast<uint8_t>(v.sectorsPerBlock);
    d.volNameLength = static_cast<uint8_t>(std::min(v.name.size(), sizeof d.volName));
    std::memcpy(d.volName, v.name.data(), d.volNameLength);
    *info = d;
    return 0;
}

// Mounting ------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPSMMountVolume, (ZPCONN conn, const char* name, uint32_t* volume)) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr || volume == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    Volume* v = volumesOf(server->name).byName(name);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    if (v->mounted) return ZP_ERR_VOLUME_ALREADY_MOUNTED;
    v->mounted = true;
    *volume = v->number;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSMDismountVolumeByName, (ZPCONN conn, const char* name)) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    Volume* v = volumesOf(server->name).byName(name);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    if (!v->mounted) return ZP_ERR_VOLUME_NOT_MOUNTED;
    v->mounted = false;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPKRPRequest,
            (ZPCONN conn, uint32_t function, uint32_t requestCount, const ZPFragment* request, uint32_t replyCount,
             ZPFragment* reply)) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (function != ZP_KRP_MOUNTED_VOLUMES_FUNCTION || requestCount != 1 || request == nullptr ||
        request->data == nullptr || replyCount != 2 || reply == nullptr)
        return ZP_ERR_BAD_KRP_REQUEST;
    return mountedVolumeList(server->name, static_cast<const uint8_t*>(request->data), request->length, reply);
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
            (ZPCONN conn, uint32_t objectId, uint32_t volume, uint16_t* directories, uint16_t* files, uint16_t* blocks)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!directories || !files || !blocks) return ZP_ERR_INVALID_PARAMETER;
    DiskUse use = f.volume->use.count(objectId) ? f.volume->use[objectId] : DiskUse{};
    *directories = use.directories;
    *files = use.files;
    *blocks = use.blocks;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetObjDiskRestrictions,
            (ZPCONN conn, uint32_t volume, uint32_t objectId, uint32_t* restriction, uint32_t* inUse)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!restriction || !inUse) return ZP_ERR_INVALID_PARAMETER;
    auto it = f.volume->restrictions.find(objectId);
    *restriction = it == f.volume->restrictions.end() ? kNoRestriction : it->second;
    *inUse = f.volume->use.count(objectId) ? f.volume->use[objectId].blocks : 0;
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
    for (const auto& [object, limit] : f.volume->restrictions) {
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
    if (f.volume->restrictions.erase(objectId) == 0) return ZP_ERR_NO_DISK_RESTRICTION;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSetObjectVolSpaceLimit, (ZPCONN conn, uint16_t volume, uint32_t objectId, uint32_t limit)) {
    Found f = objectOnVolume(conn, volume, objectId);
    if (f.code != 0) return f.code;
    if (!hasConsoleRights(conn)) return ZP_ERR_ACCESS_DENIED;
    f.volume->restrictions[objectId] = limit;
    return 0;
}

}  // namespace zpsim::world
