#include "frame.h"

#include <atomic>
#include <cstdio>

#include "zptext.h"

namespace jkrp {

void secureWipe(void* p, size_t n) {
    // Volatile writes count as observable behaviour. A plain memset on a buffer about to go out of
    // scope could be removed as a dead store.
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n--) *v++ = 0;
}

namespace {
// How many coming allocations to refuse; zero or less means none. Atomic because natives can run
// on several Java threads at once.
std::atomic<int> heapFailures{0};
}  // namespace

uint8_t* allocateHeapBytes(size_t size) {
    // The load spares ordinary allocations a write to the shared counter. fetch_sub returns the
    // old value, so a count of 2 refuses two calls (2 to 1, 1 to 0) and the third sees 0. If two
    // threads race for the last refusal, the loser gets 0 back and allocates; the counter is then
    // -1, which still reads as off.
    if (heapFailures.load(std::memory_order_relaxed) > 0 && heapFailures.fetch_sub(1) > 0) return nullptr;
    // The trailing parentheses zero the memory. A size of 0 becomes 1 byte, and nothrow turns a
    // full heap into null instead of a C++ exception crossing into the VM.
    return new (std::nothrow) uint8_t[size > 0 ? size : 1]();
}

// Replaces whatever count was left rather than adding to it, so 0 or a negative count switches the
// refusals off.
void failHeapBuffers(int count) { heapFailures.store(count > 0 ? count : 0); }

namespace {

// The method of the object's own class; null with the VM's exception pending, or with a
// NullPointerException when there is no object.
jmethodID methodOf(JNIEnv* env, jobject object, const char* name, const char* signature) {
    // JNI does not accept a null object in GetObjectClass, so this must come first.
    if (object == nullptr) {
        char what[128];
        std::snprintf(what, sizeof what, "object for %.100s", name);
        throwNullArgument(env, what);
        return nullptr;
    }
    // The class reference can go on return: the method ID stays valid while the class is loaded,
    // and the live object keeps it loaded.
    LocalRef<jclass> cls(env, env->GetObjectClass(object));
    return env->GetMethodID(cls.get(), name, signature);
}

}  // namespace

// The result is optional because every jint, -1 included, is a legal getter value and could not
// also signal failure.
std::optional<jint> getInt(JNIEnv* env, jobject object, const char* method) {
    jmethodID id = methodOf(env, object, method, "()I");
    if (id == nullptr) return std::nullopt;
    jint value = env->CallIntMethod(object, id);
    // After a throw the returned value means nothing, so it is dropped and the exception stays
    // pending for Java.
    if (env->ExceptionCheck()) return std::nullopt;
    return value;
}

// An engaged optional holding null means the getter returned null; nullopt means the lookup or the
// call failed. The object comes back as a local reference that the caller has to release or leave
// to the VM.
std::optional<jobject> getObject(JNIEnv* env, jobject object, const char* method, const char* signature) {
    jmethodID id = methodOf(env, object, method, signature);
    if (id == nullptr) return std::nullopt;
    jobject value = env->CallObjectMethod(object, id);
    if (env->ExceptionCheck()) return std::nullopt;
    return value;
}

// Record --------------------------------------------------------------------------------------

Record::Record(JNIEnv* env, jobject object)
    : env_(env), object_(object), class_(env, object ? env->GetObjectClass(object) : nullptr), ok_(true) {
    // class_ is null in this case, and clearing ok_ makes field() return before it would use it.
    if (object == nullptr) {
        throwNullArgument(env, "record");
        ok_ = false;
    }
}

jfieldID Record::field(const char* name, const char* signature) {
    if (!ok_) return nullptr;
    jfieldID id = env_->GetFieldID(class_.get(), name, signature);
    if (id == nullptr) ok_ = false;
    return id;
}

