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

// The longest object name the iterator creators accept, and their code for a longer one.
inline constexpr jsize kMaxDirectoryName = 256;
inline constexpr jint kNameTooLong = -353;

// Attribute values

}  // namespace jkrp::arbor
