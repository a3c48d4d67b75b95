// Codes the connection natives make themselves, and the information types they accept.
#pragma once

#include <jni.h>

#include <cstdint>

#include "conn_connections.h"

namespace jkrp::clx {

inline constexpr jint kConnectionNameUnconvertible = 0x8847;  // 34887
inline constexpr jint kNoPreferredTree = 0x8859;              // 34905
inline constexpr jint kScanValueUnconvertible = 0x8866;       // 34918: no connection can match
inline constexpr jint kUnsupportedInfoType = 0x886B;          // 34923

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
