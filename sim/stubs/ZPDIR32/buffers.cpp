#include "dispatch.h"
#include "dir_buffers.h"

ZPSIM_STUBS(ZP_DIR_BUFFER_FUNCTIONS)
