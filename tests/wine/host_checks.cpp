// jkrp.dll used as a 32-bit Windows Java VM uses it: each native found as such a VM finds it (the
// decorated _Java_…@N first, then the plain name), called __stdcall with the arguments pushed and
// the stack pointer measured around the call, and given a JNIEnv of this host's own. The table
// holds only the JNI functions the natives called here reach; every other slot ends the program
// naming the slot. This checks the binary (calling convention, exports, attach and detach, the
// Win32 back ends inside the DLL); what the natives do is proven in the real Java VMs of the
// Linux suites.
#include <windows.h>

#include <jni.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "jni_slots.h"
#include "native_stacks.h"
#include "svc_connection.h"
#include "zpsim.h"

// Pushes count words (the first lowest), calls fn and gives the bytes the callee left on the
// stack in *left: 0 for a stdcall callee that popped what it was given.
extern "C" uint32_t wineCallMeasured(const void* fn, const uint32_t* words, uint32_t count, int32_t* left);
asm(R"(
    .text
    .globl _wineCallMeasured
    .def _wineCallMeasured; .scl 2; .type 32; .endef
_wineCallMeasured:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %ebx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %ebx, %ecx
    subl %esp, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    movl %ebx, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

namespace {

// What the harness's own measure must tell apart.
extern "C" __attribute__((cdecl, noinline)) uint32_t leavesItsArguments(uint32_t a, uint32_t b) { return a + b; }
extern "C" __attribute__((stdcall, noinline)) uint32_t popsItsArguments(uint32_t a, uint32_t b) { return a * b; }

// --- the Java side -------------------------------------------------------------------------

// A Java object of this host: a class (name is the class it names), a String or StringBuffer
// (text), an integer holder (value), a byte[] (bytes), a Throwable (name and text).
struct Obj {
    std::string name;
    bool isClass = false;
    std::u16string text;
    jint value = 0;
    std::vector<jbyte> bytes;
};
std::mutex objectsLock;
std::deque<Obj> objects;  // never shrinks: a reference stays valid for the whole run

Obj* make(std::string name, bool isClass = false, std::u16string text = {}, jint value = 0,
          std::vector<jbyte> bytes = {}) {
    std::lock_guard<std::mutex> hold(objectsLock);
    return &objects.emplace_back(Obj{std::move(name), isClass, std::move(text), value, std::move(bytes)});
}
Obj* of(jobject o) { return reinterpret_cast<Obj*>(o); }
jobject ref(Obj* o) { return reinterpret_cast<jobject>(o); }

constexpr const char* kHolder = "com/tarvex/java/lang/IntegerHolder";
constexpr const char* kStringBuffer = "java/lang/StringBuffer";
constexpr const char* kString = "java/lang/String";

struct Method {
    const char* owner;
    const char* name;
    const char* signature;
};
constexpr Method kMethods[] = {
    {kHolder, "setValue", "(I)V"},
    {kHolder, "getValue", "()I"},
    {kStringBuffer, "append", "(Ljava/lang/String;)Ljava/lang/StringBuffer;"},
    {kStringBuffer, "setLength", "(I)V"},
};

[[noreturn]] void die(const std::string& what) {
    std::printf("failed: %s\n", what.c_str());
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;) Sleep(INFINITE);
}

// --- the JNIEnv ----------------------------------------------------------------------------

constexpr size_t kSlots = sizeof(JNINativeInterface_) / sizeof(void*);
static_assert(std::size(kJniSlotNames) == kSlots, "jni_slots.h does not match jni.h");

template <size_t I>
void trapSlot() {
    die(std::string("a native reached JNI function ") + kJniSlotNames[I] + " (slot " + std::to_string(I) +
        "), which this host does not give");
}
template <size_t... I>
std::array<void*, sizeof...(I)> trapTable(std::index_sequence<I...>) {
    return {reinterpret_cast<void*>(&trapSlot<I>)...};
}

// One per calling thread, as a Java VM's JNIEnv is.
struct Env {
    const JNINativeInterface_* functions;  // first: a JNIEnv* is this Env's address
    Obj* pending = nullptr;
    // When set: the next GetStringLength signals `inside`, then waits on `release` (a Java VM
    // holds a thread there while it stops the world).
    HANDLE inside = nullptr;
    HANDLE release = nullptr;
    Env();
    JNIEnv* jni() { return reinterpret_cast<JNIEnv*>(this); }
};
Env* self(JNIEnv* env) { return reinterpret_cast<Env*>(env); }

const Method* methodIn(jmethodID id) { return reinterpret_cast<const Method*>(id); }

jclass JNICALL findClass(JNIEnv*, const char* name) { return static_cast<jclass>(ref(make(name, true))); }
jint JNICALL throwNew(JNIEnv* env, jclass cls, const char* message) {
    std::u16string text;
    for (const char* c = message; *c != 0; ++c) text += static_cast<char16_t>(static_cast<unsigned char>(*c));
    self(env)->pending = make(of(cls)->name, false, text);
    return 0;
}
jboolean JNICALL exceptionCheck(JNIEnv* env) { return self(env)->pending != nullptr ? JNI_TRUE : JNI_FALSE; }
jthrowable JNICALL exceptionOccurred(JNIEnv* env) { return static_cast<jthrowable>(ref(self(env)->pending)); }
void JNICALL exceptionClear(JNIEnv* env) { self(env)->pending = nullptr; }
void JNICALL deleteLocalRef(JNIEnv*, jobject) {}
jclass JNICALL getObjectClass(JNIEnv*, jobject o) { return static_cast<jclass>(ref(make(of(o)->name, true))); }
jmethodID JNICALL getMethodID(JNIEnv*, jclass cls, const char* name, const char* signature) {
    for (const Method& m : kMethods)
        if (of(cls)->name == m.owner && std::strcmp(name, m.name) == 0 && std::strcmp(signature, m.signature) == 0)
            return reinterpret_cast<jmethodID>(const_cast<Method*>(&m));
    die("a native asked for method " + of(cls)->name + "." + name + signature + ", which this host does not give");
}
void JNICALL callVoidMethodA(JNIEnv*, jobject o, jmethodID id, const jvalue* args) {
    const Method* m = methodIn(id);
    if (std::strcmp(m->name, "setValue") == 0) of(o)->value = args[0].i;
    else if (std::strcmp(m->name, "setLength") == 0) of(o)->text.resize(static_cast<size_t>(args[0].i));
    else die(std::string("CallVoidMethodA of ") + m->name);
}
jint JNICALL callIntMethodA(JNIEnv*, jobject o, jmethodID id, const jvalue*) {
    if (std::strcmp(methodIn(id)->name, "getValue") != 0) die(std::string("CallIntMethodA of ") + methodIn(id)->name);
    return of(o)->value;
}
jobject JNICALL callObjectMethodA(JNIEnv*, jobject o, jmethodID id, const jvalue* args) {
    if (std::strcmp(methodIn(id)->name, "append") != 0) die(std::string("CallObjectMethodA of ") + methodIn(id)->name);
    of(o)->text += of(args[0].l)->text;
    return o;
}
// The V forms: the one argument the methods above take, read by their signature.
jvalue argumentOf(jmethodID id, va_list args) {
    jvalue v{};
    const char* signature = methodIn(id)->signature;
    if (signature[1] == 'I') v.i = va_arg(args, jint);
    else if (signature[1] == 'L') v.l = va_arg(args, jobject);
    return v;
}
void JNICALL callVoidMethodV(JNIEnv* env, jobject o, jmethodID id, va_list args) {
    jvalue v = argumentOf(id, args);
    callVoidMethodA(env, o, id, &v);
}
jint JNICALL callIntMethodV(JNIEnv* env, jobject o, jmethodID id, va_list) {
    return callIntMethodA(env, o, id, nullptr);
}
jobject JNICALL callObjectMethodV(JNIEnv* env, jobject o, jmethodID id, va_list args) {
    jvalue v = argumentOf(id, args);
    return callObjectMethodA(env, o, id, &v);
}
jsize JNICALL getStringLength(JNIEnv* env, jstring s) {
    Env* e = self(env);
    if (e->release != nullptr) {
        SetEvent(e->inside);
        WaitForSingleObject(e->release, INFINITE);
    }
    return static_cast<jsize>(of(s)->text.size());
}
void JNICALL getStringRegion(JNIEnv*, jstring s, jsize start, jsize length, jchar* out) {
    const std::u16string& text = of(s)->text;
    if (start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > text.size())
        die("GetStringRegion out of the String's bounds");
    std::memcpy(out, text.data() + start, static_cast<size_t>(length) * sizeof(jchar));
}
jstring JNICALL newString(JNIEnv*, const jchar* units, jsize length) {
    return static_cast<jstring>(
        ref(make(kString, false, std::u16string(reinterpret_cast<const char16_t*>(units), length))));
}
jsize JNICALL getArrayLength(JNIEnv*, jarray a) { return static_cast<jsize>(of(a)->bytes.size()); }
void JNICALL getByteArrayRegion(JNIEnv*, jbyteArray a, jsize start, jsize length, jbyte* out) {
    const std::vector<jbyte>& bytes = of(a)->bytes;
    if (start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > bytes.size())
        die("GetByteArrayRegion out of the array's bounds");
    std::memcpy(out, bytes.data() + start, static_cast<size_t>(length));
}

const JNINativeInterface_& functionTable() {
    static const JNINativeInterface_ table = [] {
        std::array<void*, kSlots> slots = trapTable(std::make_index_sequence<kSlots>());
        JNINativeInterface_ t;
        static_assert(sizeof t == sizeof slots);
        std::memcpy(&t, slots.data(), sizeof t);
        t.FindClass = findClass;
        t.ThrowNew = throwNew;
        t.ExceptionCheck = exceptionCheck;
        t.ExceptionOccurred = exceptionOccurred;
        t.ExceptionClear = exceptionClear;
        t.DeleteLocalRef = deleteLocalRef;
        t.GetObjectClass = getObjectClass;
        t.GetMethodID = getMethodID;
        t.CallVoidMethodA = callVoidMethodA;
        t.CallIntMethodA = callIntMethodA;
        t.CallObjectMethodA = callObjectMethodA;
        t.CallVoidMethodV = callVoidMethodV;
        t.CallIntMethodV = callIntMethodV;
        t.CallObjectMethodV = callObjectMethodV;
        t.GetStringLength = getStringLength;
        t.GetStringRegion = getStringRegion;
        t.NewString = newString;
        t.GetArrayLength = getArrayLength;
        t.GetByteArrayRegion = getByteArrayRegion;
        return t;
    }();
    return table;
}
Env::Env() : functions(&functionTable()) {}

// --- the natives ---------------------------------------------------------------------------

std::string jniName(const char* javaName) {
    std::string name = "Java_";
    for (const char* c = javaName; *c != 0; ++c) {
        if (*c == '_') name += "_1";
        else if (*c == '.') name += '_';
        else name += *c;
    }
    return name;
}

const NativeStack* stackOf(const std::string& name) {
    for (const NativeStack& n : kNativeStacks)
        if (name == n.name) return &n;
    return nullptr;
}

struct Native {
    const void* address = nullptr;
    unsigned argumentBytes = 0;
    std::string name;
};

// As the VM does: the stdcall decoration first, then the plain name.
Native find(HMODULE dll, const char* javaName) {
    Native n;
    n.name = jniName(javaName);
    const NativeStack* stack = stackOf(n.name);
    if (stack == nullptr) die(std::string(javaName) + " is no native of the list");
    n.argumentBytes = stack->argumentBytes;
    std::string decorated = "_" + n.name + "@" + std::to_string(stack->argumentBytes);
    n.address = reinterpret_cast<const void*>(GetProcAddress(dll, decorated.c_str()));
    if (n.address == nullptr) n.address = reinterpret_cast<const void*>(GetProcAddress(dll, n.name.c_str()));
    return n;
}

Obj* classObject(const char* javaName) {
    std::string cls = javaName;
    cls = cls.substr(0, cls.rfind('.'));
    for (char& c : cls)
        if (c == '.') c = '/';
    return make(cls, true);
}

// Calls the native with the env, its class and the words of its Java arguments; the words must
// make the bytes its Java declaration says, and the native must pop them all.
uint32_t call(Env& env, const Native& n, Obj* cls, std::initializer_list<uint32_t> arguments) {
    std::vector<uint32_t> words{reinterpret_cast<uint32_t>(env.jni()), reinterpret_cast<uint32_t>(cls)};
    words.insert(words.end(), arguments);
    if (n.address == nullptr) die(n.name + " was not found");
    if (words.size() * 4 != n.argumentBytes) die(n.name + ": the test pushes other arguments than Java declares");
    int32_t left = -1;
    uint32_t result = wineCallMeasured(n.address, words.data(), static_cast<uint32_t>(words.size()), &left);
    CHECK_CASE(left == 0, n.name + " left " + std::to_string(left) + " bytes of its arguments on the stack");
    return result;
}

uint32_t word(Obj* o) { return reinterpret_cast<uint32_t>(o); }
uint32_t word(int v) { return static_cast<uint32_t>(v); }

Obj* javaString(const std::u16string& text) { return make(kString, false, text); }

std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

size_t count(const std::vector<std::string>& names, const char* name) {
    size_t n = 0;
    for (const auto& s : names) n += s == name;
    return n;
}

// The next attach's core-services initialisation fails with the code.
void failNextInitialisation(ZPRESULT code) {
    using Plain = zpsim::detail::Plain<decltype(ZPInitialize)>;
    zpsim::detail::addScript("ZPInitialize", std::any(std::function<Plain>([code](void*, void*) { return code; })), 1);
}

// A thread of its own running fn; joined (at most `ms`) by finish().
class Thread {
public:
    explicit Thread(std::function<void()> fn) : fn_(std::move(fn)) {
        handle_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
        CHECK(handle_ != nullptr);
    }
    ~Thread() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    bool finish(DWORD ms = 10000) { return WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }

private:
    static DWORD WINAPI run(LPVOID self) {
        static_cast<Thread*>(self)->fn_();
        return 0;
    }
    std::function<void()> fn_;
    HANDLE handle_ = nullptr;
};

constexpr const char* kSetPrimConn = "com.tarvex.service.jkrp.clx.ClxJNI.ZPCSetPrimConn";
constexpr const char* kOpenConnByName = "com.tarvex.service.jkrp.clx.ClxJNI.ZPCOpenConnByName";
constexpr const char* kSetPrefServerName = "com.tarvex.service.jkrp.clx.ClxJNI.ZPCSetPrefServerName";
constexpr const char* kGetPrefServerName = "com.tarvex.service.jkrp.clx.ClxJNI.ZPCGetPrefServerName";
constexpr const char* kGetString = "com.tarvex.java.io.EndianInputStream.getString";
constexpr const char* kItrAtFirst = "com.tarvex.service.session.net.NetJNI.ZPDSItrAtFirst";

// The library loaded for a test, with what it calls.
struct Loaded {
    HMODULE dll = nullptr;
    Native setPrimConn, openConnByName, setPrefServerName, getPrefServerName, getString, itrAtFirst;
    Obj* clx = classObject(kSetPrimConn);

    Loaded() {
        dll = LoadLibraryW(L"jkrp.dll");
        if (dll == nullptr) die("LoadLibrary(jkrp.dll): error " + std::to_string(GetLastError()));
        setPrimConn = find(dll, kSetPrimConn);
        openConnByName = find(dll, kOpenConnByName);
        setPrefServerName = find(dll, kSetPrefServerName);
        getPrefServerName = find(dll, kGetPrefServerName);
        getString = find(dll, kGetString);
        itrAtFirst = find(dll, kItrAtFirst);
    }
    // A connection opened by name, through the int holder.
    jint open(Env& env) {
        Obj* holder = make(kHolder, false, {}, -1);
        auto rc = static_cast<jint>(
            call(env, openConnByName, clx, {word(0), word(javaString(u"ZEPHRA1")), word(0), word(0), word(holder)}));
        CHECK_EQ(rc, 0);
        CHECK(env.pending == nullptr);
        CHECK(holder->value != -1);
        return holder->value;
    }
    bool unload() {
        bool ok = FreeLibrary(dll) != 0;
        dll = nullptr;
        return ok;
    }
};

void startRecording() {
    zpsim::setRecording(true);
    zpsim::reset();
}
void stopRecording() {
    zpsim::setRecording(false);
    zpsim::reset();
}

}  // namespace

