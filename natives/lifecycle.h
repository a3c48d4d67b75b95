// The library's entry point, the state it sets up for the natives, and the gate every native
// that calls a client passes.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "export.h"

extern "C" {

enum {
    JKRP_PROCESS_DETACH = 0,
    JKRP_PROCESS_ATTACH = 1,
    JKRP_THREAD_ATTACH = 2,
    JKRP_THREAD_DETACH = 3,
};

// Called by the host with the module, a reason and a reserved value; always returns 1.
JKRP_EXPORT int jkrpEntryPoint(void* module, uint32_t reason, void* reserved);

enum { JKRP_TEXT_NONE = 0, JKRP_TEXT_STANDARD = 1, JKRP_TEXT_TABLES = 2 };

struct JkrpAttachState {
    int textBackEnd;                        // JKRP_TEXT_...
    int optionalDirectoryFunctionsPresent;  // 1 when all sixteen were bound
};
JKRP_EXPORT void jkrpGetAttachState(JkrpAttachState* state);
}

namespace jkrp {

// The directory iterator functions bound by name at attach, all or none, in the order of
// ZP_DS_ITERATOR_FUNCTION_NAMES.
enum OptionalDirectoryFunction {
    kItrCreateSearch, kItrCreateList, kItrDestroy, kItrClone, kItrAtFirst, kItrAtEOF,
    kItrGetInfo, kItrGetPosition, kItrSetPosition, kItrSetPositionFromIterator, kItrTypeDown,
    kItrSkip, kItrGetNext, kItrGetPrev, kItrGetCurrent, kItrCount,
    kOptionalDirectoryFunctionCount
};

bool optionalDirectoryFunctionsPresent();
// The bound entry, or null when the table is absent. The table is withdrawn at detach, which
// may come between a presence test and a call: take the entry once and test it for null.
template <class Fn>
Fn* optionalDirectoryFunction(OptionalDirectoryFunction which);
void* optionalDirectoryFunctionAddress(OptionalDirectoryFunction which);

template <class Fn>
Fn* optionalDirectoryFunction(OptionalDirectoryFunction which) {
    return reinterpret_cast<Fn*>(optionalDirectoryFunctionAddress(which));
}

// The gate between the natives and the client: open from a successful attach to the start of
// detach. One word holds the open bit and twice the number of natives inside, so entering and
// leaving are one atomic step each.
namespace gate {
inline constexpr uint32_t kOpen = 1, kOneInside = 2;
extern std::atomic<uint32_t> word;
// Throws IllegalStateException saying why the gate is closed.
void refuse(JNIEnv* env);
}  // namespace gate

// A native's passage through the gate, entered at the native's top and held until it returns,
// across its conversions and client calls. Detach closes the gate and waits for every native
// inside to leave before it releases text conversion, the optional table and the client. Where
// the gate is closed, the native returns at once with the exception pending.
class ClientGate {
public:
    explicit ClientGate(JNIEnv* env) {
        if (gate::word.fetch_add(gate::kOneInside, std::memory_order_acquire) & gate::kOpen) return;
        gate::word.fetch_sub(gate::kOneInside, std::memory_order_release);
        entered_ = false;
        gate::refuse(env);
    }
    ~ClientGate() {
        if (entered_) gate::word.fetch_sub(gate::kOneInside, std::memory_order_release);
    }
    ClientGate(const ClientGate&) = delete;
    ClientGate& operator=(const ClientGate&) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool entered_ = true;
};

// What a refused native returns, whatever its type: -1 as a code, false, or null.
struct GateRefusal {
    constexpr operator jint() const { return -1; }
    constexpr operator jboolean() const { return JNI_FALSE; }
    template <class T>
        requires std::is_pointer_v<T>
    constexpr operator T() const {
        return nullptr;
    }
};

}  // namespace jkrp

// The first line of every native that calls a client: enters the gate for the rest of the native,
// or returns -1 (false, null) with IllegalStateException pending.
#define CLIENT_GATE_OR_RETURN(env)          \
    ::jkrp::ClientGate jkrpClientGate_(env); \
    if (!jkrpClientGate_) return ::jkrp::GateRefusal{}
