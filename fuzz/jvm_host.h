// A Java VM inside a fuzz target, for the readers that make Java objects: created once, with
// the bridge's classes and libraries, and the sanitizer and fuzzer settings a VM needs (it
// handles SIGSEGV itself).
#pragma once

#include <jni.h>

#include <cstdio>
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }

namespace fuzzhost {

inline JNIEnv* env() {
    static JNIEnv* e = [] {
        JavaVMOption options[] = {
            {const_cast<char*>("-Djava.class.path=" JKRP_FUZZ_CLASS_PATH), nullptr},
            {const_cast<char*>("-Djava.library.path=" JKRP_FUZZ_LIBRARY_PATH), nullptr},
            {const_cast<char*>("-Xss4m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-Xmx256m"), nullptr},
        };
        JavaVMInitArgs args{JNI_VERSION_10, sizeof options / sizeof options[0], options, JNI_FALSE};
        JavaVM* vm = nullptr;
        JNIEnv* made = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&made), &args) != JNI_OK) {
            std::fprintf(stderr, "fuzz: no Java VM\n");
            std::abort();
        }
        return made;
    }();
    return e;
}

struct Static {
    jclass cls;
    jmethodID id;
};

// A static method of a bridge class; aborts when it is missing.
inline Static method(const char* className, const char* name, const char* signature) {
    JNIEnv* e = env();
    jclass local = e->FindClass(className);
    if (local == nullptr) std::abort();
    auto cls = static_cast<jclass>(e->NewGlobalRef(local));
    jmethodID id = e->GetStaticMethodID(cls, name, signature);
    if (id == nullptr) std::abort();
    return {cls, id};
}

// Clears what a call left pending; a native may raise only the documented exceptions.
inline void expectDocumented(JNIEnv* e) {
    jthrowable t = e->ExceptionOccurred();
    if (t == nullptr) return;
    e->ExceptionClear();
    static const char* allowed[] = {"java/lang/IllegalArgumentException", "java/lang/OutOfMemoryError",
                                    "java/lang/NullPointerException", "java/lang/IndexOutOfBoundsException"};
    for (const char* name : allowed) {
        jclass c = e->FindClass(name);
        bool is = e->IsInstanceOf(t, c);
        e->DeleteLocalRef(c);
        if (is) {
            e->DeleteLocalRef(t);
            return;
        }
    }
    std::fprintf(stderr, "fuzz: undocumented exception\n");
    std::abort();
}

}  // namespace fuzzhost
