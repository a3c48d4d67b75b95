// The shared frame of every native: RAII owners for what a native takes from Java, and one
// helper per Java-side shape for what it writes back.
//
//   CLIENT_GATE_OR_RETURN(env);                     // the client stays attached until the return
//   LocalText<ZP_BINDERY_NAME_SIZE> name(env, jname);  // characters taken now
//   if (jint rc = convertAll(name)) return rc;      // conversions in parameter order
//   ZPCONN conn = 0;
//   jint rc = ZPCOpenConnByName(x, name, y, z, 0, &conn);
//   if (rc != 0) return rc;
//   return Outputs(env).setInt(holder, conn).result();
//
// Every native that calls a client enters the gate first (lifecycle.h). Every owner releases on
// every return path. After any JNI call that may raise, the helpers stop: an Outputs chain skips
// its later writes and reports -1 with the exception pending.
#pragma once

#include <jni.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "codes.h"
#include "lifecycle.h"
#include "text.h"
#include "throws.h"
#include "zpdefs.h"

namespace jkrp {

// Overwrites a buffer in a way the compiler cannot drop.
void secureWipe(void* p, size_t n);

// Zero-filled heap memory of `size` bytes (at least one) for a HeapBuffer, or null when the heap
// has no room; never throws.
uint8_t* allocateHeapBytes(size_t size);
// For tests: the next `count` heap buffers come out empty, as when the heap has no room.
void failHeapBuffers(int count);

// ---------------------------------------------------------------------------------------------
// Owners

// A local reference, deleted when the owner goes.
template <class T = jobject>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
    }
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    T release() { return std::exchange(ref_, nullptr); }

private:
    JNIEnv* env_;
    T ref_;
};

// A local reference frame of a fixed capacity (PushLocalFrame), popped with every reference
// made in it when the owner goes. The owner counts what is made in it: room(n) tells whether n
// more fit, add(n) counts them, renew() drops them all and starts an empty frame. False (when
// pushing failed) leaves OutOfMemoryError pending.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity)
        : env_(env), capacity_(capacity), open_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (open_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    explicit operator bool() const { return open_; }
    bool room(jint n) const { return used_ + n <= capacity_; }
    void add(jint n) { used_ += n; }
    bool renew() {
        if (open_) env_->PopLocalFrame(nullptr);
        used_ = 0;
        open_ = env_->PushLocalFrame(capacity_) == 0;
        return open_;
    }

private:
    JNIEnv* env_;
    jint capacity_;
    jint used_ = 0;
    bool open_;
};

