// The Java test double's natives: com.tarvex.zephra.sim.World over the simulator's control API.
// No C++ exception leaves them: each body runs in `guarded`, which turns one into a Java exception.
#include <jni.h>

#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "com_tarvex_zephra_sim_World.h"
#include "zpsim.h"

namespace {

// Throws unless an exception is pending already (that one is what the caller sees).
void throwNew(JNIEnv* env, const char* className, const char* message) {
    if (env->ExceptionCheck()) return;
    if (jclass c = env->FindClass(className)) env->ThrowNew(c, message);
}

void throwIllegalArgument(JNIEnv* env, const std::string& message) {
    throwNew(env, "java/lang/IllegalArgumentException", message.c_str());
}

// The body's result; on a C++ exception, `failed` with OutOfMemoryError (an allocation that
// failed) or IllegalStateException pending.
template <class R, class Body>
R guarded(JNIEnv* env, R failed, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        throwNew(env, "java/lang/OutOfMemoryError", "no memory for the simulated world");
    } catch (const std::exception& e) {
        throwNew(env, "java/lang/IllegalStateException", e.what());
    } catch (...) {
        throwNew(env, "java/lang/IllegalStateException", "the simulated world failed");
    }
    return failed;
}

// The modified UTF-8 characters of a String, released on every path.
struct UtfChars {
    JNIEnv* env;
    jstring string;
    const char* chars;
    UtfChars(JNIEnv* e, jstring s) : env(e), string(s), chars(e->GetStringUTFChars(s, nullptr)) {}
    ~UtfChars() {
        if (chars != nullptr) env->ReleaseStringUTFChars(string, chars);
    }
    UtfChars(const UtfChars&) = delete;
    UtfChars& operator=(const UtfChars&) = delete;
};

// A Java String as UTF-8 (client function names are ASCII); false with an exception pending.
bool functionName(JNIEnv* env, jstring name, std::string& out) {
    if (name == nullptr) {
        throwNew(env, "java/lang/NullPointerException", "function is null");
        return false;
    }
    {
        UtfChars chars(env, name);
        if (chars.chars == nullptr) return false;
        out = chars.chars;
    }
    if (!zpsim::isClientFunction(out)) {
        throwIllegalArgument(env, "no simulated client function " + out + " returns a completion code");
        return false;
    }
    return true;
}

