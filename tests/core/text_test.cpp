// Text conversion through both back-ends and uninitialised, over real code pages.
#include <gtest/gtest.h>

#include <string>

#include "frame.h"
#include "jvm.h"
#include "lifecycle.h"
#include "text.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

// Runs the bridge's text conversions through a probe class and checks the returned code, the text
// and the client calls behind them. The back-end is settled when the library attaches: the
// standard service if it is granted, otherwise code page tables, and with neither the conversions
// give -1. The fixture's helpers therefore detach, reset the simulator, script what the attach
// will meet and attach again. TearDown goes back to the default, so each test begins with the
// standard back-end.
constexpr int kCanary = 16;

// The bridge's conversion of s into destSize bytes, with the code and the bytes before the
// terminator; fails the test when the destination was overrun.
struct Local {
    jint code;
    std::string text;
};
// A true path asks for the conversion meant for paths, which has its own client function in the
// standard back-end but not with tables.
Local toLocal(const std::u16string& s, int destSize, bool path = false) {
    // The whole array starts as 0xCC, with 16 more bytes than the bridge is told about. A write
    // past destSize changes one of those, and a destination that was never written stays
    // recognisable.
    jbyteArray dest = jt::byteArray(std::vector<uint8_t>(static_cast<size_t>(destSize + kCanary), 0xCC));
    jint rc = jt::call<jint>(jt::kProbe, "toLocal", jt::str(s), destSize, path, dest);
    auto out = jt::bytesOf(dest);
    for (int i = destSize; i < destSize + kCanary; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], 0xCC) << "overrun at " << i;
    // Without a 0 byte in the first destSize bytes, the text is all of them. The uninitialised
    // test relies on this to see 49 untouched bytes.
    auto end = std::find(out.begin(), out.begin() + destSize, 0);
    return {rc, std::string(out.begin(), end)};
}

struct FromLocal {
    jint code;
    jobject string;  // the result slot: "untouched" when the bridge did not write it
};
// The work area is counted in UTF-16 units and includes the terminator, so workUnits of 4 leaves
// room for three characters.
FromLocal fromLocal(const std::string& local, int workUnits = 100) {
    jobjectArray result = jt::objects(1);
    jint rc = jt::call<jint>(jt::kProbe, "fromLocal", jt::byteArray({local.begin(), local.end()}), workUnits, result);
    return {rc, jt::env()->GetObjectArrayElement(result, 0)};
}

std::u16string javaText(jobject string) { return jt::u16(static_cast<jstring>(string)); }

// Re-attaches with the scripted text library, and restores the default at the end.
class Text : public ::testing::Test {
protected:
    // Does not attach again, so a test depends on the back-end that the previous TearDown put
    // back.
    void SetUp() override { zpsim::reset(); }
    void TearDown() override {
        // A test that stops early can leave a forced allocation failure armed, and it would then
        // hit whichever test came next.
        jkrp::failHeapBuffers(0);
        reattach();
    }
    static void reattach() {
        // The reset stands between detach and attach so that scripts left by the test are gone
        // when the library picks its back-end.
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        zpsim::reset();
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
    }
    // Standard service refused; the tables of the given code page are used.
    static void useTables(const char* codePage) {
        // The code page and the script are set after the reset, which would drop the script, and
        // before the attach, which is when the service is asked for. The final clearCalls removes
        // the start-up calls, so tests count only their own conversions.
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        zpsim::reset();
        zpsim::text::setCodePage(codePage);
        zpsim::always(ZPUSStandardUnicodeInit, [] { return ZP_ERR_STANDARD_UNICODE_ABSENT; });
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
        zpsim::clearCalls();
    }
    static void uninitialised() {
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        zpsim::reset();
        // Refusing the standard service alone would lead to the tables, so their initialisation
        // has to fail as well.
        zpsim::always(ZPUSStandardUnicodeInit, [] { return ZP_ERR_STANDARD_UNICODE_ABSENT; });
        zpsim::always(ZPTextInitTables, [](int32_t, int32_t) { return ZP_ERR_TEXT_INIT_FAILED; });
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
        zpsim::clearCalls();
    }
};

TEST_F(Text, StandardBackEndConvertsAndNeverFits) {
    // The bytes 0x81 and 0xE1 are the CP850 forms of the two non-ASCII letters. The literal is
    // split because a hex escape takes in all the hex digits that follow, and the final e would
    // become part of it.
    EXPECT_EQ(toLocal(u"Gr\u00fc\u00dfe", 49).text,
              "Gr\x81\xe1"
              "e");  // CP850
    EXPECT_EQ(toLocal(u"C:\\PUBLIC", 257, true).text, "C:\\PUBLIC");
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToByte), 1u);
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToBytePath), 1u);
    EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToByte).i(1), 49);
    EXPECT_EQ(zpsim::callCount(ZPTextFitString), 0u);
}