#define JKRP_RECORD_ACCESS(Type, Name, Sig)                                             \
    Type Record::get##Name(const char* name) {                                          \
        jfieldID id = field(name, Sig);                                                 \
        return id ? env_->Get##Name##Field(object_, id) : Type{};                       \
    }                                                                                   \
    void Record::set##Name(const char* name, Type value) {                              \
        if (jfieldID id = field(name, Sig)) env_->Set##Name##Field(object_, id, value); \
    }
JKRP_RECORD_ACCESS(jint, Int, "I")
#undef JKRP_RECORD_ACCESS

jobject Record::getObject(const char* name, const char* signature) {
    // Null can be the field's own value or a failed lookup; ok() tells them apart.
    jfieldID id = field(name, signature);
    return id ? env_->GetObjectField(object_, id) : nullptr;
}

void Record::setObject(const char* name, const char* signature, jobject value) {
    if (jfieldID id = field(name, signature)) env_->SetObjectField(object_, id, value);
}

// Outputs -------------------------------------------------------------------------------------

Outputs& Outputs::callVoid(jobject target, const char* method, const char* signature, const jvalue* args) {
    // Guards every setter built on this helper: with an earlier exception pending, even the method
    // lookup would be illegal.
    if (!ok()) return *this;
    jmethodID id = methodOf(env_, target, method, signature);
    if (id == nullptr) return fail(kJavaFailure);
    // The array form of the call lets one helper serve int and object setters. The union member
    // the caller filled must match the signature: i for "(I)V", l for an object.
    env_->CallVoidMethodA(target, id, args);
    if (env_->ExceptionCheck()) return fail(kJavaFailure);
    return *this;
}

Outputs& Outputs::setInt(jobject holder, jint value, const char* setter) {
    jvalue arg;
    arg.i = value;
    return callVoid(holder, setter, "(I)V", &arg);
}

Outputs& Outputs::setOptionalInt(jobject holder, jint value, const char* setter) {
    // A null holder leaves the chain successful, whereas in setInt it ends the chain with
    // NullPointerException.
    return holder == nullptr ? *this : setInt(holder, value, setter);
}

Outputs& Outputs::setObject(jobject holder, jobject value) {
    jvalue arg;
    arg.l = value;
    return callVoid(holder, "setValue", "(Ljava/lang/Object;)V", &arg);
}

Outputs& Outputs::setInteger(jobject holder, jint value) {
    // Needs its own check because FindClass and NewObject run before callVoid makes its test.
    if (!ok()) return *this;
    LocalRef<jclass> cls(env_, env_->FindClass("java/lang/Integer"));
    if (!cls) return fail(kJavaFailure);
    jmethodID init = env_->GetMethodID(cls.get(), "<init>", "(I)V");
    if (init == nullptr) return fail(kJavaFailure);
    LocalRef<jobject> integer(env_, env_->NewObject(cls.get(), init, value));
    if (!integer) return fail(kJavaFailure);
    return setObject(holder, integer.get());
}

Outputs& Outputs::callSetter(jobject record, const char* setter, jint value) { return setInt(record, value, setter); }

Outputs& Outputs::callObjectSetter(jobject record, const char* setter, const char* signature, jobject value) {
    jvalue arg;
    arg.l = value;
    return callVoid(record, setter, signature, &arg);
}

