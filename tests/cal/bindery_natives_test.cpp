// The bindery natives against the client double: the exact arguments the client gets, scripted
// codes, and which outputs reach Java.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "../clx/secret_watch.h"
#include "bindery_fixture.h"
#include "jvm.h"
#include "svc_bindery.h"
#include "zpsim.h"
#include "zptext.h"

using namespace caltest;

namespace {

// Calls each bindery native through cal() while the client functions run scripts, so both sides of
// the bridge can be checked. A test queues a code with zpsim::returns or a lambda with zpsim::on,
// makes the call, then compares the returned code, the arguments kept by zpsim::lastCall and the
// contents of the Java holders. Scripts have to be in place before the call that uses them, and
// several scripts for one function serve successive calls in the order they were added. Holders
// start at values the native would not write by accident, so an untouched output can be told from
// one set to zero.
class BinderyNatives : public BinderyTest {};

// The iteration value a scan begins with. As a Java int it is -1, which is why a holder created
// with intHolder(-1) also starts a scan from the beginning.
constexpr uint32_t kStart = 0xFFFFFFFF;

TEST_F(BinderyNatives, NameNativesPassEveryArgumentInOrder) {
    // Types and values go through as their 32 bits; names in parameter order.
    zpsim::returns(ZPCreateObject, ZP_ERR_OBJECT_EXISTS);
    // Each number is too wide for a narrower type, so a lost upper part would show: 0x10003 cut to
    // 16 bits would arrive as 3, and 0x101 cut to 8 bits as 1. The non-zero code shows that the
    // client's answer is handed back and not a fixed 0.
    EXPECT_EQ(cal("ZPCreateObject", 5, jt::str("printer one"), 0x10003, 0x101, 0x1F31), ZP_ERR_OBJECT_EXISTS);
    auto c = zpsim::lastCall(ZPCreateObject);
    EXPECT_EQ(c.i(0), 5);
    EXPECT_EQ(c.s(1), "printer one");
    EXPECT_EQ(c.i(2), 0x10003);
    EXPECT_EQ(c.i(3), 0x101);
    EXPECT_EQ(c.i(4), 0x1F31);

    zpsim::returns(ZPRenameObject, 0);
    // The two names differ so that passing the new one before the old one would fail the checks
    // below.
    EXPECT_EQ(cal("ZPRenameObject", 5, jt::str("OLD"), jt::str("NEW"), 2), 0);
    c = zpsim::lastCall(ZPRenameObject);
    EXPECT_EQ(c.s(1), "OLD");
    EXPECT_EQ(c.s(2), "NEW");
    EXPECT_EQ(c.i(3), 2);

    zpsim::returns(ZPCreateProperty, 0);
    EXPECT_EQ(cal("ZPCreateProperty", 5, jt::str("OBJ"), 1, jt::str("PROP"), 2, 0x31), 0);
    c = zpsim::lastCall(ZPCreateProperty);
    EXPECT_EQ(c.s(1), "OBJ");
    EXPECT_EQ(c.i(2), 1);
    EXPECT_EQ(c.s(3), "PROP");
    EXPECT_EQ(c.i(4), 2);
    EXPECT_EQ(c.i(5), 0x31);

    zpsim::returns(ZPChangePropertySecurity, 0);
    EXPECT_EQ(cal("ZPChangePropertySecurity", 5, jt::str("OBJ"), 1, jt::str("PROP"), 0x22), 0);
    EXPECT_EQ(zpsim::lastCall(ZPChangePropertySecurity).i(4), 0x22);

    using SetCall = ZPRESULT(ZPCONN, const char*, uint32_t, const char*, const char*, uint32_t);
    // The three set functions share one signature, so a single table can run them all through the
    // same checks. Each row must pair a native with the client function of the same name, or
    // lastCall would look at the wrong one.
    const struct {
        jt::CalName native;
        SetCall* client;
    } sets[] = {
        {"ZPAddObjectToSet", ZPAddObjectToSet},
        {"ZPDeleteObjectFromSet", ZPDeleteObjectFromSet},
        {"ZPIsObjectInSet", ZPIsObjectInSet},
    };
    for (auto [native, client] : sets) {
        SCOPED_TRACE(native);
        zpsim::returns(client, ZP_ERR_NOT_IN_SET);
        // The set has type 2 and the member type 1. With equal types, a mix-up of arguments 2 and
        // 5 would go unnoticed.
        EXPECT_EQ(cal(native, 6, jt::str("STAFF"), 2, jt::str("GROUP_MEMBERS"), jt::str("ALICE"), 1),
                  ZP_ERR_NOT_IN_SET);
        c = zpsim::lastCall(client);
        EXPECT_EQ(c.i(0), 6);
        EXPECT_EQ(c.s(1), "STAFF");
        EXPECT_EQ(c.i(2), 2);
        EXPECT_EQ(c.s(3), "GROUP_MEMBERS");
        EXPECT_EQ(c.s(4), "ALICE");
        EXPECT_EQ(c.i(5), 1);
    }
}

TEST_F(BinderyNatives, AFailedConversionStopsBeforeTheClientAndReleasesEveryString) {
    // The second name of three fails: the third is not converted, the client is not called.
    zpsim::on(ZPUSUnicodeToByte, [](char* dest, uint32_t, const zpunicode*, uint32_t*) {
        // The first name converts to an empty string with code 0, which lets the native go on to
        // the second.
        dest[0] = 0;
        return 0;
    });
    // Queued behind the lambda above, so it answers the second conversion. Adding the two scripts
    // in the other order would make the first name fail and the count of two conversions below
    // wrong.
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
    // The hooks have to exist before the native runs, since the counts below are read from them.
    jt::JniHooks hooks;
    EXPECT_EQ(cal("ZPAddObjectToSet", 1, jt::str("A"), 1, jt::str("B"), jt::str("C"), 1), ZP_ERR_UNMAPPABLE_CHAR);
    EXPECT_EQ(zpsim::callCount(ZPAddObjectToSet), 0u);
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToByte), 2u);
    // Three strings are read although only two conversions ran: the text of a Java string is
    // fetched separately from its conversion, and the failure of the second name does not keep the
    // third from being read.
    EXPECT_EQ(hooks.counts().stringRegionsRead, 3);
    // The text is copied out by region and no character pointer is taken from the JVM, so the
    // early return has nothing to give back.
    EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
}

