// Connection information through ClxJNI: numbers, strings, versions and the transport address
// by handle or by reference, and the three scans for a connection by its information.
#include <gtest/gtest.h>

#include <cstring>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "frame.h"
#include "jvm.h"
#include "world/network.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

using namespace clxtest;

// The tests read connection information with a handle or a reference, or scan for it, and compare
// the result with the simulated network or a scripted client. The three scan helpers share one
// pattern: the index holder goes in with the starting point and comes out with the position after
// the match, so a result's index can start the next scan. The reference holder begins at -1, so a
// failed scan shows that nothing was written.
class ConnectionInfo : public WorldTest {
protected:
    // Takes the reference straight from the world, not through a native, so it can serve as the
    // expected value. The handle must be open, since the lookup result is used without a check.
    static jint referenceOf(jint conn) { return static_cast<jint>(zpsim::world::network().byHandle(conn)->reference); }

    static jobject version(jint major, jint minor, jint revision) {
        return jt::make(kVersionClass, "(III)V", {jt::jv(major), jt::jv(minor), jt::jv(revision)});
    }
    static std::string versionText(jobject v) {
        return std::to_string(jt::callInt(v, "getMajor")) + "." + std::to_string(jt::callInt(v, "getMinor")) + "." +
               std::to_string(jt::callInt(v, "getRevision"));
    }
    static jobject emptyAddress() { return jt::make(kAddressClass); }
    // Goes through the getter of the Java class and copies the array, so a later call on the same
    // object does not change the bytes already read.
    static std::vector<uint8_t> addressBytes(jobject address) {
        JNIEnv* e = jt::env();
        jclass cls = e->GetObjectClass(address);
        jmethodID get = e->GetMethodID(cls, "getAddress", "()[B");
        auto array = static_cast<jbyteArray>(e->CallObjectMethod(address, get));
        e->ExceptionCheck();
        e->DeleteLocalRef(cls);
        return jt::bytesOf(array);
    }
    // Scans with a string, from the scan index; the result, the index and reference written.
    struct ScanResult {
        jint rc, index, reference;
    };
    static ScanResult scanString(jint start, jint type, jstring value) {
        jobject index = jt::intHolder(start), reference = jt::intHolder(-1);
        jint rc = jt::call<jint>(jt::kClx, "ZPCScanConnInfoString", index, type, value, 0, reference);
        return {rc, jt::intValue(index), jt::intValue(reference)};
    }
    // The value is an integer holder here, and null asks for any connection. A Java int could not
    // express that.
    static ScanResult scanLong(jint start, jint type, jobject value) {
        jobject index = jt::intHolder(start), reference = jt::intHolder(-1);
        jint rc = jt::call<jint>(jt::kClx, "ZPCScanConnInfoLong", index, type, value, 0, reference);
        return {rc, jt::intValue(index), jt::intValue(reference)};
    }
    static ScanResult scanVersion(jint start, jint type, jobject value) {
        jobject index = jt::intHolder(start), reference = jt::intHolder(-1);
        jint rc = jt::call<jint>(jt::kClx, "ZPCScanConnInfoVersion", index, type, value, 0, reference);
        return {rc, jt::intValue(index), jt::intValue(reference)};
    }
};

// The road: open by name, read the connection's information, find it by name, close it.
TEST_F(ConnectionInfo, OpenReadScanAndCloseInTheWorld) {
    openByName("ZEPHRA1");
    jint conn = openByName("zephra2");

    jobject name = jt::stringBuffer(u"server: ");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoString", conn, 0, 7, name), 0);
    EXPECT_EQ(jt::bufferText(name), u"server: ZEPHRA2");
    jobject tree = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetInfoString", conn, 4, tree), 0);
    EXPECT_EQ(jt::bufferText(tree), u"ZEPHRA_TREE");

    jobject reference = jt::intHolder(-1), number = jt::intHolder(-1), distance = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, 3, reference), 0);
    EXPECT_EQ(jt::intValue(reference), referenceOf(conn));
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", 0, jt::intValue(reference), 5, number), 0)
        << "the same connection by its reference";
    EXPECT_EQ(jt::intValue(number), 3) << "ZEPHRA2 numbers ours after 2 other stations";
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, 11, distance), 0);
    EXPECT_EQ(jt::intValue(distance), 2);

    jobject v = jt::make(kVersionClass);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoVersion", conn, 0, 12, v), 0);
    EXPECT_EQ(versionText(v), "5.0.0");
    jobject address = emptyAddress();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", conn, 0, address), 0);
    EXPECT_EQ(jt::callInt(address, "getType"), 1);
    EXPECT_EQ(addressBytes(address), std::vector<uint8_t>({10, 0, 0, 2, 2, 12}));

    ScanResult found = scanString(0, 7, jt::str("ZEPHRA2"));
    EXPECT_EQ(found.rc, 0);
    EXPECT_EQ(found.reference, jt::intValue(reference));
    EXPECT_EQ(scanString(found.index, 7, jt::str("ZEPHRA2")).rc, ZP_ERR_NO_MORE_CONNECTIONS) << "only one";

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCCloseConn", conn), 0);
    ScanResult gone = scanString(0, 7, jt::str("ZEPHRA2"));
    EXPECT_EQ(gone.rc, ZP_ERR_NO_MORE_CONNECTIONS);
    EXPECT_EQ(gone.index, 0) << "nothing written";
    EXPECT_EQ(gone.reference, -1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoString", conn, 0, 7, name), ZP_ERR_INVALID_CONNECTION);
}

