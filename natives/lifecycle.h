// The library's entry point, the state it sets up for the natives, and the gate every native
// that calls a client passes.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "dir_iterators.h"
#include "export.h"

extern "C" {

enum {
    JKRP_PROCESS_DETACH = 0,
    JKRP_PROCESS_ATTACH = 1,
    JKRP_THREAD_ATTACH = 2,
    JKRP_THREAD_DETACH = 3,
};

// Called by the host with the module, a reason and a reserved value; always returns 1. At
// process detach a non-null reserved says the process is ending: detach then does not wait for
// the natives inside (their threads are gone or will not come back) and, where it finds one,
// leaves the client to the ending process. At thread detach the thread's gate slot is freed
// where the host delivers that notification (Win32).
JKRP_EXPORT int jkrpEntryPoint(void* module, uint32_t reason, void* reserved);

enum { JKRP_TEXT_NONE = 0, JKRP_TEXT_STANDARD = 1, JKRP_TEXT_TABLES = 2 };

struct JkrpAttachState {
    int textBackEnd;                        // JKRP_TEXT_...
    int optionalDirectoryFunctionsPresent;  // 1 when all sixteen were bound
};
JKRP_EXPORT void jkrpGetAttachState(JkrpAttachState* state);
}

namespace jkrp {

// The directory iterator functions bound by name at attach, all or none: kZPDSItrCreateSearch
// and on, one for each function of ZP_DIR_ITERATOR_FUNCTIONS, in its order.
#define JKRP_OPTIONAL_FUNCTION(ret, name, params, args) k##name,
enum OptionalDirectoryFunction { ZP_DIR_ITERATOR_FUNCTIONS(JKRP_OPTIONAL_FUNCTION) kOptionalDirectoryFunctionCount };
#undef JKRP_OPTIONAL_FUNCTION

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
// detach. Each thread that enters counts itself in a slot of its own, on a cache line of its
// own, so that no shared line is written per call; detach closes the gate, then waits until
// every slot reads zero.
//
// Ordering (a Dekker handshake): a native raises its slot's count, then reads the open flag;
// detach clears the flag, then reads every slot; at least one side must see the other's write:
// either the native finds the gate closed and leaves, or detach finds the native counted and
// waits for it. Two ways to order them:
//  - symmetric: the count is raised with a seq_cst exchange and the flag read seq_cst; detach
//    stores and reads seq_cst. All four are on the one total order.
//  - asymmetric (where the system has a process-wide barrier, registered at attach): the native
//    raises the count with a plain store and a compiler barrier; detach, after clearing the
//    flag, makes every running thread of the process execute a full fence before it reads the
//    slots. Each native thread's store and load are then split by a fence: a store before it is
//    seen by detach, a load after it sees the flag cleared. A thread not running holds no
//    reordered store.
// The mode is chosen once, before the gate first opens; a native that read the older mode uses
// the symmetric steps, which are the stronger. Slots join the list with a seq_cst exchange before
// their first count, so a slot detach does not see belongs to a thread that will find the gate
// closed.
namespace gate {

struct alignas(64) Slot {
    std::atomic<uint32_t> inside{0};  // natives of the owning thread inside (they nest)
    std::atomic<bool> owned{false};   // held by a live thread
    bool shared = false;              // the overflow slot: several threads count in it
    Slot* next = nullptr;             // the list of every slot made; slots are never freed

    // Leaving needs only release.
    void enter(bool asymmetric) {
        if (shared) {
            inside.fetch_add(1, std::memory_order_seq_cst);
        } else if (asymmetric) {
            inside.store(inside.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        } else {
            inside.exchange(inside.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
        }
    }
    void leave() {
        if (shared) inside.fetch_sub(1, std::memory_order_release);
        else inside.store(inside.load(std::memory_order_relaxed) - 1, std::memory_order_release);
    }
};

// Read by every native, written only at attach and detach.
struct alignas(64) OpenFlag {
    std::atomic<bool> open{false};
    std::atomic<bool> asymmetric{false};
};
extern OpenFlag flag;

// This thread's slot, claimed on its first native: a slot freed by a thread that ended, else a
// new one; the shared overflow slot when no memory or thread storage was left or the thread is
// ending.
Slot* claimSlot();
// The first of every slot made, linked by next.
const Slot* everySlot();
// For tests: the symmetric mode even where the process barrier is there (from the next attach
// on, and at once), and which mode natives take now.
void forceSymmetric(bool on);
bool asymmetric();
#if defined(_WIN32)
// Kept in a TLS index of the library's own and freed at the thread's detach notification: a
// thread_local there would register every calling thread with the C++ runtime, which then holds
// the module loaded while the thread lives and unloads it from the thread's end.
Slot* currentSlot();
// At the thread's detach notification.
void releaseThreadSlot();
#else
// constinit: no initialisation wrapper on the per-call path; freed by a thread_local
// destructor when the thread ends.
#if defined(__GNUC__) && defined(__ELF__)
extern constinit thread_local Slot* threadSlot __attribute__((tls_model("initial-exec")));
#else
extern constinit thread_local Slot* threadSlot;
#endif
inline Slot* currentSlot() {
    Slot* slot = threadSlot;
    return slot != nullptr ? slot : claimSlot();
}
#endif

// Throws IllegalStateException saying why the gate is closed.
void refuse(JNIEnv* env);
}  // namespace gate

// A native's passage through the gate, entered at the native's top and held until it returns,
// across its conversions and client calls. Detach closes the gate and waits for every native
// inside to leave before it releases text conversion, the optional table and the client. Where
// the gate is closed, the native returns at once with the exception pending.
class ClientGate {
public:
    explicit ClientGate(JNIEnv* env) : slot_(gate::currentSlot()) {
        slot_->enter(gate::flag.asymmetric.load(std::memory_order_relaxed));
        if (gate::flag.open.load(std::memory_order_seq_cst)) return;
        slot_->leave();
        slot_ = nullptr;
        gate::refuse(env);
    }
    ~ClientGate() {
        if (slot_ != nullptr) slot_->leave();
    }
    ClientGate(const ClientGate&) = delete;
    ClientGate& operator=(const ClientGate&) = delete;
    explicit operator bool() const { return slot_ != nullptr; }

private:
    gate::Slot* slot_;
};

// What a refused native returns, whatever its type: -1 as a code, false, or null.
struct GateRefusal {
    constexpr operator jint() const { return -1; }
    constexpr operator jboolean() const { return JNI_FALSE; }
    template <class T>
    requires std::is_pointer_v<T>
    constexpr operator T() const { return nullptr; }
};

}  // namespace jkrp

// The first line of every native that calls a client: enters the gate for the rest of the native,
// or returns -1 (false, null) with IllegalStateException pending.
#define CLIENT_GATE_OR_RETURN(env)                     \
    ::jkrp::ClientGate jkrpClientGate_(env);           \
    if (!jkrpClientGate_) return ::jkrp::GateRefusal { \
        }
