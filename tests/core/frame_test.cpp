// The frame's shapes: inputs, conversions in order, outputs in order, and every failure path
// releasing what it took.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "frame.h"
#include "jvm.h"
#include "svc_bindery.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

// Runs small probe natives, each built on one shape of the frame, and checks what a Java caller
// would see: the return code, the pending exception and the state of every object passed in. The
// simulated client is scripted to succeed or fail and records its calls, JNI hooks count or break
// JNI functions, and a switch makes heap buffers fail. Scripts and the switch are shared state, so
// they are set just before the call under test and cleared after it. An exception has to be taken
// before the next JNI call, and arguments are made before a hook that would break their creation.
class Frame : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override {
        // The heap switch is not part of the simulator, so it is turned off separately. A test
        // that leaves it armed would otherwise make a later test's allocation fail.
        jkrp::failHeapBuffers(0);
        zpsim::reset();
    }
};

// A client that finds every object with id 0x1234FFFF.
void scriptObjectId() {
    // The low half of this id is 0xFFFF, or 65535, the type value the lookup test expects; widened
    // with its sign it would be -1.
    zpsim::on(ZPGetObjectID, [](ZPCONN, const char*, uint32_t, uint32_t* id) {
        *id = 0x1234FFFF;
        return 0;
    });
}

TEST_F(Frame, TypicalFrameConvertsCallsAndWritesInOrder) {
    scriptObjectId();
    jobject id = jt::intHolder(-1), type = jt::intHolder(-1);
    jint rc;
    {
        // The hooks live in a block of their own, so the counts cover the native call and not the
        // holder reads that follow.
        jt::JniHooks hooks;
        rc = jt::call<jint>(jt::kProbe, "lookupObject", 3, jt::str("SUPERVISOR"), jt::str("secret"), id, type);
        // One region read for each of the two strings. Copying regions leaves no borrowed
        // characters to give back on a failure path, hence the 0 on the next check.
        EXPECT_EQ(hooks.counts().stringRegionsRead, 2);
        EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(jt::intValue(id), 0x1234FFFF);
    // The holder also starts at -1, so a sign-extended value would look the same as no write at
    // all.
    EXPECT_EQ(jt::intValue(type), 65535) << "a 16-bit value widens with zero fill";
    auto call = zpsim::lastCall(ZPGetObjectID);
    EXPECT_EQ(call.i(0), 3);
    EXPECT_EQ(call.s(1), "SUPERVISOR");
    // Conversions in parameter order: the name, then the secret through the path slot.
    EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToByte).u(2), u"SUPERVISOR");
    EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToBytePath).u(2), u"secret");
}

TEST_F(Frame, FirstFailedConversionStopsBeforeTheClientAndReleasesAll) {
    // Only the first conversion is scripted to fail; the path conversion would succeed, so its
    // call count of 0 shows that it was never tried.
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
    jobject id = jt::intHolder(-1), type = jt::intHolder(-1);
    jint rc;
    {
        jt::JniHooks hooks;
        rc = jt::call<jint>(jt::kProbe, "lookupObject", 3, jt::str("X"), jt::str("secret"), id, type);
        EXPECT_EQ(hooks.counts().stringRegionsRead, 2) << "all characters are taken before converting";
        EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
    }
    EXPECT_EQ(rc, ZP_ERR_UNMAPPABLE_CHAR);
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToBytePath), 0u) << "later conversions are skipped";
    EXPECT_EQ(zpsim::callCount(ZPGetObjectID), 0u);
    // The starting value is still there: a failed conversion leaves the outputs alone.
    EXPECT_EQ(jt::intValue(id), -1);
}

TEST_F(Frame, FailedClientCallWritesNothing) {
    zpsim::returns(ZPGetObjectID, ZP_ERR_NO_SUCH_OBJECT);
    jobject id = jt::intHolder(-1), type = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "lookupObject", 3, jt::str("NOBODY"), jt::str(""), id, type),
              ZP_ERR_NO_SUCH_OBJECT);
    // Both holders keep -1, so the client's code is checked before the first output is written.
    EXPECT_EQ(jt::intValue(id), -1);
    EXPECT_EQ(jt::intValue(type), -1);
}

