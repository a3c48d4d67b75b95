#include "lifecycle.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <new>
#include <thread>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(_WIN32)
#include "thread_values.h"
#endif

#include "dir_iterators.h"
#include "loader.h"
#include "svc_connection.h"
#include "text.h"

#if !defined(_WIN32)
// The simulated client says why its initialisation failed (its world file); a real client has no
// such function, and the reference stays null.
extern "C" const char* zpsimInitialisationError() __attribute__((weak));
#endif

namespace jkrp {

namespace {
const char* clientInitialisationError() {
#if !defined(_WIN32)
    if (zpsimInitialisationError != nullptr) return zpsimInitialisationError();
#endif
    return nullptr;
}
}  // namespace

static_assert(std::size(ZP_DS_ITERATOR_FUNCTION_NAMES) == kOptionalDirectoryFunctionCount);

namespace {

// The bound table, published whole by attach and withdrawn whole by detach once the gate is
// empty.
struct OptionalTable {
    void* entries[kOptionalDirectoryFunctionCount] = {};
    void* library = nullptr;
};
OptionalTable boundTable;  // written by attach before it is published
std::atomic<const OptionalTable*> published{nullptr};

void bindOptionalDirectoryFunctions() {
    published.store(nullptr, std::memory_order_seq_cst);
    void* library = platform::loadLibrary("ZPDIR32.DLL");
    void* found[kOptionalDirectoryFunctionCount] = {};
    bool all = library != nullptr;
    if (library != nullptr) {
        for (int i = 0; i < kOptionalDirectoryFunctionCount; ++i) {  // every lookup is made
            found[i] = platform::findFunction(library, ZP_DS_ITERATOR_FUNCTION_NAMES[i]);
            all = all && found[i] != nullptr;
        }
    }
    if (!all) {
        if (library != nullptr) platform::releaseLibrary(library);
        return;
    }
    for (int i = 0; i < kOptionalDirectoryFunctionCount; ++i) boundTable.entries[i] = found[i];
    boundTable.library = library;
    published.store(&boundTable, std::memory_order_seq_cst);
}

void unbindOptionalDirectoryFunctions() {
    if (const OptionalTable* table = published.exchange(nullptr, std::memory_order_seq_cst))
        platform::releaseLibrary(table->library);
}

// Whether the client's initialisation succeeded and its termination is still to come, and the
// code of the latest initialisation that failed. Written by the entry point only.
bool clientStarted = false;
std::atomic<ZPRESULT> failedInitialisation{0};  // read by refused natives on any thread

// The process-wide barrier of the asymmetric gate: registered once, then a full fence on every
// running thread of the process per call.
bool registerProcessBarrier() {
#if defined(__linux__) && defined(__NR_membarrier)
    long commands = syscall(__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return false;
    return syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
    return false;
#endif
}

bool processBarrier() {
#if defined(__linux__) && defined(__NR_membarrier)
    return syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
    return false;
#endif
}

// Whether the barrier is registered (detach then always uses it, whatever mode a native read),
// and whether tests asked for the symmetric mode. Written by the entry point only.
bool barrierRegistered = false;
bool symmetricForced = false;

// Waits up to `wait` for the natives inside the gate to leave (no wait: one look at each slot);
// false when they outlast it (a thread may be stopped inside one while the process exits, or be
// the one that is exiting).
bool gateEmptied(std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (const gate::Slot* slot = gate::everySlot(); slot != nullptr; slot = slot->next) {
        while (slot->inside.load(std::memory_order_seq_cst) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
    }
    return true;
}

void attach() {
    if (clientStarted) {  // a detach that found natives still inside left everything in place
        gate::flag.open.store(true, std::memory_order_seq_cst);
        return;
    }
    // A client that did not start is never called: the gate stays closed.
    if (ZPRESULT rc = ZPInitialize(nullptr, nullptr)) {
        failedInitialisation.store(rc, std::memory_order_relaxed);
        return;
    }
    clientStarted = true;
    failedInitialisation.store(0, std::memory_order_relaxed);
    static const bool registered = registerProcessBarrier();
    barrierRegistered = registered;
    gate::flag.asymmetric.store(registered && !symmetricForced, std::memory_order_relaxed);
    initTextConversion();
    bindOptionalDirectoryFunctions();
    gate::flag.open.store(true, std::memory_order_seq_cst);
}

// An unload waits a while for the natives inside; an ending process waits for none: their
// threads are gone, or stopped where the host will not let them return.
void detach(bool processEnding) {
    gate::flag.open.store(false, std::memory_order_seq_cst);
    // Natives still inside after the wait keep what they use: the ending process takes it all.
    // So do those of an asymmetric gate whose barrier failed: their counts may not be seen.
    if (!clientStarted) return;
    if (barrierRegistered && !processBarrier()) return;
    if (!gateEmptied(processEnding ? std::chrono::milliseconds(0) : std::chrono::milliseconds(1000))) return;
    unbindOptionalDirectoryFunctions();
    releaseTextConversion();
    ZPTerminate(nullptr);
    clientStarted = false;
}

}  // namespace

namespace gate {

OpenFlag flag;
#if !defined(_WIN32)
constinit thread_local Slot* threadSlot = nullptr;
#endif

namespace {

std::atomic<Slot*> slots{nullptr};
Slot overflow;  // joins the list on first use, like any other slot

#if !defined(_WIN32)
thread_local bool threadEnding = false;

// Frees the thread's slot for a later thread when the thread ends; a native the thread enters
// after that counts in the overflow slot.
struct SlotRelease {
    Slot* slot = nullptr;
    ~SlotRelease() {
        threadSlot = nullptr;
        threadEnding = true;
        if (slot != nullptr) slot->owned.store(false, std::memory_order_release);
    }
};
thread_local SlotRelease slotRelease;
#endif

void join(Slot* slot) {
    Slot* head = slots.load(std::memory_order_seq_cst);
    do slot->next = head;
    while (!slots.compare_exchange_weak(head, slot, std::memory_order_seq_cst));
}

Slot* overflowSlot() {
    static const bool joined = [] {
        overflow.shared = true;
        join(&overflow);
        return true;
    }();
    (void)joined;
    return &overflow;
}

}  // namespace

void forceSymmetric(bool on) {
    symmetricForced = on;
    flag.asymmetric.store(barrierRegistered && !on, std::memory_order_relaxed);
}

bool asymmetric() { return flag.asymmetric.load(std::memory_order_relaxed); }

const Slot* everySlot() { return slots.load(std::memory_order_seq_cst); }

#if defined(_WIN32)
Slot* currentSlot() {
    auto* slot = reinterpret_cast<Slot*>(platform::threadValue(platform::kThreadGateSlot));
    return slot != nullptr ? slot : claimSlot();
}

// At the thread's detach notification: a native the thread enters after it (from another
// library's notification) counts in the overflow slot.
void releaseThreadSlot() {
    auto* slot = reinterpret_cast<Slot*>(platform::threadValue(platform::kThreadGateSlot));
    if (slot == nullptr || slot->shared) return;
    platform::setThreadValue(platform::kThreadGateSlot, reinterpret_cast<uintptr_t>(overflowSlot()));
    slot->owned.store(false, std::memory_order_release);
}
#endif

Slot* claimSlot() {
#if defined(_WIN32)
    if (!platform::threadValuesKept()) return overflowSlot();
#else
    if (threadEnding) return overflowSlot();
#endif
    Slot* claimed = nullptr;
    for (Slot* slot = slots.load(std::memory_order_seq_cst); slot != nullptr && claimed == nullptr; slot = slot->next) {
        bool free = false;
        // Read first: a locked exchange on every live thread's slot would take each one's line.
        if (!slot->shared && !slot->owned.load(std::memory_order_relaxed) &&
            slot->owned.compare_exchange_strong(free, true, std::memory_order_acquire))
            claimed = slot;
    }
    if (claimed == nullptr) {
        claimed = new (std::nothrow) Slot;
        if (claimed == nullptr) return overflowSlot();
        claimed->owned.store(true, std::memory_order_relaxed);
        join(claimed);
    }
#if defined(_WIN32)
    platform::setThreadValue(platform::kThreadGateSlot, reinterpret_cast<uintptr_t>(claimed));
#else
    slotRelease.slot = claimed;
    threadSlot = claimed;
#endif
    return claimed;
}

void refuse(JNIEnv* env) {
    if (ZPRESULT rc = failedInitialisation.load(std::memory_order_relaxed)) {
        const char* reason = clientInitialisationError();
        throwIllegalState(env, "the jkrp library is not attached: the client's initialisation gave %d%s%.400s",
                          static_cast<int>(rc), reason ? ": " : "", reason ? reason : "");
    } else throwIllegalState(env, "the jkrp library is detached");
}

}  // namespace gate

bool optionalDirectoryFunctionsPresent() { return published.load(std::memory_order_acquire) != nullptr; }

void* optionalDirectoryFunctionAddress(OptionalDirectoryFunction which) {
    const OptionalTable* table = published.load(std::memory_order_acquire);
    if (table == nullptr || which < 0 || which >= kOptionalDirectoryFunctionCount) return nullptr;
    return table->entries[which];
}

}  // namespace jkrp

extern "C" int jkrpEntryPoint(void*, uint32_t reason, void* reserved) {
    using namespace jkrp;
    switch (reason) {
    case JKRP_PROCESS_ATTACH: attach(); break;
    case JKRP_PROCESS_DETACH: detach(reserved != nullptr); break;
#if defined(_WIN32)
    case JKRP_THREAD_DETACH: gate::releaseThreadSlot(); break;
#endif
    default: break;
    }
    return 1;
}

extern "C" void jkrpGetAttachState(JkrpAttachState* state) {
    if (state == nullptr) return;
    switch (jkrp::textBackEnd()) {
    case jkrp::TextBackEnd::Standard: state->textBackEnd = JKRP_TEXT_STANDARD; break;
    case jkrp::TextBackEnd::Tables: state->textBackEnd = JKRP_TEXT_TABLES; break;
    default: state->textBackEnd = JKRP_TEXT_NONE; break;
    }
    state->optionalDirectoryFunctionsPresent = jkrp::optionalDirectoryFunctionsPresent() ? 1 : 0;
}
