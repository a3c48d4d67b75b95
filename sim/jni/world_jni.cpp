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

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tarvex_zephra_sim_World_reset(JNIEnv*, jclass) { zpsim::reset(); }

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
