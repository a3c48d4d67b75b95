// The library's entry point and the state it sets up for the natives.
#pragma once

#include <cstdint>

#include "export.h"

extern "C" {

enum {
    JKRP_PROCESS_DETACH = 0,
    JKRP_PROCESS_ATTACH = 1,
    JKRP_THREAD_ATTACH = 2,
    JKRP_THREAD_DETACH = 3,
};

// Called by the host with the module, a reason and a reserved value; always returns 1.
JKRP_EXPORT int jkrpEntryPoint(void* module, uint32_t reason, void* reserved);

enum { JKRP_TEXT_NONE = 0, JKRP_TEXT_STANDARD = 1, JKRP_TEXT_TABLES = 2 };

struct JkrpAttachState {
    int textBackEnd;                        // JKRP_TEXT_...
    int optionalDirectoryFunctionsPresent;  // 1 when all sixteen were bound
};
JKRP_EXPORT void jkrpGetAttachState(JkrpAttachState* state);
}

namespace jkrp {

// The directory iterator functions bound by name at attach, all or none, in the order of
// ZP_DS_ITERATOR_FUNCTION_NAMES.
enum OptionalDirectoryFunction {
    kItrCreateSearch, kItrCreateList, kItrDestroy, kItrClone, kItrAtFirst, kItrAtEOF,
    kItrGetInfo, kItrGetPosition, kItrSetPosition, kItrSetPositionFromIterator, kItrTypeDown,
    kItrSkip, kItrGetNext, kItrGetPrev, kItrGetCurrent, kItrCount,
    kOptionalDirectoryFunctionCount
};

bool optionalDirectoryFunctionsPresent();
// The bound entry, or null when the table is absent. The table is withdrawn at detach, which
// may come between a presence test and a call: take the entry once and test it for null.
template <class Fn>
Fn* optionalDirectoryFunction(OptionalDirectoryFunction which);
void* optionalDirectoryFunctionAddress(OptionalDirectoryFunction which);

template <class Fn>
Fn* optionalDirectoryFunction(OptionalDirectoryFunction which) {
    return reinterpret_cast<Fn*>(optionalDirectoryFunctionAddress(which));
}

}  // namespace jkrp
