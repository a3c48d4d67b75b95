// Server extensions through CalJNI: the extension object's getters and setters in order, the
// 32-byte query data, the scan, and the request with its reply buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "server_fixture.h"
#include "svc_semaphores.h"

namespace {

using namespace servertest;

// Checks how extension data passes between Java objects and the simulated client. Queries read a
// name or an ID from the extension object, call the client and hand the results back through the
// object's setters; a request sends a byte array and stores the reply in a one-element outer
// array. The recording object logs its calls as text, so one string comparison covers values and
// order together. Each test opens its own connection first, and zpsim::on replaces a client answer
// where the world has no such case.
class Extensions : public WorldTest {
protected:
    // Makes an object whose toString lists the getters and setters called on it so far, each ended
    // by a semicolon. Anything that calls its methods adds to the log.
    static jobject recording(const char* name, jint id) {
        return jt::make("jkrptest/ServerObjects$RecordingExtension", "(Ljava/lang/String;I)V",
                        {jt::jv(jt::str(name)), jt::jv(id)});
    }
    // Writes the text as 32 signed bytes in the form Java prints an array, with zeros after its
    // end. The text must not be longer than 32 bytes, because it is copied without a check.
    static std::string query(const char* text) {
        std::string bytes(32, '\0');
        std::memcpy(bytes.data(), text, std::strlen(text));
        std::string out = "[";
        for (size_t i = 0; i < 32; ++i) out += (i ? ", " : "") + std::to_string(static_cast<int>(bytes[i]));
        return out + "]";
    }
};

TEST_F(Extensions, InfoByNameCallsTheSettersInOrder) {
    jint conn = connect();
    jobject ext = recording("zephra_echo", 0);
    // The name is given in lower case and still finds ZEPHRA_ECHO. The getter runs once, before
    // the client call, and the setters follow.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetKRPExtensionInfoByName", conn, ext), 0);
    EXPECT_EQ(jt::toString(ext),
              "getExtensionName;setExtensionID=257;setMajorVersion=1;setMinorVersion=2;"
              "setRevision=3;setQueryData=" +
                  query("replies with the request") + ";");
    EXPECT_EQ(zpsim::lastCall(ZPGetKRPExtensionInfoByName).s(1), "zephra_echo");

    // 8-bit versions stay positive; a failed call calls no setter.
    zpsim::on(ZPGetKRPExtensionInfoByName,
              [](ZPCONN, const char*, uint32_t* id, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* q) {
                  *id = 0xFFFFFFFF, *a = 255, *b = 128, *c = 0;
                  std::memset(q, 0xFF, 32);
                  return 0;
              });
    jobject wide = jt::make(kExtension, "(Ljava/lang/String;)V", {jt::jv(jt::str("X"))});
    // The ID keeps its 32 bits and so becomes -1, while the versions are widened without a sign:
    // 255 and 128 must not turn into -1 and -128.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetKRPExtensionInfoByName", conn, wide), 0);
    EXPECT_EQ(jt::callInt(wide, "getExtensionID"), -1);
    EXPECT_EQ(jt::callInt(wide, "getMajorVersion"), 255);
    EXPECT_EQ(jt::callInt(wide, "getMinorVersion"), 128);

    jobject missing = recording("NO_SUCH_THING", 5);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetKRPExtensionInfoByName", conn, missing), ZP_ERR_NO_SUCH_KRP_EXTENSION);
    // The log ends after the getter, so the ID 5 given at construction is still in the object.
    EXPECT_EQ(jt::toString(missing), "getExtensionName;");
    // A name longer than 32 bytes is cut.
    jt::call<jint>(jt::kCal, "ZPGetKRPExtensionInfoByName", conn, recording(std::string(40, 'e').c_str(), 0));
    EXPECT_EQ(zpsim::lastCall(ZPGetKRPExtensionInfoByName).s(1), std::string(32, 'e'));
}

TEST_F(Extensions, TheQueryArrayCannotBeMade) {
    jint conn = connect();
    jobject ext = recording("BACKUP_AGENT", 0);
    {
        // The hook lives in its own block, so array creation works again before the exception and
        // the log are examined.
        jt::JniHooks hooks;
        hooks.failNewByteArray();
        jt::call<jint>(jt::kCal, "ZPGetKRPExtensionInfoByName", conn, ext);
    }
    EXPECT_EQ(jt::takeException().className, "java.lang.OutOfMemoryError");
    // The setters before the query data have already run, so the object is left partly updated;
    // only setQueryData is missing.
    EXPECT_EQ(jt::toString(ext),
              "getExtensionName;setExtensionID=519;setMajorVersion=2;setMinorVersion=0;setRevision=11;");
}

TEST_F(Extensions, AScanWalksEveryExtensionThenEnds) {
    jint conn = connect();
    // The ID -1 reaches the client as 0xFFFFFFFF, which starts the scan at the beginning.
    jobject ext = recording("", -1);
    std::vector<std::string> names;
    jint rc = 0;
    // The name is read from the field and not through its getter, which would add entries to the
    // log checked below. The limit of 10 stops a scan that never ends.
    while ((rc = jt::call<jint>(jt::kCal, "ZPScanKRPExtensions", conn, ext)) == 0 && names.size() < 10)
        names.push_back(jt::utf8(static_cast<jstring>(jt::objectField(ext, "name", "Ljava/lang/String;"))));
    EXPECT_EQ(rc, ZP_ERR_NO_MORE_KRP_EXTENSIONS);
    EXPECT_EQ(names.size(), 3u);
    std::string calls = jt::toString(ext);
    EXPECT_NE(calls.find("getExtensionID;setExtensionID=257;setExtensionName=ZEPHRA_ECHO;setMajorVersion=1;"
                         "setMinorVersion=2;setRevision=3;setQueryData="),
              std::string::npos);
    EXPECT_NE(calls.find("setExtensionID=2560;setExtensionName=LOAD_MONITOR;"), std::string::npos);
    // Each call goes on from the ID the last one set.
    auto scans = zpsim::calls(ZPScanKRPExtensions);
    // Three calls find an extension and the fourth meets the end, starting from ID 2560, the last
    // one found.
    ASSERT_EQ(scans.size(), 4u);
    EXPECT_EQ(scans[0].as<uint32_t>(1), 0xFFFFFFFFu);
    EXPECT_EQ(scans[1].as<uint32_t>(1), 257u);
    EXPECT_EQ(scans[3].as<uint32_t>(1), 2560u);

    // A 36-byte name without a terminator.
    zpsim::on(ZPScanKRPExtensions, [](ZPCONN, uint32_t* id, char* name, uint8_t*, uint8_t*, uint8_t*, uint8_t*) {
        *id = 9;
        // The name fills the whole buffer, so the string's length has to be bounded by the buffer
        // size and not by a search for a zero byte.
        std::memset(name, 'Z', ZP_KRP_EXTENSION_NAME_BUFFER_SIZE);
        return 0;
    });
    jobject unterminated = jt::make(kExtension);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPScanKRPExtensions", conn, unterminated), 0);
    EXPECT_EQ(jt::utf8(jt::call<jstring>(kObjects, "nameOf", unterminated)), std::string(36, 'Z'));
}

TEST_F(Extensions, ARequestEchoesItsPayload) {
    jint conn = connect();
    jobjectArray reply = jt::objects(1, "[B");
    // The payload contains 0 and 0xFF, so it survives only if it is handled as counted bytes and
    // not as text.
    std::vector<uint8_t> payload = {'p', 'i', 'n', 'g', 0, 0xFF, 7};
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPKRPExtensionRequest", conn, 0x101, jt::byteArray(payload), 64, reply), 0);
    EXPECT_EQ(jt::bytesOf(static_cast<jbyteArray>(element(reply, 0))), payload);
    auto call = zpsim::lastCall(ZPKRPExtensionRequest);
    EXPECT_EQ(call.i(1), 0x101);
    EXPECT_EQ(call.i(3), 7);
    EXPECT_EQ(call.as<uint16_t>(5), 64);

    // The reply size is cut to 16 bits: 65536 + 4 gives a 4-byte buffer.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPKRPExtensionRequest", conn, 0x101, jt::byteArray(payload), 0x10004, reply),
              ZP_ERR_KRP_EXTENSION_REPLY_TOO_LONG);
    EXPECT_EQ(zpsim::lastCall(ZPKRPExtensionRequest).as<uint16_t>(5), 4);
    EXPECT_EQ(jt::bytesOf(static_cast<jbyteArray>(element(reply, 0))), payload);  // untouched

