/*
 * Sends library loading through a replaceable table of operations, by default the Win32 calls,
 * which get the client's file name unchanged.
 */
#include <windows.h>

#include "loader.h"

namespace {

void* winLoad(const char* fileName) { return reinterpret_cast<void*>(LoadLibraryA(fileName)); }
void* winFind(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void winRelease(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

constexpr JkrpLoaderOps platformLoader{winLoad, winFind, winRelease};
const JkrpLoaderOps* volatile current = &platformLoader;

}  // namespace

// Only the address is kept, so the table must outlive its use. A library is released through
// whichever table is current then, not the one that loaded it.
extern "C" void jkrpSetLoader(const JkrpLoaderOps* ops) { current = ops ? ops : &platformLoader; }

namespace jkrp::platform {
void* loadLibrary(const char* fileName) { return current->load(fileName); }
void* findFunction(void* library, const char* name) { return current->find(library, name); }
void releaseLibrary(void* library) { current->release(library); }
}  // namespace jkrp::platform
