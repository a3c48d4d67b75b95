/*
 * Defines the simulated client's directory partition functions from their declaration table.
 */
#include "dir_partitions.h"
#include "dispatch.h"

ZPSIM_STUBS(ZP_DIR_PARTITION_FUNCTIONS)
