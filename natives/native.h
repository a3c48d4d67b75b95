// One way to declare a native, for every class the bridge implements:
//
//   JKRP_NATIVE(jint, CalJNI, ZPReadPropertyValue)(JNIEnv* env, jclass, jint conn, ...) { ... }
//
// expands to the exported C function the JVM binds to that Java method. A name that starts with
// an underscore keeps its JNI escape: JKRP_NATIVE(jint, NativeDeviceAccessor, _1closeFile).
#pragma once

#include <jni.h>

// The JNI name prefix of each class, by its simple name.
#define JKRP_CLASS_CalJNI Java_com_tarvex_service_jkrp_cal_CalJNI
#define JKRP_CLASS_ClxJNI Java_com_tarvex_service_jkrp_clx_ClxJNI
#define JKRP_CLASS_DeviceAccessJNI Java_com_tarvex_service_jkrp_cal_DeviceAccessJNI
#define JKRP_CLASS_NativeDeviceAccessor Java_com_tarvex_service_file_zp_calls_NativeDeviceAccessor
#define JKRP_CLASS_NetJNI Java_com_tarvex_service_session_net_NetJNI
#define JKRP_CLASS_NetMemory Java_com_tarvex_service_session_net_NetMemory
#define JKRP_CLASS_NetAttrRecordEnumerator Java_com_tarvex_service_session_net_NetAttrRecordEnumerator
#define JKRP_CLASS_NetEntryInfoEnumerator Java_com_tarvex_service_session_net_NetEntryInfoEnumerator
#define JKRP_CLASS_EndianInputStream Java_com_tarvex_java_io_EndianInputStream

#define JKRP_NATIVE_JOIN_(prefix, name) prefix##_##name
#define JKRP_NATIVE_JOIN(prefix, name) JKRP_NATIVE_JOIN_(prefix, name)
#define JKRP_NATIVE(Type, Class, name) extern "C" JNIEXPORT Type JNICALL JKRP_NATIVE_JOIN(JKRP_CLASS_##Class, name)
