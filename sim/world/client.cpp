// The client's own state: made by ZPInitialize, freed by ZPTerminate. Calls between the two are
// refused before they reach the world (dispatch.h).
#include <string>

#include "dispatch.h"
#include "svc_connection.h"
#include "zpcodes.h"
#include "zpsim.h"

namespace zpsim::world {

ZPSIM_WORLD(ZPRESULT, ZPInitialize, (void*, void*)) {
    if (!zpsim::startupWorldError().empty()) return ZP_ERR_BAD_WORLD_FILE;
    zpsim::setClientTerminated(false);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPTerminate, (void*)) {
    zpsim::setClientTerminated(true);
    return 0;
}

}  // namespace zpsim::world

// Why ZPInitialize refuses, for a program that only sees its code (the bridge's message when it
// is not attached): "FILE:LINE: KEY: what is wrong", or null when the world file loaded. Not
// marked for export: the world library exports every symbol as it is (marking one would stop
// that on Windows).
extern "C" const char* zpsimInitialisationError() {
    static const std::string* error = [] {
        std::string e = zpsim::startupWorldError();
        return e.empty() ? nullptr : new std::string(std::move(e));
    }();
    return error != nullptr ? error->c_str() : nullptr;
}
