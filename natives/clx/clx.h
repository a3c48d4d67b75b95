// What the ClxJNI natives share: their export, the codes the bridge makes itself, and the
// connection information types it accepts.
#pragma once

#include <jni.h>

#include <cstdint>

#include "conn_connections.h"

#include "com_tarvex_service_jkrp_clx_ClxJNI.h"

// A ClxJNI native: CLX_NATIVE(ZPCCloseConn)(JNIEnv* env, jclass, jint conn) { ... }
#define CLX_NATIVE(name) extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_service_jkrp_clx_ClxJNI_##name

namespace jkrp::clx {

inline constexpr jint kConnectionNameUnconvertible = 0x8847;  // 34887
inline constexpr jint kNoPreferredTree = 0x8859;              // 34905
inline constexpr jint kScanValueUnconvertible = 0x8866;       // 34918: no connection can match
inline constexpr jint kUnsupportedInfoType = 0x886B;          // 34923
inline constexpr jint kUnhandledContextKey = -302;            // a context key the bridge does not handle
inline constexpr jint kServiceLoginRefused = -753;            // directory login as a service

// Value kinds of the connection information types.
inline bool isLongInfo(jint type) {
    switch (type) {
    case 1: case 2: case 3: case 5: case 6: case 8: case 9: case 10: case 11: return true;
    default: return false;
    }
}
inline bool isStringInfo(jint type) {
    return type == static_cast<jint>(ZP_CONN_INFO_TREE_NAME) || type == static_cast<jint>(ZP_CONN_INFO_SERVER_NAME);
}
inline bool isVersionInfo(jint type) { return type == static_cast<jint>(ZP_CONN_INFO_SERVER_VERSION); }

}  // namespace jkrp::clx
