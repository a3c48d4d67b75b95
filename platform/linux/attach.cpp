// The host's attach and detach notifications: the shared library's load and unload. The unload
// runs at exit, while other threads may be stopped inside natives by the Java VM's exit, or at a
// dlclose no native can outlast (a Java VM unloads a library only with its class loader): either
// way detach is told the process is ending, and does not wait.
#include "lifecycle.h"

namespace {
int ending;
__attribute__((constructor)) void attachProcess() { jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr); }
__attribute__((destructor)) void detachProcess() { jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, &ending); }
}  // namespace
