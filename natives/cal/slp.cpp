/*
 * Answers the SLP availability query with a constant true, without any lookup.
 */
#include "cal.h"
#include "native.h"

JKRP_NATIVE(jboolean, CalJNI, areSLPCallsAvailable)(JNIEnv*, jclass) { return JNI_TRUE; }
