#include "jkrpWire.h"

#include <atomic>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>

#include "text.h"
#if defined(_WIN32)
#include "thread_values.h"
#endif

namespace jkrp {

namespace {

void printDiagnostic(const char* expression, const char* unit, int line) {
    std::fprintf(stderr, "jkrp: assertion failed: %s, %s, line %d\n", expression, unit, line);
}

std::atomic<WireDiagnosticHandler> handler{printDiagnostic};

// This thread's count of diagnostics, read once per record on the bulk road. On Win32 in a TLS
// index of the library's own (a thread_local there registers each thread with the runtime);
// where no index was had, one count for the process: a fault is never missed, another thread's
// may be seen.
#if defined(_WIN32)
std::atomic<unsigned> processFaults{0};
unsigned readFaults() {
    return platform::threadValuesKept() ? static_cast<unsigned>(platform::threadValue(platform::kThreadWireFaults))
                                        : processFaults.load(std::memory_order_relaxed);
}
void countFault() {
    if (platform::threadValuesKept()) platform::setThreadValue(platform::kThreadWireFaults, readFaults() + 1u);
    else processFaults.fetch_add(1, std::memory_order_relaxed);
}
#else
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local unsigned faults = 0;
unsigned readFaults() { return faults; }
void countFault() { ++faults; }
#endif

}  // namespace

WireDiagnosticHandler setWireDiagnosticHandler(WireDiagnosticHandler next) {
    // Null is swapped for the default here, so wireReport can call the pointer without a test.
    return handler.exchange(next != nullptr ? next : printDiagnostic);
}

void wireDiagnostic(const char* expression, const char* unit, int line) {
    countFault();
    wireReport(expression, unit, line);
}

void wireReport(const char* expression, const char* unit, int line) {
    handler.load(std::memory_order_relaxed)(expression, unit, line);
}

unsigned wireFaults() { return readFaults(); }

const uint8_t* wireReadStringUnits(const uint8_t*& cur, const uint8_t* limit, jsize& units) {
    uint32_t length = wireReadUint32(cur, limit);
    const uint8_t* start = cur;
    units = 0;
    if (!wire_detail::room(cur, limit, length, "!((nuint)(limit - *cur) < (nuint) length)", __LINE__)) return nullptr;
    cur += length;
    // The terminator is left out: 10 bytes give 4 units. Lengths 0 and 1 would give -1 without the
    // test.
    units = length >= 2 ? static_cast<jsize>(length / 2 - 1) : 0;
    return start;
}

jstring wireNewString(JNIEnv* env, const uint8_t* start, jsize units) {
    if (units == 0) return env->NewString(nullptr, 0);
    if ((reinterpret_cast<uintptr_t>(start) & 1) == 0)
        return env->NewString(reinterpret_cast<const jchar*>(start), units);
    // Units at an odd address are copied to an aligned place first.
    jchar local[256];
    std::unique_ptr<jchar[]> heap;
    jchar* aligned = local;
    // Up to 256 units fit on the stack; from 257 the copy goes to the heap, freed on return.
    if (static_cast<size_t>(units) > std::size(local)) {
        heap.reset(new (std::nothrow) jchar[static_cast<size_t>(units)]);
        if (!heap) {
            throwJniOutOfMemory(env);
            return nullptr;
        }
        aligned = heap.get();
    }
    std::memcpy(aligned, start, static_cast<size_t>(units) * 2);
    return env->NewString(aligned, units);
}

jstring wireReadString(JNIEnv* env, const uint8_t*& cur, const uint8_t* limit) {
    jsize units = 0;
    const uint8_t* start = wireReadStringUnits(cur, limit, units);
    return start != nullptr ? wireNewString(env, start, units) : nullptr;
}

bool wireCheckCount(const uint8_t* cur, const uint8_t* limit, uint32_t count, size_t itemSize, const char* unit,
                    int line) {
    // Dividing the room avoids the overflow that count * itemSize could have: 10 bytes left with
    // items of 4 allow 2. The zero test comes first to keep the division valid. The cursor stays
    // put even on failure.
    if (itemSize == 0 || count <= wireRoom(cur, limit) / itemSize) return true;
    wireDiagnostic("count <= (nuint) (limit - *cur) / itemSize", unit, line);
    return false;
}

}  // namespace jkrp
