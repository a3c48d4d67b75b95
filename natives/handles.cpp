#include "handles.h"

#include <cstdio>
#include <new>

#include "text.h"

#if UINTPTR_MAX != 0xFFFFFFFFu
#include "handle_table.h"
#endif

namespace jkrp {

#if UINTPTR_MAX == 0xFFFFFFFFu

jint handleFor(const void* address, HandleKind) { return static_cast<jint>(reinterpret_cast<uintptr_t>(address)); }
void* lookupHandle(jint handle, HandleKind) { return reinterpret_cast<void*>(static_cast<uintptr_t>(handle)); }
bool releaseHandle(jint, HandleKind) { return true; }
uint32_t liveHandleCount() { return 0; }

#else

namespace {

using Table = HandleTable<20, 1u << 18>;
static_assert(Table::kMaxGeneration == 2047);

// Built in place and never destroyed: handles may outlive every static.
Table& table() {
    alignas(Table) static unsigned char storage[sizeof(Table)];
    static Table* t = new (storage) Table();
    return *t;
}

uint8_t kindOf(HandleKind kind) { return static_cast<uint8_t>(kind); }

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
        char message[96];
        std::snprintf(message, sizeof message, "no live native object for handle %d - NATIVE", static_cast<int>(handle));
        throwJavaException(env, "java/lang/IllegalArgumentException", message);
    }
    return address;
}

}  // namespace jkrp
