// The host's attach and detach notifications arrive at DllMain.
#include <windows.h>

#include "lifecycle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return jkrpEntryPoint(module, reason, reserved);
}
