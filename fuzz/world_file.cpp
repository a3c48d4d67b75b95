// The world-file loader over arbitrary text: it loads the world or refuses it with one
// WorldFileError line naming the file; any other outcome (a crash, undefined behaviour, another
// exception) is a finding. A world it loads is walked through client functions that hand its
// names out in fixed-size buffers: every server opened, its bindery scanned, its volumes named.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "conn_connections.h"
#include "dispatch.h"
#include "svc_bindery.h"
#include "svc_volumes.h"
#include "world/network.h"
#include "zpsim.h"

namespace {

constexpr const char* kName = "fuzz.toml";

void walk() {
    std::vector<std::string> servers;
    {
        std::lock_guard guard(zpsim::lock());
        for (const auto& s : zpsim::world::network().servers) servers.push_back(s.name);
    }
    if (servers.empty()) std::abort();  // a world has a server
    char preferred[49];
    if (ZPCGetPrefServerName(sizeof preferred, preferred) == 0 && std::memchr(preferred, 0, sizeof preferred) == nullptr)
        std::abort();
    for (const auto& name : servers) {
        ZPCONN conn = 0;
        if (ZPCOpenConnByName(0, name.c_str(), 0, 0, 0, &conn) != 0) continue;
        uint32_t id = 0xFFFFFFFF;
        char object[49];
        uint16_t type = 0;
        uint8_t flags = 0, security = 0, properties = 0;
        for (int n = 0; n < 10000 && ZPScanObject(conn, "*", 0xFFFF, &id, object, &type, &flags, &security, &properties) == 0; ++n)
            if (std::memchr(object, 0, sizeof object) == nullptr) std::abort();
        for (uint32_t volume = 0; volume < 256; ++volume) {
            char volumeName[ZP_VOLUME_NAME_BUFFER_SIZE];
            if (ZPGetVolumeName(conn, volume, volumeName) == 0 && std::memchr(volumeName, 0, sizeof volumeName) == nullptr)
                std::abort();
        }
        ZPCCloseConn(conn);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        zpsim::loadWorldText(text, kName);
    } catch (const zpsim::WorldFileError& e) {
        std::string what = e.what();
        if (what.rfind(std::string(kName) + ":", 0) != 0 || what.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (zpsim::loadedWorld() != kName) std::abort();
    walk();
    return 0;
}
