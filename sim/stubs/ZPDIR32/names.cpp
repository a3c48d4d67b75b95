#include "dispatch.h"
#include "dir_names.h"

ZPSIM_STUBS(ZP_DIR_NAME_FUNCTIONS)
