// Every Java exception the bridge throws, one helper per class. An exception already pending is
// replaced. The helpers that format their message end it with " - NATIVE" and return
// kJavaFailure, for `return throwX(...)` in a native that gives -1.
#pragma once

#include <jni.h>

namespace jkrp {

// A new exception of the named class (JNI name) with the message as given.
void throwJavaException(JNIEnv* env, const char* className, const char* message);
// OutOfMemoryError "JNI", as for a JNI call that could not make its object.
void throwJniOutOfMemory(JNIEnv* env);
// APINotPresentException naming the function, or ClassNotFoundException with the same message
// where that class is not on the class path.
void throwApiNotPresent(JNIEnv* env, const char* functionName);

// NullPointerException "<what> is null - NATIVE".
jint throwNullArgument(JNIEnv* env, const char* what);
// OutOfMemoryError "<operation> - NATIVE".
jint throwOutOfMemory(JNIEnv* env, const char* operation);

// The message formatted as printf formats it, then " - NATIVE".
#if defined(__MINGW32__)
#define JKRP_THROW_FORMAT __attribute__((format(gnu_printf, 2, 3)))  // the C99 printf of MinGW's C++
#else
#define JKRP_THROW_FORMAT __attribute__((format(printf, 2, 3)))
#endif
JKRP_THROW_FORMAT jint throwIllegalArgument(JNIEnv* env, const char* format, ...);
JKRP_THROW_FORMAT jint throwIllegalState(JNIEnv* env, const char* format, ...);
JKRP_THROW_FORMAT jint throwIndexOutOfBounds(JNIEnv* env, const char* format, ...);
JKRP_THROW_FORMAT jint throwArrayStore(JNIEnv* env, const char* format, ...);
JKRP_THROW_FORMAT jint throwClassCast(JNIEnv* env, const char* format, ...);
JKRP_THROW_FORMAT jint throwNullPointer(JNIEnv* env, const char* format, ...);
#undef JKRP_THROW_FORMAT

}  // namespace jkrp