// Get-information ---------------------------------------------------------------------------

TEST_F(ConnectionInfo, HandleZeroSelectsTheReferenceVariant) {
    // The two client functions give different values, so the result alone tells which of them was
    // asked.
    zpsim::always(ZPCGetConnInfo, [](ZPCONN, uint32_t, uint32_t, void* buffer) {
        uint32_t v = 0xFFFFFFF0;
        std::memcpy(buffer, &v, 4);
        return 0;
    });
    zpsim::always(ZPCGetConnRefInfo, [](ZPCONNREF, uint32_t, uint32_t, void* buffer) {
        uint32_t v = 9;
        std::memcpy(buffer, &v, 4);
        return 0;
    });
    jobject value = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", 0, 0x105, 6, value), 0);
    auto byRef = zpsim::lastCall(ZPCGetConnRefInfo);
    EXPECT_EQ(byRef.i(0), 0x105);
    EXPECT_EQ(byRef.i(1), 6);
    // The buffer size passed to the client, four bytes for one number.
    EXPECT_EQ(byRef.i(2), 4);
    EXPECT_EQ(jt::intValue(value), 9);
    EXPECT_EQ(zpsim::callCount(ZPCGetConnInfo), 0u);

    // Both a handle and a reference are given here, and the handle wins.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", 5, 0x105, 9, value), 0);
    auto byHandle = zpsim::lastCall(ZPCGetConnInfo);
    EXPECT_EQ(byHandle.i(0), 5);
    EXPECT_EQ(byHandle.i(1), 9);
    EXPECT_EQ(byHandle.i(2), 4);
    // As a Java int this is -16. The value is neither cut nor limited to positive numbers.
    EXPECT_EQ(jt::intValue(value), static_cast<jint>(0xFFFFFFF0)) << "the full 32 bits";
    // The one call is left from the first half of the test. The second half added none.
    EXPECT_EQ(zpsim::callCount(ZPCGetConnRefInfo), 1u);
}

TEST_F(ConnectionInfo, EachNativeAcceptsOnlyItsKindOfInformation) {
    jint conn = openByName("ZEPHRA1");
    // Opening the connection made client calls of its own, which would spoil the check for an
    // empty list at the end.
    zpsim::clearCalls();
    struct Case {
        jt::ClxName native;
        std::vector<jint> refused;
    };
    // Types 4 and 7 are strings and 12 is a version, so the number native refuses them, while the
    // string natives refuse 12 and number types such as 1. Types 0 and 13 are refused by all four.
    const Case cases[] = {
        {"ZPCGetConnInfoLong", {0, 4, 7, 12, 13, -1}},
        {"ZPCGetConnInfoString", {0, 1, 3, 12, 13}},
        {"ZPCGetInfoString", {0, 2, 12, 13}},
        {"ZPCGetConnInfoVersion", {0, 1, 4, 7, 13}},
    };
    for (const Case& c : cases) {
        for (jint type : c.refused) {
            // The result object suits each native, so a refusal comes from the type and not from a
            // setter that the object lacks.
            jobject out = std::strstr(c.native, "String")    ? jt::stringBuffer(u"keep")
                          : std::strstr(c.native, "Version") ? jt::make(kVersionClass)
                                                             : jt::intHolder(-1);
            // ZPCGetInfoString works by handle only and has no reference argument, so it is called
            // with one argument fewer.
            jint rc = std::string(c.native) == "ZPCGetInfoString"
                          ? jt::call<jint>(jt::kClx, c.native, conn, type, out)
                          : jt::call<jint>(jt::kClx, c.native, conn, 0, type, out);
            EXPECT_EQ(rc, kUnsupportedInfoType) << c.native << " type " << type;
        }
    }
    EXPECT_TRUE(zpsim::callNames().empty()) << "refused without a client call";
}

