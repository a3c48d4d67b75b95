// The Java test double's natives: com.tarvex.zephra.sim.World over the simulator's control API.
#include <jni.h>

#include <string>

#include "com_tarvex_zephra_sim_World.h"
#include "zpsim.h"

namespace {

void throwIllegalArgument(JNIEnv* env, const std::string& message) {
    if (jclass c = env->FindClass("java/lang/IllegalArgumentException")) env->ThrowNew(c, message.c_str());
}

// A Java String as UTF-8 (client function names are ASCII); false with an exception pending.
bool functionName(JNIEnv* env, jstring name, std::string& out) {
    if (name == nullptr) {
        if (jclass c = env->FindClass("java/lang/NullPointerException")) env->ThrowNew(c, "function is null");
        return false;
    }
    const char* chars = env->GetStringUTFChars(name, nullptr);
    if (chars == nullptr) return false;
    out = chars;
    env->ReleaseStringUTFChars(name, chars);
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

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_reset(JNIEnv*, jclass) { zpsim::reset(); }

// File names and messages travel as bytes in the platform's file-name encoding, which Java
// decodes: a path is not always valid modified UTF-8.
extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_load0(JNIEnv* env, jclass, jbyteArray file) {
    if (file == nullptr) {
        if (jclass c = env->FindClass("java/lang/NullPointerException")) env->ThrowNew(c, "file is null");
        return nullptr;
    }
    std::string message;
    try {
        std::string path(static_cast<size_t>(env->GetArrayLength(file)), '\0');
        env->GetByteArrayRegion(file, 0, static_cast<jsize>(path.size()), reinterpret_cast<jbyte*>(path.data()));
        if (path.find('\0') != std::string::npos) {
            message = "a file name holds no NUL character";
        } else {
            zpsim::loadWorld(path);
            return nullptr;
        }
    } catch (const std::exception& e) {
        message = e.what();
    }
    return bytes(env, message);
}

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_loadDefault(JNIEnv*, jclass) {
    zpsim::useDefaultWorld();
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_startupError0(JNIEnv* env, jclass) {
    std::string error;
    try {
        error = zpsim::startupWorldError();
    } catch (const std::exception&) {
        if (jclass c = env->FindClass("java/lang/OutOfMemoryError")) env->ThrowNew(c, "startupError");
        return nullptr;
    }
    return error.empty() ? nullptr : bytes(env, error);
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_tarvex_zephra_sim_World_loadedFrom0(JNIEnv* env, jclass) {
    std::string file;
    try {
        file = zpsim::loadedWorld();
    } catch (const std::exception&) {
        if (jclass c = env->FindClass("java/lang/OutOfMemoryError")) env->ThrowNew(c, "loadedFrom");
        return nullptr;
    }
    return file.empty() ? nullptr : bytes(env, file);
}

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_failNext(JNIEnv* env, jclass, jstring function,
                                                                              jint code, jint times) {
    std::string name;
    if (!functionName(env, function, name)) return;
    if (times < 0) return throwIllegalArgument(env, "times is negative");
    zpsim::failNext(name, code, times);
}

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_record(JNIEnv*, jclass, jboolean on) {
    zpsim::setRecording(on == JNI_TRUE);
}

extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_zephra_sim_World_callCount(JNIEnv* env, jclass, jstring function) {
    std::string name;
    if (!functionName(env, function, name)) return 0;
    return static_cast<jint>(zpsim::callCount(name));
}
