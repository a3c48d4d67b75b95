/*
 * Hands out zero-filled blocks of the process heap and counts those not yet freed. The counter is
 * atomic but relaxed: no update is lost, yet it orders no other memory access.
 */
#include <windows.h>

#include <atomic>

#include "heap.h"

namespace jkrp::platform {
namespace {
std::atomic<size_t> live{0};
}

void* heapAlloc(size_t size) {
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size > 0 ? size : 1);
    if (block != nullptr) live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void heapFree(void* block) {
    if (block == nullptr) return;
    live.fetch_sub(1, std::memory_order_relaxed);
    HeapFree(GetProcessHeap(), 0, block);
}

size_t heapBlocksLive() { return live.load(std::memory_order_relaxed); }

}  // namespace jkrp::platform
