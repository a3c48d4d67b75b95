#include "dispatch.h"
#include "dir_partitions.h"

ZPSIM_STUBS(ZP_DIR_PARTITION_FUNCTIONS)
