// The host's attach and detach notifications: the shared library's load and unload.
#include "lifecycle.h"

namespace {
__attribute__((constructor)) void attachProcess() { jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr); }
__attribute__((destructor)) void detachProcess() { jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr); }
}  // namespace
