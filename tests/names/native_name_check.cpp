// Compiled, never run, by the NativeNames tests: a name of a native given with its class must be
// one of that class's natives. As it is, every call names a native of its class and the file
// compiles; with JKRP_NAME_CASE=1 one name is misspelt, with 2 a native of another class is
// named, and the file must not compile.
#include "jvm.h"

#ifndef JKRP_NAME_CASE
#define JKRP_NAME_CASE 0
#endif

void callsNativesByName(jobject holder) {
    jt::call<jint>(jt::kCal, "ZPGetBinderyAccessLevel", 7, holder, holder);
    jt::call<jint>(jt::kClx, "ZPCCloseConn", 7);
    jt::staticMethod(jt::kNet, "ZPDSFreeBuf");
    const jt::ClxName table[] = {"ZPCCloseConn", "ZPCSetPrimConn"};
    for (jt::ClxName native : table) jt::call<jint>(jt::kClx, native, 7);
    jt::call<jint>(jt::kProbe, "anyNameAtAll");  // test classes take any name
#if JKRP_NAME_CASE == 1
    jt::call<jint>(jt::kCal, "ZPGetBinderyAccessLevl", 7, holder, holder);
#elif JKRP_NAME_CASE == 2
    jt::call<jint>(jt::kClx, "ZPGetBinderyAccessLevel", 7, holder, holder);
#endif
}