// The measure itself: a callee that leaves its arguments is seen, one that pops them is not.
WINE_TEST(Host_TheStackMeasureTellsTheConventionsApart) {
    const uint32_t words[] = {6, 7};
    int32_t left = -1;
    CHECK_EQ(wineCallMeasured(reinterpret_cast<const void*>(&leavesItsArguments), words, 2, &left), 13u);
    CHECK_EQ(left, 8);
    CHECK_EQ(wineCallMeasured(reinterpret_cast<const void*>(&popsItsArguments), words, 2, &left), 42u);
    CHECK_EQ(left, 0);
}

// Every native of the list is found as the VM looks it up.
WINE_TEST(Host_EveryNativeIsFoundAsTheVmLooksItUp) {
    HMODULE dll = LoadLibraryW(L"jkrp.dll");
    CHECK(dll != nullptr);
    if (dll == nullptr) return;
    size_t found = 0;
    for (const NativeStack& n : kNativeStacks) {
        std::string decorated = "_" + std::string(n.name) + "@" + std::to_string(n.argumentBytes);
        bool byName = GetProcAddress(dll, decorated.c_str()) != nullptr || GetProcAddress(dll, n.name) != nullptr;
        CHECK_CASE(byName, n.name);
        found += byName;
    }
    CHECK_EQ(found, std::size(kNativeStacks));
    CHECK(FreeLibrary(dll));
}

