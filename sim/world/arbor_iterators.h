// Iterators of the simulated directory: a snapshot of a listing or a search, in name order,
// with a position from 0 (the first entry) to the entry count (the end).
//
// ZPDSItrCreateList(context, container, class or null, name pattern or null, v1, v2): the
// container's immediate subordinates. ZPDSItrCreateSearch(context, base, scope, v2..v7, class
// or null, name pattern or null, v8, v9): scope 0 the base alone, 1 its subordinates, 2 the
// whole subtree below it. A pattern matches the leaf value; a trailing '*' makes it a prefix.
// Integer arguments not named here are accepted and ignored. ZPDSItrGetInfo reports (1, 0)
// for a listing and (1, 1) for a search; ZPDSItrCount counts at most v1 entries (0: all).
// ZPDSItrGetNext, ZPDSItrGetPrev and ZPDSItrGetCurrent reply as ZPDSList does (entry records
// of the context's key-12 flags), continuing a reply that does not fit through the iteration
// handle; the iterator moves when the reply is made.
#pragma once

#include <cstdint>
#include <vector>

#include "dir_iterators.h"

namespace zpsim::world {

struct DirectoryIterator {
    ZPDSITERATOR handle = 0;
    ZPCONTEXT context = 0;
    bool search = false;
    std::vector<uint32_t> entries;  // object ids, in name order
    size_t position = 0;
};

struct Iterators {
    std::vector<DirectoryIterator> live;
    ZPDSITERATOR nextHandle = 0x7001;

    DirectoryIterator* find(ZPDSITERATOR handle);
};

Iterators& iterators();

}  // namespace zpsim::world
