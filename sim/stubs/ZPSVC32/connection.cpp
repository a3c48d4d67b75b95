/*
 * Defines the service library's connection functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_connection.h"

ZPSIM_STUBS(ZP_SVC_CONNECTION_FUNCTIONS)
