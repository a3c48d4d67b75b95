/*
 * Defines the service library's queue functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_queues.h"

ZPSIM_STUBS(ZP_SVC_QUEUE_FUNCTIONS)
