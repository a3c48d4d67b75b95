// Managing the file server: its date and time, and loading and unloading server modules.
#include "cal.h"
#include "native.h"
#include "svc_server.h"

using namespace jkrp;
using namespace jkrp::cal;

// The six values are not range-checked here. They reach the client as unsigned numbers, so a month
// of -1 from Java arrives as 4294967295 and the client's own code is what Java gets back.
JKRP_NATIVE(jint, CalJNI, ZPSetFileServerDateAndTime)(JNIEnv* env, jclass, jint conn, jint year, jint month, jint day,
                                                      jint hour, jint minute, jint second) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPSetFileServerDateAndTime(static_cast<ZPCONN>(conn), static_cast<uint32_t>(year),
                                      static_cast<uint32_t>(month), static_cast<uint32_t>(day),
                                      static_cast<uint32_t>(hour), static_cast<uint32_t>(minute),
                                      static_cast<uint32_t>(second));
}

JKRP_NATIVE(jint, CalJNI, ZPSMLoadKMOD)(JNIEnv* env, jclass, jint conn, jstring moduleText) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_MODULE_TEXT_SIZE> text(env, moduleText);
    if (jint rc = text.convert()) return rc;
    return ZPSMLoadKMOD(static_cast<ZPCONN>(conn), text);
}

JKRP_NATIVE(jint, CalJNI, ZPSMUnloadKMOD)(JNIEnv* env, jclass, jint conn, jstring moduleText) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_MODULE_TEXT_SIZE> text(env, moduleText);
    if (jint rc = text.convert()) return rc;
    return ZPSMUnloadKMOD(static_cast<ZPCONN>(conn), text);
}