TEST_F(ConnectionInfo, EveryNumberTypeReachesTheWorld) {
    jint conn = openByName("ZEPHRA3");
    auto& c = *zpsim::world::network().byHandle(static_cast<ZPCONN>(conn));
    c.loggedInObject = 0x10002;
    c.licensed = true;
    c.broadcastMode = 2;
    const std::pair<jint, jint> expected[] = {
        {1, 1}, {2, 2}, {3, static_cast<jint>(c.reference)}, {5, 27}, {6, 0x10002}, {8, 0}, {9, 4096}, {10, 1}, {11, 3},
    };
    for (auto [type, value] : expected) {
        jobject out = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conn, 0, type, out), 0) << type;
        EXPECT_EQ(jt::intValue(out), value) << type;
    }
}

TEST_F(ConnectionInfo, StringInformationIsAppendedFrom49Bytes) {
    zpsim::on(ZPCGetConnRefInfo, [](ZPCONNREF, uint32_t, uint32_t size, void* buffer) {
        // All 49 bytes are text. Code that looked for a zero byte without a bound would read on
        // past the buffer, so the length has to limit the conversion as well.
        std::memset(buffer, 'x', size);  // no terminator inside the buffer
        return 0;
    });
    jobject value = jt::stringBuffer(u"> ");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoString", 0, 0x101, 4, value), 0);
    auto call = zpsim::lastCall(ZPCGetConnRefInfo);
    EXPECT_EQ(call.i(0), 0x101);
    EXPECT_EQ(call.i(1), 4);
    EXPECT_EQ(call.i(2), 49);
    EXPECT_EQ(jt::bufferText(value), u"> " + std::u16string(49, u'x')) << "never past the buffer";

    zpsim::returns(ZPCGetConnRefInfo, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoString", 0, 0x101, 7, value), ZP_ERR_INVALID_CONNECTION);
    // The buffer still holds the text of the first call, neither longer nor emptied.
    EXPECT_EQ(jt::bufferText(value), u"> " + std::u16string(49, u'x')) << "nothing appended on failure";
}

TEST_F(ConnectionInfo, GetInfoStringAsksByHandleEvenForHandleZero) {
    // Handle 0 means "use the reference" to ZPCGetConnInfoString. This native has no reference to
    // fall back on, so it passes 0 on and the client refuses it.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetInfoString", 0, 7, jt::stringBuffer()), ZP_ERR_INVALID_CONNECTION);
    auto call = zpsim::lastCall(ZPCGetConnInfo);
    EXPECT_EQ(call.i(0), 0);
    EXPECT_EQ(call.i(1), 7);
    EXPECT_EQ(call.i(2), 49);
    EXPECT_EQ(zpsim::callCount(ZPCGetConnRefInfo), 0u);
}

TEST_F(ConnectionInfo, VersionIsWrittenWithFull32BitValues) {
    zpsim::on(ZPCGetConnInfo, [](ZPCONN, uint32_t, uint32_t, void* buffer) {
        // Each number is too large for a narrower type: 300 cut to a byte would read 44, and 70000
        // cut to 16 bits would read 4464. The first has the top bit set and becomes -2147483647 in
        // Java.
        ZPConnVersion v{0x80000001, 300, 70000};
        std::memcpy(buffer, &v, sizeof v);
        return 0;
    });
    jobject v = jt::make("jkrptest/Holders$Version");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoVersion", 4, 0, 12, v), 0);
    EXPECT_EQ(jt::toString(v), "major=-2147483647;minor=300;revision=70000;");
    auto call = zpsim::lastCall(ZPCGetConnInfo);
    EXPECT_EQ(call.i(0), 4);
    EXPECT_EQ(call.i(1), 12);
    // The size of three 4-byte numbers. That it equals the type, also 12, is chance.
    EXPECT_EQ(call.i(2), 12);

    zpsim::returns(ZPCGetConnRefInfo, ZP_ERR_INVALID_CONNECTION);
    jobject untouched = jt::make("jkrptest/Holders$Version");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoVersion", 0, 0x100, 12, untouched), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnRefInfo).i(0), 0x100);
    // The holder's text lists only what has been set, so an empty text means that no setter ran.
    EXPECT_EQ(jt::toString(untouched), "");

    jobject partial = jt::make("jkrptest/Holders$PartialVersion");
    jint conn = openByName("ZEPHRA1");
    jt::call<jint>(jt::kClx, "ZPCGetConnInfoVersion", conn, 0, 12, partial);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    // The setters are called in the order major, minor, revision. Major is already stored when the
    // missing setMinor raises, so an object can be left half written.
    EXPECT_EQ(jt::intField(partial, "major"), 5);
    EXPECT_EQ(jt::intField(partial, "revision"), -1) << "stops at the missing setMinor";
}

// Transport address -------------------------------------------------------------------------

TEST_F(ConnectionInfo, AddressCopyIsBoundedByTheFirstLength) {
    zpsim::on(ZPCGetConnAddressLength, [](ZPCONN, uint32_t* length) {
        *length = 4;
        return 0;
    });
    zpsim::on(ZPCGetConnAddress, [](ZPCONN, uint32_t length, ZPTransportAddress* record) {
        // Fills just as many bytes as the caller said it has room for, while the record then
        // claims 1000.
        for (uint32_t i = 0; i < length; ++i) record->address[i] = static_cast<uint8_t>(0xA0 + i);
        record->type = 9;
        record->length = 1000;  // more than the buffer it was given
        return 0;
    });
    jobject address = emptyAddress();
    jint rc;
    {
        // Counts JNI calls only while the block lasts, so that reading the address afterwards is
        // not included.
        jt::JniHooks hooks;
        rc = jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", 6, 0, address);
        EXPECT_EQ(hooks.counts().byteRegionsWritten, 1) << "copied back";
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(jt::callInt(address, "getType"), 9);
    // Four bytes are copied, the smaller of the 4 announced first and the 1000 in the record.
    // Going by the record would read far past the buffer.
    EXPECT_EQ(addressBytes(address), std::vector<uint8_t>({0xA0, 0xA1, 0xA2, 0xA3}));
    auto call = zpsim::lastCall(ZPCGetConnAddress);
    EXPECT_EQ(call.i(0), 6);
    EXPECT_EQ(call.i(1), 4);
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnAddressLength).i(0), 6);
}