Outputs& Outputs::append(jobject buffer, const char* local, size_t localSize, bool clear) {
    if (!ok()) return *this;
    if (localSize == 0) return fail(kJavaFailure);
    // The client's buffer may lack a terminator: convert a terminated copy of what it holds.
    size_t n = strnlen(local, localSize);
    // Sized for the text plus a terminator: a 49-byte buffer filled without one gives n = 49 and
    // room for 50. Up to 1032 elements stay on the stack.
    Scratch<char, 1032> terminated(n + 1);
    Scratch<zpunicode, 1032> work(n + 1);
    if (!terminated || !work) return fail(throwOutOfMemory(env_, "string buffer result"));
    std::memcpy(terminated.get(), local, n);
    terminated.get()[n] = 0;
    jstring text = nullptr;
    if (jint rc = newJavaStringFromLocal(env_, &text, work.get(), n + 1, terminated.get())) return fail(rc);
    LocalRef<jstring> owned(env_, text);
    // Clearing waits until the text has been converted, so a failed conversion leaves the old
    // contents of the Java buffer in place.
    if (clear) {
        jvalue zero;
        zero.i = 0;
        callVoid(buffer, "setLength", "(I)V", &zero);
        // callVoid records a failure without leaving this method; going on would call append with
        // an exception pending.
        if (!ok()) return *this;
    }
    jmethodID id = methodOf(env_, buffer, "append", "(Ljava/lang/String;)Ljava/lang/StringBuffer;");
    if (id == nullptr) return fail(kJavaFailure);
    // StringBuffer.append returns the buffer itself as a new local reference. Owning it deletes it
    // at once, so repeated appends in one native do not pile up references.
    LocalRef<jobject> self(env_, env_->CallObjectMethod(buffer, id, owned.get()));
    if (env_->ExceptionCheck()) return fail(kJavaFailure);
    return *this;
}

Outputs& Outputs::appendLocal(jobject buffer, const char* local, size_t localSize) {
    return append(buffer, local, localSize, false);
}

Outputs& Outputs::replaceLocal(jobject buffer, const char* local, size_t localSize) {
    return append(buffer, local, localSize, true);
}

Outputs& Outputs::appendUnicode(jobject buffer, const zpunicode* text, size_t capacity) {
    if (!ok()) return *this;
    // A null return already has its exception pending, so only the code is recorded here.
    LocalRef<jstring> string(env_, newUnicodeString(env_, text, capacity));
    if (!string) return fail(kJavaFailure);
    jmethodID id = methodOf(env_, buffer, "append", "(Ljava/lang/String;)Ljava/lang/StringBuffer;");
    if (id == nullptr) return fail(kJavaFailure);
    LocalRef<jobject> self(env_, env_->CallObjectMethod(buffer, id, string.get()));
    if (env_->ExceptionCheck()) return fail(kJavaFailure);
    return *this;
}

Outputs& Outputs::setFirstInt(jintArray array, jint value) {
    if (!ok()) return *this;
    if (array == nullptr) return fail(throwNullArgument(env_, "int[] result"));
    env_->SetIntArrayRegion(array, 0, 1, &value);  // an empty array raises
    if (env_->ExceptionCheck()) return fail(kJavaFailure);
    return *this;
}

Outputs& Outputs::setFirstObject(jobjectArray array, jobject value) {
    if (!ok()) return *this;
    if (array == nullptr) return fail(throwNullArgument(env_, "Object[] result"));
    // Raises for an empty array and also for a value the array's element type cannot hold; the
    // check below catches both.
    env_->SetObjectArrayElement(array, 0, value);
    if (env_->ExceptionCheck()) return fail(kJavaFailure);
    return *this;
}

Outputs& Outputs::failUnless(bool ok, jint code) {
    // The parameter hides the method of the same name, hence this->. An earlier failure keeps its
    // code, but the step that produced the argument has already run by then.
    if (this->ok() && !ok) return fail(code);
    return *this;
}

// OutputsReady --------------------------------------------------------------------------------

OutputsReady& OutputsReady::method(jobject target, const char* name, const char* signature) {
    if (!ok()) return *this;
    // Only looks the method up, so the target is not changed. A null target fails with
    // NullPointerException from methodOf.
    return methodOf(env_, target, name, signature) == nullptr ? fail() : *this;
}

OutputsReady& OutputsReady::setInt(jobject holder, const char* setter) { return method(holder, setter, "(I)V"); }

OutputsReady& OutputsReady::setOptionalInt(jobject holder, const char* setter) {
    // Has to skip null just as Outputs::setOptionalInt does, or an output the caller may omit
    // would block the client call.
    return holder == nullptr ? *this : setInt(holder, setter);
}

OutputsReady& OutputsReady::setObject(jobject holder) { return method(holder, "setValue", "(Ljava/lang/Object;)V"); }

