/*
 * Defines the simulated client's directory buffer functions from their declaration table.
 */
#include "dir_buffers.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_BUFFER_FUNCTIONS)
