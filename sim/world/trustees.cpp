// Trustees of the simulated file system and the rights they give.
//
// Paths are in the current name space of the handle and path (currentNameSpace). Effective rights walk from the volume
// root to the entry: at each level the rights so far are filtered by the entry's inherited rights mask, and a trustee
// assignment of the object there replaces them. A supervisor right grants every right and passes every mask; SUPERVISOR
// (object 1) has it everywhere.
#include <algorithm>
#include <cstring>
#include <optional>

#include "conn_connections.h"
#include "dispatch.h"
#include "filesystem.h"
#include "network.h"
#include "svc_trustees.h"

namespace zpsim::world {
namespace {

// Reads and changes the trustee lists kept on file system entries, and works out the rights they
// give an object. The calls that take a path resolve it to a volume and an entry first, and hand
// back the resolver's error code unchanged. A new assignment or a removal goes through the volume,
// while new rights for an object already listed are written in place. The two scans keep their
// position in the caller's iterHandle, so nothing is remembered here between calls.
constexpr size_t kMaxTrustees = 64;
constexpr uint32_t kSupervisorId = 1;

Resolved inCurrentNameSpace(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path) {
    return resolve(conn, dirHandle, path, currentNameSpace(conn, dirHandle, path));
}

// Also false when the handle has no connection or the connection has no server, so callers report
// all of these as ZP_ERR_NO_SUCH_OBJECT.
bool knownObject(ZPCONN conn, uint32_t objectId) {
    Connection* c = network().byHandle(conn);
    FileServer* s = c ? network().serverOf(*c) : nullptr;
    return s != nullptr && s->object(objectId) != nullptr;
}

// Say the root assigns 0x0B, none of it the supervisor bit. A directory below with mask 0x09 and
// no assignment leaves 0x09; a file in it that assigns 0x02 ends at 0x02, since an assignment
// replaces the rights and adds nothing to them.
uint16_t effectiveRights(Volume& v, const FsEntry& target, uint32_t objectId) {
    constexpr uint16_t kEverything = ZP_RIGHTS_ALL | ZP_RIGHT_SUPERVISOR;
    if (objectId == kSupervisorId) return kEverything;
    std::vector<const FsEntry*> chain;
    // Climbs from the target to entry 0, the root. A parent that is not found ends the climb as a
    // null, which the loop below skips.
    for (const FsEntry* e = &target;; e = v.entry(e->parent)) {
        chain.push_back(e);
        if (e == nullptr || e->number == 0) break;
    }
    uint16_t rights = 0;
    // Backwards, because the chain was gathered from the target up and rights flow from the root
    // down.
    for (size_t i = chain.size(); i-- > 0;) {
        const FsEntry* e = chain[i];
        if (e == nullptr) continue;
        // The mask comes before the entry's own assignments, so it cuts only what is inherited.
        // The root inherits nothing and its mask is not applied.
        if (e->number != 0 && !(rights & ZP_RIGHT_SUPERVISOR)) rights &= e->inheritedRightsMask;
        for (const auto& t : e->trustees)
            if (t.objectId == objectId) rights = t.rights;
    }
    return (rights & ZP_RIGHT_SUPERVISOR) ? kEverything : rights;
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPScanForTrustees,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint32_t* iterHandle, uint16_t* entryCount,
             ZPTrusteeReply* reply, uint32_t)) {
    if (iterHandle == nullptr || entryCount == nullptr || reply == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = inCurrentNameSpace(conn, dirHandle, path);
    if (r.code != 0) return r.code;
    const auto& trustees = r.entry->trustees;
    uint32_t start = *iterHandle;
    // Also the answer on the first call for an entry without trustees. If a reply held 20, then 45
    // trustees would come as 20, 20 and 5, and the fourth call would end here.
    if (start >= trustees.size()) return ZP_ERR_NO_MORE_TRUSTEES;
    std::memset(reply, 0, sizeof *reply);
    size_t n = std::min<size_t>(trustees.size() - start, ZP_TRUSTEES_PER_REPLY);
    for (size_t i = 0; i < n; ++i) {
        reply->entries[i].objectId = trustees[start + i].objectId;
        reply->entries[i].rights = trustees[start + i].rights;
    }
    *entryCount = static_cast<uint16_t>(n);
    *iterHandle = start + static_cast<uint32_t>(n);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPAddTrustee,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint32_t objectId, uint16_t rights)) {
    Resolved r = inCurrentNameSpace(conn, dirHandle, path);
    if (r.code != 0) return r.code;
    if (!knownObject(conn, objectId)) return ZP_ERR_NO_SUCH_OBJECT;
    auto& trustees = r.entry->trustees;
    // An object already listed gets its new rights here, before the limit is checked, so this
    // works on a full list too.
    for (auto& t : trustees)
        if (t.objectId == objectId) {
            t.rights = rights;
            return 0;
        }
    if (trustees.size() >= kMaxTrustees) return ZP_ERR_TRUSTEE_LIST_FULL;
    r.volume->appendTrustee(*r.entry, {objectId, rights});
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDeleteTrustee, (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint32_t objectId)) {
    Resolved r = inCurrentNameSpace(conn, dirHandle, path);
    if (r.code != 0) return r.code;
    return r.volume->removeTrustee(*r.entry, objectId) > 0 ? 0 : ZP_ERR_NO_SUCH_TRUSTEE;
}

ZPSIM_WORLD(ZPRESULT, ZPGetEffectiveRights, (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint16_t* rights)) {
    if (rights == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = inCurrentNameSpace(conn, dirHandle, path);
    if (r.code != 0) return r.code;
    Connection* c = network().byHandle(conn);
    // Object 0 stands for nobody logged in: the call succeeds and reports no rights.
    uint32_t object = c && c->loggedInObject ? *c->loggedInObject : 0;
    *rights = object == 0 ? 0 : effectiveRights(*r.volume, *r.entry, object);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetObjectEffectiveRights,
            (ZPCONN conn, uint32_t objectId, ZPDIRHANDLE dirHandle, const char* path, uint16_t* rights)) {
    if (rights == nullptr) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = inCurrentNameSpace(conn, dirHandle, path);
    if (r.code != 0) return r.code;
    if (!knownObject(conn, objectId)) return ZP_ERR_NO_SUCH_OBJECT;
    *rights = effectiveRights(*r.volume, *r.entry, objectId);
    return 0;
}

// Gives one assignment a call; iterHandle counts those already given, and each call searches again
// from the start.
ZPSIM_WORLD(ZPRESULT, ZPScanObjectTrusteePaths,
            (ZPCONN conn, uint32_t objectId, uint32_t volumeNumber, uint16_t* iterHandle, uint8_t* rights,
             char* path)) {
    if (iterHandle == nullptr || rights == nullptr || path == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ServerFileSystem* fs = fileSystem().of(conn);
    if (fs == nullptr) return ZP_ERR_INVALID_CONNECTION;
    Volume* v = fs->volume(volumeNumber);
    if (v == nullptr) return ZP_ERR_NO_SUCH_VOLUME;
    if (!knownObject(conn, objectId)) return ZP_ERR_NO_SUCH_OBJECT;
    // The object's assignments in the order of the volume's entries (from the index of them),
    // then those deleted files keep until purged: the server has no path for those and gives an
    // empty one.
    std::optional<uint32_t> number;
    uint16_t assigned = 0;
    bool found = false;
    size_t skip = *iterHandle;
    if (auto of = v->trusteeOf.find(objectId); of != v->trusteeOf.end()) {
        for (auto it = of->second.begin(); !found && it != of->second.end(); ++it) {
            const FsEntry* e = v->entry(it->second);
            if (e == nullptr) continue;
            for (const auto& t : e->trustees)
                if (t.objectId == objectId && skip-- == 0) {
                    number = e->number;
                    assigned = t.rights;
                    found = true;
                    break;
                }
        }
    }
    // Goes on with what is left of skip: after three live assignments, iterHandle 3 gives the
    // first deleted one.
    for (auto d = v->deleted.begin(); !found && d != v->deleted.end(); ++d)
        for (const auto& t : d->entry.trustees)
            if (t.objectId == objectId && skip-- == 0) {
                assigned = t.rights;
                found = true;
                break;
            }
    if (!found) return ZP_ERR_NO_MORE_TRUSTEES;
    std::string dos = number ? v->pathOf(*number, kDosNameSpace) : std::string();
    // The caller's buffer must hold 260 bytes whatever the path's length; a longer path is cut to
    // 259 and stays terminated.
    std::memset(path, 0, 260);
    std::memcpy(path, dos.data(), std::min<size_t>(dos.size(), 259));
    *rights = static_cast<uint8_t>(assigned);
    *iterHandle = static_cast<uint16_t>(*iterHandle + 1);
    return 0;
}

}  // namespace zpsim::world
