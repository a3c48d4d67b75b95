// The JNI platform types of 32-bit Windows, for jni.h: natives are exported from the DLL and
// called with the __stdcall convention; jint is a 32-bit long, jlong a 64-bit integer.
#ifndef JKRP_WIN32_JNI_MD_H
#define JKRP_WIN32_JNI_MD_H

#if !defined(_WIN32) || defined(_WIN64)
#error "this jni_md.h is for 32-bit Windows"
#endif

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
