/*
 * Defines the service library's volume functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_volumes.h"

ZPSIM_STUBS(ZP_SVC_VOLUME_FUNCTIONS)
