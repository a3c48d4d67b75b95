// What the NetJNI natives share: their export and the codes the bridge makes itself.
// Each subject adds what it shares with the others below its own heading.
#pragma once

#include <jni.h>

#include <cstdint>

#include "com_tarvex_service_session_net_NetJNI.h"

// A NetJNI native returning a code: NET_NATIVE(ZPDSAllocBuf)(JNIEnv* env, jclass, ...) { ... }
#define NET_NATIVE(name) extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_service_session_net_NetJNI_##name

namespace jkrp::arbor {

// Buffers, request items, filters, reading buffers, object operations

// Names, syntaxes, partitions, schema, iterators

// Attribute values

}  // namespace jkrp::arbor
