// Entries, scripts and the call log of the simulated client.
#include <atomic>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "dispatch.h"
#include "world/secret.h"

namespace zpsim {
namespace {

struct Registry {
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<const void*, std::string> names;
    std::vector<Call> log;
    std::vector<std::function<void()>> rebuilders;
    std::function<void()> seed;
    std::atomic<bool> terminated{false};  // read without the lock by the lock-free calls
    std::string lastAfterTerminate;
};

Registry& registry() {
    static Registry* r = new Registry();  // outlives every static destructor that may call in
    return *r;
}

// The log holds what calls carried, passwords included: its bytes are wiped as it is dropped.
void clearLog() {
    for (Call& c : registry().log)
        for (Arg& a : c.args) {
            world::wipeSecret(a.text.data(), a.text.size());
            world::wipeSecret(a.unicode.data(), a.unicode.size() * sizeof(char16_t));
            world::wipeSecret(a.bytes.data(), a.bytes.size());
        }
    registry().log.clear();
}

}  // namespace

// How often the calling thread holds the world's lock in each mode, and its readers' slot.
struct WorldLock::Holding {
    int exclusive = 0;
    int shared = 0;
    size_t slot = SIZE_MAX;
};

namespace {
thread_local WorldLock::Holding holding;
std::atomic<size_t> nextSlot{0};
}  // namespace

void WorldLock::lock() {
    Holding& h = holding;
    if (h.exclusive > 0) {
        ++h.exclusive;
        return;
    }
    if (h.shared > 0) {
        std::fputs("zpsim: a read-only call asked for the world's lock exclusively\n", stderr);
        std::abort();
    }
    writers_.lock();
    writing_.store(true, std::memory_order_seq_cst);
    for (Slot& s : slots_)
        while (s.readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    h.exclusive = 1;
}

void WorldLock::unlock() {
    if (--holding.exclusive != 0) return;
    writing_.store(false, std::memory_order_release);
    writers_.unlock();
}

WorldLock::Holding& WorldLock::enterReading() {
    Holding& h = holding;
    if (h.exclusive > 0) {
        ++h.exclusive;  // within exclusive: nothing more to take
        return h;
    }
    if (h.shared++ > 0) return h;
    if (h.slot == SIZE_MAX) h.slot = nextSlot.fetch_add(1, std::memory_order_relaxed) % kSlots;
    std::atomic<int>& readers = slots_[h.slot].readers;
    while (true) {
        readers.fetch_add(1, std::memory_order_seq_cst);
        if (!writing_.load(std::memory_order_seq_cst)) return h;
        readers.fetch_sub(1, std::memory_order_seq_cst);
        std::lock_guard wait(writers_);  // until the writer is out
    }
}

void WorldLock::leaveReading(Holding& h) {
    if (h.exclusive > 0) {
        --h.exclusive;
        return;
    }
    if (--h.shared == 0) slots_[h.slot].readers.fetch_sub(1, std::memory_order_release);
}

void WorldLock::lock_shared() { enterReading(); }

void WorldLock::unlock_shared() { leaveReading(holding); }

WorldLock& lock() {
    static auto* m = new WorldLock();
    return *m;
}

namespace {
// Client functions that change nothing in the world, the log aside: they read the world, or
// write only the caller's buffers. Everything else runs exclusively.
constexpr std::string_view kReadOnly[] = {
    "ZPCGetConnInfo",
    "ZPCGetConnRefInfo",
    "ZPCGetConnAddressLength",
    "ZPCGetConnRefAddressLength",
    "ZPCGetConnAddress",
    "ZPCGetConnRefAddress",
    "ZPReadPropertyValue",
    "ZPGetVolumeName",
    "ZPGetVolumeNumber",
    "ZPExamineSemaphore",
    "ZPUSStandardUnicodeInit",
    "ZPUSStandardUnicodeRelease",
    "ZPUSUnicodeToByte",
    "ZPUSUnicodeToBytePath",
    "ZPUSByteToUnicode",
    "ZPTextUnicodeToLocalHandle",
    "ZPTextLocalToUnicodeHandle",
    "ZPTextUnicodeToLocal",
    "ZPTextLocalToUnicode",
    "ZPTextFitString",
    "ZPTextLength",
    "ZPTextByteLength",
    "ZPTextBoundedLength",
    "ZPTextCharValue",
    "ZPTextNextChar",
    "ZPTextPrevChar",
    "ZPTextBoundedCopy",
    "ZPTextCopyCount",
    "ZPTextCompare",
    "ZPTextUniLength",
    "ZPTextUniSize",
    "ZPTextUniCopy",
};

// Of those, the ones that read only their arguments and the code page (an atomic in the text
// world): they take no hold of the world's lock at all while no call is scripted or recorded.
constexpr std::string_view kLockFree[] = {
    "ZPUSUnicodeToByte", "ZPUSUnicodeToBytePath", "ZPUSByteToUnicode",   "ZPTextFitString",
    "ZPTextLength",      "ZPTextByteLength",      "ZPTextBoundedLength", "ZPTextCharValue",
    "ZPTextNextChar",    "ZPTextPrevChar",        "ZPTextBoundedCopy",   "ZPTextCopyCount",
    "ZPTextCompare",     "ZPTextUniLength",       "ZPTextUniSize",       "ZPTextUniCopy",
};

template <size_t N>
bool listed(const std::string_view (&names)[N], const std::string& name) {
    for (std::string_view r : names)
        if (r == name) return true;
    return false;
}

// Set by every script or code given for an upcoming call, until the next reset(): while it is
// clear no entry is scripted, and a lock-free call need not look at its entry.
std::atomic<bool> scriptsGiven{false};
}  // namespace

// Guards the table of entries (not what they hold): a stub finds its entry on its first call,
// which may come while other threads hold the world's lock.
static std::mutex& entriesLock() {
    static auto* m = new std::mutex();
    return *m;
}

Entry& entry(const std::string& name) {
    std::lock_guard guard(entriesLock());
    auto [it, inserted] = registry().entries.try_emplace(name);
    if (inserted) {
        it->second.name = name;
        it->second.startsClient = name == "ZPInitialize";
        it->second.readOnly = listed(kReadOnly, name);
        it->second.lockFree = it->second.readOnly && listed(kLockFree, name);
    }
    return it->second;
}

void registerAddress(const char* name, const void* address, bool returnsCode) {
    std::lock_guard guard(lock());
    registry().names[address] = name;
    entry(name).returnsCode = returnsCode;
}

// Off until a test turns it on: a program running against the world keeps no log, so it
// neither grows with each call nor keeps what a call carried (passwords included).
std::atomic<bool> recordingOn{false};

bool recording() { return recordingOn.load(std::memory_order_relaxed); }

void setRecording(bool on) {
    std::lock_guard guard(lock());
    recordingOn.store(on, std::memory_order_relaxed);
    if (!on) clearLog();
}

void record(Call call) { registry().log.push_back(std::move(call)); }

namespace {
std::atomic<size_t> afterTerminate{0};
}  // namespace

bool refusedAsTerminated(const Entry& e) {
    Registry& r = registry();
    if (!r.terminated || e.startsClient) return false;
    afterTerminate.fetch_add(1, std::memory_order_relaxed);
    r.lastAfterTerminate = e.name;
    return true;
}

bool terminatedUnderLock() { return registry().terminated; }

bool unscriptedAndRunning() {
    return !scriptsGiven.load(std::memory_order_relaxed) && !recording() &&
           !registry().terminated.load(std::memory_order_relaxed);
}

void setClientTerminated(bool terminated) { registry().terminated = terminated; }

bool clientTerminated() {
    std::lock_guard guard(lock());
    return registry().terminated;
}

size_t callsAfterTerminate() { return afterTerminate.load(std::memory_order_relaxed); }

std::string lastCallAfterTerminate() {
    std::lock_guard guard(lock());
    return registry().lastAfterTerminate;
}

void onReset(std::function<void()> rebuild) {
    std::lock_guard guard(lock());
    rebuild();
    registry().rebuilders.push_back(std::move(rebuild));
    if (registry().seed) registry().seed();
}

void setSeed(std::function<void()> seed) {
    std::lock_guard guard(lock());
    registry().seed = std::move(seed);
    registry().seed();
}

const Arg& Call::at(size_t index) const {
    if (index >= args.size()) throw std::out_of_range(name + " has no argument " + std::to_string(index));
    return args[index];
}

static const Arg& expect(const Call& c, size_t index, Arg::Kind kind, const char* what) {
    const Arg& a = c.at(index);
    if (a.kind != kind) throw std::logic_error(c.name + " argument " + std::to_string(index) + " is not " + what);
    return a;
}

int64_t Call::i(size_t index) const { return expect(*this, index, Arg::Kind::Int, "an integer").value; }
const std::string& Call::s(size_t index) const { return expect(*this, index, Arg::Kind::Text, "a local string").text; }
const std::u16string& Call::u(size_t index) const {
    return expect(*this, index, Arg::Kind::Unicode, "a Unicode string").unicode;
}
const std::vector<uint8_t>& Call::bytes(size_t index) const {
    const Arg& a = at(index);
    if (a.kind != Arg::Kind::Bytes && a.kind != Arg::Kind::Pointer)
        throw std::logic_error(name + " argument " + std::to_string(index) + " holds no bytes");
    return a.bytes;
}
bool Call::isNull(size_t index) const { return at(index).kind == Arg::Kind::Null; }

namespace detail {

const std::string& nameOf(const void* function) {
    std::lock_guard guard(lock());
    auto it = registry().names.find(function);
    if (it == registry().names.end()) throw std::logic_error("not a simulated client function");
    return it->second;
}

void addScript(const std::string& name, std::any script, int times) {
    std::lock_guard guard(lock());
    auto& e = entry(name);
    scriptsGiven.store(true, std::memory_order_relaxed);
    for (int n = 0; n < times; ++n) e.scripts.push_back(script);
}

void setAlways(const std::string& name, std::any script) {
    std::lock_guard guard(lock());
    scriptsGiven.store(true, std::memory_order_relaxed);
    entry(name).always = std::move(script);
}

std::vector<Call> callsOf(const std::string& name) {
    std::lock_guard guard(lock());
    std::vector<Call> out;
    for (const auto& c : registry().log)
        if (c.name == name) out.push_back(c);
    return out;
}

}  // namespace detail

std::vector<std::string> callNames() {
    std::lock_guard guard(lock());
    std::vector<std::string> out;
    for (const auto& c : registry().log) out.push_back(c.name);
    return out;
}

std::vector<Call> allCalls() {
    std::lock_guard guard(lock());
    return registry().log;
}

void clearCalls() {
    std::lock_guard guard(lock());
    clearLog();
}

bool isClientFunction(const std::string& name) {
    std::lock_guard guard(lock());
    std::lock_guard entries(entriesLock());
    auto it = registry().entries.find(name);
    return it != registry().entries.end() && it->second.returnsCode;
}

bool failNext(const std::string& name, int32_t code, int times) {
    std::lock_guard guard(lock());
    std::lock_guard entries(entriesLock());
    auto it = registry().entries.find(name);
    if (it == registry().entries.end() || !it->second.returnsCode) return false;
    if (times > 0) {
        scriptsGiven.store(true, std::memory_order_relaxed);
        it->second.failures.push_back({code, times});
    }
    return true;
}

size_t callCount(const std::string& name) { return detail::callsOf(name).size(); }

void reset() {
    std::lock_guard guard(lock());
    auto& r = registry();
    std::unique_lock entries(entriesLock());
    for (auto& [name, e] : r.entries) {
        e.scripts.clear();
        e.failures.clear();
        e.always.reset();
    }
    scriptsGiven.store(false, std::memory_order_relaxed);
    entries.unlock();
    for (auto& rebuild : r.rebuilders) rebuild();
    if (r.seed) r.seed();
    clearLog();
}

}  // namespace zpsim