OutputsReady& OutputsReady::callObjectSetter(jobject record, const char* setter, const char* signature) {
    return method(record, setter, signature);
}

OutputsReady& OutputsReady::appendLocal(jobject buffer) {
    return method(buffer, "append", "(Ljava/lang/String;)Ljava/lang/StringBuffer;");
}

OutputsReady& OutputsReady::replaceLocal(jobject buffer) {
    // Replacing needs both methods; if setLength is missing, the append check is skipped and the
    // first exception stays.
    return method(buffer, "setLength", "(I)V").appendLocal(buffer);
}

OutputsReady& OutputsReady::field(jobject record, const char* name, const char* signature) {
    if (!ok()) return *this;
    if (record == nullptr) {
        throwNullArgument(env_, "record");
        return fail();
    }
    LocalRef<jclass> cls(env_, env_->GetObjectClass(record));
    return env_->GetFieldID(cls.get(), name, signature) == nullptr ? fail() : *this;
}

OutputsReady& OutputsReady::firstSlot(jarray array, const char* what) {
    if (!ok()) return *this;
    if (array == nullptr) {
        throwNullArgument(env_, what);
        return fail();
    }
    if (env_->GetArrayLength(array) < 1) {
        throwIndexOutOfBounds(env_, "%s is empty", what);
        return fail();
    }
    return *this;
}

OutputsReady& OutputsReady::setFirstInt(jintArray array) { return firstSlot(array, "int[] result"); }

OutputsReady& OutputsReady::setFirstObject(jobjectArray array, const char* elementClass) {
    firstSlot(array, "Object[] result");
    if (!ok() || elementClass == nullptr) return *this;
    LocalRef<jclass> element(env_, env_->FindClass(elementClass));
    if (!element) return fail();
    LocalRef<jclass> classClass(env_, env_->GetObjectClass(element.get()));
    jmethodID componentType = env_->GetMethodID(classClass.get(), "getComponentType", "()Ljava/lang/Class;");
    if (componentType == nullptr) return fail();
    LocalRef<jclass> arrayClass(env_, env_->GetObjectClass(array));
    LocalRef<jclass> component(env_, static_cast<jclass>(env_->CallObjectMethod(arrayClass.get(), componentType)));
    if (env_->ExceptionCheck()) return fail();
    if (!component || !env_->IsAssignableFrom(element.get(), component.get())) {
        throwArrayStore(env_, "%.100s into Object[] result", elementClass);
        return fail();
    }
    return *this;
}

jbyteArray newByteArray(JNIEnv* env, const void* data, jsize length) {
    jbyteArray array = env->NewByteArray(length);
    if (array == nullptr) {
        throwJniOutOfMemory(env);
        return nullptr;
    }
    // With length 0 the data pointer is not touched, so an empty result needs no source.
    if (length > 0) env->SetByteArrayRegion(array, 0, length, static_cast<const jbyte*>(data));
    return array;
}

jstring newUnicodeString(JNIEnv* env, const zpunicode* text, size_t capacity) {
    // ZPTextUniLength, bounded by the buffer in case the client left it unterminated.
    size_t units = 0;
    // With capacity 0 the text is not read and the string comes out empty.
    if (capacity > 0) {
        const zpunicode* end = std::find(text, text + capacity, zpunicode{0});
        // ZPTextUniLength runs only when a terminator lies inside the buffer, so it cannot read
        // past the end. Without one, a 4-unit buffer ending in 0xD83D starts at 4 units and drops
        // to 3 below; terminated text has fewer units than capacity and skips that cut.
        units = end == text + capacity ? capacity : ZPTextUniLength(text);
        // Unterminated: a high surrogate in the last unit lost its pair beyond the buffer.
        if (units == capacity && text[units - 1] >= 0xD800 && text[units - 1] < 0xDC00) --units;
    }
    jstring string = env->NewString(reinterpret_cast<const jchar*>(text), static_cast<jsize>(units));
    if (string == nullptr) throwJniOutOfMemory(env);
    return string;
}

}  // namespace jkrp