// One native of each shape, through the Win32 text path of the simulated client.
WINE_TEST(Host_NativesOfEachShape) {
    startRecording();
    {
        Loaded lib;
        Env env;
        // ints only, and an int holder written
        jint conn = lib.open(env);
        CHECK_EQ(call(env, lib.setPrimConn, lib.clx, {word(conn)}), 0u);
        CHECK(env.pending == nullptr);
        CHECK_EQ(zpsim::detail::callsOf("ZPCSetPrimConn").back().i(0), conn);
        // a String in, converted to the local code page (CP850)
        CHECK_EQ(call(env, lib.setPrefServerName, lib.clx, {word(javaString(u"CAF\u00c9-7"))}), 0u);
        CHECK(env.pending == nullptr);
        CHECK(zpsim::detail::callsOf("ZPCSetPrefServerName").back().s(0) == "CAF\x90-7");
        // a String out, converted back and appended to a StringBuffer
        Obj* buffer = make(kStringBuffer, false, u"<");
        CHECK_EQ(call(env, lib.getPrefServerName, lib.clx, {word(buffer)}), 0u);
        CHECK(env.pending == nullptr);
        CHECK_CASE(buffer->text == u"<CAF\u00c9-7", narrow(buffer->text));
        // a byte array in, a String made
        Obj* cls = classObject(kGetString);
        Obj* bytes = make("[B", false, {}, 0, {'x', 0, 'o', 0, 'k', 0, 0, 0, 'n', 0});
        auto made = reinterpret_cast<Obj*>(call(env, lib.getString, cls, {word(bytes), word(2)}));
        CHECK(env.pending == nullptr);
        CHECK(made != nullptr);
        if (made != nullptr) CHECK_CASE(made->text == u"ok", narrow(made->text));
        // an exception thrown back where the iterator functions are absent
        uint32_t first = call(env, lib.itrAtFirst, classObject(kItrAtFirst), {word(12345)});
        if (wine::iteratorsPresent()) {
            CHECK(env.pending == nullptr);
        } else {
            CHECK_EQ(first & 0xFFu, 0u);
            CHECK(env.pending != nullptr);
            if (env.pending != nullptr) {
                CHECK_CASE(env.pending->name == "com/tarvex/service/jkrp/APINotPresentException", env.pending->name);
                CHECK_CASE(env.pending->text == u"ZPDSItrAtFirst", narrow(env.pending->text));
            }
        }
        CHECK(lib.unload());
    }
    stopRecording();
}

