// How a simulated client function runs: record the call, then a script, the world, or
// ZP_ERR_NOT_SIMULATED. Used by the generated stubs and by the world's implementations.
#pragma once

#include <any>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>

#include "zpsim.h"

namespace zpsim {

// A code for the next `times` calls (failNext): a count, not a copy per call.
struct Failures {
    int32_t code;
    int times;
};

struct Entry {
    std::string name;
    std::any world;                     // std::function<F>: the world's behaviour
    void (*worldFunction)() = nullptr;  // the same behaviour's F*, called without a copy
    std::any always;                    // std::function<F>: a script for every call
    std::deque<std::any> scripts;       // std::function<F>: one per upcoming call
    std::deque<Failures> failures;      // codes for the upcoming calls, set by name (failNext)
    bool returnsCode = false;           // the function returns a completion code
    bool startsClient = false;          // ZPInitialize: the one call a terminated client takes
    bool readOnly = false;              // changes nothing in the world: may run beside others
    bool lockFree = false;              // reads nothing the world's lock guards: needs no hold of it
    // Whether a script or a code waits for the next call. Under lock().
    bool scripted() const { return always.has_value() || !scripts.empty() || !failures.empty(); }
};

// The world's lock, taken as a server would: calls that change the world (and every scripted or
// recorded call) exclusively, read-only calls shared. A thread holding it may take it again, in
// the same mode or shared within exclusive (world code calling back in, tests holding it around
// calls); asking for it exclusively while holding it shared would deadlock and aborts instead.
class WorldLock {
public:
    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();
    // lock_shared and unlock_shared for one call, with one look-up of the thread's hold.
    struct Holding;
    Holding& enterReading();
    void leaveReading(Holding& h);

private:
    // Readers count themselves in slots of their own cache line, so that readers on many cores
    // do not all write one counter; a writer raises its flag, then waits for every slot to empty.
    struct alignas(64) Slot {
        std::atomic<int> readers{0};
    };
    static constexpr size_t kSlots = 64;
    Slot slots_[kSlots];
    std::atomic<bool> writing_{false};
    std::mutex writers_;  // held by the writer in; readers that meet its flag wait on it
};

WorldLock& lock();
Entry& entry(const std::string& name);
void registerAddress(const char* name, const void* address, bool returnsCode);
void record(Call call);
// Whether the client is terminated (between ZPTerminate and the next successful ZPInitialize);
// a call then is counted and refused. Under lock().
bool refusedAsTerminated(const Entry& e);
// Whether the client is terminated. Under lock(), shared or not.
bool terminatedUnderLock();
// Whether a call may go straight to the world: nothing scripted since the last reset(), nothing
// recorded, the client not terminated. Without the lock.
bool unscriptedAndRunning();
// The world's ZPInitialize and ZPTerminate: the client's state made anew, or gone. Under lock().
void setClientTerminated(bool terminated);
// Whether calls are being recorded (setRecording); the stubs capture nothing otherwise.
bool recording();
// Runs after every reset(), to rebuild a family's part of the world.
void onReset(std::function<void()> rebuild);
// Runs after the rebuilders on every reset() (and again when a family registers later): lays a
// loaded world file over what they built.
void setSeed(std::function<void()> seed);

template <class T>
Arg capture(T value) {
    Arg a;
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        a.kind = Arg::Kind::Int;
        a.value = static_cast<int64_t>(value);
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (value == nullptr) return a;
        a.address = reinterpret_cast<uintptr_t>(value);
        constexpr bool input = std::is_const_v<std::remove_pointer_t<T>>;
        if constexpr (std::is_same_v<P, char> || std::is_same_v<P, zpunicode>) {
            if constexpr (!input) {
                a.kind = Arg::Kind::Pointer;  // an output buffer: its contents are not text yet
            } else if constexpr (std::is_same_v<P, char>) {
                a.kind = Arg::Kind::Text;
                a.text = value;
            } else {
                a.kind = Arg::Kind::Unicode;
                a.unicode = value;
            }
        } else if constexpr (std::is_void_v<P> || std::is_function_v<P> || std::is_pointer_v<P>) {
            a.kind = Arg::Kind::Pointer;
        } else {
            a.kind = input ? Arg::Kind::Bytes : Arg::Kind::Pointer;
            const auto* p = reinterpret_cast<const uint8_t*>(value);
            a.bytes.assign(p, p + sizeof(P));
        }
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "unsupported argument type");
        a.kind = Arg::Kind::Bytes;
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        a.bytes.assign(p, p + sizeof(T));
    }
    return a;
}

template <class F>
struct Invoker;

template <class R, class... A>
struct Invoker<R(A...)> {
    using World = R (*)(A...);

