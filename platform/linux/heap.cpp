/*
 * Backs the heap with calloc and free; size 0 still gets one byte.
 */
#include "heap.h"

#include <cstdlib>

namespace jkrp::platform {

void* heapAlloc(size_t size) { return std::calloc(size > 0 ? size : 1, 1); }
void heapFree(void* block) { std::free(block); }

}  // namespace jkrp::platform
