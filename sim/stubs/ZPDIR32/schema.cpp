/*
 * Defines the simulated client's directory schema functions from their declaration table.
 */
#include "dir_schema.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_SCHEMA_FUNCTIONS)
