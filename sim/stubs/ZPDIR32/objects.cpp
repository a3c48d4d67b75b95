#include "dispatch.h"
#include "dir_objects.h"

ZPSIM_STUBS(ZP_DIR_OBJECT_FUNCTIONS)
