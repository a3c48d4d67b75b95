// The client's own state: made by ZPInitialize, freed by ZPTerminate. Calls between the two are
// refused before they reach the world (dispatch.h).
#include "dispatch.h"
#include "svc_connection.h"

namespace zpsim::world {

ZPSIM_WORLD(ZPRESULT, ZPInitialize, (void*, void*)) {
    zpsim::setClientTerminated(false);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPTerminate, (void*)) {
    zpsim::setClientTerminated(true);
    return 0;
}

}  // namespace zpsim::world
