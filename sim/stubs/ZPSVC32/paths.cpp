/*
 * Defines the service library's path functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_paths.h"

ZPSIM_STUBS(ZP_SVC_PATHS_FUNCTIONS)
