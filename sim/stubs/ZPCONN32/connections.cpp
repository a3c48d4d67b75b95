#include "dispatch.h"
#include "conn_connections.h"

ZPSIM_STUBS(ZP_CONN_CONNECTIONS_FUNCTIONS)