TEST_F(Frame, HolderWithoutSetValueStopsTheLaterOutputs) {
    scriptObjectId();
    jobject id = jt::intHolder(-1);
    // The last output is the broken one, so the id before it has already been stored when the
    // missing method is found.
    jobject noSetter = jt::make("jkrptest/Holders$NoSetter");
    jstring a = jt::str("A"), b = jt::str("B");
    jint rc;
    {
        jt::JniHooks hooks;
        rc = jt::call<jint>(jt::kProbe, "lookupObject", 3, a, b, id, noSetter);
        EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
    }
    (void)rc;  // Java sees the exception, not the -1 behind it
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intValue(id), 0x1234FFFF) << "outputs before the failure stay written";
}

TEST_F(Frame, NullTextAndNullHolderAreRefusedWithNullPointerException) {
    scriptObjectId();
    jobject a = jt::intHolder(), b = jt::intHolder();
    jstring nameA = jt::str("A"), nameB = jt::str("B");
    // The result is ignored, since an exception is pending. It is taken before the next native
    // runs, because most JNI functions must not be called with one pending.
    jt::call<jint>(jt::kProbe, "lookupObject", 3, nullptr, nameB, a, b);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPGetObjectID), 0u);

    jt::call<jint>(jt::kProbe, "lookupObject", 3, nameA, nameB, a, nullptr);
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.NullPointerException");
    EXPECT_NE(t.message.find(" - NATIVE"), std::string::npos) << t.message;
}

TEST_F(Frame, RaisingHolderStopsTheChainWithItsExceptionPending) {
    jobject refusing = jt::make("jkrptest/Holders$Refusing");
    jobject second = jt::intHolder(-1), buffer = jt::stringBuffer(u"x");
    jt::call<jint>(jt::kProbe, "writeOutputs", refusing, second, buffer, jt::byteArray({'a', 'b'}));
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.IllegalStateException");
    // The 1 is the value writeOutputs gives its first holder, so the setter was really called and
    // its own exception came through unchanged.
    EXPECT_EQ(t.message, "refused 1");
    EXPECT_EQ(jt::intValue(second), -1);
    EXPECT_EQ(jt::bufferText(buffer), u"x");
}

TEST_F(Frame, OutputsInOrderAndStringBufferAppends) {
    jobject first = jt::intHolder(), second = jt::intHolder(), buffer = jt::stringBuffer(u"name: ");
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "writeOutputs", first, second, buffer, jt::byteArray({'F', 'S', '1'})), 0);
    EXPECT_EQ(jt::intValue(first), 1);
    EXPECT_EQ(jt::intValue(second), 2);
    EXPECT_EQ(jt::bufferText(buffer), u"name: FS1") << "not cleared first";
}

TEST_F(Frame, StringBufferResultCarriesAConversionCode) {
    // A conversion that fails while writing outputs is reported as the return code, with no
    // exception, and the buffer's old text survives.
    zpsim::returns(ZPUSByteToUnicode, ZP_ERR_INVALID_LOCAL_TEXT);
    jobject buffer = jt::stringBuffer(u"keep");
    EXPECT_EQ(
        jt::call<jint>(jt::kProbe, "writeOutputs", jt::intHolder(), jt::intHolder(), buffer, jt::byteArray({'a'})),
        ZP_ERR_INVALID_LOCAL_TEXT);
    EXPECT_EQ(jt::bufferText(buffer), u"keep");
}

TEST_F(Frame, OptionalHolderMayBeNull) {
    // Null is accepted for this holder: the call still returns 0 and the value 7 is dropped.
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "writeOptional", nullptr, 7), 0);
    jobject holder = jt::intHolder();
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "writeOptional", holder, 200), 0);
    EXPECT_EQ(jt::intValue(holder), 200);
}

TEST_F(Frame, ClearedStringBufferResultReplacesAndStaysInsideTheClientBuffer) {
    jobject buffer = jt::stringBuffer(u"old text");
    // The zero byte ends the text, so the z after it must not appear, and the old text must be
    // gone.
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "replaceText", buffer, jt::byteArray({'n', 'e', 'w', 0, 'z'})), 0);
    EXPECT_EQ(jt::bufferText(buffer), u"new");
    // A 49-byte buffer without a terminator gives its 49 bytes, nothing beyond.
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "replaceText", buffer, jt::byteArray(std::vector<uint8_t>(60, 'q'))), 0);
    EXPECT_EQ(jt::bufferText(buffer), std::u16string(49, u'q'));
}

