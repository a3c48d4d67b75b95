/*
 * Defines the simulated client's directory object functions from their declaration table.
 */
#include "dir_objects.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_OBJECT_FUNCTIONS)
