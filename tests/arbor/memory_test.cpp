// Native memory blocks and the endian stream's text, through their Java classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jvm.h"
#include "zpsim.h"

namespace {

constexpr auto kMemory = jt::kNetMemory;
constexpr auto kStream = jt::kEndianStream;

// Returns null with the Java exception still pending when getByteArray throws; the caller takes it
// with jt::takeException(). Checking does not clear it, and deleting a local reference is
// permitted while one is pending.
jbyteArray bytesOf(JNIEnv* env, jobject memory) {
    jclass cls = env->GetObjectClass(memory);
    jbyteArray out =
        static_cast<jbyteArray>(env->CallObjectMethod(memory, env->GetMethodID(cls, "getByteArray", "()[B")));
    env->ExceptionCheck();  // left for the test to take
    env->DeleteLocalRef(cls);
    return out;
}

// Asks the Java object whether it still holds its block, without reading or releasing it.
bool isValid(jobject memory) {
    JNIEnv* env = jt::env();
    jclass cls = env->GetObjectClass(memory);
    jboolean valid = env->CallBooleanMethod(memory, env->GetMethodID(cls, "isValid", "()Z"));
    env->ExceptionCheck();
    env->DeleteLocalRef(cls);
    return valid;
}

TEST(NativeMemory, ABlockGivesBackItsBytesOnceThenNamesNothing) {
    JNIEnv* env = jt::env();
    // The empty block is a case of its own: it still gets a nonzero handle, so zero can be kept
    // for failure.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 0xFF, 4, 5}}) {
        SCOPED_TRACE(bytes.size());
        jobject memory = jt::make(kMemory, "([B)V", {jt::jv(jt::byteArray(bytes))});
        ASSERT_NE(jt::callInt(memory, "getHandle"), 0);
        // Reading the bytes also releases the block, which is why the same object is invalid on
        // the next line.
        EXPECT_EQ(jt::bytesOf(bytesOf(env, memory)), bytes);
        EXPECT_FALSE(isValid(memory));
        // The block is gone: its int names nothing any more.
        EXPECT_EQ(bytesOf(env, memory), nullptr);
        EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
        // Freeing the stale handle again is a quiet no-op, unlike reading through it, which
        // throws.
        jt::call<void>(kMemory, "freeMemory", jt::callInt(memory, "getHandle"));
        EXPECT_FALSE(jt::takeException());
    }
    // A block made from a size alone starts zero-filled.
    jobject zeros = jt::make(kMemory, "(I)V", {jt::jv(jint{6})});
    EXPECT_EQ(jt::bytesOf(bytesOf(env, zeros)), std::vector<uint8_t>(6, 0));
}

