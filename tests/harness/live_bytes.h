// Bytes the process holds through the C++ allocator: what the bridge, the simulated client and
// its world allocate (their containers, strings and records), and not the JVM, whose own
// arenas and compiler memory come from malloc directly and move by megabytes as it pleases.
#pragma once

#include <cstdint>

namespace jt {

// Live bytes allocated by every form of operator new and not yet given back by operator delete,
// counted by the allocator's usable size of each block.
int64_t liveAllocatedBytes();

}  // namespace jt