TEST_F(Text, EmptyAndOverlongStrings) {
    Local empty = toLocal(u"", 49);
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.text, "");

    // At most destSize units reach the client; the result is cut to 48 bytes and a terminator.
    std::u16string longName(300, u'A');
    Local cut = toLocal(longName, 49);
    EXPECT_EQ(cut.code, 0);
    EXPECT_EQ(cut.text, std::string(48, 'A'));
    EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToByte).u(2).size(), 49u);
}

TEST_F(Text, CutsKeepACharacterOutsideTheBmpWhole) {
    // This makes 51 units: 48 letters, the pair as units 49 and 50, and a last letter.
    const std::u16string source = std::u16string(48, u'A') + u"\U0001F600" + u"B";
    // The standard back-end goes first because it is the one already attached; useTables switches
    // over for the rest of the test.
    for (bool tables : {false, true}) {
        SCOPED_TRACE(tables ? "tables" : "standard");
        if (tables) useTables("CP932");
        // Gives the source text as the client received it, which is argument 3 of the table
        // function and argument 2 of the standard one.
        auto shown = [tables] {
            return tables ? zpsim::lastCall(ZPTextUnicodeToLocal).u(3) : zpsim::lastCall(ZPUSUnicodeToByte).u(2);
        };
        // The 49th unit is the first half of the pair: the client sees neither half.
        Local cut = toLocal(source, 49);
        EXPECT_EQ(cut.code, 0);
        EXPECT_EQ(cut.text, std::string(48, 'A'));
        EXPECT_EQ(shown(), std::u16string(48, u'A'));
        // With room for both halves the pair reaches the client (which has no local form for it).
        EXPECT_EQ(toLocal(source, 50).code, ZP_ERR_UNMAPPABLE_CHAR);
        EXPECT_EQ(shown(), source.substr(0, 50));
    }
}

TEST_F(Text, LongSourcesAroundTheStackScratch) {
    // Up to 1,024 units (terminator included) are copied on the stack, more on the heap.
    for (int destSize : {1023, 1024, 1025, 2000}) {
        SCOPED_TRACE(destSize);
        std::u16string source;
        // The source is always 100 units longer than the destination, and the running alphabet
        // would reveal a shifted or repeated stretch that a single letter would hide.
        for (int i = 0; i < destSize + 100; ++i) source += static_cast<char16_t>(u'a' + i % 26);
        Local out = toLocal(source, destSize);
        EXPECT_EQ(out.code, 0);
        // One byte goes to the terminator: with destSize 1025 the client is shown 1025 units and
        // the text keeps 1024 bytes.
        EXPECT_EQ(out.text, std::string(source.begin(), source.begin() + destSize - 1));
        EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToByte).u(2), source.substr(0, static_cast<size_t>(destSize)));
    }
}

TEST_F(Text, NoMemoryForALongSourceIsMinusOneWithOutOfMemoryError) {
    // At 1500 units the source is too long for the stack copy, so toLocal has to ask for heap
    // memory.
    jstring source = jt::str(std::u16string(1500, u'x'));
    // This failure is not armed again before toLocalEnv, which still runs into it, so the
    // convertLong call in between did not ask for such a buffer.
    jkrp::failHeapBuffers(1);
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "convertLong", source), 1500) << "a local text converts in its own copy";
    EXPECT_FALSE(jt::takeException());
    zpsim::clearCalls();
    jt::call<jint>(jt::kProbe, "toLocalEnv", source, 2000);  // Java sees the exception, not the -1 behind it
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(t.message, "text conversion - NATIVE");
    jkrp::failHeapBuffers(1);
    EXPECT_EQ(toLocal(std::u16string(1500, u'x'), 2000).code, -1) << "without a JNI environment, -1 alone";
    EXPECT_FALSE(jt::takeException());
    // Counted since the clearCalls above, so neither of the two failed conversions got as far as
    // the client.
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToByte), 0u);
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "convertLong", source), 1500) << "with memory again";
}

TEST_F(Text, ClientConversionCodePassesThrough) {
    Local unmappable = toLocal(u"price \u20ac", 49);  // no euro sign in CP850
    EXPECT_EQ(unmappable.code, ZP_ERR_UNMAPPABLE_CHAR);
}

