#include "dispatch.h"
#include "dir_context.h"

ZPSIM_STUBS(ZP_DIR_CONTEXT_FUNCTIONS)