    // An empty request; a reply length beyond the buffer reaches Java bounded by it.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPKRPExtensionRequest", conn, 0x101, jt::byteArray({}), 0, reply), 0);
    EXPECT_TRUE(jt::bytesOf(static_cast<jbyteArray>(element(reply, 0))).empty());
    zpsim::on(ZPKRPExtensionRequest, [](ZPCONN, uint32_t, const uint8_t*, uint16_t, uint8_t* r, uint16_t* length) {
        std::memset(r, 0x5A, *length);
        *length = 60000;
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPKRPExtensionRequest", conn, 0x101, jt::byteArray(payload), 16, reply), 0);
    EXPECT_EQ(jt::bytesOf(static_cast<jbyteArray>(element(reply, 0))), std::vector<uint8_t>(16, 0x5A));

    // The request array is released with copy-back on failure too.
    jbyteArray request = jt::byteArray(payload);
    // The hooks start counting after the request array is made, so the counts belong to the call
    // below alone.
    jt::JniHooks hooks;
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPKRPExtensionRequest", conn, 0x207, request, 16, reply),
              ZP_ERR_INVALID_PARAMETER);
    EXPECT_EQ(hooks.counts().byteRegionsRead, 1);
    EXPECT_EQ(hooks.counts().arrayElementsTaken, 0);
    // The single write is the request being copied back; a reply stored after the failure would
    // make it two.
    EXPECT_EQ(hooks.counts().byteRegionsWritten, 1);
}

}  // namespace
