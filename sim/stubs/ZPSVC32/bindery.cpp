/*
 * Defines the simulated client's bindery functions from their declaration table.
 */
#include "dispatch.h"
#include "svc_bindery.h"

ZPSIM_STUBS(ZP_SVC_BINDERY_FUNCTIONS)