TEST_F(Frame, UnicodeStringBufferResultStopsAtTheTerminatorOrTheBuffer) {
    jobject buffer = jt::stringBuffer(u"");
    jcharArray terminated = jt::env()->NewCharArray(6);
    const jchar text[] = {'C', 'N', '=', 'a', 0, 'x'};
    jt::env()->SetCharArrayRegion(terminated, 0, 6, text);
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "appendUnicode", buffer, terminated), 0);
    EXPECT_EQ(jt::bufferText(buffer), u"CN=a");
    // The same source cut to its first three units has no terminator, so the array's length is
    // what stops the read; the result is appended to the text of the first call.
    jcharArray full = jt::env()->NewCharArray(3);
    jt::env()->SetCharArrayRegion(full, 0, 3, text);
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "appendUnicode", buffer, full), 0);
    EXPECT_EQ(jt::bufferText(buffer), u"CN=aCN=");
    // Unterminated, ending in the first half of a pair: the half whose partner is cut off goes.
    for (int units : {2, 3}) {
        jobject pair = jt::stringBuffer(u"");
        jcharArray cut = jt::env()->NewCharArray(units);
        const jchar smile[] = {'x', 0xD83D, 0xDE00};
        jt::env()->SetCharArrayRegion(cut, 0, units, smile);
        EXPECT_EQ(jt::call<jint>(jt::kProbe, "appendUnicode", pair, cut), 0);
        EXPECT_EQ(jt::bufferText(pair), units == 2 ? u"x" : u"x\U0001F600");
    }
}

TEST_F(Frame, LongStringBufferResultsAroundTheStackCopies) {
    // Up to 1,032 bytes (terminator included) are copied and converted on the stack, more on
    // the heap; the client buffer here has no terminator.
    for (size_t n : {1031u, 1032u, 1033u, 3000u}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> local(n);
        std::u16string expected = u">";
        for (size_t i = 0; i < n; ++i) {
            // A running pattern shows a lost or shifted byte that a repeated letter would hide.
            // All values are ASCII letters, so each byte becomes one unit of the same value.
            local[i] = static_cast<uint8_t>('A' + i % 26);
            expected += static_cast<char16_t>(local[i]);
        }
        jobject buffer = jt::stringBuffer(u">");
        EXPECT_EQ(
            jt::call<jint>(jt::kProbe, "writeOutputs", jt::intHolder(), jt::intHolder(), buffer, jt::byteArray(local)),
            0);
        EXPECT_EQ(jt::bufferText(buffer), expected);
    }
}

TEST_F(Frame, NoMemoryForALongStringBufferResult) {
    jobject first = jt::intHolder(-1), second = jt::intHolder(-1), buffer = jt::stringBuffer(u"keep");
    jbyteArray local = jt::byteArray(std::vector<uint8_t>(3000, 'z'));
    // The 3000 bytes exceed the stack copy, so the conversion's heap buffer is the allocation that
    // fails. This test leaves the switch to TearDown.
    jkrp::failHeapBuffers(1);
    jt::call<jint>(jt::kProbe, "writeOutputs", first, second, buffer, local);
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(t.message, "string buffer result - NATIVE");
    EXPECT_EQ(jt::intValue(second), 2) << "outputs before it stay written";
    EXPECT_EQ(jt::bufferText(buffer), u"keep");
    // The buffer is obtained before the client is asked to convert, so running out of memory costs
    // no client call.
    EXPECT_EQ(zpsim::callCount(ZPUSByteToUnicode), 0u);
}

