#include "lifecycle.h"

#include <iterator>

#include "dir_iterators.h"
#include "loader.h"
#include "svc_connection.h"
#include "text.h"

namespace jkrp {

static_assert(std::size(ZP_DS_ITERATOR_FUNCTION_NAMES) == kOptionalDirectoryFunctionCount);

namespace {

// Written only by the entry point, before and after every native call.
struct OptionalTable {
    void* entries[kOptionalDirectoryFunctionCount] = {};
    void* library = nullptr;
    bool present = false;
} optionalTable;

void bindOptionalDirectoryFunctions() {
    void* library = platform::loadLibrary("ZPDIR32.DLL");
    void* found[kOptionalDirectoryFunctionCount] = {};
    bool all = library != nullptr;
    if (library != nullptr) {
        for (int i = 0; i < kOptionalDirectoryFunctionCount; ++i) {  // every lookup is made
            found[i] = platform::findFunction(library, ZP_DS_ITERATOR_FUNCTION_NAMES[i]);
            all = all && found[i] != nullptr;
        }
    }
    if (!all) {
        if (library != nullptr) platform::releaseLibrary(library);
        optionalTable = OptionalTable{};
        return;
    }
    for (int i = 0; i < kOptionalDirectoryFunctionCount; ++i) optionalTable.entries[i] = found[i];
    optionalTable.library = library;
    optionalTable.present = true;
}

void unbindOptionalDirectoryFunctions() {
    if (optionalTable.present) platform::releaseLibrary(optionalTable.library);
    optionalTable = OptionalTable{};
}

}  // namespace

bool optionalDirectoryFunctionsPresent() { return optionalTable.present; }

void* optionalDirectoryFunctionAddress(OptionalDirectoryFunction which) {
    return optionalTable.present ? optionalTable.entries[which] : nullptr;
}

}  // namespace jkrp

extern "C" int jkrpEntryPoint(void*, uint32_t reason, void*) {
    using namespace jkrp;
    switch (reason) {
    case JKRP_PROCESS_ATTACH:
        ZPInitialize(nullptr, nullptr);
        initTextConversion();
        bindOptionalDirectoryFunctions();
        break;
    case JKRP_PROCESS_DETACH:
        unbindOptionalDirectoryFunctions();
        releaseTextConversion();
        ZPTerminate(nullptr);
        break;
    default:
        break;
    }
    return 1;
}

extern "C" void jkrpGetAttachState(JkrpAttachState* state) {
    if (state == nullptr) return;
    switch (jkrp::textBackEnd()) {
    case jkrp::TextBackEnd::Standard: state->textBackEnd = JKRP_TEXT_STANDARD; break;
    case jkrp::TextBackEnd::Tables: state->textBackEnd = JKRP_TEXT_TABLES; break;
    default: state->textBackEnd = JKRP_TEXT_NONE; break;
    }
    state->optionalDirectoryFunctionsPresent = jkrp::optionalDirectoryFunctionsPresent() ? 1 : 0;
}