TEST_F(ConnectionInfo, AddressShorterThanTheBufferLeavesTheRestZero) {
    zpsim::on(ZPCGetConnRefAddressLength, [](ZPCONNREF, uint32_t* length) {
        *length = 5;
        return 0;
    });
    zpsim::on(ZPCGetConnRefAddress, [](ZPCONNREF, uint32_t, ZPTransportAddress* record) {
        // All five bytes are filled but the record says two, so that copying too much would show
        // as 0x55 where zeros belong.
        std::memset(record->address, 0x55, 5);
        record->type = 2;
        record->length = 2;
        return 0;
    });
    jobject address = emptyAddress();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", 0, 0x102, address), 0);
    // The array keeps the length 5 from the first call, because it is made before the record is
    // known. Only the two bytes the record vouches for are copied into it.
    EXPECT_EQ(addressBytes(address), std::vector<uint8_t>({0x55, 0x55, 0, 0, 0}));
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnRefAddressLength).i(0), 0x102);
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnRefAddress).i(0), 0x102);
    EXPECT_EQ(zpsim::callCount(ZPCGetConnAddress), 0u);
}

TEST_F(ConnectionInfo, EmptyAddressGivesAnEmptyArray) {
    zpsim::on(ZPCGetConnAddressLength, [](ZPCONN, uint32_t* length) {
        *length = 0;
        return 0;
    });
    zpsim::on(ZPCGetConnAddress, [](ZPCONN, uint32_t, ZPTransportAddress* record) {
        record->type = 4;
        // Claims eight bytes although there is room for none, so nothing may be copied.
        record->length = 8;
        return 0;
    });
    // Starts with type 3 and one byte, so the test sees both replaced: the type by 4 and the array
    // by an empty one.
    jobject address = jt::make(kAddressClass, "(I[B)V", {jt::jv(3), jt::jv(jt::byteArray({1}))});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", 2, 0, address), 0);
    EXPECT_EQ(jt::callInt(address, "getType"), 4);
    EXPECT_EQ(addressBytes(address), std::vector<uint8_t>());
}

