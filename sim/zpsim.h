// Control API of the simulated Zephra client, for tests in the same process as the bridge.
//
//   zpsim::reset();                                         // default world, no scripts, empty log
//   zpsim::returns(ZPCCloseConn, 0x8801);                   // next call returns 0x8801
//   zpsim::on(ZPCOpenConnByPref, [](auto, auto, auto, ZPCONN* c) { *c = 7; return 0; });
//   EXPECT_EQ(zpsim::lastCall(ZPCOpenConnByPref).i(0), 2);  // arguments as captured at call time
//
// Calls are recorded only while recording is on (the test harness turns it on; a program that
// merely runs against the world keeps no log). A script replaces the world's behaviour for the given number of calls
// (or for every call, with always()); the call is recorded either way.
#pragma once

#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "zpcodes.h"

namespace zpsim {

// One argument, captured by value when the call was made.
struct Arg {
    enum class Kind { Int, Text, Unicode, Bytes, Pointer, Null };
    Kind kind = Kind::Null;
    int64_t value = 0;           // Int
    std::string text;            // Text: a local string up to its terminator
    std::u16string unicode;      // Unicode: a UTF-16 string up to its terminator
    std::vector<uint8_t> bytes;  // Bytes, Pointer: the pointee's bytes at call time
    uintptr_t address = 0;       // Pointer, Bytes
};

struct Call {
    std::string name;
    std::vector<Arg> args;

