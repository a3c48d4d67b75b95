#include "cal.h"

extern "C" JNIEXPORT jboolean JNICALL Java_com_tarvex_service_jkrp_cal_CalJNI_areSLPCallsAvailable(JNIEnv*, jclass) {
    return JNI_TRUE;
}