TEST_F(ConnectionInfo, AddressFailuresReturnTheirCodeAndLeaveTheObject) {
    // The type 3 and the byte 1 are the marks that show, after each failure, whether the object
    // was touched.
    jobject address = jt::make(kAddressClass, "(I[B)V", {jt::jv(3), jt::jv(jt::byteArray({1}))});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", 999, 0, address), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(zpsim::callCount(ZPCGetConnAddress), 0u) << "no second call after the length failed";

    jint conn = openByName("ZEPHRA1");
    // The length call still succeeds here and only the second call fails, so the native gives up
    // after its buffers are made but before setAddress.
    zpsim::returns(ZPCGetConnAddress, ZP_ERR_INFO_BUFFER_TOO_SMALL);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", conn, 0, address), ZP_ERR_INFO_BUFFER_TOO_SMALL);
    EXPECT_EQ(jt::callInt(address, "getType"), 3);
    EXPECT_EQ(addressBytes(address), std::vector<uint8_t>({1}));

    // The array for the address cannot be made.
    zpsim::clearCalls();
    {
        jt::JniHooks hooks;
        // Makes the JVM's array creation fail. The hook sits in a block so that the calls further
        // down can create arrays again.
        hooks.failNewByteArray();
        jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", conn, 0, address);
    }
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    // The message tells the two shortages apart: "JNI" for the Java array, and "address buffer -
    // NATIVE" for the heap buffer below.
    EXPECT_EQ(t.message, "JNI");
    EXPECT_EQ(zpsim::callCount(ZPCGetConnAddress), 0u);

    // Nor the heap buffer the client writes it into.
    jkrp::failHeapBuffers(1);
    jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", conn, 0, address);
    t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(t.message, "address buffer - NATIVE");
    EXPECT_EQ(zpsim::callCount(ZPCGetConnAddress), 0u);
    EXPECT_EQ(jt::callInt(address, "getType"), 3);

    // An integer holder stands for an object of the wrong class.
    jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", conn, 0, jt::intHolder());
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError") << "no setAddress";
    jt::call<jint>(jt::kClx, "ZPCGetConnInfoAddress", conn, 0, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

// Scans ---------------------------------------------------------------------------------------

TEST_F(ConnectionInfo, LongScanWithoutAValueMatchesTheFirstConnectionWithoutFetching) {
    jint first = openByName("ZEPHRA2");
    openByName("ZEPHRA3");
    zpsim::clearCalls();
    // Type 99 is not a valid type, yet it is not refused: a null value turns the scan into one for
    // any connection before the type matters.
    ScanResult r = scanLong(0, 99, nullptr);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.reference, referenceOf(first));
    EXPECT_EQ(r.index, 1) << "the world's scan index: the first connection's scan position";
    // The scan step is the only client call. With nothing to compare, no information is fetched.
    EXPECT_EQ(zpsim::callNames(), std::vector<std::string>({"ZPCScanConnRefs"}));
}

TEST_F(ConnectionInfo, EveryScanWritesTheAdvancedIndexAndTheReferenceEachToItsHolder) {
    openByName("ZEPHRA1");
    jint second = openByName("ZEPHRA2");
    const zpsim::world::Connection& c = *zpsim::world::network().byHandle(second);
    // If the two numbers were equal, a native that swapped the holders would pass unnoticed.
    ASSERT_NE(c.scanPosition, c.reference) << "the world keeps index and reference apart";
    // Type 0 from the first connection's index: the second connection matches.
    for (auto [scan, r] : {std::pair{"long", scanLong(1, 0, nullptr)}, std::pair{"string", scanString(1, 0, nullptr)},
                           std::pair{"version", scanVersion(1, 0, nullptr)}}) {
        SCOPED_TRACE(scan);
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.index, static_cast<jint>(c.scanPosition));
        EXPECT_EQ(r.reference, static_cast<jint>(c.reference));
    }
}