TEST_F(BinderyNatives, ALongNameIsCutToTheBufferNotRejected) {
    zpsim::returns(ZPDeleteObject, 0);
    // The native returns the client's 0, so a Java caller gets no sign that its name was
    // shortened.
    EXPECT_EQ(cal("ZPDeleteObject", 1, jt::str(std::string(60, 'N').c_str()), 1), 0);
    // Of 60 characters 48 arrive. With the terminator that makes 49 bytes, the same length that
    // ZPGetObjectName is made to fill further down.
    EXPECT_EQ(zpsim::lastCall(ZPDeleteObject).s(1), std::string(48, 'N'));
}

TEST_F(BinderyNatives, ThePasswordToDisallowConvertsAsTextAndIsWipedBeforeTheNativeReturns) {
    SecretWatch watch;
    zpsim::on(ZPDisallowObjectPassword, [&](ZPCONN, const char*, uint32_t, const char* password) {
        watch.seen(password, 129);
        return 0;
    });
    EXPECT_EQ(cal("ZPDisallowObjectPassword", 3, jt::str("GUEST"), 1, jt::str("letmein")), 0);
    EXPECT_EQ(watch.lingering(), 0) << "looked at before other calls reuse the native's frame";
    EXPECT_EQ(zpsim::lastCall(ZPDisallowObjectPassword).s(3), "letmein");
    EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToByte).u(2), u"letmein") << "general text, not a path";
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToBytePath), 0u);
}

