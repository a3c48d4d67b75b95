// UTF-16 text (low byte first) out of the byte arrays EndianInputStream reads. Offsets and
// lengths are checked against the array: text runs to its zero unit or to the array's end,
// never beyond.
#include <cstdio>

#include "com_tarvex_java_io_EndianInputStream.h"
#include "frame.h"
#include "native.h"

using namespace jkrp;

namespace {

// A String of `units` UTF-16 units, low byte first, at any byte address.
jstring stringOfUnits(JNIEnv* env, const uint8_t* bytes, size_t units) {
    Scratch<jchar, 256> text(units);
    if (!text) {
        throwOutOfMemory(env, "string copy");
        return nullptr;
    }
    // The two bytes are joined by value, so neither the address's alignment nor the machine's byte
    // order matters: 0x41 followed by 0x20 gives 0x2041. The shift binds tighter than the or, so
    // only the second byte moves up.
    for (size_t i = 0; i < units; ++i) text.get()[i] = static_cast<jchar>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return env->NewString(text.get(), static_cast<jsize>(units));
}

void throwOutOfBounds(JNIEnv* env, const char* what, jlong from, jlong length, jsize size) {
    throwIndexOutOfBounds(env, "%s %lld+%lld outside the array of %d bytes", what, static_cast<long long>(from),
                          static_cast<long long>(length), static_cast<int>(size));
}

}  // namespace

extern "C" {

JKRP_NATIVE(jstring, EndianInputStream, getString)(JNIEnv* env, jclass, jbyteArray buffer, jint offset) {
    if (buffer == nullptr) return throwNullArgument(env, "byte[] buffer"), nullptr;
    // The bytes are only read here, so there is nothing to write back to the Java array.
    ByteElements bytes(env, buffer, Release::Discard);
    if (!bytes.taken()) return nullptr;
    // An offset equal to the length passes and gives an empty string, because no unit is left to
    // scan.
    if (offset < 0 || offset > bytes.length()) {
        // The elements are given back before the exception is raised, and the message then takes
        // its length from the array itself.
        bytes.release();
        throwOutOfBounds(env, "offset", offset, 0, env->GetArrayLength(buffer));
        return nullptr;
    }
    const uint8_t* text = bytes.bytes() + offset;
    // Halving rounds down, so an odd last byte is never read: 7 bytes from offset 2 leave 5, which
    // is 2 units.
    size_t available = static_cast<size_t>(bytes.length() - offset) / 2;
    size_t units = 0;
    while (units < available && (text[2 * units] | text[2 * units + 1]) != 0) ++units;
    return stringOfUnits(env, text, units);
}

JKRP_NATIVE(jstring, EndianInputStream, readLoHiString)(JNIEnv* env, jobject self) {
    LocalRef<jclass> cls(env, env->GetObjectClass(self));
    jfieldID bufferField = env->GetFieldID(cls.get(), "buffer", "[B");
    if (bufferField == nullptr) return nullptr;
    jfieldID positionField = env->GetFieldID(cls.get(), "position", "I");
    if (positionField == nullptr) return nullptr;
    jmethodID readLoHiInt = env->GetMethodID(cls.get(), "readLoHiInt", "()I");
    if (readLoHiInt == nullptr) return nullptr;
    // This runs Java code that may change the object's fields, so buffer and position are fetched
    // only after it returns.
    jint length = env->CallIntMethod(self, readLoHiInt);
    if (env->ExceptionCheck()) return nullptr;
    LocalRef<jbyteArray> buffer(env, static_cast<jbyteArray>(env->GetObjectField(self, bufferField)));
    jint position = env->GetIntField(self, positionField);
    if (!buffer) return throwNullArgument(env, "buffer"), nullptr;
    jsize size = env->GetArrayLength(buffer.get());
    // The sum is made in 64 bits: position 2147483647 plus length 1 would overflow a jint and
    // could pass the test.
    if (length < 0 || position < 0 || static_cast<jlong>(position) + length > size) {
        throwOutOfBounds(env, "text", position, length, size);
        return nullptr;
    }
    HeapBuffer copy(static_cast<size_t>(length));
    if (!copy) {
        throwOutOfMemory(env, "readLoHiString");
        return nullptr;
    }
    env->GetByteArrayRegion(buffer.get(), position, length, reinterpret_cast<jbyte*>(copy.get()));
    // The length counts bytes, and zero units inside the text are kept, unlike in getString. A
    // length of 7 gives 3 units, yet the position still moves by 7.
    jstring text = stringOfUnits(env, copy.get(), static_cast<size_t>(length) / 2);
    if (text == nullptr) return nullptr;
    // The position moves past the text only once the string exists, so a failed call leaves it at
    // the start of the text.
    env->SetIntField(self, positionField, position + length);
    return text;
}

}  // extern "C"