TEST_F(ConnectionInfo, LongScanFindsEachMatchInTurn) {
    jint a = openByName("ZEPHRA1");
    jint b = openByName("ZEPHRA2");
    jint c = openByName("ZEPHRA3");
    // Licenses the first and the third connection, so the second search has to step over the one
    // between them.
    for (jint conn : {a, c}) EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCLicenseConn", conn), 0);
    (void)b;
    jobject licensed = jt::intHolder(1);
    ScanResult first = scanLong(0, 10, licensed);
    EXPECT_EQ(first.rc, 0);
    EXPECT_EQ(first.reference, referenceOf(a));
    auto fetch = zpsim::lastCall(ZPCGetConnRefInfo);
    EXPECT_EQ(fetch.i(1), 10);
    EXPECT_EQ(fetch.i(2), 4);
    // Starts from the index the first match left behind. Starting from 0 again would find the
    // first connection once more.
    ScanResult second = scanLong(first.index, 10, licensed);
    EXPECT_EQ(second.rc, 0);
    EXPECT_EQ(second.reference, referenceOf(c)) << "continues after the first match";
    ScanResult none = scanLong(second.index, 10, licensed);
    EXPECT_EQ(none.rc, ZP_ERR_NO_MORE_CONNECTIONS);
    // A scan that finds nothing leaves both holders as they were, so the index keeps the last good
    // position.
    EXPECT_EQ(none.index, second.index);
    EXPECT_EQ(none.reference, -1);

    // Type 3 and a reference: exactly that connection.
    ScanResult byRef = scanLong(0, 3, jt::intHolder(referenceOf(b)));
    EXPECT_EQ(byRef.rc, 0);
    EXPECT_EQ(byRef.reference, referenceOf(b));
}

// Connection numbers each server gives: the first connection (ZEPHRA1) holds a larger number
// than the second (ZEPHRA2); only an equal number matches, never a neighbour.
TEST_F(ConnectionInfo, NumberScanMatchesOnlyAnEqualNumberWhereverItStands) {
    jint conns[] = {openByName("ZEPHRA1"), openByName("ZEPHRA2"), openByName("ZEPHRA3")};
    jint numbers[3];
    for (int i = 0; i < 3; ++i) numbers[i] = static_cast<jint>(zpsim::world::network().byHandle(conns[i])->number);
    ASSERT_GT(numbers[0], numbers[1] + 1) << "an earlier connection holds a larger number";
    ASSERT_GT(numbers[2], numbers[0] + 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(numbers[i]);
        ScanResult r = scanLong(0, ZP_CONN_INFO_CONN_NUMBER, jt::intHolder(numbers[i]));
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.reference, referenceOf(conns[i]));
        for (jint neighbour : {numbers[i] - 1, numbers[i] + 1})
            EXPECT_EQ(scanLong(0, ZP_CONN_INFO_CONN_NUMBER, jt::intHolder(neighbour)).rc, ZP_ERR_NO_MORE_CONNECTIONS)
                << neighbour;
    }
}

// A reference of 0 is a connection like any other: counted, matched and written.
TEST_F(ConnectionInfo, AScanThatReturnsReferenceZeroGivesItToJava) {
    auto stepToZero = [](uint32_t* index, ZPCONNREF* reference) {
        *index = 3;
        *reference = 0;
        return 0;
    };
    zpsim::on(ZPCScanConnRefs, stepToZero);
    ScanResult any = scanLong(0, 5, nullptr);
    EXPECT_EQ(any.rc, 0);
    EXPECT_EQ(any.index, 3);
    EXPECT_EQ(any.reference, 0);

    zpsim::on(ZPCScanConnRefs, stepToZero);
    zpsim::on(ZPCGetConnRefInfo, [](ZPCONNREF, uint32_t, uint32_t, void* value) {
        *static_cast<uint32_t*>(value) = 7;
        return 0;
    });
    ScanResult matched = scanLong(0, 5, jt::intHolder(7));
    EXPECT_EQ(matched.rc, 0);
    EXPECT_EQ(matched.reference, 0);
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnRefInfo).i(0), 0) << "fetched by reference 0";

    zpsim::on(ZPCScanConnRefs, stepToZero);
    zpsim::returns(ZPCScanConnRefs, ZP_ERR_NO_MORE_CONNECTIONS);
    jobject count = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetNumConns", nullptr, count, nullptr, nullptr), 0);
    EXPECT_EQ(jt::intValue(count), 1);
}

