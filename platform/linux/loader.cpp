/*
 * Sends library loading through a replaceable table of operations, by default dlopen, dlsym and
 * dlclose. Each call reads the current pointer anew, and only the table's address is kept, so a
 * replacement must stay alive while it is set.
 */
#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <string>

#include "loader.h"

namespace {

// "ZPDIR32.DLL" is libZPDIR32.so here, found beside the bridge or on the library path.
void* dlLoad(const char* fileName) {
    std::string name = fileName;
    // Only the last extension goes; a name without a dot is kept whole.
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    // RTLD_NOW makes an unresolved symbol fail the load here instead of a later call.
    return dlopen(("lib" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* dlFind(void* library, const char* name) { return dlsym(library, name); }
void dlRelease(void* library) { dlclose(library); }

constexpr JkrpLoaderOps platformLoader{dlLoad, dlFind, dlRelease};
std::atomic<const JkrpLoaderOps*> current{&platformLoader};

}  // namespace

extern "C" void jkrpSetLoader(const JkrpLoaderOps* ops) { current.store(ops ? ops : &platformLoader); }

namespace jkrp::platform {
void* loadLibrary(const char* fileName) { return current.load()->load(fileName); }
void* findFunction(void* library, const char* name) { return current.load()->find(library, name); }
void releaseLibrary(void* library) { current.load()->release(library); }
}  // namespace jkrp::platform