// A failed initialisation: natives refuse with IllegalStateException on any thread, also on one
// started later (its attach notification is no second process attach), and detach terminates
// nothing.
WINE_TEST(Host_AFailedInitialisationIsRefusedOnEveryThread) {
    startRecording();
    failNextInitialisation(0x8801);
    {
        Loaded lib;
        const std::u16string expected =
            u"the jkrp library is not attached: the client's initialisation gave 34817 - NATIVE";
        auto refused = [&](Env& env) {
            CHECK_EQ(call(env, lib.setPrimConn, lib.clx, {word(1)}), 0xFFFFFFFFu);
            CHECK(env.pending != nullptr);
            if (env.pending == nullptr) return;
            CHECK_CASE(env.pending->name == "java/lang/IllegalStateException", env.pending->name);
            CHECK_CASE(env.pending->text == expected, narrow(env.pending->text));
        };
        Env env;
        refused(env);
        Thread later([&] {
            Env own;
            refused(own);
        });
        CHECK(later.finish());
        CHECK(zpsim::callNames() == std::vector<std::string>{"ZPInitialize"});
        CHECK(lib.unload());
        CHECK(zpsim::callNames() == std::vector<std::string>{"ZPInitialize"});
    }
    stopRecording();
}

// Threads that call natives and end leave the library attached: their detach notifications are
// no process detach.
WINE_TEST(Host_ThreadsThatEndLeaveTheLibraryAttached) {
    startRecording();
    {
        Loaded lib;
        Env env;
        jint conn = lib.open(env);
        for (int round = 0; round < 3; ++round) {
            Thread caller([&] {
                Env own;
                CHECK_EQ(call(own, lib.setPrimConn, lib.clx, {word(conn)}), 0u);
                CHECK(own.pending == nullptr);
            });
            CHECK(caller.finish());
            CHECK_EQ(call(env, lib.setPrimConn, lib.clx, {word(conn)}), 0u);
            CHECK(env.pending == nullptr);
        }
        std::vector<std::string> names = zpsim::callNames();
        CHECK_EQ(count(names, "ZPInitialize"), 1u);
        CHECK_EQ(count(names, "ZPTerminate"), 0u);
        CHECK_EQ(count(names, "ZPCSetPrimConn"), 6u);
        CHECK(lib.unload());
    }
    stopRecording();
}

