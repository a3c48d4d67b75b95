/*
 * Defines the service library's server functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_server.h"

ZPSIM_STUBS(ZP_SVC_SERVER_FUNCTIONS)