// Narrow client outputs reach Java zero-extended; optional holders may be null.
TEST_F(BinderyNatives, NarrowOutputsAreWidenedWithoutSign) {
    zpsim::on(ZPGetBinderyAccessLevel, [](ZPCONN, uint8_t* level, uint32_t* id) {
        *level = 200;
        *id = 0x80000001;
        return 0;
    });
    jobject level = jt::intHolder(-1), id = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetBinderyAccessLevel", 1, level, id), 0);
    // 200 read as a signed byte would come out as -56.
    EXPECT_EQ(jt::intValue(level), 200);
    // The top bit is set and Java has no unsigned int, so the 32 bits are kept as they are and
    // Java reads -2147483647.
    EXPECT_EQ(jt::intValue(id), static_cast<jint>(0x80000001));

    // 70000 does not fit in 16 bits, and 255 read as a signed byte would be -1, the very value the
    // holder starts with.
    zpsim::on(ZPGetObjectDiskSpaceLeft, [](ZPCONN, uint32_t, uint32_t* a, uint32_t* b, uint8_t* c) {
        *a = 70000, *b = 12, *c = 255;
        return 0;
    });
    jobject left = jt::intHolder(-1), restricted = jt::intHolder(-1);
    // The middle holder is null: its 12 is dropped, and the output after it must still reach its
    // own holder.
    EXPECT_EQ(cal("ZPGetObjectDiskSpaceLeft", 1, 7, left, nullptr, restricted), 0);
    EXPECT_EQ(zpsim::lastCall(ZPGetObjectDiskSpaceLeft).i(1), 7);
    EXPECT_EQ(jt::intValue(left), 70000);
    EXPECT_EQ(jt::intValue(restricted), 255);

    zpsim::on(ZPGetObjectName, [](ZPCONN, uint32_t, char* name, uint16_t* type) {
        std::memset(name, 'Q', 49);  // no terminator: the bridge bounds it
        *type = 0xFFFE;
        return 0;
    });
    jobject name = jt::stringBuffer(u"was:"), type = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetObjectName", 1, 9, name, type), 0);
    // All 49 characters arrive behind the text already in the buffer. Reading on to a terminator
    // would run past the end, because the script wrote none.
    EXPECT_EQ(jt::bufferText(name), u"was:" + std::u16string(49, u'Q')) << "appended";
    // 0xFFFE is 65534; with sign extension from 16 bits it would be -2.
    EXPECT_EQ(jt::intValue(type), 0xFFFE);
}

