/*
 * Defines the simulated client's directory context functions from their declaration table.
 */
#include "dir_context.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_CONTEXT_FUNCTIONS)
