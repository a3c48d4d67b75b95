/*
 * Defines the service library's entry functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_entries.h"

ZPSIM_STUBS(ZP_SVC_ENTRIES_FUNCTIONS)