TEST_F(BinderyNatives, FailuresWriteNothing) {
    // Start values of -1 and "x" differ from a zero or an empty text, so writing back a cleared
    // local after a failure would be caught.
    jobject level = jt::intHolder(-1), id = jt::intHolder(-1), name = jt::stringBuffer(u"x"), type = jt::intHolder(-1);
    zpsim::returns(ZPGetBinderyAccessLevel, ZP_ERR_BINDERY_CLOSED);
    EXPECT_EQ(cal("ZPGetBinderyAccessLevel", 1, level, id), ZP_ERR_BINDERY_CLOSED);
    zpsim::returns(ZPGetObjectID, ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(cal("ZPGetObjectID", 1, jt::str("NOBODY"), 1, id), ZP_ERR_NO_SUCH_OBJECT);
    zpsim::returns(ZPGetObjectName, ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(cal("ZPGetObjectName", 1, 77, name, type), ZP_ERR_NO_SUCH_OBJECT);
    // The checks wait until all three calls have failed. The id holder went to two of them, so
    // this one value covers both.
    EXPECT_EQ(jt::intValue(level), -1);
    EXPECT_EQ(jt::intValue(id), -1);
    EXPECT_EQ(jt::bufferText(name), u"x");
    EXPECT_EQ(jt::intValue(type), -1);
}

TEST_F(BinderyNatives, ANameThatCannotBeConvertedLeavesTheTypeHolderAlone) {
    // The client succeeds and supplies both outputs; what fails is the conversion of the name that
    // follows.
    zpsim::on(ZPGetObjectName, [](ZPCONN, uint32_t, char* name, uint16_t* type) {
        std::strcpy(name, "GUEST");
        *type = 1;
        return 0;
    });
    // This code replaces the client's 0 as the result. The name therefore has to be converted
    // before the type is stored, or Java would see a type next to an error.
    zpsim::returns(ZPUSByteToUnicode, ZP_ERR_INVALID_LOCAL_TEXT);
    jobject name = jt::stringBuffer(), type = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetObjectName", 1, 2, name, type), ZP_ERR_INVALID_LOCAL_TEXT);
    EXPECT_EQ(jt::intValue(type), -1);
}

TEST_F(BinderyNatives, RequiredHoldersAreCheckedBeforeTheClientIsCalled) {
    // The natives take different argument lists, so each call is wrapped in a function without
    // parameters. The client count is a function too, because it has to be read after the native
    // has run and not while the table is built.
    struct Case {
        const char* what;
        std::function<jint()> call;
        std::function<size_t()> clientCalls;
    };
    const Case cases[] = {
        {"ZPGetObjectID", [] { return cal("ZPGetObjectID", 1, jt::str("GUEST"), 1, nullptr); },
         [] { return zpsim::callCount(ZPGetObjectID); }},
        {"ZPGetObjectNamesBeginA", [] { return cal("ZPGetObjectNamesBeginA", 1, nullptr); },
         [] { return zpsim::callCount(ZPGetObjectNamesBeginA); }},
        {"ZPReadPropertyValue data",
         [] {
             // The holder for the more flag is valid here, so the exception can only come from the
             // missing data array. The next case turns this round.
             return cal("ZPReadPropertyValue", 1, jt::str("O"), 1, jt::str("P"), 1, nullptr, jt::intHolder(), nullptr);
         },
         [] { return zpsim::callCount(ZPReadPropertyValue); }},
        {"ZPReadPropertyValue more",
         [] {
             return cal("ZPReadPropertyValue", 1, jt::str("O"), 1, jt::str("P"), 1, jt::byteArray({0}), nullptr,
                        nullptr);
         },
         [] { return zpsim::callCount(ZPReadPropertyValue); }},
        {"ZPWritePropertyValue",
         [] { return cal("ZPWritePropertyValue", 1, jt::str("O"), 1, jt::str("P"), 1, nullptr, true); },
         [] { return zpsim::callCount(ZPWritePropertyValue); }},
        {"ZPScanProperty more",
         [] {
             // Five optional holders are null as well. Only the last one, for the more flag, is
             // required, as the scan tests below show by passing null for the others and getting a
             // normal result.
             return cal("ZPScanProperty", 1, jt::str("O"), 1, jt::str("*"), nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr);
         },
         [] { return zpsim::callCount(ZPScanProperty); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();  // Java sees only the exception, not the -1 behind it
        // Taken in every round, because JNI permits very few calls while an exception is pending
        // and the next case would start with this one.
        jt::Thrown thrown = jt::takeException();
        EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
        // Only the fixed part of the message is compared, so the text in front of it may differ
        // from case to case.
        EXPECT_NE(thrown.message.find(" is null - NATIVE"), std::string::npos) << thrown.message;
        EXPECT_EQ(c.clientCalls(), 0u);
    }
}

// Scans ---------------------------------------------------------------------------------------------

TEST_F(BinderyNatives, ScanPropertyWritesTheMoreFlagEvenWhenTheScanFails) {
    // The client leaves a value: it reaches the holder; nothing else is written.
    zpsim::on(ZPScanProperty, [](ZPCONN, const char*, uint32_t, const char*, uint32_t* iter, char*, uint8_t* flags,
                                 uint8_t*, uint8_t*, uint8_t* more) {
        *iter = 9, *flags = 1, *more = 200;
        return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    });
    // The iteration holder starts at 4 to tell it apart from both the start value and the 9 that
    // the script writes.
    jobject iter = jt::intHolder(4), name = jt::stringBuffer(u"kept"), flags = jt::intHolder(-1),
            more = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPScanProperty", 1, jt::str("GUEST"), 1, jt::str("*"), iter, name, flags, nullptr, nullptr, more),
              ZP_ERR_NO_MORE_BINDERY_ENTRIES);
    // Argument 4 is a pointer, and the double keeps what it pointed to on entry: 4, although the
    // script then wrote 9 through it.
    EXPECT_EQ(zpsim::lastCall(ZPScanProperty).as<uint32_t>(4), 4u) << "the holder's intValue";
    // The byte goes through as 200 and is not turned into 255 or 1.
    EXPECT_EQ(jt::intValue(more), 200);
    // The client's 9 is discarded, so the caller's position in the scan does not move when the
    // scan fails.
    EXPECT_EQ(jt::intValue(iter), 4);
    EXPECT_EQ(jt::bufferText(name), u"kept");
    EXPECT_EQ(jt::intValue(flags), -1);

    // The client leaves it untouched: 0.
    zpsim::returns(ZPScanProperty, ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(
        cal("ZPScanProperty", 1, jt::str("GUEST"), 1, jt::str("*"), nullptr, nullptr, nullptr, nullptr, nullptr, more),
        ZP_ERR_NO_SUCH_OBJECT);
    // The holder still contained 200 from the call before, so 0 proves that it was written again.
    EXPECT_EQ(jt::intValue(more), 0);
    EXPECT_EQ(zpsim::lastCall(ZPScanProperty).as<uint32_t>(4), kStart) << "no holder: from the start";
}

TEST_F(BinderyNatives, ScanPropertyWritesEveryOutputOnSuccess) {
    zpsim::on(ZPScanProperty, [](ZPCONN, const char*, uint32_t, const char*, uint32_t* iter, char* name, uint8_t* flags,
                                 uint8_t* security, uint8_t* available, uint8_t* more) {
        *iter = 3, *flags = 0x82, *security = 0xF1, *available = 255, *more = 255;
        std::strcpy(name, "EMAIL");
        return 0;
    });
    // The name buffer starts with text to show that the scan appends to it, and -1 in the
    // iteration holder asks for a scan from the start.
    jobject iter = jt::intHolder(-1), name = jt::stringBuffer(u"> "), flags = jt::intHolder(),
            security = jt::intHolder(), available = jt::intHolder(), more = jt::intHolder();
    EXPECT_EQ(
        cal("ZPScanProperty", 1, jt::str("GUEST"), 1, jt::str("E*"), iter, name, flags, security, available, more), 0);
    auto c = zpsim::lastCall(ZPScanProperty);
    EXPECT_EQ(c.s(1), "GUEST");
    EXPECT_EQ(c.s(3), "E*");
    EXPECT_EQ(jt::intValue(iter), 3);
    EXPECT_EQ(jt::bufferText(name), u"> EMAIL");
    // The top bit is set in both bytes: signed, 0x82 would be -126 and the 0xF1 below would be
    // -15.
    EXPECT_EQ(jt::intValue(flags), 0x82);
    EXPECT_EQ(jt::intValue(security), 0xF1);
    EXPECT_EQ(jt::intValue(available), 255);
    EXPECT_EQ(jt::intValue(more), 255);
}

TEST_F(BinderyNatives, ScanPropertyConvertsBeforeItReadsTheIterationHandle) {
    // A holder without intValue is not touched when the conversion fails first.
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
    // A plain Object has no intValue method, so any attempt to read it as a holder leaves a
    // NoSuchMethodError pending.
    jobject notAHolder = jt::make("java/lang/Object");
    // The last argument has to be a real holder, because a null there raises an exception of its
    // own and would hide the order being tested.
    EXPECT_EQ(cal("ZPScanProperty", 1, jt::str("GUEST"), 1, jt::str("*"), notAHolder, nullptr, nullptr, nullptr,
                  nullptr, jt::intHolder()),
              ZP_ERR_UNMAPPABLE_CHAR);
    // With nothing pending, the iteration holder cannot have been read before the conversion
    // failed.
    EXPECT_FALSE(jt::takeException());
}

TEST_F(BinderyNatives, ScanObjectReadsTheIdBeforeItConverts) {
    // This script would fail the conversion if it came first. The count of 0 below shows that it
    // is never reached, the opposite order to ZPScanProperty.
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
    jobject notAHolder = jt::make("java/lang/Object");
    // The returned value is ignored: with an exception pending, Java does not get to see it.
    cal("ZPScanObject", 1, jt::str("*"), 1, notAHolder, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToByte), 0u);
}

TEST_F(BinderyNatives, ScanObjectWithoutIdHolderOrNameBufferStillWritesTheOtherHolders) {
    zpsim::on(ZPScanObject, [](ZPCONN, const char*, uint32_t, uint32_t* id, char* name, uint16_t* type, uint8_t* a,
                               uint8_t* b, uint8_t* c) {
        *id = 0x1000005, *type = 0x8001, *a = 1, *b = 0x31, *c = 255;
        std::strcpy(name, "PRN");
        return 0;
    });
    jobject type = jt::intHolder(), flags = jt::intHolder(), security = jt::intHolder(), props = jt::intHolder();
    EXPECT_EQ(cal("ZPScanObject", 2, jt::str("P*"), 0xFFFF, nullptr, nullptr, type, flags, security, props), 0);
    auto c = zpsim::lastCall(ZPScanObject);
    // Without an id holder the scan starts at the beginning, as it does in ZPScanProperty.
    EXPECT_EQ(c.as<uint32_t>(3), kStart);
    EXPECT_EQ(c.s(1), "P*");
    EXPECT_EQ(c.i(2), 0xFFFF);
    EXPECT_EQ(zpsim::callCount(ZPUSByteToUnicode), 0u) << "no buffer, no conversion";
    // 0x8001 is 32769; as a signed 16-bit value it would be -32767.
    EXPECT_EQ(jt::intValue(type), 0x8001);
    EXPECT_EQ(jt::intValue(flags), 1);
    EXPECT_EQ(jt::intValue(security), 0x31);
    EXPECT_EQ(jt::intValue(props), 255);

    // The second half swaps the roles: id and name are given and the other holders are null.
    jobject id = jt::intHolder(0x1000001), name = jt::stringBuffer();
    zpsim::on(ZPScanObject,
              [](ZPCONN, const char*, uint32_t, uint32_t* id, char* name, uint16_t*, uint8_t*, uint8_t*, uint8_t*) {
                  *id += 1;
                  std::strcpy(name, "NEXT");
                  return 0;
              });
    // The id travels both ways. The client receives 0x1000001 from the holder, adds one, and the
    // holder ends with 0x1000002, ready for the next step of a scan.
    EXPECT_EQ(cal("ZPScanObject", 2, jt::str("*"), 1, id, name, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(jt::intValue(id), 0x1000002);
    EXPECT_EQ(jt::bufferText(name), u"NEXT");
}

// Property values -----------------------------------------------------------------------------------

// The client reads and writes one whole 128-byte segment; the array may be shorter or longer.
TEST_F(BinderyNatives, ReadPropertyValueCopiesTheSegmentBackWhateverTheCode) {
    // One array shorter than a segment, one of exactly its size and one longer.
    for (size_t length : {size_t{10}, size_t{128}, size_t{200}}) {
        SCOPED_TRACE(length);
        // Set again in each round, ahead of the single call that uses it.
        zpsim::on(ZPReadPropertyValue, [](ZPCONN, const char*, uint32_t, const char*, uint32_t, uint8_t* data,
                                          uint8_t* more, uint8_t* flags) {
            for (int i = 0; i < 128; ++i) data[i] = static_cast<uint8_t>(i + 1);
            *more = 255, *flags = 0x80;
            return ZP_ERR_BINDERY_ACCESS_DENIED;
        });
        // 0xEE marks the bytes the native must leave alone; the script writes only 1 to 128.
        jbyteArray array = jt::byteArray(std::vector<uint8_t>(length, 0xEE));
        jobject more = jt::intHolder(-1), flags = jt::intHolder(-1);
        // Created after the array has been filled and anew in each round, so that the count below
        // covers the native's own write.
        jt::JniHooks hooks;
        EXPECT_EQ(cal("ZPReadPropertyValue", 1, jt::str("GUEST"), 1, jt::str("P"), 2, array, more, flags),
                  ZP_ERR_BINDERY_ACCESS_DENIED);
        EXPECT_EQ(hooks.counts().byteRegionsWritten, 1) << "copied back";
        std::vector<uint8_t> got = jt::bytesOf(array);
        // With length 10 the array receives 1 to 10 and the rest of the segment is dropped. With
        // length 200 the bytes from index 128 on keep 0xEE.
        for (size_t i = 0; i < length; ++i) EXPECT_EQ(got[i], i < 128 ? i + 1 : 0xEE) << i;
        // Unlike ZPScanProperty, this native leaves the more flag alone on failure, although the
        // client set it to 255.
        EXPECT_EQ(jt::intValue(more), -1);
        EXPECT_EQ(jt::intValue(flags), -1);
    }
}

TEST_F(BinderyNatives, ReadPropertyValueStartsTheMoreFlagAtZero) {
    zpsim::on(ZPReadPropertyValue,
              [](ZPCONN, const char*, uint32_t, const char*, uint32_t, uint8_t*, uint8_t*, uint8_t* flags) {
                  *flags = 2;
                  return 0;
              });
    jobject more = jt::intHolder(-1), flags = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPReadPropertyValue", 4, jt::str("GUEST"), 1, jt::str("P"), 3, jt::byteArray({1, 2}), more, flags),
              0);
    auto c = zpsim::lastCall(ZPReadPropertyValue);
    EXPECT_EQ(c.i(0), 4);
    EXPECT_EQ(c.s(3), "P");
    EXPECT_EQ(c.i(4), 3);
    // The script does not touch the flag, so the 0 comes from the native's own start value and
    // replaces the -1 in the holder.
    EXPECT_EQ(jt::intValue(more), 0);
    EXPECT_EQ(jt::intValue(flags), 2);
}

TEST_F(BinderyNatives, WritePropertyValueSendsAWholeSegmentAndTheMoreFlagAs255OrZero) {
    // Filled inside the script, because the client's data pointer need not be valid once the
    // native has returned.
    std::vector<uint8_t> sent;
    for (bool more : {true, false}) {
        SCOPED_TRACE(more);
        zpsim::on(ZPWritePropertyValue,
                  [&](ZPCONN, const char*, uint32_t, const char*, uint32_t, const uint8_t* data, uint8_t) {
                      // Reads a full segment although the Java array has three bytes, as a client
                      // that expects 128 would.
                      sent.assign(data, data + 128);
                      return 0;
                  });
        EXPECT_EQ(cal("ZPWritePropertyValue", 1, jt::str("GUEST"), 1, jt::str("P"), 1, jt::byteArray({7, 8, 9}), more),
                  0);
        // A Java true would arrive as 1 if it were simply passed on; the client is given 255.
        EXPECT_EQ(zpsim::lastCall(ZPWritePropertyValue).i(6), more ? 255 : 0);
        std::vector<uint8_t> expected(128, 0);
        expected[0] = 7, expected[1] = 8, expected[2] = 9;
        EXPECT_EQ(sent, expected) << "a short array is padded with zeros, never read past";
    }
}

// Object names ----------------------------------------------------------------------------------------

TEST_F(BinderyNatives, NamesNextReportsTheSizeNeededThenReplacesTheBuffer) {
    zpsim::on(ZPGetObjectNamesNextA, [](ZPOBJNAMESHANDLE, uint32_t* size, char*) {
        *size = 11;
        return kNameBufferTooSmall;
    });
    jobject handle = jt::intHolder(0x5001), size = jt::intHolder(4), name = jt::stringBuffer(u"previous");
    EXPECT_EQ(cal("ZPGetObjectNamesNextA", handle, size, name), kNameBufferTooSmall);
    auto c = zpsim::lastCall(ZPGetObjectNamesNextA);
    EXPECT_EQ(c.i(0), 0x5001);
    EXPECT_EQ(c.as<uint32_t>(1), 4u);
    // The code is not 0, yet the size is stored: with this code it tells the caller how large the
    // next buffer must be.
    EXPECT_EQ(jt::intValue(size), 11);
    EXPECT_EQ(jt::bufferText(name), u"previous");

    zpsim::on(ZPGetObjectNamesNextA, [](ZPOBJNAMESHANDLE, uint32_t* size, char* buffer) {
        // Clears as many bytes as the size promises, so the buffer handed over must really be that
        // long.
        std::memset(buffer, 0, *size);
        std::strcpy(buffer, "SUPERVISOR");
        return 0;
    });
    // The same size holder now contains 11, exactly the ten letters of SUPERVISOR and a
    // terminator.
    EXPECT_EQ(cal("ZPGetObjectNamesNextA", handle, size, name), 0);
    // The old text is gone, whereas ZPGetObjectName appends to what the buffer holds.
    EXPECT_EQ(jt::bufferText(name), u"SUPERVISOR");
}

TEST_F(BinderyNatives, NamesNextKeepsTheBufferWithinBounds) {
    // A negative size reaches the client as 0, an absurd one as the largest buffer; a reply
    // filling the whole buffer without a terminator is still read within it.
    struct Case {
        jint size;
        uint32_t given;
    };
    // The upper limit is 0x10000, or 65536 bytes. The 16 is in range and passes unchanged.
    for (Case k : {Case{-5, 0}, Case{INT_MAX, 0x10000}, Case{16, 16}}) {
        SCOPED_TRACE(k.size);
        zpsim::on(ZPGetObjectNamesNextA, [](ZPOBJNAMESHANDLE, uint32_t* size, char* buffer) {
            std::memset(buffer, 'Z', *size);
            return 0;
        });
        jobject name = jt::stringBuffer();
        EXPECT_EQ(cal("ZPGetObjectNamesNextA", jt::intHolder(1), jt::intHolder(k.size), name), 0);
        EXPECT_EQ(zpsim::lastCall(ZPGetObjectNamesNextA).as<uint32_t>(1), k.given);
        // The text is as long as the size the client was given: 0, 65536 and 16 characters. For
        // size 0 the result is an empty name and no byte may be read.
        EXPECT_EQ(jt::bufferText(name), std::u16string(k.given, u'Z'));
    }
}

TEST_F(BinderyNatives, NamesNextConvertsTheNameFromTheCodePage) {
    // 0x90 is É in the default code page; it is no modified UTF-8.
    zpsim::on(ZPGetObjectNamesNextA, [](ZPOBJNAMESHANDLE, uint32_t*, char* buffer) {
        std::strcpy(buffer, "CAF\x90");
        return 0;
    });
    jobject name = jt::stringBuffer();
    EXPECT_EQ(cal("ZPGetObjectNamesNextA", jt::intHolder(1), jt::intHolder(49), name), 0);
    // In UTF-8 a lone 0x90 is a continuation byte without a lead, so the bytes have to go through
    // the code page conversion before a Java string is made.
    EXPECT_EQ(jt::bufferText(name), u"CAF\u00C9");
}

TEST_F(BinderyNatives, NamesNextFailuresWriteNothing) {
    // The script changes the size as in the too-small case, but with another code, and then the 99
    // must not reach the holder.
    zpsim::on(ZPGetObjectNamesNextA, [](ZPOBJNAMESHANDLE, uint32_t* size, char*) {
        *size = 99;
        return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    });
    jobject size = jt::intHolder(49), name = jt::stringBuffer(u"kept");
    EXPECT_EQ(cal("ZPGetObjectNamesNextA", jt::intHolder(1), size, name), ZP_ERR_NO_MORE_BINDERY_ENTRIES);
    EXPECT_EQ(jt::intValue(size), 49);
    EXPECT_EQ(jt::bufferText(name), u"kept");

    // A handle without intValue stops it before anything is allocated or called.
    cal("ZPGetObjectNamesNextA", jt::make("java/lang/Object"), size, name);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    // Still the one call from above: the unreadable handle ended the second attempt before the
    // client.
    EXPECT_EQ(zpsim::callCount(ZPGetObjectNamesNextA), 1u);
}

TEST_F(BinderyNatives, NamesBeginAndEndPassTheHandle) {
    zpsim::on(ZPGetObjectNamesBeginA, [](ZPCONN, ZPOBJNAMESHANDLE* h) {
        *h = 0xABCD;
        return 0;
    });
    jobject handle = jt::intHolder();
    EXPECT_EQ(cal("ZPGetObjectNamesBeginA", 8, handle), 0);
    EXPECT_EQ(zpsim::lastCall(ZPGetObjectNamesBeginA).i(0), 8);
    EXPECT_EQ(jt::intValue(handle), 0xABCD);
    zpsim::returns(ZPGetObjectNamesEndA, 0);
    // The holder filled by the begin call is passed on as it is, so the value stored there has to
    // be the one the end call reads.
    EXPECT_EQ(cal("ZPGetObjectNamesEndA", handle), 0);
    EXPECT_EQ(zpsim::lastCall(ZPGetObjectNamesEndA).i(0), 0xABCD);
}

}  // namespace