TEST_F(Frame, IntGetters) {
    jintArray out = jt::intArray({-5});
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "readInt", jt::intHolder(42), jt::str("getValue"), out), 0);
    EXPECT_EQ(jt::intsOf(out)[0], 42);

    jobject holder = jt::intHolder(42), broken = jt::make("jkrptest/Holders$BrokenGetter");
    jstring getSize = jt::str("getSize"), getValue = jt::str("getValue");
    // The getter's name is an argument, so the same good holder fails here just because it has no
    // such method.
    jt::call<jint>(jt::kProbe, "readInt", holder, getSize, out);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    jt::call<jint>(jt::kProbe, "readInt", broken, getValue, out);
    // The message is the getter's own, which shows that its exception was passed on and not
    // replaced.
    EXPECT_EQ(jt::takeException().message, "no value");
    EXPECT_EQ(jt::intsOf(out)[0], 42) << "not written after a failed read";
}

// Elements are region copies: up to 512 bytes on the stack, more on the heap. Copy-back writes
// the array once at release, also with an exception pending (which stays pending); discard
// writes nothing.
TEST_F(Frame, ArrayElementsReleaseModes) {
    struct Case {
        size_t length;
        bool copyBack, raise;
    };
    // Lengths sit on both sides of the 512-byte stack copy, and an exception is raised with both
    // release modes and both kinds of storage. Length 0 is the case with nothing to write back.
    for (Case c : {Case{0, true, false}, Case{3, true, false}, Case{3, false, false}, Case{511, true, false},
                   Case{512, true, true}, Case{513, true, false}, Case{513, false, true}, Case{2000, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.length << (c.copyBack ? " copy back" : " discard")
                                        << (c.raise ? " raising" : ""));
        jt::LocalFrame frame;
        std::vector<uint8_t> before(c.length), bumped(c.length);
        for (size_t i = 0; i < c.length; ++i) {
            // The cast wraps: at index 146 the value is 1023, stored as 255, and its bumped value
            // is 0.
            before[i] = static_cast<uint8_t>(i * 7 + 1);
            bumped[i] = static_cast<uint8_t>(before[i] + 1);
        }
        jbyteArray array = jt::byteArray(before);
        jt::JniHooks hooks;
        // The code is 0 in the raising cases too, where Java sees the exception and no result.
        EXPECT_EQ(jt::call<jint>(jt::kProbe, "bumpBytes", array, c.copyBack, c.raise), 0);
        jt::Thrown t = jt::takeException();
        EXPECT_EQ(t.className, c.raise ? "java.lang.IllegalStateException" : "");
        EXPECT_EQ(hooks.counts().arrayElementsTaken, 0);
        // One write for the whole array, whether or not an exception is pending, and none for an
        // empty array.
        EXPECT_EQ(hooks.counts().byteRegionsWritten, c.copyBack && c.length > 0 ? 1 : 0);
        EXPECT_EQ(jt::bytesOf(array), c.copyBack ? bumped : before);
    }
}

// The heap copy beyond 512 bytes may fail: OutOfMemoryError, nothing taken, the array unchanged.
TEST_F(Frame, NoMemoryForLongArrayElements) {
    for (size_t length : {512u, 513u}) {
        SCOPED_TRACE(length);
        jbyteArray array = jt::byteArray(std::vector<uint8_t>(length, 9));
        // Armed for both lengths, but only 513 bytes ask for a heap buffer; at 512 the failure is
        // never met.
        jkrp::failHeapBuffers(1);
        jint rc = jt::call<jint>(jt::kProbe, "bumpBytes", array, true, false);
        jt::Thrown t = jt::takeException();
        // Has to be cleared here, since the 512-byte round does not use it up and it would stay
        // armed.
        jkrp::failHeapBuffers(0);
        if (length <= 512) {
            EXPECT_EQ(rc, 0) << "on the stack";
            EXPECT_FALSE(t);
            // Each 9 was bumped to 10 and copied back, so the stack path works with the heap
            // unavailable.
            EXPECT_EQ(jt::bytesOf(array), std::vector<uint8_t>(length, 10));
        } else {
            EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
            EXPECT_EQ(t.message, "array elements - NATIVE");
            EXPECT_EQ(jt::bytesOf(array), std::vector<uint8_t>(length, 9));
        }
    }
}

// The string owner copies at most `limit` units: up to 128 on the stack, more on the heap.
TEST_F(Frame, StringOwnerAroundItsStackBuffer) {
    struct Case {
        size_t length;
        // A limit of -1 means no limit; otherwise the units held are the smaller of length and
        // limit.
        jint limit;
        jint held;
        bool heap;
    };
    // What is copied decides between stack and heap, not how long the string is: 129 units with a
    // limit of 128 stay on the stack, while 129 without a limit need the heap.
    for (Case c :
         {Case{0, -1, 0, false}, Case{127, -1, 127, false}, Case{128, -1, 128, false}, Case{129, -1, 129, true},
          Case{3000, -1, 3000, true}, Case{129, 128, 128, false}, Case{300, 5, 5, false}, Case{4, 9, 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.length << " units, limit " << c.limit);
        jt::LocalFrame frame;
        std::u16string text;
        // Every unit starts out above 0xFF, so a copy that narrowed to bytes would show.
        for (size_t i = 0; i < c.length; ++i) text += static_cast<char16_t>(0x100 + i % 700);
        if (c.length > 2) text[c.length / 2] = 0;  // an embedded NUL is a unit like any other
        jstring s = jt::str(text);
        // One unit longer than the string. A new Java array is zero-filled, so the slot just after
        // the held units stays 0 unless the native writes too far.
        jcharArray out = jt::env()->NewCharArray(static_cast<jsize>(c.length + 1));
        EXPECT_EQ(jt::call<jint>(jt::kProbe, "stringUnits", s, c.limit, out), c.held);
        std::u16string got(c.length + 1, u'?');
        jt::env()->GetCharArrayRegion(out, 0, static_cast<jsize>(got.size()), reinterpret_cast<jchar*>(got.data()));
        EXPECT_EQ(got.substr(0, static_cast<size_t>(c.held)), text.substr(0, static_cast<size_t>(c.held)));
        EXPECT_EQ(got[static_cast<size_t>(c.held)], u'\0') << "nothing beyond what it held";

        // The same call again without heap memory: the stack cases must not notice, the heap cases
        // must throw.
        jkrp::failHeapBuffers(1);
        jint rc = jt::call<jint>(jt::kProbe, "stringUnits", s, c.limit, out);
        jt::Thrown t = jt::takeException();
        jkrp::failHeapBuffers(0);
        EXPECT_EQ(rc, c.heap ? 0 : c.held) << "with an exception pending Java sees no result";
        EXPECT_EQ(t.className, c.heap ? "java.lang.OutOfMemoryError" : "");
        EXPECT_EQ(t.message, c.heap ? "string characters - NATIVE" : "");
    }
    // A null string gives -1, which tells it apart from an empty one that holds 0 units.
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "stringUnits", nullptr, -1, jt::env()->NewCharArray(1)), -1);
}

