/*
 * Defines the simulated client's directory iterator functions from their declaration table.
 */
#include "dir_iterators.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_ITERATOR_FUNCTIONS)