TEST(NativeMemory, BadSizesStaleHandlesAndDoubleFreesGiveClearResults) {
    JNIEnv* env = jt::env();
    // A negative size is answered with the zero handle.
    EXPECT_EQ(jt::call<jint>(kMemory, "allocMemory", -1), 0);
    jt::call<jint>(kMemory, "allocByteArray", nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");

    jint block = jt::call<jint>(kMemory, "allocMemory", 8);
    ASSERT_NE(block, 0);
    jt::call<void>(kMemory, "freeMemory", block);
    jt::call<void>(kMemory, "freeMemory", block);  // a second free finds nothing to free
    // A number that was not handed out by allocMemory is ignored in the same way as one already
    // freed.
    jt::call<void>(kMemory, "freeMemory", 0x12345);
    EXPECT_FALSE(jt::takeException());

    // A size larger than the block, by 100 or by one, is refused and the block stays usable;
    // the block's own size is given back.
    for (jint extra : {100, 1}) {
        // The block has 4 bytes and the object claims 104 or 5. The second value catches a bound
        // that is off by one.
        SCOPED_TRACE(extra);
        jobject liar = jt::make("jkrptest/LyingMemory", "(II)V", {jt::jv(jint{4}), jt::jv(extra)});
        EXPECT_EQ(bytesOf(env, liar), nullptr);
        EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
        EXPECT_TRUE(isValid(liar));
        // The refused read did not release the block, so the test does.
        jt::call<void>(kMemory, "freeMemory", jt::callInt(liar, "getHandle"));
    }
    // With nothing added, the claimed size equals the block's, and the read succeeds and releases
    // it.
    jobject honest = jt::make("jkrptest/LyingMemory", "(II)V", {jt::jv(jint{4}), jt::jv(jint{0})});
    EXPECT_EQ(jt::bytesOf(bytesOf(env, honest)), std::vector<uint8_t>(4, 0));
    EXPECT_FALSE(isValid(honest));
}

jstring textAt(const std::vector<uint8_t>& bytes, jint offset) {
    return jt::call<jstring>(kStream, "getString", jt::byteArray(bytes), offset);
}

TEST(EndianStream, GetStringReadsUnitsLowByteFirstToTheirZeroOrTheArraysEnd) {
    std::vector<uint8_t> text = {'H', 0, 'i', 0, 0, 0, 'x', 0};
    EXPECT_EQ(jt::u16(textAt(text, 0)), u"Hi");
    EXPECT_EQ(jt::u16(textAt(text, 4)), u"");
    EXPECT_EQ(jt::u16(textAt(text, 6)), u"x") << "no zero unit before the end";
    EXPECT_EQ(jt::u16(textAt(text, 8)), u"");
    EXPECT_EQ(jt::u16(textAt({0, 'A', 0, 'B', 0, 0, 0}, 1)), u"AB") << "an odd offset";
    EXPECT_EQ(jt::u16(textAt({0x00, 0x01, 0x00, 0x4E, 0, 0}, 0)), u"\u0100\u4E00") << "units above 0xFF";
    for (jint bad : {-1, 9, 0x7FFFFFFF}) {
        EXPECT_EQ(textAt(text, bad), nullptr);
        EXPECT_EQ(jt::takeException().className, "java.lang.ArrayIndexOutOfBoundsException") << bad;
    }
}

TEST(EndianStream, ReadLoHiStringTakesTheLengthThenThatManyBytes) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string expected;
        jint position;  // afterwards; -1: refused, left where readLoHiInt put it
    };
    std::vector<Case> cases = {
        {{7, 0, 0, 0, 'a', 0, 0, 0, 'c', 0, 'd', 0xEE}, {u'a', 0, u'c'}, 11},
        {{4, 0, 0, 0, 0x00, 0x4E, 0x00, 0x01}, u"\u4E00\u0100", 8},  // ends at the array's end
        {{5, 0, 0, 0, 0x00, 0x4E, 0x00, 0x01}, u"", -1},             // one byte beyond it
        {{0, 0, 0, 0, 'z', 0}, u"", 4},
        {{0xFF, 0xFF, 0xFF, 0xFF, 'z', 0}, u"", -1},
        {{9, 0, 0, 0, 'z', 0}, u"", -1},
    };
    JNIEnv* env = jt::env();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        jobject stream = jt::make(kStream, "([B)V", {jt::jv(jt::byteArray(c.bytes))});
        jclass cls = env->GetObjectClass(stream);
        auto text = static_cast<jstring>(
            env->CallObjectMethod(stream, env->GetMethodID(cls, "readLoHiString", "()Ljava/lang/String;")));
        if (c.position < 0) {
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(jt::takeException().className, "java.lang.ArrayIndexOutOfBoundsException");
            EXPECT_EQ(jt::callInt(stream, "getPosition"), 4);
        } else {
            ASSERT_FALSE(jt::takeException());
            EXPECT_EQ(jt::u16(text), c.expected);
            EXPECT_EQ(jt::callInt(stream, "getPosition"), c.position);
        }
        env->DeleteLocalRef(cls);
    }
}

}  // namespace
