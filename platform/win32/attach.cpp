// The host's attach and detach notifications arrive at DllMain, every reason passed on.
#include <windows.h>

#include "lifecycle.h"

static_assert(DLL_PROCESS_DETACH == JKRP_PROCESS_DETACH && DLL_PROCESS_ATTACH == JKRP_PROCESS_ATTACH &&
              DLL_THREAD_ATTACH == JKRP_THREAD_ATTACH && DLL_THREAD_DETACH == JKRP_THREAD_DETACH);

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return jkrpEntryPoint(module, reason, reserved);
}
