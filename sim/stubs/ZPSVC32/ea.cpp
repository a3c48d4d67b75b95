/*
 * Defines the service library's EA functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_ea.h"

ZPSIM_STUBS(ZP_SVC_EA_FUNCTIONS)
