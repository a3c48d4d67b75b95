// Natives of the simulated-client benchmark: the client calls a native makes, called directly
// with the same arguments, n times in one native call, so that their cost is the simulated
// client's alone.
#include <jni.h>

#include <cstdint>
#include <cstring>

#include "conn_connections.h"
#include "svc_bindery.h"
#include "svc_volumes.h"
#include "zptext.h"

#define SIMCOST(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jkrpbench_SimCost_##name

namespace {

// What the bridge does to hand back a local string: its length in characters, then its UTF-16
// form in a work area of that many units and the terminator.
uint32_t widen(const char* local) {
    zpunicode work[64];
    uint32_t units = 0;
    uint32_t capacity = ZPTextLength(local) + 1;
    if (capacity > 64) capacity = 64;
    return ZPUSByteToUnicode(work, capacity, local, &units) == 0 ? units : 0xFFFFFFFF;
}

// Each road returns the sum of its codes and lengths, to be checked against the native's.
uint32_t volumeName(ZPCONN conn) {
    char name[ZP_VOLUME_NAME_BUFFER_SIZE] = {};
    ZPRESULT rc = ZPGetVolumeName(conn, 0, name);
    return static_cast<uint32_t>(rc) + widen(name);
}

uint32_t readProperty(ZPCONN conn) {
    char object[49], property[49];
    uint32_t length = 0;
    ZPRESULT rc = ZPUSUnicodeToByte(object, sizeof object, u"SUPERVISOR", &length);
    if (rc == 0) rc = ZPUSUnicodeToByte(property, sizeof property, u"NOTES", &length);
    uint8_t segment[ZP_PROPERTY_SEGMENT_SIZE], more = 0, flags = 0;
    if (rc == 0) rc = ZPReadPropertyValue(conn, object, 1, property, 1, segment, &more, &flags);
    return static_cast<uint32_t>(rc);
}

uint32_t serverName(ZPCONN conn) {
    char name[49] = {};
    ZPRESULT rc = ZPCGetConnInfo(conn, ZP_CONN_INFO_SERVER_NAME, sizeof name, name);
    return static_cast<uint32_t>(rc) + widen(name);
}

template <uint32_t (*Road)(ZPCONN)>
jint repeat(jint conn, jint n) {
    uint32_t sum = 0;
    for (jint i = 0; i < n; ++i) sum += Road(static_cast<ZPCONN>(conn));
    return static_cast<jint>(sum);
}

}  // namespace

SIMCOST(jint, volumeName)(JNIEnv*, jclass, jint conn, jint n) { return repeat<volumeName>(conn, n); }
SIMCOST(jint, readProperty)(JNIEnv*, jclass, jint conn, jint n) { return repeat<readProperty>(conn, n); }
SIMCOST(jint, serverName)(JNIEnv*, jclass, jint conn, jint n) { return repeat<serverName>(conn, n); }