// Room for `count` T: on the stack up to Inline of them, on the heap beyond; get() is null when
// the heap had no room.
template <class T, size_t Inline>
class Scratch {
    static_assert(std::is_trivial_v<T> && Inline > 0);

public:
    explicit Scratch(size_t count) {
        if (count <= Inline) {
            data_ = inline_;
        } else if (count <= SIZE_MAX / sizeof(T)) {
            heap_.reset(allocateHeapBytes(count * sizeof(T)));
            data_ = reinterpret_cast<T*>(heap_.get());
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::unique_ptr<uint8_t[]> heap_;
    T* data_ = nullptr;
    T inline_[Inline];  // last, so that an overrun leaves the object
};

// A Java String's UTF-16 units, copied out with GetStringRegion (nothing is held in the VM):
// the first `limit` of them at most, into a stack buffer of Inline units or, for more, the heap.
// length() is the String's whole length; held() how many units were copied. A null String has
// none. When the heap has no room, taken() is false with OutOfMemoryError pending.
template <size_t Inline = 128>
class StringUnits {
    static_assert(Inline > 0);

public:
    StringUnits(JNIEnv* env, jstring string, size_t limit = SIZE_MAX)
        : string_(string), length_(string ? env->GetStringLength(string) : 0),
          held_(std::min(static_cast<size_t>(length_), limit)), copy_(held_) {
        if (string == nullptr) return;
        if (!copy_) {
            held_ = 0;
            throwOutOfMemory(env, "string characters");
            return;
        }
        chars_ = copy_.get();
        env->GetStringRegion(string, 0, static_cast<jsize>(held_), chars_);
    }
    StringUnits(const StringUnits&) = delete;
    StringUnits& operator=(const StringUnits&) = delete;

    bool isNull() const { return string_ == nullptr; }
    bool taken() const { return chars_ != nullptr; }
    const jchar* chars() const { return chars_; }
    // The copy, for a conversion that terminates it in place (room for Inline units).
    jchar* data() { return chars_; }
    jsize length() const { return length_; }
    size_t held() const { return held_; }
    void release() {
        chars_ = nullptr;
        held_ = 0;
    }
    // For a password: overwrites the copy (before release).
    void wipe() {
        if (chars_ != nullptr) secureWipe(chars_, held_ * sizeof(jchar));
    }

private:
    jstring string_;
    jsize length_;
    size_t held_;
    jchar* chars_ = nullptr;
    Scratch<jchar, Inline> copy_;
};
using StringChars = StringUnits<>;

// Secret converts like a path; GeneralSecret, a password the client takes as general text.
enum class TextKind { General, Path, Secret, GeneralSecret };

// A local-text String argument and its Size-byte stack buffer. The characters are taken at
// construction and released after conversion or at scope end. Secret texts (passwords) convert
// like paths, GeneralSecret ones as general text; both, the buffer and the String's copy, are
// wiped by wipe() and at scope end.
template <size_t Size, TextKind Kind = TextKind::General>
class LocalText {
    static_assert(Size > 0);

public:
    static constexpr size_t kSize = Size;
    // The conversion reads one unit beyond the Size that can reach the buffer, to keep a
    // surrogate pair whole.
    LocalText(JNIEnv* env, jstring string) : env_(env), chars_(env, string, Size + 1) { buffer_[0] = 0; }
    ~LocalText() {
        wipe();
        releaseChars();
    }
    LocalText(const LocalText&) = delete;
    LocalText& operator=(const LocalText&) = delete;

    // 0, a conversion's code, or kJavaFailure for a null String or when no memory was left
    // (OutOfMemoryError pending).
    jint convert() {
        if (chars_.isNull()) return throwNullArgument(env_, "String argument");
        if (!chars_.taken()) return kJavaFailure;
        if constexpr (Kind == TextKind::General || Kind == TextKind::GeneralSecret)
            return toLocalTextInPlace(buffer_, Size, chars_.data(), chars_.length());
        else return toLocalPathTextInPlace(buffer_, Size, chars_.data(), chars_.length());
    }
    bool isNull() const { return chars_.isNull(); }
    static constexpr bool kSecret = Kind == TextKind::Secret || Kind == TextKind::GeneralSecret;
    void releaseChars() {
        if constexpr (kSecret) chars_.wipe();
        chars_.release();
    }
    void wipe() {
        if constexpr (kSecret) {
            secureWipe(buffer_, sizeof buffer_);
            chars_.wipe();
        }
    }
    char* get() { return buffer_; }
    operator char*() { return buffer_; }

private:
    JNIEnv* env_;
    StringUnits<Size + 1> chars_;
    char buffer_[Size];
};
template <size_t Size>
using PathText = LocalText<Size, TextKind::Path>;
template <size_t Size>
using SecretText = LocalText<Size, TextKind::Secret>;

// Converts the texts in order; the first non-zero result stops it and is returned.
template <class... Texts>
jint convertAll(Texts&... texts) {
    jint rc = 0;
    ((rc == 0 ? (rc = texts.convert(), 0) : 0), ...);
    return rc;
}

// A Unicode String argument copied into a Bytes-byte stack buffer (cut silently, at a whole
// character).
template <size_t Bytes>
class UnicodeText {
    static_assert(Bytes >= 2 && Bytes % 2 == 0);

public:
    UnicodeText(JNIEnv* env, jstring string) { copyJavaStringToUnicode(env, string, buffer_, Bytes); }
    zpunicode* get() { return buffer_; }
    operator zpunicode*() { return buffer_; }

private:
    zpunicode buffer_[Bytes / 2];
};

enum class Release : jint { CopyBack = 0, Discard = JNI_ABORT };

template <class Array>
struct ArrayTraits;
#define JKRP_ARRAY_TRAITS(ArrayType, Elem, Name)                                                                    \
    template <>                                                                                                     \
    struct ArrayTraits<ArrayType> {                                                                                 \
        using Element = Elem;                                                                                       \
        static void read(JNIEnv* env, ArrayType a, jsize n, Elem* to) { env->Get##Name##ArrayRegion(a, 0, n, to); } \
        static void write(JNIEnv* env, ArrayType a, jsize n, const Elem* from) {                                    \
            env->Set##Name##ArrayRegion(a, 0, n, from);                                                             \
        }                                                                                                           \
    };
JKRP_ARRAY_TRAITS(jbyteArray, jbyte, Byte)
JKRP_ARRAY_TRAITS(jintArray, jint, Int)
#undef JKRP_ARRAY_TRAITS

// A primitive array's elements, copied out with a region copy into a stack buffer of
// kInlineBytes or, for more, the heap; at release copied back (CopyBack) or dropped (Discard).
// When the heap has no room, taken() is false with OutOfMemoryError pending.
template <class Array>
class ArrayElements {
    using Traits = ArrayTraits<Array>;
    using Element = typename Traits::Element;
    static constexpr size_t kInlineBytes = 512;
    static constexpr size_t kInline = kInlineBytes / sizeof(Element);

public:
    // With room, the copy has at least that many elements, zero beyond the array's; only the
    // array's own go back.
    ArrayElements(JNIEnv* env, Array array, Release mode, size_t room = 0)
        : env_(env), array_(array), mode_(mode), length_(array ? env->GetArrayLength(array) : 0),
          copy_(std::max(static_cast<size_t>(length_), room)) {
        if (array == nullptr) return;
        if (!copy_) {
            length_ = 0;
            throwOutOfMemory(env, "array elements");
            return;
        }
        elements_ = copy_.get();
        Traits::read(env, array, length_, elements_);
        auto length = static_cast<size_t>(length_);
        if (room > length) std::memset(elements_ + length, 0, (room - length) * sizeof(Element));
    }
    ~ArrayElements() { release(); }
    ArrayElements(const ArrayElements&) = delete;
    ArrayElements& operator=(const ArrayElements&) = delete;

    bool isNull() const { return array_ == nullptr; }
    bool taken() const { return elements_ != nullptr; }
    Element* get() const { return elements_; }
    uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(elements_); }
    jsize length() const { return length_; }
    // Copies back also with an exception pending: it is set aside for the copy and raised again.
    void release() {
        if (elements_ != nullptr && mode_ == Release::CopyBack && length_ > 0) {
            jthrowable pending = env_->ExceptionOccurred();
            if (pending != nullptr) env_->ExceptionClear();
            Traits::write(env_, array_, length_, elements_);
            if (pending != nullptr) {
                env_->Throw(pending);
                env_->DeleteLocalRef(pending);
            }
        }
        elements_ = nullptr;
    }

private:
    JNIEnv* env_;
    Array array_;
    Release mode_;
    jsize length_;
    Scratch<Element, kInline> copy_;
    Element* elements_ = nullptr;
};
using ByteElements = ArrayElements<jbyteArray>;
using IntElements = ArrayElements<jintArray>;

// A heap buffer for a size known only at run time; empty when the allocation failed.
class HeapBuffer {
public:
    explicit HeapBuffer(size_t size) : data_(allocateHeapBytes(size)), size_(size) {}
    explicit operator bool() const { return data_ != nullptr; }
    uint8_t* get() const { return data_.get(); }
    size_t size() const { return data_ ? size_ : 0; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_;
};

// Copies min(sourceSize, destSize) bytes; returns how many.
inline size_t boundedCopy(void* dest, size_t destSize, const void* source, size_t sourceSize) {
    size_t n = std::min(destSize, sourceSize);
    if (n > 0) std::memcpy(dest, source, n);
    return n;
}

// ---------------------------------------------------------------------------------------------
// Inputs

// An int argument as the unsigned 32-bit value the client takes, every bit kept.
inline uint32_t u32(jint value) { return static_cast<uint32_t>(value); }

// An int getter: method "()I" of the object's class. nullopt: -1, exception pending.
std::optional<jint> getInt(JNIEnv* env, jobject object, const char* method);
// An object getter: method with the given signature returning an object (null allowed).
// nullopt: -1, exception pending.
std::optional<jobject> getObject(JNIEnv* env, jobject object, const char* method, const char* signature);

// Fields of a record object, by name and JNI signature. The first failure sticks: later reads
// give 0, later writes are skipped, ok() turns false.
class Record {
public:
    Record(JNIEnv* env, jobject object);
    bool ok() const { return ok_; }
    jint getInt(const char* name);
    jobject getObject(const char* name, const char* signature);
    void setInt(const char* name, jint value);
    // An int field holding a 32-bit unsigned value, every bit kept.
    void setUint32(const char* name, uint32_t value) { setInt(name, static_cast<jint>(value)); }
    void setObject(const char* name, const char* signature, jobject value);

private:
    jfieldID field(const char* name, const char* signature);
    JNIEnv* env_;
    jobject object_;
    LocalRef<jclass> class_;
    bool ok_;
};

// ---------------------------------------------------------------------------------------------
// Outputs

// Writes a native's outputs in order. The first failure stops the chain: later writes are
// skipped and result() gives that failure's code (-1, or a conversion's code).
class Outputs {
public:
    explicit Outputs(JNIEnv* env) : env_(env) {}

    // Integer holder: setValue "(I)V" (or the setter named).
    Outputs& setInt(jobject holder, jint value, const char* setter = "setValue");
    // Optional integer holder: skipped when null.
    Outputs& setOptionalInt(jobject holder, jint value, const char* setter = "setValue");
    // Object holder: setValue "(Ljava/lang/Object;)V".
    Outputs& setObject(jobject holder, jobject value);
    // A new java/lang/Integer of the value, through an object holder.
    Outputs& setInteger(jobject holder, jint value);
    // Setter record: one "(I)V" setter call.
    Outputs& callSetter(jobject record, const char* setter, jint value);
    // Setter record: one setter call with an object of the given signature ("(Ljava/lang/String;)V").
    Outputs& callObjectSetter(jobject record, const char* setter, const char* signature, jobject value);
    // String buffer result from a local string (localSize bytes, terminated within them). A heap
    // copy that cannot be made gives -1 with OutOfMemoryError pending.
    Outputs& appendLocal(jobject buffer, const char* local, size_t localSize);
    // Cleared string buffer result: setLength(0), then as appendLocal.
    Outputs& replaceLocal(jobject buffer, const char* local, size_t localSize);
    // Unicode string buffer result: NewString over ZPTextUniLength units (at most capacity,
    // cut at a whole character).
    Outputs& appendUnicode(jobject buffer, const zpunicode* text, size_t capacity);
    // One-element array results.
    Outputs& setFirstInt(jintArray array, jint value);
    // An optional int[] result: skipped when null.
    Outputs& setOptionalFirstInt(jintArray array, jint value) {
        return array == nullptr ? *this : setFirstInt(array, value);
    }
    Outputs& setFirstObject(jobjectArray array, jobject value);
    // Any other step: false means it failed with `code` (and any exception pending).
    Outputs& failUnless(bool ok, jint code = kJavaFailure);

    bool ok() const { return failure_ == 0; }
    // 0 when every write succeeded, else the first failure's code.
    jint result() const { return failure_; }
    // `code` when every write succeeded, else the first failure's code.
    jint result(jint code) const { return failure_ != 0 ? failure_ : code; }

private:
    Outputs& fail(jint code) {
        failure_ = code;
        return *this;
    }
    Outputs& callVoid(jobject target, const char* method, const char* signature, const jvalue* args);
    Outputs& append(jobject buffer, const char* local, size_t localSize, bool clear);
    JNIEnv* env_;
    jint failure_ = 0;
};

// Checks, before a client call that makes something (a handle, an enumeration, a mount, a
// moved position), that every output it will be written to can take its value, so that nothing
// the client makes is lost to an output Java cannot take. One step per Outputs step, named alike.
// The first failure sticks: later checks are skipped and result() is -1 with the exception
// pending (NullPointerException for a missing required output, the VM's NoSuchMethodError for a
// missing setter, ArrayIndexOutOfBoundsException for an empty array, ArrayStoreException for an
// array that cannot hold the element).
class OutputsReady {
public:
    explicit OutputsReady(JNIEnv* env) : env_(env) {}

    OutputsReady& setInt(jobject holder, const char* setter = "setValue");
    OutputsReady& setOptionalInt(jobject holder, const char* setter = "setValue");
    OutputsReady& setObject(jobject holder);
    OutputsReady& callSetter(jobject record, const char* setter) { return setInt(record, setter); }
    OutputsReady& callObjectSetter(jobject record, const char* setter, const char* signature);
    // A string buffer result (append, and setLength too when it is replaced).
    OutputsReady& appendLocal(jobject buffer);
    OutputsReady& appendUnicode(jobject buffer) { return appendLocal(buffer); }
    OutputsReady& replaceLocal(jobject buffer);
    // A record's field of that JNI signature.
    OutputsReady& field(jobject record, const char* name, const char* signature);
    // One-element arrays: at least one element; for objects, one the element class can be
    // stored in (any, when elementClass is null).
    OutputsReady& setFirstInt(jintArray array);
    OutputsReady& setOptionalFirstInt(jintArray array) { return array == nullptr ? *this : setFirstInt(array); }
    OutputsReady& setFirstObject(jobjectArray array, const char* elementClass = nullptr);

    bool ok() const { return failure_ == 0; }
    jint result() const { return failure_; }

private:
    OutputsReady& fail() {
        failure_ = kJavaFailure;
        return *this;
    }
    OutputsReady& method(jobject target, const char* name, const char* signature);
    OutputsReady& firstSlot(jarray array, const char* what);
    JNIEnv* env_;
    jint failure_ = 0;
};

// A new byte array holding `length` bytes of data; null with OutOfMemoryError "JNI" pending.
jbyteArray newByteArray(JNIEnv* env, const void* data, jsize length);
// A new Java String from UTF-16 units; null with OutOfMemoryError "JNI" pending.
jstring newUnicodeString(JNIEnv* env, const zpunicode* text, size_t capacity);

}  // namespace jkrp
