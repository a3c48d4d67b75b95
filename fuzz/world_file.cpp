// The world-file loader over arbitrary text: it loads the world or refuses it with one
// WorldFileError line naming the file; any other outcome (a crash, undefined behaviour, another
// exception) is a finding. A world it loads is walked through client functions that hand its
// names out in fixed-size buffers: every server opened, its bindery scanned, its volumes named.
// The loader runs where World.load runs it, on a thread with a Java thread's 1 MiB stack.
#include <pthread.h>

#include <condition_variable>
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
    if (ZPCGetPrefServerName(sizeof preferred, preferred) == 0 &&
        std::memchr(preferred, 0, sizeof preferred) == nullptr)
        std::abort();
    for (const auto& name : servers) {
        ZPCONN conn = 0;
        if (ZPCOpenConnByName(0, name.c_str(), 0, 0, 0, &conn) != 0) continue;
        uint32_t id = 0xFFFFFFFF;
        char object[49];
        uint16_t type = 0;
        uint8_t flags = 0, security = 0, properties = 0;
        for (int n = 0;
             n < 10000 && ZPScanObject(conn, "*", 0xFFFF, &id, object, &type, &flags, &security, &properties) == 0; ++n)
            if (std::memchr(object, 0, sizeof object) == nullptr) std::abort();
        for (uint32_t volume = 0; volume < 256; ++volume) {
            char volumeName[ZP_VOLUME_NAME_BUFFER_SIZE];
            if (ZPGetVolumeName(conn, volume, volumeName) == 0 &&
                std::memchr(volumeName, 0, sizeof volumeName) == nullptr)
                std::abort();
        }
        ZPCCloseConn(conn);
    }
}

void load(const std::string& text) {
    try {
        zpsim::loadWorldText(text, kName);
    } catch (const zpsim::WorldFileError& e) {
        std::string what = e.what();
        if (what.rfind(std::string(kName) + ":", 0) != 0 || what.find('\n') != std::string::npos) std::abort();
        return;
    }
    if (zpsim::loadedWorld() != kName) std::abort();
    walk();
}

}  // namespace

// One thread with that stack for the whole run, handed one input at a time.
class Loader {
public:
    Loader() {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 1 << 20);
        pthread_t thread;
        if (pthread_create(&thread, &attributes, &Loader::serve, this) != 0) std::abort();
        pthread_attr_destroy(&attributes);
        pthread_detach(thread);
    }

    void run(const std::string& text) {
        std::unique_lock lock(mutex_);
        input_ = &text;
        changed_.notify_all();
        changed_.wait(lock, [&] { return input_ == nullptr; });
    }

private:
    static void* serve(void* self) {
        auto* loader = static_cast<Loader*>(self);
        std::unique_lock lock(loader->mutex_);
        for (;;) {
            loader->changed_.wait(lock, [&] { return loader->input_ != nullptr; });
            load(*loader->input_);
            loader->input_ = nullptr;
            loader->changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::string* input_ = nullptr;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader* loader = new Loader();
    loader->run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
