#include "dispatch.h"
#include "dir_iterators.h"

ZPSIM_STUBS(ZP_DIR_ITERATOR_FUNCTIONS)
