// The client's own state: made by ZPInitialize, freed by ZPTerminate. Calls between the two are
// refused before they reach the world (dispatch.h).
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
