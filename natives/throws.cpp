#include "throws.h"

#include <cstdarg>
#include <cstdio>

#include "codes.h"

namespace jkrp {
namespace {

jint throwFormatted(JNIEnv* env, const char* className, const char* format, va_list args) {
    char message[192];
    int n = std::vsnprintf(message, sizeof message - 10, format, args);
    if (n < 0) n = 0;
    if (n > static_cast<int>(sizeof message) - 11) n = static_cast<int>(sizeof message) - 11;
    std::snprintf(message + n, sizeof message - static_cast<size_t>(n), " - NATIVE");
    throwJavaException(env, className, message);
    return kJavaFailure;
}

jint throwOf(JNIEnv* env, const char* className, const char* format, ...) {
    va_list args;
    va_start(args, format);
    jint rc = throwFormatted(env, className, format, args);
    va_end(args);
    return rc;
}

}  // namespace

void throwJavaException(JNIEnv* env, const char* className, const char* message) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass cls = env->FindClass(className);
    if (cls == nullptr) return;  // NoClassDefFoundError is pending
    env->ThrowNew(cls, message);
    env->DeleteLocalRef(cls);
}

void throwJniOutOfMemory(JNIEnv* env) { throwJavaException(env, "java/lang/OutOfMemoryError", "JNI"); }

void throwApiNotPresent(JNIEnv* env, const char* functionName) {
    jclass cls = env->FindClass("com/tarvex/service/jkrp/APINotPresentException");
    if (cls == nullptr) {
        throwJavaException(env, "java/lang/ClassNotFoundException", functionName);
        return;
    }
    env->ThrowNew(cls, functionName);
    env->DeleteLocalRef(cls);
}

#define JKRP_THROW_HELPER(name, className)                                   \
    jint name(JNIEnv* env, const char* format, ...) {                        \
        va_list args;                                                        \
        va_start(args, format);                                              \
        jint rc = throwFormatted(env, "java/lang/" className, format, args); \
        va_end(args);                                                        \
        return rc;                                                           \
    }
JKRP_THROW_HELPER(throwIllegalArgument, "IllegalArgumentException")
JKRP_THROW_HELPER(throwIllegalState, "IllegalStateException")
JKRP_THROW_HELPER(throwIndexOutOfBounds, "ArrayIndexOutOfBoundsException")
JKRP_THROW_HELPER(throwArrayStore, "ArrayStoreException")
JKRP_THROW_HELPER(throwClassCast, "ClassCastException")
JKRP_THROW_HELPER(throwNullPointer, "NullPointerException")
#undef JKRP_THROW_HELPER

jint throwNullArgument(JNIEnv* env, const char* what) { return throwNullPointer(env, "%.120s is null", what); }

jint throwOutOfMemory(JNIEnv* env, const char* operation) {
    return throwOf(env, "java/lang/OutOfMemoryError", "%.120s", operation);
}

}  // namespace jkrp
