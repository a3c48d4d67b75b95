// Runs the Java class library against the embedded Zephra world: reports what the bridge set up
// when the JVM loaded it, then walks through connections and the directory.
#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <string>

namespace {

// Filled by jkrpGetAttachState through a pointer obtained with dlsym, so no compiler compares the
// two sides. Field order and types must match what the bridge writes.
struct JkrpAttachState {
    int textBackEnd;
    int optionalDirectoryFunctionsPresent;
};

const char* backEndName(int backEnd) {
    switch (backEnd) {
    case 1: return "standard Unicode service";
    case 2: return "code-page tables";
    default: return "not initialised (every conversion reports -1)";
    }
}

// Returns 1 so that main can report and exit in one statement. Pass a null env when no VM exists
// or no Java exception is involved; ExceptionDescribe prints the pending exception's stack trace.
int fail(JNIEnv* env, const char* what) {
    std::fprintf(stderr, "jkrp-demo: %s\n", what);
    if (env && env->ExceptionCheck()) env->ExceptionDescribe();
    return 1;
}

}  // namespace

int main() {
    // Both strings must outlive JNI_CreateJavaVM, because the options hold only pointers into
    // them.
    std::string classPath = std::string("-Djava.class.path=") + JKRP_DEMO_CLASS_PATH;
    std::string libraryPath = std::string("-Djava.library.path=") + JKRP_DEMO_LIBRARY_PATH;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>(libraryPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    // The 3 must equal the number of options above. JNI_FALSE makes VM creation fail on an
    // unrecognised option instead of skipping it.
    JavaVMInitArgs args{JNI_VERSION_10, 3, options, JNI_FALSE};
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return fail(nullptr, "cannot start a JVM");

    // Initialising CalJNI loads the bridge, which attaches to the client libraries.
    jclass cal = env->FindClass("com/tarvex/service/jkrp/cal/CalJNI");
    if (cal == nullptr) return fail(env, "CalJNI is not on the class path");
    jmethodID slp = env->GetStaticMethodID(cal, "areSLPCallsAvailable", "()Z");
    if (slp == nullptr) return fail(env, "CalJNI.areSLPCallsAvailable is not declared");
    jboolean available = env->CallStaticBooleanMethod(cal, slp);
    // The returned value means nothing while an exception is pending, so this check comes before
    // available is used.
    if (env->ExceptionCheck()) return fail(env, "CalJNI failed to initialise");

    std::string library = std::string(JKRP_DEMO_LIBRARY_PATH) + "/libjkrp.so";
    // RTLD_NOLOAD yields a handle only if the library is already resident, so this inspects the
    // instance the JVM loaded and never brings in a fresh, unattached one.
    void* bridge = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    auto getState = bridge ? reinterpret_cast<void (*)(JkrpAttachState*)>(dlsym(bridge, "jkrpGetAttachState")) : nullptr;
    if (getState == nullptr) return fail(nullptr, "the bridge is not loaded in this process");
    // Zeroed first, so a back end left unset falls into the default case of backEndName.
    JkrpAttachState state{};
    getState(&state);

    std::printf("jkrp against the embedded Zephra world\n");
    std::printf("  bridge:                        %s\n", library.c_str());
    std::printf("  text conversion:               %s\n", backEndName(state.textBackEnd));
    std::printf("  optional directory functions:  %s\n",
                state.optionalDirectoryFunctionsPresent ? "present (all 16 bound)" : "absent");
    std::printf("  CalJNI.areSLPCallsAvailable(): %s\n", available ? "true" : "false");
    // Gives back only the reference taken by dlopen above; the JVM still holds its own, so the
    // bridge stays loaded for the Java demo.
    dlclose(bridge);

    std::printf("\nconnections and the directory\n");
    jclass demo = env->FindClass("jkrpdemo/JkrpDemo");
    if (demo == nullptr) return fail(env, "the demo classes are not on the class path");
    jmethodID main = env->GetStaticMethodID(demo, "main", "([Ljava/lang/String;)V");
    if (main == nullptr) return fail(env, "JkrpDemo has no main");
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray noArgs = env->NewObjectArray(0, stringClass, nullptr);
    if (noArgs == nullptr) return fail(env, "cannot make the arguments");
    std::fflush(stdout);  // Java writes to the same descriptor through its own buffer
    env->CallStaticVoidMethod(demo, main, noArgs);
    // The Java main returns void, so a pending exception is the only sign of failure visible here.
    if (env->ExceptionCheck()) return fail(env, "the demo failed");
    return 0;
}