    const Arg& at(size_t index) const;
    int64_t i(size_t index) const;                          // an integer argument
    const std::string& s(size_t index) const;               // a local string argument
    const std::u16string& u(size_t index) const;            // a Unicode string argument
    const std::vector<uint8_t>& bytes(size_t index) const;  // a record or in/out value
    bool isNull(size_t index) const;
    template <class T>
    T as(size_t index) const {  // the pointee of a record argument, as it was at call time
        static_assert(std::is_trivially_copyable_v<T>);
        T out{};
        const auto& b = bytes(index);
        std::memcpy(&out, b.data(), b.size() < sizeof(T) ? b.size() : sizeof(T));
        return out;
    }
};

namespace detail {
const std::string& nameOf(const void* function);
void addScript(const std::string& name, std::any script, int times);
void setAlways(const std::string& name, std::any script);
std::vector<Call> callsOf(const std::string& name);
template <class F>
const void* address(F* function) {
    return reinterpret_cast<const void*>(function);
}
// A client function's type without its calling convention (stdcall on 32-bit Windows), as
// scripts and the world's behaviours are written.
template <class F>
struct PlainSignature {
    using type = F;
};
#if defined(_WIN32) && defined(__i386__)
template <class R, class... A>
struct PlainSignature<R __stdcall(A...)> {
    using type = R(A...);
};
#endif
template <class F>
using Plain = typename PlainSignature<F>::type;
template <class F>
struct Constant;
template <class R, class... A>
struct Constant<R(A...)> {
    using Result = R;
    static std::function<R(A...)> of(R code) {
        return [code](A...) { return code; };
    }
};
}  // namespace detail

// Scripts the next `times` calls of `function`.
template <class F>
void on(F* function, std::type_identity_t<std::function<detail::Plain<F>>> script, int times = 1) {
    detail::addScript(detail::nameOf(detail::address(function)), std::any(std::move(script)), times);
}

// Scripts every call of `function` until reset().
template <class F>
void always(F* function, std::type_identity_t<std::function<detail::Plain<F>>> script) {
    detail::setAlways(detail::nameOf(detail::address(function)), std::any(std::move(script)));
}

// The next `times` calls of `function` return `code` and write nothing.
template <class F>
void returns(F* function, typename detail::Constant<detail::Plain<F>>::Result code, int times = 1) {
    on(function, detail::Constant<detail::Plain<F>>::of(code), times);
}

// Calls of `function` since the last reset() or clearCalls(), oldest first.
template <class F>
std::vector<Call> calls(F* function) {
    return detail::callsOf(detail::nameOf(detail::address(function)));
}
template <class F>
size_t callCount(F* function) {
    return calls(function).size();
}
// The latest call of `function`; fails the process if there was none.
template <class F>
Call lastCall(F* function) {
    auto all = calls(function);
    if (all.empty()) throw std::runtime_error("no call of " + detail::nameOf(detail::address(function)));
    return all.back();
}

// Names of every client call since the last reset() or clearCalls(), in order.
std::vector<std::string> callNames();
std::vector<Call> allCalls();
void clearCalls();

// Restores the world (the default one, or the world file loaded last), drops every script and
// clears the log (recording stays as set).
void reset();

// World files (TOML): a world file replaces the world wholesale and is what reset() restores
// from then on; a bad one throws WorldFileError ("FILE:LINE: KEY: what is wrong") and leaves the
// world as it was. The environment variable ZPSIM_WORLD_FILE names one to load at start
// (startupWorldError() says why that failed).
struct WorldFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void loadWorld(const std::string& path);
// Writes the world as it is now as a new world file that loadWorld reads back to the same
// state (see world_save.cpp for what a world file cannot hold). Throws WorldSaveError ("PATH:
// cannot save: why"): of kind Path when anything is at `path` already, a link included; System
// when the file cannot be written; World when the world holds what a world file cannot (a name
// that is not UTF-8 text, more than the reader takes). Nothing is left at `path` then.
struct WorldSaveError : WorldFileError {
    enum class Kind { Path, System, World };
    WorldSaveError(const std::string& message, Kind kind) : WorldFileError(message), kind(kind) {}
    Kind kind;
};
void saveWorld(const std::string& path);
// The same from text; `name` stands for the file in messages.
void loadWorldText(const std::string& text, const std::string& name);
// Back to the built-in world, for this and every later reset().
void useDefaultWorld();
// The world file in use; empty for the built-in world.
std::string loadedWorld();
// Why the world file ZPSIM_WORLD_FILE names could not be loaded at start ("FILE:LINE: KEY: what
// is wrong"); empty when it was, or none was named. While it is set, ZPInitialize fails with
// ZP_ERR_BAD_WORLD_FILE, so nothing runs against a world the program did not ask for.
std::string startupWorldError();

// What the world holds open for its clients. A call that fails must leave every count as it
// was: what the client made and Java never got can never be released.
struct OpenCounts {
    size_t connections = 0;       // connection handles
    size_t files = 0;             // file handles of entries and queue jobs
    size_t semaphores = 0;        // semaphore handles
    size_t enumerations = 0;      // bindery name enumerations
    size_t directoryHandles = 0;  // permanent and temporary
    size_t attributeHandles = 0;  // open extended attributes and attribute name finds
    int64_t mounts = 0;           // volumes mounted less volumes dismounted since the reset
    size_t contexts = 0;          // directory contexts
    size_t buffers = 0;           // directory buffers
    size_t filters = 0;           // filter cursors
    size_t iterations = 0;        // directory replies to be continued
    size_t iterators = 0;         // directory iterators
    bool operator==(const OpenCounts&) const = default;
};
OpenCounts openCounts();
// "connections 1, files 0, ..."
std::string describe(const OpenCounts& counts);

// Starts or stops recording calls; stopping also clears the log.
void setRecording(bool on);

// By name, for callers that hold no function pointer (the Java test double):
// whether `name` is a client function that returns a completion code;
bool isClientFunction(const std::string& name);
// the next `times` calls of it return `code` and write nothing (false: no such function);
bool failNext(const std::string& name, int32_t code, int times = 1);
// its calls since the last reset() or clearCalls() (recorded only while recording is on).
size_t callCount(const std::string& name);

// The client's own state, which ZPTerminate frees as a real client does and ZPInitialize makes
// anew. A call in between (ZPInitialize aside) reaches no client: it runs nothing, returns
// ZP_ERR_CLIENT_TERMINATED (or a zero value) and is counted here, recorded or not. reset() leaves
// this state alone. Before the first ZPInitialize the world serves every call.
bool clientTerminated();
// Calls that met a terminated client, over the process's life, and the latest one's name.
size_t callsAfterTerminate();
std::string lastCallAfterTerminate();

// Text library settings.
namespace text {
// Code page of the local strings: "CP850" (single-byte, the default) or "CP932" (double-byte).
void setCodePage(const std::string& iconvName);
const std::string& codePage();
}  // namespace text

}  // namespace zpsim
