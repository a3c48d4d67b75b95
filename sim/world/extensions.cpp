// Registered KRP extensions of the simulated servers, with their query data. ZEPHRA_ECHO
// answers a request with the request itself; the others take no requests.
#include <cstring>
#include <map>
#include <vector>

#include "conn_connections.h"
#include "dispatch.h"
#include "server.h"
#include "svc_semaphores.h"

namespace zpsim::world {
namespace {

constexpr uint32_t kScanStart = 0xFFFFFFFF;

struct Extension {
    uint32_t id;
    std::string name;
    uint8_t major, minor, revision;
    std::string query;  // at most 32 bytes, zero-padded
    bool echoes;
};

// The list has to stay in ascending ID order, because a scan takes the first entry above the
// caller's ID. Names have to be in upper case, because the lookup by name converts only the
// caller's name.
const std::vector<Extension>& extensions() {
    static const std::vector<Extension> list = {
        {0x0101, "ZEPHRA_ECHO", 1, 2, 3, "replies with the request", true},
        {0x0207, "BACKUP_AGENT", 2, 0, 11, "backup agent: sessions 0 of 4", false},
        {0x0A00, "LOAD_MONITOR", 4, 1, 0, "load average 0.25", false},
    };
    return list;
}

// The query buffer is written to its full size: shorter data ends in zeros, while data of the full
// size has no terminator.
void putInfo(const Extension& e, uint32_t* id, uint8_t* major, uint8_t* minor, uint8_t* revision, uint8_t* query) {
    *id = e.id;
    *major = e.major;
    *minor = e.minor;
    *revision = e.revision;
    std::memset(query, 0, ZP_KRP_EXTENSION_QUERY_DATA_SIZE);
    std::memcpy(query, e.query.data(), std::min(e.query.size(), ZP_KRP_EXTENSION_QUERY_DATA_SIZE));
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPGetKRPExtensionInfoByName,
            (ZPCONN conn, const char* name, uint32_t* id, uint8_t* major, uint8_t* minor, uint8_t* revision,
             uint8_t* query)) {
    if (serverOfHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (!name || !id || !major || !minor || !revision || !query) return ZP_ERR_INVALID_PARAMETER;
    for (const Extension& e : extensions())
        if (e.name == upper(name)) {
            putInfo(e, id, major, minor, revision, query);
            return 0;
        }
    return ZP_ERR_NO_SUCH_KRP_EXTENSION;
}

// *id: kScanStart begins the scan; then the extension with the next higher ID.
ZPSIM_WORLD(ZPRESULT, ZPScanKRPExtensions,
            (ZPCONN conn, uint32_t* id, char* name, uint8_t* major, uint8_t* minor, uint8_t* revision,
             uint8_t* query)) {
    if (serverOfHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (!id || !name || !major || !minor || !revision || !query) return ZP_ERR_INVALID_PARAMETER;
    for (const Extension& e : extensions()) {
        // The ID passed in needn't be a registered one: 0x0150 leads to 0x0207 just as 0x0101
        // does, and 0x0A00 ends the scan. putInfo stores the new ID in *id, so the caller
        // continues by passing it back unchanged.
        if (*id != kScanStart && e.id <= *id) continue;
        putInfo(e, id, major, minor, revision, query);
        std::memset(name, 0, ZP_KRP_EXTENSION_NAME_BUFFER_SIZE);
        // One byte is held back so that even a shortened name ends in a zero.
        std::memcpy(name, e.name.c_str(), std::min(e.name.size(), ZP_KRP_EXTENSION_NAME_BUFFER_SIZE - 1));
        return 0;
    }
    return ZP_ERR_NO_MORE_KRP_EXTENSIONS;
}

ZPSIM_WORLD(ZPRESULT, ZPKRPExtensionRequest,
            (ZPCONN conn, uint32_t id, const uint8_t* request, uint16_t requestLength, uint8_t* reply,
             uint16_t* replyLength)) {
    if (serverOfHandle(conn) == nullptr) return ZP_ERR_INVALID_CONNECTION;
    // *replyLength is the size of the buffer on entry and the length of the reply on success. A
    // null buffer is accepted if its length is 0.
    if (replyLength == nullptr || (request == nullptr && requestLength > 0) || (reply == nullptr && *replyLength > 0))
        return ZP_ERR_INVALID_PARAMETER;
    for (const Extension& e : extensions()) {
        if (e.id != id) continue;
        if (!e.echoes) return ZP_ERR_INVALID_PARAMETER;
        // Checked before the buffer is cleared, so a reply that doesn't fit leaves the buffer and
        // its length as they were.
        if (requestLength > *replyLength) return ZP_ERR_KRP_EXTENSION_REPLY_TOO_LONG;
        if (*replyLength > 0) std::memset(reply, 0, *replyLength);  // the whole buffer is the server's
        // The two buffers must not overlap, since the reply has been cleared by the time the
        // request is read.
        if (requestLength > 0) std::memcpy(reply, request, requestLength);
        *replyLength = requestLength;
        return 0;
    }
    return ZP_ERR_NO_SUCH_KRP_EXTENSION;
}

}  // namespace zpsim::world