TEST_F(ConnectionInfo, LongScanScriptedClientGetsTheScanIndexAndStopsOnAFetchFailure) {
    // Always yields a connection, so the scan cannot end by running out: it has to stop on the
    // failed fetch.
    zpsim::on(ZPCScanConnRefs, [](uint32_t* index, ZPCONNREF* reference) {
        *index += 10;
        *reference = 0x200;
        return 0;
    });
    zpsim::returns(ZPCGetConnRefInfo, ZP_ERR_INVALID_INFO_TYPE);
    ScanResult r = scanLong(7, 5, jt::intHolder(1));
    EXPECT_EQ(r.rc, ZP_ERR_INVALID_INFO_TYPE);
    // The client had moved its copy of the index to 17, but after a failure the holder keeps 7.
    EXPECT_EQ(r.index, 7);
    EXPECT_EQ(r.reference, -1);
    // The record shows the value the index had when the call was made, before the script added 10.
    EXPECT_EQ(zpsim::lastCall(ZPCScanConnRefs).as<uint32_t>(0), 7u) << "starts at the holder's index";
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnRefInfo).i(0), 0x200);
}

TEST_F(ConnectionInfo, LongScanRefusesOtherTypesAndReadsItsObjects) {
    openByName("ZEPHRA1");
    zpsim::clearCalls();
    for (jint type : {4, 7, 12, 13}) EXPECT_EQ(scanLong(0, type, jt::intHolder(1)).rc, kUnsupportedInfoType) << type;
    EXPECT_TRUE(zpsim::callNames().empty());

    jobject index = jt::intHolder(0), reference = jt::intHolder(-1);
    // The value is read before the scan begins, so an object without the getter costs no client
    // call.
    jt::call<jint>(jt::kClx, "ZPCScanConnInfoLong", index, 5, jt::make("jkrptest/Holders$NoSetter"), 0, reference);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError") << "the value has no getIntValue";
    EXPECT_TRUE(zpsim::callNames().empty());
    jt::call<jint>(jt::kClx, "ZPCScanConnInfoLong", nullptr, 5, nullptr, 0, reference);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException") << "the scan index is required";

    // Both holders are written with setValue: a reference holder whose setValue raises shows it.
    jt::call<jint>(jt::kClx, "ZPCScanConnInfoLong", index, 0, nullptr, 0, jt::make("jkrptest/Holders$Refusing"));
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.IllegalStateException");
    // The holder's message repeats the value it was offered, which shows that it was given the
    // reference and not the index.
    EXPECT_EQ(t.message, "refused " + std::to_string(zpsim::world::network().connections[0].reference));
}

TEST_F(ConnectionInfo, StringScanComparesWithTheSearchStringFirst) {
    openByName("ZEPHRA1");
    jint b = openByName("ZEPHRA2");
    ScanResult r = scanString(0, 7, jt::str("ZEPHRA2"));
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.reference, referenceOf(b));
    auto compare = zpsim::lastCall(ZPTextCompare);
    EXPECT_EQ(compare.s(0), "ZEPHRA2");
    EXPECT_EQ(compare.s(1), "ZEPHRA2");
    // The first comparison was with the connection opened first, so the scan goes through them in
    // order until one is equal.
    EXPECT_EQ(zpsim::calls(ZPTextCompare).front().s(1), "ZEPHRA1");
    EXPECT_EQ(zpsim::lastCall(ZPCGetConnRefInfo).i(2), 49);

    // Every server here belongs to the same tree, so the first connection is the one found.
    EXPECT_EQ(scanString(0, 4, jt::str("ZEPHRA_TREE")).reference,
              static_cast<jint>(zpsim::world::network().connections[0].reference));
    // Opening a connection accepts the lower-case name, but the scan compares the text exactly.
    EXPECT_EQ(scanString(0, 7, jt::str("zephra2")).rc, ZP_ERR_NO_MORE_CONNECTIONS) << "compared as it is";
}

TEST_F(ConnectionInfo, StringScanFetchesAlsoForTypeZero) {
    jint a = openByName("ZEPHRA1");
    zpsim::clearCalls();
    // Unlike the long scan, a null string still fetches 49 bytes for each connection it looks at,
    // with type 0 in place of the 7 given here.
    ScanResult any = scanString(0, 7, nullptr);
    EXPECT_EQ(any.rc, 0);
    EXPECT_EQ(any.reference, referenceOf(a));
    auto fetch = zpsim::lastCall(ZPCGetConnRefInfo);
    EXPECT_EQ(fetch.i(1), 0) << "a null value scans with type 0";
    EXPECT_EQ(fetch.i(2), 49);

    zpsim::returns(ZPCGetConnRefInfo, ZP_ERR_INVALID_CONNECTION);
    // The string is not compared under type 0, so only the fetch can make this scan fail.
    ScanResult failed = scanString(0, 0, jt::str("anything"));
    EXPECT_EQ(failed.rc, ZP_ERR_INVALID_CONNECTION) << "type 0 still fails when the fetch fails";
    EXPECT_EQ(failed.reference, -1);
}

