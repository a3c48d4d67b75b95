// Loading a client library by its file name and looking up its functions.
#pragma once

#include "export.h"

extern "C" {
// The operations behind the seam; tests replace them to make a library unloadable or to hide
// one of its names.
struct JkrpLoaderOps {
    void* (*load)(const char* fileName);             // null when the library cannot be loaded
    void* (*find)(void* library, const char* name);  // null when the name is not exported
    void (*release)(void* library);
};

// Replaces the loader; null restores the platform's own. Takes effect at the next attach.
JKRP_EXPORT void jkrpSetLoader(const JkrpLoaderOps* ops);
}

namespace jkrp::platform {

// fileName is the client's own name ("ZPDIR32.DLL"); each platform maps it to its file.
void* loadLibrary(const char* fileName);
void* findFunction(void* library, const char* name);
void releaseLibrary(void* library);

}  // namespace jkrp::platform