// The text's bytes in a new Java array; null with an exception pending.
jbyteArray bytes(JNIEnv* env, const std::string& text) {
    jbyteArray out = env->NewByteArray(static_cast<jsize>(text.size()));
    if (out != nullptr)
        env->SetByteArrayRegion(out, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    return out;
}

// The bytes of a file name from Java.
std::string pathOf(JNIEnv* env, jbyteArray file) {
    std::string path(static_cast<size_t>(env->GetArrayLength(file)), '\0');
    env->GetByteArrayRegion(file, 0, static_cast<jsize>(path.size()), reinterpret_cast<jbyte*>(path.data()));
    return path;
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_reset(JNIEnv* env, jclass) {
    guarded(env, 0, [] {
        zpsim::reset();
        return 0;
    });
}

// File names and messages travel as bytes in the platform's file-name encoding, which Java
// decodes: a path is not always valid modified UTF-8.
extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_load0(JNIEnv* env, jclass, jbyteArray file) {
    if (file == nullptr) {
        throwNew(env, "java/lang/NullPointerException", "file is null");
        return nullptr;
    }
    return guarded(env, jbyteArray{}, [&]() -> jbyteArray {
        std::string path = pathOf(env, file);
        if (path.find('\0') != std::string::npos) return bytes(env, "a file name holds no NUL character");
        try {
            zpsim::loadWorld(path);
        } catch (const zpsim::WorldFileError& e) {
            return bytes(env, e.what());
        }
        return nullptr;
    });
}

// A refusal comes back as its message after one byte that says whose it is: 'P' the path's,
// 'S' the system's, 'W' the world's.
extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_save0(JNIEnv* env, jclass, jbyteArray file) {
    if (file == nullptr) {
        throwNew(env, "java/lang/NullPointerException", "file is null");
        return nullptr;
    }
    return guarded(env, jbyteArray{}, [&]() -> jbyteArray {
        std::string path = pathOf(env, file);
        if (path.empty()) return bytes(env, "Pthe file name is empty");
        if (path.find('\0') != std::string::npos) return bytes(env, "Pa file name holds no NUL character");
        try {
            zpsim::saveWorld(path);
        } catch (const zpsim::WorldSaveError& e) {
            using Kind = zpsim::WorldSaveError::Kind;
            return bytes(env, (e.kind == Kind::Path     ? "P"
                               : e.kind == Kind::System ? "S"
                                                        : "W") +
                                  std::string(e.what()));
        }
        return nullptr;
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_loadDefault(JNIEnv* env, jclass) {
    guarded(env, 0, [] {
        zpsim::useDefaultWorld();
        return 0;
    });
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_startupError0(JNIEnv* env, jclass) {
    return guarded(env, jbyteArray{}, [&]() -> jbyteArray {
        std::string error = zpsim::startupWorldError();
        return error.empty() ? nullptr : bytes(env, error);
    });
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_loadedFrom0(JNIEnv* env, jclass) {
    return guarded(env, jbyteArray{}, [&]() -> jbyteArray {
        std::string file = zpsim::loadedWorld();
        return file.empty() ? nullptr : bytes(env, file);
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_failNext(JNIEnv* env, jclass, jstring function,
                                                                            jint code, jint times) {
    guarded(env, 0, [&] {
        std::string name;
        if (!functionName(env, function, name)) return 0;
        if (times < 0) {
            throwIllegalArgument(env, "times is negative");
            return 0;
        }
        zpsim::failNext(name, code, times);
        return 0;
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_record(JNIEnv* env, jclass, jboolean on) {
    guarded(env, 0, [&] {
        zpsim::setRecording(on == JNI_TRUE);
        return 0;
    });
}

extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_zephra_sim_World_callCount(JNIEnv* env, jclass, jstring function) {
    return guarded(env, jint{0}, [&]() -> jint {
        std::string name;
        if (!functionName(env, function, name)) return 0;
        return static_cast<jint>(zpsim::callCount(name));
    });
}

// Each call as {int[] kinds, Object[] values}: a Long, a byte[] (a local string's bytes, a
// record's or an output's) or a String (a Unicode string) per argument, null for a null address.
extern "C" JNIEXPORT jobjectArray JNICALL Java_com_tarvex_zephra_sim_World_calls0(JNIEnv* env, jclass,
                                                                                  jstring function) {
    return guarded(env, jobjectArray{}, [&]() -> jobjectArray {
        std::string name;
        if (!functionName(env, function, name)) return nullptr;
        std::vector<zpsim::Call> calls = zpsim::detail::callsOf(name);
        jclass objectClass = env->FindClass("java/lang/Object");
        jclass longClass = env->FindClass("java/lang/Long");
        if (objectClass == nullptr || longClass == nullptr) return nullptr;
        jmethodID longOf = env->GetStaticMethodID(longClass, "valueOf", "(J)Ljava/lang/Long;");
        if (longOf == nullptr) return nullptr;
        jobjectArray out = env->NewObjectArray(static_cast<jsize>(calls.size()), objectClass, nullptr);
        if (out == nullptr) return nullptr;
        for (size_t c = 0; c < calls.size(); ++c) {
            const std::vector<zpsim::Arg>& args = calls[c].args;
            auto count = static_cast<jsize>(args.size());
            jintArray kinds = env->NewIntArray(count);
            jobjectArray values = kinds ? env->NewObjectArray(count, objectClass, nullptr) : nullptr;
            jobjectArray pair = values ? env->NewObjectArray(2, objectClass, nullptr) : nullptr;
            if (pair == nullptr) return nullptr;
            for (jsize i = 0; i < count; ++i) {
                const zpsim::Arg& a = args[static_cast<size_t>(i)];
                jint kind = static_cast<jint>(a.kind);
                env->SetIntArrayRegion(kinds, i, 1, &kind);
                jobject value = nullptr;
                switch (a.kind) {
                case zpsim::Arg::Kind::Int:
                    value = env->CallStaticObjectMethod(longClass, longOf, jlong{a.value});
                    break;
                case zpsim::Arg::Kind::Text: value = bytes(env, a.text); break;
                case zpsim::Arg::Kind::Unicode:
                    value = env->NewString(reinterpret_cast<const jchar*>(a.unicode.data()),
                                           static_cast<jsize>(a.unicode.size()));
                    break;
                case zpsim::Arg::Kind::Bytes:
                case zpsim::Arg::Kind::Pointer: value = bytes(env, std::string(a.bytes.begin(), a.bytes.end())); break;
                case zpsim::Arg::Kind::Null: break;
                }
                if (env->ExceptionCheck()) return nullptr;
                env->SetObjectArrayElement(values, i, value);
                env->DeleteLocalRef(value);
            }
            env->SetObjectArrayElement(pair, 0, kinds);
            env->SetObjectArrayElement(pair, 1, values);
            env->SetObjectArrayElement(out, static_cast<jsize>(c), pair);
            env->DeleteLocalRef(kinds);
            env->DeleteLocalRef(values);
            env->DeleteLocalRef(pair);
        }
        return out;
    });
}

extern "C" JNIEXPORT jstring JNICALL Java_com_tarvex_zephra_sim_World_codePage0(JNIEnv* env, jclass) {
    return guarded(env, jstring{}, [&] { return env->NewStringUTF(zpsim::text::codePage().c_str()); });
}

extern "C" JNIEXPORT jlongArray JNICALL Java_com_tarvex_zephra_sim_World_openCounts0(JNIEnv* env, jclass) {
    return guarded(env, jlongArray{}, [&]() -> jlongArray {
        zpsim::OpenCounts c = zpsim::openCounts();
        const jlong values[] = {
            static_cast<jlong>(c.connections),      static_cast<jlong>(c.files),
            static_cast<jlong>(c.semaphores),       static_cast<jlong>(c.enumerations),
            static_cast<jlong>(c.directoryHandles), static_cast<jlong>(c.attributeHandles),
            static_cast<jlong>(c.mounts),           static_cast<jlong>(c.contexts),
            static_cast<jlong>(c.buffers),          static_cast<jlong>(c.filters),
            static_cast<jlong>(c.iterations),       static_cast<jlong>(c.iterators),
        };
        jlongArray out = env->NewLongArray(static_cast<jsize>(std::size(values)));
        if (out != nullptr) env->SetLongArrayRegion(out, 0, static_cast<jsize>(std::size(values)), values);
        return out;
    });
}
