// What the CalJNI natives share: the codes the bridge makes itself and the checks of their arguments.
// Each subject adds what it shares with the others below its own heading.
#pragma once

#include <jni.h>

#include <cstdint>
#include <cstring>

#include "bindery.h"
#include "com_tarvex_service_jkrp_cal_CalJNI.h"
#include "frame.h"
#include "text.h"

namespace jkrp::cal {

// Bindery objects, properties and sets
// (bindery name and password sizes are in bindery.h)

// 0, or kJavaFailure with NullPointerException "<what> is null - NATIVE" when the object a
// native must write to (or read) is null: checked before the client call, so that nothing the
// client does is lost to a missing holder.
inline jint requireObject(JNIEnv* env, jobject object, const char* what) {
    return object == nullptr ? throwNullArgument(env, what) : 0;
}

// Paths, name-space entries, extended attributes, trustees, salvage
// (the path helpers and temporary directory handles are in paths.h)

// 0 when an array from Java is there and holds at least `needed` elements; else -1 with
// NullPointerException (null), the VM's OutOfMemoryError (elements not taken) or
// ArrayIndexOutOfBoundsException ("<what> too short - NATIVE") pending.
jint checkArray(JNIEnv* env, bool isNull, bool taken, jsize length, jsize needed, const char* what);
template <class Elements>
jint checkArray(JNIEnv* env, const Elements& elements, jsize needed, const char* what) {
    return checkArray(env, elements.isNull(), elements.taken(), elements.length(), needed, what);
}
// Sets a String field to the first `length` bytes of a local name (not terminated there): 0,
// a conversion's code, or -1 with an exception pending.
jint setLocalNameField(JNIEnv* env, jobject object, const char* field, const char* name, size_t length);

// 0 when [offset, offset + size) lies within the elements; else as checkArray.
template <class Elements>
jint checkRange(JNIEnv* env, const Elements& elements, jint offset, jint size, const char* what) {
    if (jint rc = checkArray(env, elements, 0, what)) return rc;
    bool inside = offset >= 0 && size >= 0 && static_cast<int64_t>(offset) + size <= elements.length();
    return checkArray(env, false, true, inside ? 1 : 0, 1, what);
}

// Volumes, semaphores, server extensions, server information

// A Java String of a local string held in a Size-byte client buffer, terminated or not.
template <size_t Size>
jint newStringFromLocal(JNIEnv* env, jstring* result, const char* local) {
    char terminated[Size + 1];
    size_t n = strnlen(local, Size);
    std::memcpy(terminated, local, n);
    terminated[n] = 0;
    zpunicode work[Size + 1];
    return newJavaStringFromLocal(env, result, work, Size + 1, terminated);
}

}  // namespace jkrp::cal
