// What the CalJNI natives share: their export and the codes the bridge makes itself.
// Each subject adds what it shares with the others below its own heading.
#pragma once

#include <jni.h>

#include <cstdint>

#include "com_tarvex_service_jkrp_cal_CalJNI.h"

// A CalJNI native: CAL_NATIVE(ZPReadPropertyValue)(JNIEnv* env, jclass, jint conn, ...) { ... }
#define CAL_NATIVE(name) extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_service_jkrp_cal_CalJNI_##name

namespace jkrp::cal {

// Bindery objects, properties and sets

// Bindery names (objects, properties, members, patterns, queues): 48 bytes and a terminator.
inline constexpr size_t kBinderyNameSize = 49;

// 0, or kJavaFailure with NullPointerException "<what> is null - NATIVE" when the object a
// native must write to (or read) is null: checked before the client call, so that nothing the
// client does is lost to a missing holder.
jint requireObject(JNIEnv* env, jobject object, const char* what);

// Paths, name-space entries, extended attributes, trustees, salvage

// Volumes, semaphores, server extensions, server information

// Queues

}  // namespace jkrp::cal
