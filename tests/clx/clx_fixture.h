// What the ClxJNI tests share: the bridge's own codes, the Java classes by name, and a fixture
// that starts and ends every test with the default world.
#pragma once

#include <gtest/gtest.h>

#include "jvm.h"
#include "zpsim.h"
#include "zptext.h"

namespace clxtest {

// The bridge's own codes, spelled out so the tests do not borrow the bridge's constants.
constexpr jint kConnectionNameUnconvertible = 34887;
constexpr jint kScanValueUnconvertible = 34918;
constexpr jint kUnsupportedInfoType = 34923;

constexpr const char* kVersionClass = "com/tarvex/service/jkrp/clx/Version";
constexpr const char* kAddressClass = "com/tarvex/service/jkrp/clx/TransportAddress";

// Scripts the conversions of a password pair so that one fails: 0 the old password's (the
// first), 1 the new one's (the first converts to an empty string, the second fails).
inline void failPasswordConversion(size_t failing) {
    if (failing == 1)
        zpsim::on(ZPUSUnicodeToBytePath, [](char* dest, uint32_t, const zpunicode*, uint32_t* length) {
            dest[0] = 0;
            *length = 0;
            return 0;
        });
    zpsim::returns(ZPUSUnicodeToBytePath, ZP_ERR_UNMAPPABLE_CHAR);
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }

    // Opens a connection by name through the native; the handle.
    static jint openByName(const char* server) {
        jobject handle = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str(server), 0, 0, handle), 0) << server;
        return jt::intValue(handle);
    }
};

}  // namespace clxtest
