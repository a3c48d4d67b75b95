/*
 * Defines the service library's trustee functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_trustees.h"

ZPSIM_STUBS(ZP_SVC_TRUSTEES_FUNCTIONS)