// A 49-byte local text reads 50 units at most and gives what the whole String would give:
// around the cut (48, 49, 50, 51 units), a surrogate pair across it, an unpaired surrogate at
// it, an embedded NUL.
TEST_F(Frame, LocalTextGivesWhatTheWholeStringGives) {
    // Converts one string twice, through the bounded read and through the whole String, and
    // requires the same code and the same text. It returns that text so that callers can also
    // check its length.
    auto run = [](const std::u16string& units) {
        std::u16string s = units;
        // The 0xCC fill contains no zero, so a terminator found later was written by the native.
        // Bytes after it are not compared.
        std::vector<uint8_t> viaName(49, 0xCC), viaWhole(49, 0xCC);
        jbyteArray name = jt::byteArray(viaName), whole = jt::byteArray(viaWhole);
        jint nameRc = jt::call<jint>(jt::kProbe, "convertName", jt::str(s), name);
        jint wholeRc = jt::call<jint>(jt::kProbe, "toLocal", jt::str(s), 49, false, whole);
        EXPECT_EQ(nameRc, wholeRc);
        std::vector<uint8_t> a = jt::bytesOf(name), b = jt::bytesOf(whole);
        // If no terminator was written, the text would run to all 49 bytes and miss the expected
        // 48.
        auto ea = std::find(a.begin(), a.end(), 0), eb = std::find(b.begin(), b.end(), 0);
        EXPECT_EQ(std::string(a.begin(), ea), std::string(b.begin(), eb));
        return std::string(a.begin(), ea);
    };
    auto letters = [](size_t n) {
        std::u16string s;
        for (size_t i = 0; i < n; ++i) s += static_cast<char16_t>(u'a' + i % 26);
        return s;
    };
    for (size_t n : {48u, 49u, 50u, 51u}) {
        SCOPED_TRACE(n);
        // 48 letters and the terminator fill the 49 bytes exactly; with 49, 50 or 51 letters the
        // extra ones are cut.
        EXPECT_EQ(run(letters(n)).size(), 48u);
    }
    EXPECT_EQ(run(letters(48) + u"\U0001F600").size(), 48u) << "a pair across the cut is not shown to the client";
    // For a lone surrogate just after or just before the 48th unit no fixed result is stated; the
    // check inside the lambda that both ways agree is the whole test.
    run(letters(48) + u"\xD83D");
    run(letters(47) + u"\xD83D");
    // The NUL comes after 10 letters and ends the text there, although 60 more letters follow.
    EXPECT_EQ(run(letters(10) + u'\0' + letters(60)).size(), 10u);
    jbyteArray out = jt::byteArray(std::vector<uint8_t>(49));
    jt::call<jint>(jt::kProbe, "convertName", nullptr, out);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

TEST_F(Frame, RecordIntFields) {
    jobject fields = jt::make("jkrptest/Holders$Fields");
    JNIEnv* e = jt::env();
    jclass cls = e->GetObjectClass(fields);
    e->SetIntField(fields, e->GetFieldID(cls, "count", "I"), 100000);  // beyond 16 bits
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "sumRecord", fields), 0);
    EXPECT_EQ(e->GetIntField(fields, e->GetFieldID(cls, "total", "I")), 100001);

    jobject notARecord = jt::intHolder();
    jt::call<jint>(jt::kProbe, "sumRecord", notARecord);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError");
}

