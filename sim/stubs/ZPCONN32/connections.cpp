/*
 * Defines the simulated client's connection functions from their declaration table.
 */
#include "conn_connections.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_CONN_CONNECTIONS_FUNCTIONS)
