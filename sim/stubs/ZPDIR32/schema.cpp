#include "dispatch.h"
#include "dir_schema.h"

ZPSIM_STUBS(ZP_DIR_SCHEMA_FUNCTIONS)