TEST_F(Frame, SetterRecordInCallOrderStopsAtAMissingSetter) {
    jobject version = jt::make("jkrptest/Holders$Version");
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "setVersion", version, 4, 10, 2), 0);
    // The object lists its setters as they were called, so this checks the order as well as the
    // values.
    EXPECT_EQ(jt::toString(version), "major=4;minor=10;revision=2;");

    jobject partial = jt::make("jkrptest/Holders$PartialVersion");
    jt::call<jint>(jt::kProbe, "setVersion", partial, 4, 10, 2);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    // The setter that ran before the missing one keeps its effect, and the revision keeps its
    // starting -1: nothing is undone and nothing later is set.
    EXPECT_EQ(jt::intField(partial, "major"), 4);
    EXPECT_EQ(jt::intField(partial, "revision"), -1);
}

TEST_F(Frame, ObjectHolderGetsANewInteger) {
    jobject holder = jt::objectHolder();
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "setInteger", holder, 8), 0);
    jobject value = jt::objectValue(holder);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(jt::callInt(value, "intValue"), 8);
    jobject other = jt::objectHolder();
    {
        jt::JniHooks hooks;
        // Armed after the holder was made, so the failure falls on the Integer that the native
        // creates.
        hooks.failNewObject();
        jt::call<jint>(jt::kProbe, "setInteger", other, 8);
    }
    EXPECT_EQ(jt::takeException().className, "java.lang.OutOfMemoryError");
    // The holder's setter is not reached without a value to pass, so it still holds null.
    EXPECT_EQ(jt::objectValue(other), nullptr);
}

TEST_F(Frame, OneElementArrayResults) {
    jintArray one = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "setFirstInt", one, 77), 0);
    EXPECT_EQ(jt::intsOf(one)[0], 77);
    jintArray empty = jt::intArray({});
    // There is no first element to write, and the JVM's own bounds exception is what the caller
    // gets.
    jt::call<jint>(jt::kProbe, "setFirstInt", empty, 77);
    EXPECT_EQ(jt::takeException().className, "java.lang.ArrayIndexOutOfBoundsException");
}

