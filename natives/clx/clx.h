// What the ClxJNI natives share: the codes the bridge makes itself, and the
// connection information types it accepts.
#pragma once

#include <jni.h>

#include <cstdint>

#include "codes.h"
#include "conn_connections.h"

#include "com_tarvex_service_jkrp_clx_ClxJNI.h"

namespace jkrp::clx {

// Value kinds of the connection information types.
inline bool isLongInfo(jint type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11: return true;
    default: return false;
    }
}
inline bool isStringInfo(jint type) {
    return type == static_cast<jint>(ZP_CONN_INFO_TREE_NAME) || type == static_cast<jint>(ZP_CONN_INFO_SERVER_NAME);
}
inline bool isVersionInfo(jint type) { return type == static_cast<jint>(ZP_CONN_INFO_SERVER_VERSION); }

}  // namespace jkrp::clx
