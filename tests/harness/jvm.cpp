#include "jvm.h"
#include "jkrpWire.h"
#include "zpsim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace jt {
namespace {

// Both stay null until JNI_CreateJavaVM fills them. A JNIEnv is valid on one thread only, here the
// one that started the VM.
JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;
// Atomic because the VM may print from its own threads while a test reads the count.
std::atomic<int> gWarnings{0};

// Every message of the VM passes here: echo it and count the JNI checker's complaints.
jint JNICALL vmPrintf(FILE* stream, const char* format, va_list args) {
    char line[4096];
    va_list copy;
    va_copy(copy, args);
    // A message over 4095 characters is cut in the echo and in the search below, yet n still
    // reports its full length, as vfprintf would.
    int n = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (std::strstr(line, "WARNING in native method") || std::strstr(line, "FATAL ERROR in native method") ||
        std::strstr(line, "JNI local refs"))
        ++gWarnings;
    std::fputs(line, stream);
    // Flushed at once, since buffered text would be lost if the VM aborted the process right after
    // a fatal message.
    std::fflush(stream);
    return n;
}

// Wire diagnostics: captured while a test expects them, else counted and printed as the
// library prints them.
std::mutex gDiagnosticsLock;
// One list shared by the live ExpectDiagnostics objects, each of which remembers the index where
// its own part starts.
std::vector<std::string> gDiagnostics;
// Number of live ExpectDiagnostics objects, guarded by the lock above; zero means that a
// diagnostic is unexpected.
int gExpecting = 0;
std::atomic<int> gUnexpected{0};

// The lock spans both the test of gExpecting and the push, so an expectation cannot end between
// them and leave a stray entry in the list. Captured text has the form "unit: expression", without
// the line number.
void harnessDiagnostic(const char* expression, const char* unit, int line) {
    std::lock_guard guard(gDiagnosticsLock);
    if (gExpecting > 0) {
        gDiagnostics.push_back(std::string(unit) + ": " + expression);
        return;
    }
    ++gUnexpected;
    std::fprintf(stderr, "jkrp: assertion failed: %s, %s, line %d\n", expression, unit, line);
}

// Goes through Class.getName, so the result is dotted, such as "java.lang.OutOfMemoryError", not
// the slashed form that FindClass takes.
std::string classNameOf(JNIEnv* e, jobject object) {
    jclass cls = e->GetObjectClass(object);
    jclass classClass = e->FindClass("java/lang/Class");
    jmethodID getName = e->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(e->CallObjectMethod(cls, getName));
    // The result is dropped on purpose here and in the helpers below: under -Xcheck:jni the VM
    // warns when a Java call is followed by another JNI call without an exception check, and that
    // warning would fail the test. An exception that was raised stays pending.
    e->ExceptionCheck();
    std::string out = utf8(name);
    e->DeleteLocalRef(name);
    e->DeleteLocalRef(classClass);
    e->DeleteLocalRef(cls);
    return out;
}

// Fails the test during which the VM printed a JNI warning, a wire reader raised a diagnostic
// nobody expected, or the client was called after its termination, or that left an exception
// pending; gives every test its own local frame.
class JniListener : public ::testing::EmptyTestEventListener {
    // The global counters run on through the whole program, so these snapshots turn them into
    // figures for one test: 3 warnings before and 5 after mean 2 from this test.
    int before_ = 0;
    int diagnosticsBefore_ = 0;
    size_t afterTerminateBefore_ = 0;
    void OnTestStart(const ::testing::TestInfo&) override {
        before_ = gWarnings.load();
        diagnosticsBefore_ = gUnexpected.load();
        afterTerminateBefore_ = zpsim::callsAfterTerminate();
        // Reserves room for 1024 local references, so the checker does not complain about exceeded
        // capacity, and lets OnTestEnd release whatever a test or helper left behind.
        env()->PushLocalFrame(1024);
    }
    // gtest calls this event in reverse order of registration, so an appended listener runs before
    // the default printer and its failures still count in the test's printed result.
    void OnTestEnd(const ::testing::TestInfo&) override {
        JNIEnv* e = env();
        if (e->ExceptionCheck()) {
            Thrown t = takeException();
            ADD_FAILURE() << "exception left pending: " << t.className << ": " << t.message;
        }
        // Popped after takeException, which leaves a message string in this frame, and before the
        // counters are read, so warnings from either step are charged to this test.
        e->PopLocalFrame(nullptr);
        if (gWarnings.load() != before_) ADD_FAILURE() << "the JVM printed a JNI warning during this test";
        if (size_t calls = zpsim::callsAfterTerminate() - afterTerminateBefore_)
            ADD_FAILURE() << calls << " client calls after ZPTerminate, the latest " << zpsim::lastCallAfterTerminate();
        if (int n = gUnexpected.load() - diagnosticsBefore_; n != 0)
            ADD_FAILURE() << n << " wire reader diagnostic(s) raised during this test, none expected";
    }
};

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        zpsim::setRecording(true);  // tests read back what the client was called with
        jkrp::setWireDiagnosticHandler(harnessDiagnostic);
        // Both strings must outlive JNI_CreateJavaVM, because the options hold bare pointers into
        // them.
        std::string classPath = std::string("-Djava.class.path=") + JKRP_TEST_CLASS_PATH;
        std::string libraryPath = std::string("-Djava.library.path=") + JKRP_TEST_LIBRARY_PATH;
        // -Xcheck:jni produces the complaints that vmPrintf counts, -Xrs cuts down the VM's own
        // use of signals, and the "vfprintf" entry installs vmPrintf as the VM's output function.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>(libraryPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrintf)},
        };
        // JNI_FALSE is for ignoreUnrecognized: an option the VM does not know makes the start fail
        // rather than pass silently.
        JavaVMInitArgs args{JNI_VERSION_10, static_cast<jint>(std::size(options)), options, JNI_FALSE};
        if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args) != JNI_OK) {
            std::fprintf(stderr, "cannot start the JVM\n");
            std::abort();
        }
        // Initialise the classes with natives now, so no test's JNI hooks meet their loading.
        jclass classClass = gEnv->FindClass("java/lang/Class");
        jclass loaderClass = gEnv->FindClass("java/lang/ClassLoader");
        jmethodID forName = gEnv->GetStaticMethodID(classClass, "forName",
                                                    "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
        jmethodID systemLoader =
            gEnv->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        // The system loader is the one that searches java.class.path, so it is handed to forName
        // explicitly instead of relying on a caller's loader.
        jobject loader = gEnv->CallStaticObjectMethod(loaderClass, systemLoader);
        gEnv->ExceptionCheck();
        for (const char* name : {"com.tarvex.service.jkrp.cal.CalJNI", "com.tarvex.service.jkrp.clx.ClxJNI",
                                 "com.tarvex.service.session.net.NetJNI", "jkrptest.Probe"}) {
            jstring javaName = gEnv->NewStringUTF(name);
            // JNI_TRUE asks forName to run the static initialisers and not merely load the class.
            // The name must be dotted here.
            jobject cls = gEnv->CallStaticObjectMethod(classClass, forName, javaName, JNI_TRUE, loader);
            if (gEnv->ExceptionCheck()) {
                gEnv->ExceptionDescribe();
                std::fprintf(stderr, "cannot initialise %s\n", name);
                std::abort();  // every test needs these classes: fail the run, do not skip
            }
            gEnv->DeleteLocalRef(cls);
            gEnv->DeleteLocalRef(javaName);
        }
        gEnv->DeleteLocalRef(loader);
        gEnv->DeleteLocalRef(loaderClass);
        gEnv->DeleteLocalRef(classClass);
        ::testing::UnitTest::GetInstance()->listeners().Append(new JniListener);
    }
};

