/*
 * Defines the service library's salvage functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_salvage.h"

ZPSIM_STUBS(ZP_SVC_SALVAGE_FUNCTIONS)
