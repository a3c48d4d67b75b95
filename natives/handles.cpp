#include "handles.h"

#include <cstdio>
#include <new>

#include "handle_table.h"
#include "text.h"

namespace jkrp {

namespace {

uint8_t kindOf(HandleKind kind) { return static_cast<uint8_t>(kind); }

}  // namespace

#if UINTPTR_MAX == 0xFFFFFFFFu

namespace {

using Registry = AddressRegistry<4>;

// Built in place and never destroyed, as the 64-bit table below.
Registry& registry() {
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* r = new (storage) Registry();
    return *r;
}

// An address with its top bit set is a negative jint: 0x80001000 travels as -2147479552 and comes
// back unchanged.
uintptr_t addressFor(jint handle) { return static_cast<uintptr_t>(static_cast<uint32_t>(handle)); }

}  // namespace

jint handleFor(const void* address, HandleKind kind) {
    if (address == nullptr) return 0;
    auto a = reinterpret_cast<uintptr_t>(address);
    return registry().add(a, kindOf(kind)) ? static_cast<jint>(static_cast<uint32_t>(a)) : -1;
}

void* lookupHandle(jint handle, HandleKind kind) {
    uintptr_t a = addressFor(handle);
    return registry().contains(a, kindOf(kind)) ? reinterpret_cast<void*>(a) : nullptr;
}

bool releaseHandle(jint handle, HandleKind kind) { return registry().remove(addressFor(handle), kindOf(kind)); }

uint32_t liveHandleCount() { return registry().live(); }

#else

namespace {

using Table = ProcessHandleTable;
// Ties the reuse count promised in the header to the table, so changing the limit stops the build
// here.
static_assert(Table::kMaxGeneration == 2047);

// Built in place and never destroyed: handles may outlive every static.
Table& table() {
    alignas(Table) static unsigned char storage[sizeof(Table)];
    // The static's initialiser runs once even when several threads make the first call together.
    static Table* t = new (storage) Table();
    return *t;
}

}  // namespace

jint handleFor(const void* address, HandleKind kind) { return table().add(address, kindOf(kind)); }

void* lookupHandle(jint handle, HandleKind kind) { return table().find(handle, kindOf(kind)); }

bool releaseHandle(jint handle, HandleKind kind) { return table().remove(handle, kindOf(kind)); }

uint32_t liveHandleCount() { return table().live(); }

#endif

void* addressOf(JNIEnv* env, jint handle, HandleKind kind) {
    if (handle == 0) return nullptr;
    void* address = lookupHandle(handle, kind);
    if (address == nullptr) {
        throwIllegalArgument(env, "no live native object for handle %d", static_cast<int>(handle));
    }
    return address;
}

}  // namespace jkrp
