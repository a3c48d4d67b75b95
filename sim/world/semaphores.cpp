// Counting semaphores of the simulated servers, shared by every connection to a server.
//
// A wait takes one from the value; while the value is then negative the caller waits (up to
// its time-out, in milliseconds) for a signal, and the negative value counts the waiters. A
// waiting thread gives up the simulator's lock, so other client calls go on meanwhile. A
// semaphore goes when its last handle is closed.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>

#include "conn_connections.h"
#include "dispatch.h"
#include "open_counts.h"
#include "server.h"
#include "svc_semaphores.h"

namespace zpsim::world {
namespace {

constexpr size_t kMaxNameLength = 127;

struct Semaphore {
    std::string server;
    std::string name;
    int32_t value = 0;
    uint16_t openCount = 0;
    uint32_t grants = 0;  // signals not yet taken by a waiter
    std::condition_variable_any signalled;
};

struct Semaphores {
    std::map<ZPSEMHANDLE, std::shared_ptr<Semaphore>> handles;
    ZPSEMHANDLE nextHandle = 0x5E000001;
};

Semaphores& semaphores() {
    static Semaphores s;
    return s;
}

// Waiting threads keep their semaphore alive through a reset.
[[maybe_unused]] const bool semaphoresReset = (onReset([] { semaphores() = Semaphores(); }), true);

std::shared_ptr<Semaphore> find(const std::string& server, const std::string& name) {
    for (auto& [handle, s] : semaphores().handles)
        if (s->server == server && s->name == name) return s;
    return nullptr;
}

struct Opened {
    ZPRESULT code = 0;
    std::shared_ptr<Semaphore> semaphore;
};

// The semaphore behind a handle opened on the connection's server.
Opened opened(ZPCONN conn, ZPSEMHANDLE handle) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return {ZP_ERR_INVALID_CONNECTION, nullptr};
    auto it = semaphores().handles.find(handle);
    if (it == semaphores().handles.end() || it->second->server != server->name)
        return {ZP_ERR_NO_SUCH_SEMAPHORE, nullptr};
    return {0, it->second};
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPOpenSemaphore,
            (ZPCONN conn, const char* name, int32_t initialValue, ZPSEMHANDLE* handle, uint16_t* openCount)) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (name == nullptr || handle == nullptr || openCount == nullptr) return ZP_ERR_INVALID_PARAMETER;
    size_t length = std::strlen(name);
    if (length == 0 || length > kMaxNameLength) return ZP_ERR_INVALID_PARAMETER;
    std::shared_ptr<Semaphore> s = find(server->name, name);
    if (!s) {
        if (initialValue < 0 || initialValue > 32767) return ZP_ERR_INVALID_PARAMETER;
        s = std::make_shared<Semaphore>();
        s->server = server->name;
        s->name = name;
        s->value = initialValue;
    }
    if (s->openCount == 0xFFFF) return ZP_ERR_INVALID_PARAMETER;
    ++s->openCount;
    ZPSEMHANDLE h = semaphores().nextHandle++;
    semaphores().handles[h] = s;
    *handle = h;
    *openCount = s->openCount;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPExamineSemaphore, (ZPCONN conn, ZPSEMHANDLE handle, int16_t* value, uint16_t* openCount)) {
    Opened o = opened(conn, handle);
    if (o.code != 0) return o.code;
    if (value == nullptr || openCount == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *value = static_cast<int16_t>(o.semaphore->value);
    *openCount = o.semaphore->openCount;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPWaitOnSemaphore, (ZPCONN conn, ZPSEMHANDLE handle, uint32_t timeout)) {
    Opened o = opened(conn, handle);
    if (o.code != 0) return o.code;
    std::shared_ptr<Semaphore> s = o.semaphore;
    if (s->value <= -32768) return ZP_ERR_SEMAPHORE_OVERFLOW;
    if (--s->value >= 0) return 0;
    // The caller holds the simulator's lock once; the wait releases it and takes it back.
    bool granted = s->signalled.wait_for(lock(), std::chrono::milliseconds(timeout), [&] { return s->grants > 0; });
    if (granted) {
        --s->grants;
        return 0;
    }
    ++s->value;  // gives up its place
    return ZP_ERR_SEMAPHORE_TIMEOUT;
}

ZPSIM_WORLD(ZPRESULT, ZPSignalSemaphore, (ZPCONN conn, ZPSEMHANDLE handle)) {
    Opened o = opened(conn, handle);
    if (o.code != 0) return o.code;
    Semaphore& s = *o.semaphore;
    if (s.value >= 32767) return ZP_ERR_SEMAPHORE_OVERFLOW;
    if (++s.value <= 0) {
        ++s.grants;
        s.signalled.notify_one();
    }
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCloseSemaphore, (ZPCONN conn, ZPSEMHANDLE handle)) {
    Opened o = opened(conn, handle);
    if (o.code != 0) return o.code;
    --o.semaphore->openCount;
    semaphores().handles.erase(handle);
    return 0;
}

size_t openSemaphoreHandles() { return semaphores().handles.size(); }

}  // namespace zpsim::world