TEST_F(Text, TableBackEndInitialisesFromTheLocaleRecord) {
    useTables("CP850");
    EXPECT_EQ(jkrp::textBackEnd(), jkrp::TextBackEnd::Tables);
    // Re-run to see the initialisation calls themselves.
    jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
    EXPECT_EQ(zpsim::callCount(ZPTextFreeTables), 1u);
    EXPECT_EQ(zpsim::callCount(ZPUSStandardUnicodeRelease), 0u);
    zpsim::clearCalls();
    jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
    auto setLocale = zpsim::lastCall(ZPTextSetLocale);
    EXPECT_EQ(setLocale.i(0), 0);
    EXPECT_EQ(setLocale.s(1), "");
    auto init = zpsim::lastCall(ZPTextInitTables);
    EXPECT_EQ(init.i(0), 850) << "offset 60 first";
    EXPECT_EQ(init.i(1), 1) << "then offset 56";
    EXPECT_EQ(zpsim::callCount(ZPTextUnicodeToLocalHandle), 1u);
    EXPECT_EQ(zpsim::callCount(ZPTextLocalToUnicodeHandle), 1u);
}

TEST_F(Text, StandardBackEndReleasesOnlyItsOwnService) {
    // Leaves the library detached; the reattach in TearDown brings it back for the next test.
    jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
    EXPECT_EQ(zpsim::callCount(ZPUSStandardUnicodeRelease), 1u);
    EXPECT_EQ(zpsim::callCount(ZPTextFreeTables), 0u);
}

TEST_F(Text, TableBackEndFitsOnlyWhenTheLocalFormDiffersFromTheCount) {
    useTables("CP932");
    struct Case {
        std::u16string source;
        int destSize;
        std::string expected;
        bool fitted;
    };
    const Case cases[] = {
        {u"abc", 49, "abc", false},  // one byte a unit: no fit
        {u"", 49, "", false},
        {u"\u65e5\u672c", 49, "\x93\xfa\x96\x7b", true},             // two units, four bytes
        {std::u16string(60, u'x'), 49, std::string(48, 'x'), true},  // cut to the destination
        // 47 bytes of text fit; the client split the 24th character and the fit removed it.
        {std::u16string(30, u'\u65e5'), 48,
         [] {
             // A destination of 48 bytes leaves 47 for text. At two bytes each, 23 characters take
             // 46, and the 47th byte could hold only half of the next one.
             std::string s;
             for (int i = 0; i < 23; ++i) s += "\x93\xfa";
             return s;
         }(),
         true},
    };
    for (const auto& c : cases) {
        // Keeps the fit count to this case, so that 0 and 1 can be told apart.
        zpsim::clearCalls();
        Local out = toLocal(c.source, c.destSize);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.text, c.expected) << "destSize " << c.destSize;
        ASSERT_EQ(zpsim::callCount(ZPTextFitString), c.fitted ? 1u : 0u) << "destSize " << c.destSize;
        auto convert = zpsim::lastCall(ZPTextUnicodeToLocal);
        EXPECT_EQ(convert.i(2), c.destSize);
        EXPECT_EQ(convert.i(4), 0) << "the fifth argument is 0";
        if (c.fitted) {
            auto fit = zpsim::lastCall(ZPTextFitString);
            // Equal addresses show that the fit works in place on the very buffer the conversion
            // filled.
            EXPECT_EQ(fit.at(0).address, convert.at(1).address) << "the destination";
            EXPECT_EQ(fit.i(1), c.destSize);
        }
    }
}

TEST_F(Text, PathConversionIsTheSameSlotWithTables) {
    useTables("CP850");
    EXPECT_EQ(toLocal(u"SYS:PUBLIC", 257, true).text, "SYS:PUBLIC");
    EXPECT_EQ(zpsim::callCount(ZPTextUnicodeToLocal), 1u);
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToBytePath), 0u);
}

TEST_F(Text, UninitialisedConversionsReportMinusOneAndWriteNothing) {
    uninitialised();
    EXPECT_EQ(jkrp::textBackEnd(), jkrp::TextBackEnd::None);
    Local general = toLocal(u"abc", 49), path = toLocal(u"abc", 49, true);
    EXPECT_EQ(general.code, -1);
    EXPECT_EQ(path.code, -1);
    EXPECT_EQ(general.text, std::string(49, '\xCC')) << "destination untouched";
    FromLocal s = fromLocal("abc");
    EXPECT_EQ(s.code, -1);
    EXPECT_EQ(javaText(s.string), u"untouched");
    EXPECT_TRUE(zpsim::callNames().empty()) << "no client call";
    // Unicode copies need no conversion state.
    jcharArray copy = jt::call<jcharArray>(jt::kProbe, "copyToUnicode", jt::str(u"ok"), 66, 33);
    jchar units[3];
    jt::env()->GetCharArrayRegion(copy, 0, 3, units);
    // The length 3 is passed explicitly so that the terminating 0 unit is compared too.
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(units), 3), std::u16string(u"ok\0", 3));
}