// FreeLibrary while a thread that called a native still lives: the DLL goes, the client is
// terminated once, and the thread then ends at once.
WINE_TEST(Unload_FreeLibraryWithTheCallerAliveUnloads) {
    startRecording();
    {
        Loaded lib;
        HANDLE called = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE finish = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Thread caller([&] {
            Env own;
            CHECK_EQ(call(own, lib.setPrimConn, lib.clx, {word(lib.open(own))}), 0u);
            SetEvent(called);
            WaitForSingleObject(finish, INFINITE);
        });
        CHECK_EQ(WaitForSingleObject(called, 10000), WAIT_OBJECT_0);
        CHECK(lib.unload());
        CHECK(GetModuleHandleW(L"jkrp.dll") == nullptr);
        std::vector<std::string> names = zpsim::callNames();
        CHECK_EQ(count(names, "ZPInitialize"), 1u);
        CHECK_EQ(count(names, "ZPTerminate"), 1u);
        SetEvent(finish);
        if (!caller.finish(10000)) die("the caller's thread did not end within 10 s (it holds the loader lock)");
        CloseHandle(called);
        CloseHandle(finish);
    }
    stopRecording();
}

// Load, call on two threads, unload: three times over, each a whole attach and detach.
WINE_TEST(Host_LoadCallUnloadThreeTimes) {
    startRecording();
    for (size_t round = 1; round <= 3; ++round) {
        Loaded lib;
        Env env;
        jint conn = lib.open(env);
        Thread caller([&] {
            Env own;
            CHECK_EQ(call(own, lib.setPrimConn, lib.clx, {word(conn)}), 0u);
        });
        CHECK(caller.finish());
        CHECK(lib.unload());
        CHECK(GetModuleHandleW(L"jkrp.dll") == nullptr);
        std::vector<std::string> names = zpsim::callNames();
        CHECK_EQ(count(names, "ZPInitialize"), round);
        CHECK_EQ(count(names, "ZPTerminate"), round);
        CHECK(names.back() == "ZPTerminate");
    }
    stopRecording();
}