    // No C++ exception leaves a client function: a failed allocation is the client's
    // out-of-memory code, any other failure a fault of the simulator, said on standard error.
    static R run(Entry& e, A... args) noexcept {
        try {
            return runWorld(e, args...);
        } catch (const std::bad_alloc&) {
            return failed(ZP_ERR_OUT_OF_MEMORY);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "zpsim: %s: %s\n", e.name.c_str(), x.what());
        } catch (...) {
            std::fprintf(stderr, "zpsim: %s failed\n", e.name.c_str());
        }
        return failed(ZP_ERR_SIMULATOR_FAULT);
    }

    static R failed([[maybe_unused]] ZPRESULT code) {
        if constexpr (std::is_same_v<R, ZPRESULT>) return code;
        else if constexpr (!std::is_void_v<R>) return R{};
    }

    static R runWorld(Entry& e, A... args) {
        if (e.lockFree && e.worldFunction != nullptr && unscriptedAndRunning())
            return reinterpret_cast<World>(e.worldFunction)(args...);
        if (e.readOnly) {
            struct Reading {
                WorldLock& lock;
                WorldLock::Holding& hold;
                ~Reading() { lock.leaveReading(hold); }
            } reading{lock(), lock().enterReading()};
            // Nothing to count, record, refuse or script: the world's reply alone.
            if (e.worldFunction != nullptr && !e.scripted() && !recording() && !terminatedUnderLock())
                return reinterpret_cast<World>(e.worldFunction)(args...);
        }
        std::lock_guard guard(lock());
        if (refusedAsTerminated(e)) {
            if constexpr (std::is_same_v<R, ZPRESULT>) return ZP_ERR_CLIENT_TERMINATED;
            else return R{};
        }
        if (recording()) {
            // Each argument moved in, not copied out of a list: no copy of a password is left behind.
            Call call{e.name, {}};
            call.args.reserve(sizeof...(A));
            (call.args.push_back(capture(args)), ...);
            record(std::move(call));
        }
        if constexpr (std::is_same_v<R, ZPRESULT>) {
            if (!e.failures.empty()) {
                ZPRESULT code = e.failures.front().code;
                if (--e.failures.front().times <= 0) e.failures.pop_front();
                return code;
            }
        }
        if (!e.scripts.empty()) {
            auto fn = std::any_cast<std::function<R(A...)>>(std::move(e.scripts.front()));
            e.scripts.pop_front();
            return fn(args...);
        }
        if (e.always.has_value()) {
            // A copy: the script may replace itself while it runs.
            auto fn = std::any_cast<std::function<R(A...)>>(e.always);
            return fn(args...);
        }
        if (e.worldFunction != nullptr) return reinterpret_cast<World>(e.worldFunction)(args...);
        if constexpr (std::is_same_v<R, ZPRESULT>) return ZP_ERR_NOT_SIMULATED;
        else return R{};
    }
};

template <class F>
struct WorldFunction {
    WorldFunction(const char* name, detail::Plain<F>* implementation) {
        std::lock_guard guard(lock());
        Entry& e = entry(name);
        if (e.world.has_value()) {  // two files give one function behaviour: which one runs is luck
            std::fprintf(stderr, "zpsim: two world behaviours for %s\n", name);
            std::abort();
        }
        e.world = std::function<detail::Plain<F>>(implementation);
        e.worldFunction = reinterpret_cast<void (*)()>(implementation);
    }
};

}  // namespace zpsim

#define ZPSIM_WITH_ENTRY(...) e __VA_OPT__(, ) __VA_ARGS__

#if defined(_WIN32)
#define ZPSIM_EXPORT __declspec(dllexport)
#else
#define ZPSIM_EXPORT __attribute__((visibility("default")))
#endif

// One exported stand-in per client function of a declaration table.
#define ZPSIM_STUB(ret, name, params, args)                         \
    extern "C" ZPSIM_EXPORT ret ZPAPI name params {                 \
        static ::zpsim::Entry& e = ::zpsim::entry(#name);           \
        using Plain = ::zpsim::detail::Plain<decltype(name)>;       \
        return ::zpsim::Invoker<Plain>::run(ZPSIM_WITH_ENTRY args); \
    }
#define ZPSIM_REGISTER(ret, name, params, args) \
    ::zpsim::registerAddress(#name, reinterpret_cast<const void*>(&name), std::is_same_v<ret, ZPRESULT>);
#define ZPSIM_STUBS(TABLE)                                \
    TABLE(ZPSIM_STUB)                                     \
    namespace {                                           \
    [[maybe_unused]] const bool registered_##TABLE = [] { \
        TABLE(ZPSIM_REGISTER)                             \
        return true;                                      \
    }();                                                  \
    }

// The world's behaviour for one client function:
//   ZPSIM_WORLD(ZPRESULT, ZPCCloseConn, (ZPCONN conn)) { ... }
#define ZPSIM_WORLD(ret, name, params)                                                                          \
    static ret world_##name params;                                                                             \
    [[maybe_unused]] static const ::zpsim::WorldFunction<decltype(name)> worldReg_##name{#name, &world_##name}; \
    static ret world_##name params