TEST_F(ConnectionInfo, StringScanValueThatCannotBeConvertedGives34918) {
    openByName("ZEPHRA1");
    zpsim::clearCalls();
    // A character the client's code page cannot hold. The native answers with its own code instead
    // of searching for a damaged name.
    jstring value = jt::str(u"\u4E2D");
    jint rc;
    {
        jt::JniHooks hooks;
        jobject index = jt::intHolder(0), reference = jt::intHolder(-1);
        rc = jt::call<jint>(jt::kClx, "ZPCScanConnInfoString", index, 7, value, 0, reference);
        // The string's characters have to be given back on this early way out too, or the JVM
        // would keep them pinned or copied.
        EXPECT_EQ(hooks.counts().stringCharsReleased, hooks.counts().stringCharsTaken);
    }
    EXPECT_EQ(rc, kScanValueUnconvertible);
    EXPECT_EQ(zpsim::callCount(ZPCScanConnRefs), 0u);

    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_TEXT_BAD_SIZE);
    // An error from the converter itself is handed on unchanged, in contrast to the bridge's own
    // code above.
    EXPECT_EQ(scanString(0, 7, jt::str("ZEPHRA1")).rc, ZP_ERR_TEXT_BAD_SIZE);
    // A number type is refused as such, whatever the string holds.
    EXPECT_EQ(scanString(0, 5, jt::str("ZEPHRA1")).rc, kUnsupportedInfoType);
    EXPECT_EQ(zpsim::callCount(ZPCScanConnRefs), 0u);
}

TEST_F(ConnectionInfo, VersionScanMatchesAllThreeNumbers) {
    openByName("ZEPHRA1");
    jint b = openByName("ZEPHRA2");
    auto& server = *zpsim::world::network().server("ZEPHRA2");
    // The version is changed on the server after the connection was opened, and the scan sees the
    // new numbers.
    server.versionMajor = 6;
    server.versionMinor = 5;
    server.revision = 1;
    ScanResult r = scanVersion(0, 12, version(6, 5, 1));
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.reference, referenceOf(b));
    auto fetch = zpsim::lastCall(ZPCGetConnRefInfo);
    EXPECT_EQ(fetch.i(1), 12);
    EXPECT_EQ(fetch.i(2), 12);
    // This version differs from the server's only in the revision, and the next only in the minor
    // number. Either is enough to rule the connection out.
    EXPECT_EQ(scanVersion(0, 12, version(6, 5, 2)).rc, ZP_ERR_NO_MORE_CONNECTIONS);
    EXPECT_EQ(scanVersion(0, 12, version(6, 4, 1)).rc, ZP_ERR_NO_MORE_CONNECTIONS);
    EXPECT_EQ(scanVersion(0, 0, version(9, 9, 9)).rc, 0) << "type 0 matches any";
    EXPECT_EQ(scanVersion(0, 7, version(6, 5, 1)).rc, kUnsupportedInfoType);
}

TEST_F(ConnectionInfo, VersionScanWithoutAVersionFetchesNothingAndWritesWithSetIntValue) {
    jint a = openByName("ZEPHRA3");
    zpsim::clearCalls();
    ScanResult r = scanVersion(0, 12, nullptr);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.reference, referenceOf(a));
    auto fetch = zpsim::lastCall(ZPCGetConnRefInfo);
    // The client is still called for the connection, but with type 0, size 0 and no buffer. The
    // long scan skips this call, and the string scan makes it with a 49-byte buffer.
    EXPECT_EQ(fetch.i(1), 0);
    EXPECT_EQ(fetch.i(2), 0);
    EXPECT_TRUE(fetch.isNull(3));

    // Holders.Refusing has setValue only: the version scan asks for setIntValue.
    jt::call<jint>(jt::kClx, "ZPCScanConnInfoVersion", jt::intHolder(0), 0, nullptr, 0,
                   jt::make("jkrptest/Holders$Refusing"));
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    // A version object without its getters stops before the scan.
    zpsim::clearCalls();
    // The numbers to search for are read from the object first, so the missing getter is noticed
    // while the client is still untouched.
    jt::call<jint>(jt::kClx, "ZPCScanConnInfoVersion", jt::intHolder(0), 12,
                   jt::make("jkrptest/Holders$PartialVersion"), 0, jt::intHolder());
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_TRUE(zpsim::callNames().empty());
}

}  // namespace