namespace {

// The child: loads the library, opens a connection; with `inside`, a second thread enters a
// native and is held there; then prints the tick count and ends the process.
int exitChild(bool inside) {
    Loaded lib;
    Env env;
    lib.open(env);
    Env held;
    held.inside = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    held.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // never set
    if (inside) {
        new Thread([&] { call(held, lib.setPrefServerName, lib.clx, {word(javaString(u"HELD"))}); });
        if (WaitForSingleObject(held.inside, 10000) != WAIT_OBJECT_0) return 5;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(GetTickCount64()));
    std::fflush(stdout);
    ExitProcess(0);
}

// How long the child took from its last print to its end, in ms; ~0 when it failed.
long long exitTime(bool inside) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(wine::folder().begin(), wine::folder().end());
    std::wstring line =
        L"\"" + std::wstring(self) + L"\" " + folder + (inside ? L" --child=exit-inside" : L" --child=exit");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return -1;
    }
    CloseHandle(writeEnd);
    std::string out;
    char chunk[64];
    DWORD n = 0;
    while (out.find('\n') == std::string::npos && ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr) && n > 0)
        out.append(chunk, n);
    DWORD waited = WaitForSingleObject(child.hProcess, 30000);
    unsigned long long ended = GetTickCount64();
    DWORD code = 99;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    CloseHandle(readEnd);
    CHECK_EQ(waited, WAIT_OBJECT_0);
    CHECK_EQ(code, 0u);
    if (out.empty() || waited != WAIT_OBJECT_0) return -1;
    return static_cast<long long>(ended - std::stoull(out));
}

}  // namespace

int wine::runChild(const std::string& name) {
    if (name == "exit") return exitChild(false);
    if (name == "exit-inside") return exitChild(true);
    return 2;
}

// ExitProcess while a native is held inside ends the process about as fast as without one: the
// ending process waits for no thread.
WINE_TEST(Host_ExitProcessWhileANativeWaitsEndsQuickly) {
    long long plain = exitTime(false);
    long long inside = exitTime(true);
    std::printf("exit without a native inside: %lld ms, with one: %lld ms\n", plain, inside);
    CHECK(plain >= 0);
    CHECK(inside >= 0);
    CHECK_CASE(inside < plain + 500, std::to_string(inside) + " ms against " + std::to_string(plain) + " ms");
}