// Registration happens during static initialisation, so linking this code in is enough; gtest owns
// the environment and runs SetUp before the first test.
[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JNIEnv* env() { return gEnv; }
JavaVM* vm() { return gVm; }
int jniWarnings() { return gWarnings.load(); }

// Expectations may nest. If the outer one has captured two messages, an inner one gets first_ = 2
// and sees only later ones, while the outer sees those as well.
ExpectDiagnostics::ExpectDiagnostics() {
    std::lock_guard guard(gDiagnosticsLock);
    ++gExpecting;
    first_ = gDiagnostics.size();
}

// Only the last one alive clears the list; clearing earlier would drop messages that an enclosing
// expectation still has to report and leave its first_ beyond the end.
ExpectDiagnostics::~ExpectDiagnostics() {
    std::lock_guard guard(gDiagnosticsLock);
    if (--gExpecting == 0) gDiagnostics.clear();
}

// Returns copies taken under the lock, so the caller can inspect them while further diagnostics
// arrive.
std::vector<std::string> ExpectDiagnostics::seen() const {
    std::lock_guard guard(gDiagnosticsLock);
    return {gDiagnostics.begin() + static_cast<std::ptrdiff_t>(first_), gDiagnostics.end()};
}

int unexpectedDiagnostics() { return gUnexpected.load(); }

// Searches by name alone through reflection, so tests need not spell out signatures. With
// overloads the first one that getDeclaredMethods reports wins, and Java promises no order there.
// Results are cached under keys such as "a/B.run"; a failed search is not cached and throws again
// next time.
NativeMethod staticMethodByName(const char* className, const char* method) {
    static std::map<std::string, NativeMethod> cache;
    std::string key = std::string(className) + "." + method;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    JNIEnv* e = env();
    jclass local = e->FindClass(className);
    if (local == nullptr) {
        // Clears the Java exception left by FindClass, so only the C++ exception travels on.
        takeException();
        throw std::logic_error(std::string("no class ") + className);
    }
    // The cache outlives the local frame of the test that filled it, so it needs a global
    // reference; this also keeps the class loaded and the method ID valid.
    auto cls = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    jclass classClass = e->FindClass("java/lang/Class");
    jclass methodClass = e->FindClass("java/lang/reflect/Method");
    jmethodID getMethods = e->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    jmethodID getName = e->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getCount = e->GetMethodID(methodClass, "getParameterCount", "()I");
    auto methods = static_cast<jobjectArray>(e->CallObjectMethod(cls, getMethods));
    e->ExceptionCheck();
    NativeMethod found{nullptr, nullptr, 0};
    for (jsize i = 0, n = e->GetArrayLength(methods); i < n && found.id == nullptr; ++i) {
        jobject m = e->GetObjectArrayElement(methods, i);
        auto name = static_cast<jstring>(e->CallObjectMethod(m, getName));
        e->ExceptionCheck();
        if (utf8(name) == method) {
            found = {cls, e->FromReflectedMethod(m), e->CallIntMethod(m, getCount)};
            e->ExceptionCheck();
        }
        // Released on each pass, so the number of live references does not grow with the number of
        // methods.
        e->DeleteLocalRef(name);
        e->DeleteLocalRef(m);
    }
    e->DeleteLocalRef(methods);
    e->DeleteLocalRef(methodClass);
    e->DeleteLocalRef(classClass);
    if (found.id == nullptr) throw std::logic_error("no method " + key);
    cache[key] = found;
    return found;
}

// The length is counted in UTF-16 units and passed explicitly, so embedded zeros survive and a
// character outside the basic plane counts as two.
jstring str(const std::u16string& text) {
    return env()->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

// NewStringUTF reads modified UTF-8 up to the first zero byte; text with embedded zeros or
// characters outside the basic plane needs the overload above.
jstring str(const char* utf8Text) { return env()->NewStringUTF(utf8Text); }

// Null and the empty string both give an empty result. The region call copies straight into the
// buffer, so there is nothing to release.
std::u16string u16(jstring s) {
    if (s == nullptr) return {};
    JNIEnv* e = env();
    std::u16string out(static_cast<size_t>(e->GetStringLength(s)), u'\0');
    e->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    e->ExceptionCheck();
    return out;
}

// Yields modified UTF-8: U+0000 becomes the two bytes C0 80, and a character outside the basic
// plane takes six bytes instead of four. Use u16 to compare such text exactly.
std::string utf8(jstring s) {
    if (s == nullptr) return {};
    JNIEnv* e = env();
    const char* chars = e->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

// The values in args must match the signature in number, order and type, since NewObjectA reads as
// many as the constructor declares. On failure a logic_error is thrown while the Java exception
// stays pending, so the listener reports it unless someone takes it first. The returned local
// reference lasts until the frame is popped.
jobject make(const char* className, const char* signature, std::vector<jvalue> args) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(className);
    if (cls == nullptr) throw std::logic_error(std::string("no class ") + className);
    jmethodID init = e->GetMethodID(cls, "<init>", signature);
    if (init == nullptr) throw std::logic_error(std::string("no constructor ") + className + signature);
    jobject object = e->NewObjectA(cls, init, args.data());
    if (e->ExceptionCheck()) throw std::logic_error(std::string("constructor of ") + className + " raised");
    e->DeleteLocalRef(cls);
    return object;
}

jint callInt(jobject object, const char* method) {
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(object);
    jmethodID id = e->GetMethodID(cls, method, "()I");
    // Safe to drop before the call: the object itself keeps its class loaded, so the method ID
    // remains valid.
    e->DeleteLocalRef(cls);
    if (id == nullptr) throw std::logic_error(std::string("no method ") + method);
    jint value = e->CallIntMethod(object, id);
    e->ExceptionCheck();
    return value;
}

std::string toString(jobject object) {
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(object);
    jmethodID id = e->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    e->DeleteLocalRef(cls);
    auto text = static_cast<jstring>(e->CallObjectMethod(object, id));
    e->ExceptionCheck();
    return utf8(text);
}

jobject intHolder(jint initial) { return make("com/tarvex/java/lang/IntegerBuffer", "(I)V", {jv(initial)}); }
jint intValue(jobject holder) { return callInt(holder, "intValue"); }

jobject objectHolder() { return make("com/tarvex/java/lang/ObjectBuffer"); }
jobject objectValue(jobject holder) {
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(holder);
    jmethodID id = e->GetMethodID(cls, "getValue", "()Ljava/lang/Object;");
    e->DeleteLocalRef(cls);
    jobject value = e->CallObjectMethod(holder, id);
    e->ExceptionCheck();
    return value;
}

jobject stringBuffer(const std::u16string& initial) {
    return make("java/lang/StringBuffer", "(Ljava/lang/String;)V", {jv(str(initial))});
}
// Reads the text as UTF-16, so it comes back unit for unit, which the modified UTF-8 of toString
// above would not give.
std::u16string bufferText(jobject buffer) {
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(buffer);
    jmethodID id = e->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    e->DeleteLocalRef(cls);
    auto text = static_cast<jstring>(e->CallObjectMethod(buffer, id));
    e->ExceptionCheck();
    return u16(text);
}

// The field type must be exactly int: GetFieldID matches name and signature together, so a long or
// short field of that name is not found. Private and inherited fields are.
jint intField(jobject object, const char* name) {
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(object);
    jfieldID id = e->GetFieldID(cls, name, "I");
    e->DeleteLocalRef(cls);
    if (id == nullptr) throw std::logic_error(std::string("no int field ") + name);
    jint value = e->GetIntField(object, id);
    e->ExceptionCheck();
    return value;
}

// The signature is in JNI form, such as "Ljava/lang/String;". A null result means that the field
// holds null, as a missing field throws.
jobject objectField(jobject object, const char* name, const char* signature) {
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(object);
    jfieldID id = e->GetFieldID(cls, name, signature);
    e->DeleteLocalRef(cls);
    if (id == nullptr) throw std::logic_error(std::string("no field ") + name);
    return e->GetObjectField(object, id);
}

// An empty vector gives an array of length zero, not null.
jbyteArray byteArray(const std::vector<uint8_t>& data) {
    JNIEnv* e = env();
    jbyteArray a = e->NewByteArray(static_cast<jsize>(data.size()));
    e->SetByteArrayRegion(a, 0, static_cast<jsize>(data.size()), reinterpret_cast<const jbyte*>(data.data()));
    e->ExceptionCheck();
    return a;
}
// The array must not be null, as its length is read first.
std::vector<uint8_t> bytesOf(jbyteArray array) {
    JNIEnv* e = env();
    std::vector<uint8_t> out(static_cast<size_t>(e->GetArrayLength(array)));
    e->GetByteArrayRegion(array, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    e->ExceptionCheck();
    return out;
}
jintArray intArray(const std::vector<jint>& data) {
    JNIEnv* e = env();
    jintArray a = e->NewIntArray(static_cast<jsize>(data.size()));
    e->SetIntArrayRegion(a, 0, static_cast<jsize>(data.size()), data.data());
    e->ExceptionCheck();
    return a;
}
std::vector<jint> intsOf(jintArray array) {
    JNIEnv* e = env();
    std::vector<jint> out(static_cast<size_t>(e->GetArrayLength(array)));
    e->GetIntArrayRegion(array, 0, static_cast<jsize>(out.size()), out.data());
    e->ExceptionCheck();
    return out;
}
// The elements all start as null; elementClass takes the slashed form.
jobjectArray objects(int length, const char* elementClass) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(elementClass);
    jobjectArray a = e->NewObjectArray(length, cls, nullptr);
    e->DeleteLocalRef(cls);
    return a;
}

// Returns a default Thrown when nothing is pending, so callers may use it without checking first.
Thrown takeException() {
    JNIEnv* e = env();
    jthrowable t = e->ExceptionOccurred();
    if (t == nullptr) return {};
    // Cleared before the lookups below, because JNI forbids most calls while an exception is
    // pending; t keeps the object reachable.
    e->ExceptionClear();
    Thrown out;
    out.className = classNameOf(e, t);
    jclass cls = e->GetObjectClass(t);
    jmethodID getMessage = e->GetMethodID(cls, "getMessage", "()Ljava/lang/String;");
    auto message = static_cast<jstring>(e->CallObjectMethod(t, getMessage));
    e->ExceptionCheck();
    // getMessage may return null, which utf8 turns into an empty string.
    out.message = utf8(message);
    e->DeleteLocalRef(cls);
    e->DeleteLocalRef(t);
    return out;
}

// JniHooks -----------------------------------------------------------------------------------

namespace {

// The table that was in place before the hooks; being non-null also marks that hooks are active.
const JNINativeInterface_* gReal = nullptr;
// Static storage, because the JNIEnv points straight at it while hooks are active.
JNINativeInterface_ gPatched;
JniHooks::Counts gCounts;

// Goes through gReal so that the patched functions, such as a hiding FindClass, cannot interfere.
// Together with the null its callers return, this is how JNI reports a failed allocation.
void throwOutOfMemory(JNIEnv* e) {
    jclass oom = gReal->FindClass(e, "java/lang/OutOfMemoryError");
    gReal->ThrowNew(e, oom, "Java heap space");
    gReal->DeleteLocalRef(e, oom);
}

jstring JNICALL failingNewString(JNIEnv* e, const jchar*, jsize) {
    throwOutOfMemory(e);
    return nullptr;
}
jbyteArray JNICALL failingNewByteArray(JNIEnv* e, jsize) {
    throwOutOfMemory(e);
    return nullptr;
}
jobject JNICALL failingNewObjectV(JNIEnv* e, jclass, jmethodID, va_list) {
    throwOutOfMemory(e);
    return nullptr;
}
jobject JNICALL failingNewObjectA(JNIEnv* e, jclass, jmethodID, const jvalue*) {
    throwOutOfMemory(e);
    return nullptr;
}
jobjectArray JNICALL failingNewObjectArray(JNIEnv* e, jsize, jclass, jobject) {
    throwOutOfMemory(e);
    return nullptr;
}
const jchar* JNICALL countingGetStringChars(JNIEnv* e, jstring s, jboolean* isCopy) {
    const jchar* chars = gReal->GetStringChars(e, s, isCopy);
    if (chars) ++gCounts.stringCharsTaken;
    return chars;
}
void JNICALL countingReleaseStringChars(JNIEnv* e, jstring s, const jchar* chars) {
    ++gCounts.stringCharsReleased;
    gReal->ReleaseStringChars(e, s, chars);
}
jbyte* JNICALL countingGetByteArrayElements(JNIEnv* e, jbyteArray a, jboolean* isCopy) {
    jbyte* elements = gReal->GetByteArrayElements(e, a, isCopy);
    if (elements) ++gCounts.arrayElementsTaken;
    return elements;
}
void JNICALL countingReleaseByteArrayElements(JNIEnv* e, jbyteArray a, jbyte* elements, jint mode) {
    ++gCounts.arrayElementsReleased;
    gCounts.releaseModes.push_back(mode);
    gReal->ReleaseByteArrayElements(e, a, elements, mode);
}
jint JNICALL countingCallIntMethodV(JNIEnv* e, jobject o, jmethodID m, va_list args) {
    jint result = gReal->CallIntMethodV(e, o, m, args);
    gCounts.intMethodResults.push_back(result);
    return result;
}

// Counts calls, not elements: one read of 100 characters adds one. Helpers such as u16, bytesOf
// and byteArray pass through the same table, so using them while hooks are active shifts the
// region counts.
void JNICALL countingGetStringRegion(JNIEnv* e, jstring s, jsize start, jsize n, jchar* to) {
    ++gCounts.stringRegionsRead;
    gReal->GetStringRegion(e, s, start, n, to);
}
void JNICALL countingGetByteArrayRegion(JNIEnv* e, jbyteArray a, jsize start, jsize n, jbyte* to) {
    ++gCounts.byteRegionsRead;
    gReal->GetByteArrayRegion(e, a, start, n, to);
}
void JNICALL countingSetByteArrayRegion(JNIEnv* e, jbyteArray a, jsize start, jsize n, const jbyte* from) {
    ++gCounts.byteRegionsWritten;
    gReal->SetByteArrayRegion(e, a, start, n, from);
}

std::string gHiddenClass;
// Compares the name exactly as passed, so the hidden class must be given in slashed form. The
// caller sees what a missing class causes: null and a pending NoClassDefFoundError.
jclass JNICALL hidingFindClass(JNIEnv* e, const char* name) {
    if (gHiddenClass == name) {
        jclass error = gReal->FindClass(e, "java/lang/NoClassDefFoundError");
        gReal->ThrowNew(e, error, name);
        gReal->DeleteLocalRef(e, error);
        return nullptr;
    }
    return gReal->FindClass(e, name);
}

}  // namespace

// The unused JniHooks parameter obliges the caller to have hooks alive, since the constructor
// would overwrite a FindClass patched earlier. One name is held at a time, so a second call
// replaces the first.
void hideClass(JniHooks&, const char* className) {
    gHiddenClass = className;
    gPatched.FindClass = hidingFindClass;
}

JniHooks::JniHooks() {
    if (gReal != nullptr) throw std::logic_error("JniHooks do not nest");
    gReal = env()->functions;
    gPatched = *gReal;
    gCounts = Counts{};
    gPatched.GetStringChars = countingGetStringChars;
    gPatched.ReleaseStringChars = countingReleaseStringChars;
    gPatched.GetByteArrayElements = countingGetByteArrayElements;
    gPatched.ReleaseByteArrayElements = countingReleaseByteArrayElements;
    gPatched.GetStringRegion = countingGetStringRegion;
    gPatched.GetByteArrayRegion = countingGetByteArrayRegion;
    gPatched.SetByteArrayRegion = countingSetByteArrayRegion;
    gPatched.CallIntMethodV = countingCallIntMethodV;
    env()->functions = &gPatched;
}

JniHooks::~JniHooks() {
    gHiddenClass.clear();
    // The table goes back before gReal is cleared, since a patched function running in between
    // would follow a null pointer.
    env()->functions = gReal;
    gReal = nullptr;
}

// Affects NewString only: str with UTF-16 text fails from here on, while str with a char pointer
// uses NewStringUTF and still works.
JniHooks& JniHooks::failNewString() {
    gPatched.NewString = failingNewString;
    return *this;
}
// Build the arrays a test needs before this call, since byteArray allocates through the same
// table.
JniHooks& JniHooks::failNewByteArray() {
    gPatched.NewByteArray = failingNewByteArray;
    return *this;
}
// The C++ wrapper NewObject forwards to NewObjectV, so these two entries cover the variadic,
// va_list and array forms. The helper make uses NewObjectA and fails as well.
JniHooks& JniHooks::failNewObject() {
    gPatched.NewObjectV = failingNewObjectV;
    gPatched.NewObjectA = failingNewObjectA;
    return *this;
}
JniHooks& JniHooks::failNewObjectArray() {
    gPatched.NewObjectArray = failingNewObjectArray;
    return *this;
}
// The reference shows the live tallies: later JNI calls change it, and the next JniHooks resets it
// to zero.
const JniHooks::Counts& JniHooks::counts() const { return gCounts; }

}  // namespace jt
