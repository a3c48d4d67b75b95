// Values of one word per thread, kept in the host's own thread storage where the C++ runtime
// would register each thread with itself (Win32; the Linux build uses thread_local).
#pragma once

#include <cstdint>

namespace jkrp::platform {

enum ThreadValue { kThreadGateSlot, kThreadWireFaults, kThreadValueCount };

// Whether the storage was had at load; where it was not, every value reads 0 and is not kept.
bool threadValuesKept();
// 0 until this thread sets it.
uintptr_t threadValue(ThreadValue which);
void setThreadValue(ThreadValue which, uintptr_t value);

}  // namespace jkrp::platform
