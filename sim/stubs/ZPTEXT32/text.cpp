/*
 * Defines the text functions from their table; variadic ZPTextFormat stands apart.
 */
#include "dispatch.h"
#include "zptext.h"

ZPSIM_STUBS(ZP_TEXT_FUNCTIONS)
