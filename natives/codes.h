// Codes the bridge makes itself; every other code a native returns is the client's, unchanged.
//
// One line per code, "inline constexpr jint kName = value;  // what it means": the Java class
// com.tarvex.zephra.Codes is generated from these lines and from the client's code lines, with
// kName spelt NAME (kNameTooLong is Codes.NAME_TOO_LONG). The formatter leaves these lines whole.
#pragma once

#include <jni.h>

namespace jkrp {

// clang-format off
inline constexpr jint kJavaFailure = -1;  // a Java-side failure (a method, field or class not found, a null required argument, an object that cannot be made, text conversion not initialised); an exception is pending
inline constexpr jint kUnhandledContextKey = -302;  // a context key or partition information type the bridge does not handle
inline constexpr jint kShortRead = -307;  // a directory reply shorter than its own counts say; nothing is stored
inline constexpr jint kNameTooLong = -353;  // a directory name longer than 256 characters
inline constexpr jint kServiceLoginRefused = -753;  // directory login as a service, which the bridge never offers
inline constexpr jint kConnectionNameUnconvertible = 0x8847;  // a connection name that cannot be converted to the code page
inline constexpr jint kNoPreferredTree = 0x8859;  // no preferred tree is set
inline constexpr jint kScanValueUnconvertible = 0x8866;  // a scan string that cannot be converted: no connection can match
inline constexpr jint kUnsupportedInfoType = 0x886B;  // a connection information type the bridge does not handle
inline constexpr jint kNoExtensionReplyBuffer = 0x88FF;  // no reply buffer could be made for a server extension request
inline constexpr jint kPathNotSplittable = 0x899C;  // a path that cannot be split into parent and name
inline constexpr jint kJoinedPathTooLong = 0x899D;  // a joined trustee path longer than its 259-byte buffer
// clang-format on

}  // namespace jkrp
