#include "lifecycle.h"

#include <atomic>
#include <iterator>

#include "dir_iterators.h"
#include "loader.h"
#include "svc_connection.h"
#include "text.h"

namespace jkrp {

static_assert(std::size(ZP_DS_ITERATOR_FUNCTION_NAMES) == kOptionalDirectoryFunctionCount);

namespace {

// The bound table, published whole by attach and withdrawn whole at the start of detach: a
// native running on another thread while the library detaches sees the table or none.
struct OptionalTable {
    void* entries[kOptionalDirectoryFunctionCount] = {};
    void* library = nullptr;
};
OptionalTable boundTable;  // written by attach before it is published
std::atomic<const OptionalTable*> published{nullptr};

void bindOptionalDirectoryFunctions() {
    published.store(nullptr, std::memory_order_seq_cst);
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
        return;
    }
    for (int i = 0; i < kOptionalDirectoryFunctionCount; ++i) boundTable.entries[i] = found[i];
    boundTable.library = library;
    published.store(&boundTable, std::memory_order_seq_cst);
}

void unbindOptionalDirectoryFunctions() {
    // The library stays mapped as a static dependency: a native that took an entry just
    // before can still complete its call.
    if (const OptionalTable* table = published.exchange(nullptr, std::memory_order_seq_cst))
        platform::releaseLibrary(table->library);
}

}  // namespace

bool optionalDirectoryFunctionsPresent() { return published.load(std::memory_order_acquire) != nullptr; }

void* optionalDirectoryFunctionAddress(OptionalDirectoryFunction which) {
    const OptionalTable* table = published.load(std::memory_order_acquire);
    if (table == nullptr || which < 0 || which >= kOptionalDirectoryFunctionCount) return nullptr;
    return table->entries[which];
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
