// The workstation's requester: its version and the directory client's, the preferred server
// and tree, the default name context, the security flags and the features it offers.
#include <algorithm>
#include <cstring>

#include "conn_connections.h"
#include "dir_context.h"
#include "dispatch.h"
#include "network.h"

namespace zpsim::world {
namespace {

Requester& requester() { return network().requester; }

// Copies the setting into size bytes with its terminator, zero-filling the rest: the client
// may write every byte it is given.
ZPRESULT putName(const std::string& value, uint32_t size, char* name) {
    if (name == nullptr || value.size() + 1 > size) return ZP_ERR_INFO_BUFFER_TOO_SMALL;
    std::memcpy(name, value.c_str(), value.size() + 1);
    std::memset(name + value.size() + 1, 0, size - value.size() - 1);
    return 0;
}

void putVersion(uint8_t* out, uint8_t value) {
    if (out != nullptr) *out = value;
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPCGetRequesterVersion, (uint8_t * major, uint8_t* minor, uint8_t* revision, uint8_t* beta)) {
    const Requester& r = requester();
    putVersion(major, r.major);
    putVersion(minor, r.minor);
    putVersion(revision, r.revision);
    putVersion(beta, r.beta);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetZPNetVersion, (uint8_t * major, uint8_t* minor, uint8_t* revision, uint8_t* beta)) {
    const Requester& r = requester();
    putVersion(major, r.netMajor);
    putVersion(minor, r.netMinor);
    putVersion(revision, r.netRevision);
    putVersion(beta, r.netBeta);
    return 0;
}

// Name settings ----------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCGetDefNameContext, (uint32_t size, char* name)) {
    return putName(requester().defaultNameContext, size, name);
}

// length: bytes of name, without a terminator.
ZPSIM_WORLD(ZPRESULT, ZPCSetDefNameContext, (uint32_t length, const char* name)) {
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    requester().defaultNameContext.assign(name, strnlen(name, length));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCGetPrefServerName, (uint32_t size, char* name)) {
    return putName(requester().preferredServer, size, name);
}

ZPSIM_WORLD(ZPRESULT, ZPCSetPrefServerName, (const char* name)) {
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    requester().preferredServer = upper(name);
    return 0;
}

// name: 516 bytes. An empty tree is none set.
ZPSIM_WORLD(ZPRESULT, ZPCGetPrefDsTreeName, (char* name, uint8_t* isSet)) {
    if (name == nullptr || isSet == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (ZPRESULT rc = putName(requester().preferredTree, 516, name)) return rc;
    *isSet = requester().preferredTree.empty() ? 0 : 1;
    return 0;
}

// length 0 clears the preferred tree.
ZPSIM_WORLD(ZPRESULT, ZPCSetPrefDsTreeName, (uint32_t length, const char* name)) {
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    requester().preferredTree = upper(std::string(name, strnlen(name, length)));
    return 0;
}

// Security and features --------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCGetSecurityFlags, (uint32_t * enabled, uint32_t* preferred, uint32_t* required)) {
    if (enabled == nullptr || preferred == nullptr || required == nullptr) return ZP_ERR_INVALID_PARAMETER;
    const Requester& r = requester();
    *enabled = r.securityEnabled;
    *preferred = r.securityPreferred;
    *required = r.securityRequired;
    return 0;
}

// Preferred flags must be enabled ones, and the required flags stay enabled.
ZPSIM_WORLD(ZPRESULT, ZPCSetSecurityFlags, (uint32_t enabled, uint32_t preferred)) {
    Requester& r = requester();
    if ((preferred & ~enabled) != 0 || (r.securityRequired & ~enabled) != 0) return ZP_ERR_INVALID_PARAMETER;
    r.securityEnabled = enabled;
    r.securityPreferred = preferred;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCQueryFeature, (uint32_t feature)) {
    const auto& offered = requester().features;
    return std::find(offered.begin(), offered.end(), feature) != offered.end() ? 0 : ZP_ERR_FEATURE_NOT_SUPPORTED;
}

}  // namespace zpsim::world