TEST_F(Text, NewJavaStringFromLocalWithBothBackEnds) {
    for (bool tables : {false, true}) {
        if (tables) useTables("CP932");
        else zpsim::text::setCodePage("CP850");
        FromLocal empty = fromLocal("");
        EXPECT_EQ(empty.code, 0);
        ASSERT_NE(empty.string, nullptr);
        EXPECT_EQ(javaText(empty.string), u"") << "an empty String, not null";
        FromLocal plain = fromLocal("SUPERVISOR");
        EXPECT_EQ(javaText(plain.string), u"SUPERVISOR");
    }
    // The loop ended with the tables for CP932 attached, and this conversion depends on that. Its
    // four bytes make two characters, hence the capacity of 3 below.
    FromLocal japanese = fromLocal("\x93\xfa\x96\x7b");
    EXPECT_EQ(javaText(japanese.string), u"\u65e5\u672c");
    auto call = zpsim::lastCall(ZPTextLocalToUnicode);
    EXPECT_EQ(call.i(2), 3) << "capacity is ZPTextLength + 1";
}

TEST_F(Text, NewJavaStringFromLocalStaysInsideTheWorkArea) {
    FromLocal s = fromLocal("ABCDEFGH", 4);
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(javaText(s.string), u"ABC");
    EXPECT_EQ(zpsim::lastCall(ZPUSByteToUnicode).i(1), 4);
}

TEST_F(Text, NewJavaStringFromLocalOutOfMemory) {
    // The fromLocal helper is not used, because the hook has to surround the native call alone and
    // be gone before the exception and the slot are read.
    jobjectArray result = jt::objects(1);
    jint rc;
    {
        jt::JniHooks hooks;
        hooks.failNewString();
        rc = jt::call<jint>(jt::kProbe, "fromLocal", jt::byteArray({'a'}), 10, result);
    }
    (void)rc;  // Java sees the exception, not the -1 behind it
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(t.message, "JNI");
    // Null differs from the slot's initial text, so the bridge did write it, and the single client
    // call below shows that the conversion had run before the String could not be made.
    EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr) << "the result slot holds null";
    EXPECT_EQ(zpsim::callCount(ZPUSByteToUnicode), 1u);
}

TEST_F(Text, CopyJavaStringToUnicodeCutsAndTerminates) {
    struct Case {
        std::u16string source;
        bool null;
        int destSize;
        std::u16string expected;  // dest up to and including the 0 unit
    };
    // Sizes are in bytes and include the terminator. 514 bytes are 257 units, so 256 letters
    // remain of 300, while 8 bytes are 4 units, enough for three letters. With a pair after two
    // letters, 8 bytes have room for only its first half, so both halves go; 10 bytes take the
    // whole pair.
    const Case cases[] = {
        {std::u16string(300, u'Z'), false, 514, std::u16string(256, u'Z') + u'\0'},
        {u"", false, 514, std::u16string(1, u'\0')},
        {u"abc", true, 514, std::u16string(1, u'\0')},
        {u"abc", false, 2, std::u16string(1, u'\0')},  // capacity 1: empty
        {u"abc", false, 3, std::u16string(1, u'\0')},  // 3 bytes hold one unit
        {u"abcdef", false, 8, std::u16string(u"abc\0", 4)},
        // A pair across the cut is left out whole; one that fits is kept.
        {u"ab\U0001F600c", false, 8, std::u16string(u"ab\0", 3)},
        {u"ab\U0001F600c", false, 10, std::u16string(u"ab\U0001F600\0", 5)},
        {u"ab\U0001F600", false, 10, std::u16string(u"ab\U0001F600\0", 5)},
    };
    for (const auto& c : cases) {
        // A null String gives an empty text, so the source written in that case is never used.
        jstring source = c.null ? nullptr : jt::str(c.source);
        // Four units beyond the destination act as guards: for 514 bytes the array has 261 units.
        int units = c.destSize / 2 + 4;
        jcharArray out = jt::call<jcharArray>(jt::kProbe, "copyToUnicode", source, c.destSize, units);
        std::u16string dest(static_cast<size_t>(units), u'\0');
        jt::env()->GetCharArrayRegion(out, 0, units, reinterpret_cast<jchar*>(dest.data()));
        EXPECT_EQ(dest.substr(0, c.expected.size()), c.expected) << "destSize " << c.destSize;
        // The division rounds down, so for 3 bytes the check starts at unit 1, and the odd last
        // byte must stay untouched as well.
        for (size_t i = static_cast<size_t>(c.destSize / 2); i < dest.size(); ++i)
            EXPECT_EQ(dest[i], u'\xCCCC') << "overrun at unit " << i;
        if (source) {
            EXPECT_EQ(jt::u16(source), c.source) << "the Java string is unchanged";
        }
    }
}

}  // namespace
