/*
 * Defines the simulated client's directory name functions from their declaration table.
 */
#include "dir_names.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_NAME_FUNCTIONS)
