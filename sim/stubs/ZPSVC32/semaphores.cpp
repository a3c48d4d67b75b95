/*
 * Defines the service library's semaphore functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_semaphores.h"

ZPSIM_STUBS(ZP_SVC_SEMAPHORE_FUNCTIONS)