// The checks made before a client call: each refusal throws what the write after the call would
// have thrown, and an output that can take its value passes.
TEST_F(Frame, OutputsReadyRefusesWhatTheWriteWouldRefuse) {
    struct Case {
        const char* name;
        std::function<jint()> check;
        // An empty text also equals the class name reported when nothing was thrown, so one
        // comparison serves both kinds of case.
        const char* exception;  // empty: it passes
    };
    // The second argument of readyFirstObject names the class to be stored, with null for no check
    // of the type. A String[] cannot hold a byte[], but an Object[] can, so only the first is
    // refused.
    const std::vector<Case> cases = {
        {"no array", [] { return jt::call<jint>(jt::kProbe, "readyFirstObject", nullptr, nullptr); },
         "java.lang.NullPointerException"},
        {"an empty array", [] { return jt::call<jint>(jt::kProbe, "readyFirstObject", jt::objects(0), nullptr); },
         "java.lang.ArrayIndexOutOfBoundsException"},
        {"a String[] for a byte[]",
         [] {
             return jt::call<jint>(jt::kProbe, "readyFirstObject", jt::objects(1, "java/lang/String"), jt::str("[B"));
         },
         "java.lang.ArrayStoreException"},
        {"a byte[][] for a byte[]",
         [] { return jt::call<jint>(jt::kProbe, "readyFirstObject", jt::objects(1, "[B"), jt::str("[B")); }, ""},
        {"an Object[] for a byte[]",
         [] { return jt::call<jint>(jt::kProbe, "readyFirstObject", jt::objects(1), jt::str("[B")); }, ""},
        {"a String[] for any element",
         [] { return jt::call<jint>(jt::kProbe, "readyFirstObject", jt::objects(1, "java/lang/String"), nullptr); },
         ""},
        {"a holder without setValue",
         [] { return jt::call<jint>(jt::kProbe, "readyIntHolder", jt::make("java/lang/Object")); },
         "java.lang.NoSuchMethodError"},
        {"no holder", [] { return jt::call<jint>(jt::kProbe, "readyIntHolder", nullptr); },
         "java.lang.NullPointerException"},
        {"an integer holder", [] { return jt::call<jint>(jt::kProbe, "readyIntHolder", jt::intHolder(3)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jint rc = c.check();
        EXPECT_EQ(jt::takeException().className, c.exception);
        // The code is checked only where the output passes; after a refusal the exception is the
        // result.
        if (*c.exception == 0) {
            EXPECT_EQ(rc, 0);
        }
    }
}

TEST_F(Frame, NewByteArrayAndItsOutOfMemory) {
    auto copy = static_cast<jbyteArray>(jt::call<jobject>(jt::kProbe, "copyBytes", jt::byteArray({9, 8, 7})));
    EXPECT_EQ(jt::bytesOf(copy), std::vector<uint8_t>({9, 8, 7}));
    // Made before NewByteArray is set to fail, so that the failure hits the native's copy and not
    // the test's own array.
    jbyteArray source = jt::byteArray({1});
    {
        jt::JniHooks hooks;
        hooks.failNewByteArray();
        jt::call<jobject>(jt::kProbe, "copyBytes", source);
    }
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(t.message, "JNI");
}

TEST_F(Frame, ApiNotPresentNamesTheFunction) {
    jt::call<jint>(jt::kProbe, "apiNotPresent", jt::str("ZPDSItrCount"));
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "com.tarvex.service.jkrp.APINotPresentException");
    EXPECT_EQ(t.message, "ZPDSItrCount");
    jstring name = jt::str("ZPDSItrGetNext");
    {
        jt::JniHooks hooks;
        // With the special exception class hidden, the caller gets ClassNotFoundException instead,
        // but the message still names the function that was asked for.
        jt::hideClass(hooks, "com/tarvex/service/jkrp/APINotPresentException");
        jt::call<jint>(jt::kProbe, "apiNotPresent", name);
    }
    t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.ClassNotFoundException");
    EXPECT_EQ(t.message, "ZPDSItrGetNext");
}

TEST_F(Frame, ServiceLocationCallsAreAvailable) {
    // Starts from an empty record, so the last check proves that the answer was given without
    // asking the client.
    zpsim::clearCalls();
    EXPECT_EQ(jt::call<jboolean>(jt::kCal, "areSLPCallsAvailable"), JNI_TRUE);
    EXPECT_TRUE(zpsim::callNames().empty());
}

}  // namespace
