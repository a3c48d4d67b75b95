#include <windows.h>

#include "heap.h"

namespace jkrp::platform {

void* heapAlloc(size_t size) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size > 0 ? size : 1); }
void heapFree(void* block) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace jkrp::platform
