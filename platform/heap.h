// The process heap, for blocks the bridge hands to Java and frees when Java says so.
#pragma once

#include <cstddef>

namespace jkrp::platform {

// A zero-filled block of `size` bytes (at least one), or null when the heap has no room.
void* heapAlloc(size_t size);
// Frees a block from heapAlloc; null is ignored.
void heapFree(void* block);
// Blocks of heapAlloc not yet freed (for tests and leak checks).
size_t heapBlocksLive();

}  // namespace jkrp::platform
