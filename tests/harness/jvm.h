// A real JVM inside the test process, and one-liners for driving natives through their Java
// declarations.
//
//   jint rc = jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 1, 2, holder);
//   EXPECT_EQ(jt::intValue(holder), 7);
//   EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
#pragma once

#include <jni.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "native_names.h"

namespace jt {

// A class of the bridge's natives. A native of it is named by a NativeName of the same class,
// which only a string literal naming one of its natives (tests/natives.list) makes: a misspelt
// name does not compile.
template <class Natives>
struct NativeClass {
    const char* name;  // JNI form, "com/tarvex/service/jkrp/cal/CalJNI"
    constexpr operator const char*() const { return name; }
};

// Called only for a name that is not a native of the class: its call in a constant expression
// is what the compiler reports.
void nameIsNotANativeOfThisClass();

template <class Natives>
class NativeName {
public:
    template <size_t N>
    consteval NativeName(const char (&name)[N]) : name_(name) {
        bool declared = false;
        for (std::string_view native : Natives::names) declared = declared || native == std::string_view(name, N - 1);
        if (!declared) nameIsNotANativeOfThisClass();
    }
    constexpr const char* get() const { return name_; }
    constexpr operator const char*() const { return name_; }

private:
    const char* name_;
};

inline constexpr NativeClass<natives::CalJNI> kCal{"com/tarvex/service/jkrp/cal/CalJNI"};
inline constexpr NativeClass<natives::ClxJNI> kClx{"com/tarvex/service/jkrp/clx/ClxJNI"};
inline constexpr NativeClass<natives::NetJNI> kNet{"com/tarvex/service/session/net/NetJNI"};
inline constexpr NativeClass<natives::DeviceAccessJNI> kDevice{"com/tarvex/service/jkrp/cal/DeviceAccessJNI"};
inline constexpr NativeClass<natives::NetMemory> kNetMemory{"com/tarvex/service/session/net/NetMemory"};
inline constexpr NativeClass<natives::EndianInputStream> kEndianStream{"com/tarvex/java/io/EndianInputStream"};
inline constexpr NativeClass<natives::NetAttrRecordEnumerator> kAttrEnumerator{
    "com/tarvex/service/session/net/NetAttrRecordEnumerator"};
inline constexpr NativeClass<natives::NetEntryInfoEnumerator> kEntryEnumerator{
    "com/tarvex/service/session/net/NetEntryInfoEnumerator"};
using CalName = NativeName<natives::CalJNI>;
using ClxName = NativeName<natives::ClxJNI>;
using NetName = NativeName<natives::NetJNI>;
// Lists of them for loops: for (jt::NetName native : jt::NetNames{"ZPDSRead", "ZPDSSearch"}).
using CalNames = std::initializer_list<CalName>;
using ClxNames = std::initializer_list<ClxName>;
using NetNames = std::initializer_list<NetName>;

// Test classes: their static methods are named by any string.
inline constexpr const char* kProbe = "jkrptest/Probe";

// In a 32-bit process the int that names a native object is its address: a stale or made-up int
// cannot be told from a live one there.
inline constexpr bool kIntIsAddress = sizeof(void*) == 4;

JNIEnv* env();
JavaVM* vm();

// Number of JNI warnings and errors the VM has printed so far.
int jniWarnings();

// --- wire reader diagnostics -----------------------------------------------------------------

// A wire reader's assertion diagnostic fails the test during which it is raised (and is printed
// in the reader's own form), unless the test holds an ExpectDiagnostics while it is raised: then
// it is captured, unprinted, for the test to check.
//
//   jt::ExpectDiagnostics expect;
//   EXPECT_EQ(readAttributes(...), -307);
//   EXPECT_EQ(expect.seen(), (std::vector<std::string>{"natives/jkrpWire: !((limit - *cur) < sizeof(nuint32))"}));
class ExpectDiagnostics {
public:
    ExpectDiagnostics();
    ~ExpectDiagnostics();
    ExpectDiagnostics(const ExpectDiagnostics&) = delete;
    ExpectDiagnostics& operator=(const ExpectDiagnostics&) = delete;
    // "unit: expression" of each diagnostic raised on any thread since this was made, in order.
    std::vector<std::string> seen() const;

private:
    size_t first_;
};
// Diagnostics raised so far while no ExpectDiagnostics was held.
int unexpectedDiagnostics();

// --- calling natives -------------------------------------------------------------------------

struct NativeMethod {
    jclass cls;
    jmethodID id;
    int parameters;
};
// The static method of that name (natives are never overloaded); fails the test if absent.
NativeMethod staticMethodByName(const char* className, const char* method);
template <std::same_as<const char*> C>
NativeMethod staticMethod(C className, const char* method) {
    return staticMethodByName(className, method);
}
template <class Natives>
NativeMethod staticMethod(NativeClass<Natives> cls, std::type_identity_t<NativeName<Natives>> method) {
    return staticMethodByName(cls.name, method.get());
}

inline jvalue jv(jint v) {
    jvalue x;
    x.i = v;
    return x;
}
inline jvalue jv(jboolean v) {
    jvalue x;
    x.z = v;
    return x;
}
inline jvalue jv(bool v) {
    jvalue x;
    x.z = v ? JNI_TRUE : JNI_FALSE;
    return x;
}
inline jvalue jv(jlong v) {
    jvalue x;
    x.j = v;
    return x;
}
inline jvalue jv(jobject v) {
    jvalue x;
    x.l = v;
    return x;
}
inline jvalue jv(std::nullptr_t) {
    jvalue x;
    x.l = nullptr;
    return x;
}

template <class R, class... A>
R callStatic(const char* className, const char* method, A... args) {
    NativeMethod m = staticMethodByName(className, method);
    if (m.parameters != static_cast<int>(sizeof...(A)))
        throw std::logic_error(std::string(method) + ": wrong number of arguments");
    jvalue values[sizeof...(A) + 1] = {jv(args)...};
    JNIEnv* e = env();
    // The exception, if any, is left for the test; checking it keeps -Xcheck:jni satisfied.
    if constexpr (std::is_same_v<R, void>) {
        e->CallStaticVoidMethodA(m.cls, m.id, values);
        e->ExceptionCheck();
    } else {
        R result;
        if constexpr (std::is_same_v<R, jint>) result = e->CallStaticIntMethodA(m.cls, m.id, values);
        else if constexpr (std::is_same_v<R, jboolean>) result = e->CallStaticBooleanMethodA(m.cls, m.id, values);
        else if constexpr (std::is_same_v<R, jlong>) result = e->CallStaticLongMethodA(m.cls, m.id, values);
        else result = static_cast<R>(e->CallStaticObjectMethodA(m.cls, m.id, values));
        e->ExceptionCheck();
        return result;
    }
}

// A static method of a test class, by any name.
template <class R, std::same_as<const char*> C, class... A>
R call(C className, const char* method, A... args) {
    return callStatic<R>(className, method, args...);
}
// A native of one of the bridge's classes, by a name checked when the test compiles.
template <class R, class Natives, class... A>
R call(NativeClass<Natives> cls, std::type_identity_t<NativeName<Natives>> method, A... args) {
    return callStatic<R>(cls.name, method.get(), args...);
}

// --- Java values -----------------------------------------------------------------------------

jstring str(const std::u16string& text);
jstring str(const char* utf8);
std::u16string u16(jstring s);
std::string utf8(jstring s);

// com.tarvex.java.lang.IntegerBuffer, and its value.
jobject intHolder(jint initial = 0);
jint intValue(jobject holder);
// com.tarvex.java.lang.ObjectBuffer, and its value.
jobject objectHolder();
jobject objectValue(jobject holder);
// java.lang.StringBuffer, and its text.
jobject stringBuffer(const std::u16string& initial = u"");
std::u16string bufferText(jobject buffer);

// A new object of a test class through its constructor.
jobject make(const char* className, const char* signature = "()V", std::vector<jvalue> args = {});
jint intField(jobject object, const char* name);
jobject objectField(jobject object, const char* name, const char* signature);
jint callInt(jobject object, const char* method);  // an "()I" method
std::string toString(jobject object);

jbyteArray byteArray(const std::vector<uint8_t>& data);
std::vector<uint8_t> bytesOf(jbyteArray array);
jintArray intArray(const std::vector<jint>& data);
std::vector<jint> intsOf(jintArray array);
jobjectArray objects(int length, const char* elementClass = "java/lang/Object");

// A local frame of its own for one pass of a test's loop: the references made in it are freed
// when it ends, so a long table stays within the test's frame.
class LocalFrame {
public:
    explicit LocalFrame(jint capacity = 64) { env()->PushLocalFrame(capacity); }
    ~LocalFrame() { env()->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
};

// --- exceptions ------------------------------------------------------------------------------

struct Thrown {
    std::string className;  // "java.lang.NullPointerException"; empty when nothing was pending
    std::string message;
    explicit operator bool() const { return !className.empty(); }
};
// The pending exception, cleared.
Thrown takeException();

// --- JNI faults and counters -----------------------------------------------------------------

// Swaps the calling thread's JNI function table for a copy with some functions replaced, for as
// long as it lives. The replacements call the VM's own functions.
class JniHooks {
public:
    JniHooks();
    ~JniHooks();
    JniHooks(const JniHooks&) = delete;
    JniHooks& operator=(const JniHooks&) = delete;

    // NewString, NewByteArray, NewObject or NewObjectArray fail as the VM does when out of memory.
    JniHooks& failNewString();
    JniHooks& failNewByteArray();
    JniHooks& failNewObject();
    JniHooks& failNewObjectArray();
    // Counts of taken and released string characters and array elements, and of string and
    // byte array region copies, while hooked; the results of the Java int methods called.
    struct Counts {
        int stringCharsTaken = 0, stringCharsReleased = 0;
        int arrayElementsTaken = 0, arrayElementsReleased = 0;
        std::vector<jint> releaseModes;
        int stringRegionsRead = 0;
        int byteRegionsRead = 0, byteRegionsWritten = 0;
        std::vector<jint> intMethodResults;
    };
    const Counts& counts() const;
};

}  // namespace jt

namespace jt {
// Makes FindClass of that class fail as if it were not on the class path, while hooked.
void hideClass(JniHooks& hooks, const char* className);
}  // namespace jt
