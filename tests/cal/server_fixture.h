// What the tests of the volume, semaphore, extension, server and open-file natives share:
// the Java classes by name, connections to the world, and a fixture that starts and ends
// every test with the default world.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "conn_connections.h"
#include "dispatch.h"
#include "jvm.h"
#include "svc_connection.h"
#include "zpsim.h"

namespace servertest {

using jt::kDevice;
constexpr const char* kAccessor = "com/tarvex/service/file/zp/calls/NativeDeviceAccessor";
constexpr const char* kObjects = "jkrptest/ServerObjects";
constexpr const char* kVolumeInfo = "com/tarvex/service/file/zp/VolumeInfo";
constexpr const char* kExtendedVolumeInfo = "com/tarvex/service/file/zp/ExtendedVolumeInfo";
constexpr const char* kVolumeStats = "com/tarvex/service/file/zp/VolumeStats";
constexpr const char* kDirSpaceInfo = "com/tarvex/service/file/zp/DirSpaceInfo";
constexpr const char* kDiskUtilization = "com/tarvex/service/file/zp/DiskUtilization";
constexpr const char* kObjectRestriction = "com/tarvex/service/file/zp/ObjectRestriction";
constexpr const char* kVolumeRestriction = "com/tarvex/service/file/zp/VolumeRestriction";
constexpr const char* kRestrictionScan = "com/tarvex/service/file/zp/VolumeRestrictionScan";
constexpr const char* kExtension = "com/tarvex/service/jkrp/cal/KRPExtension";
constexpr const char* kVersionInfo = "com/tarvex/service/jkrp/cal/ServerVersionInfo";
constexpr const char* kServerInfo = "com/tarvex/service/jkrp/cal/ServerInfo";

constexpr jint kNoExtensionReplyBuffer = 35071;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }

    // A connection to the server as an application opens it; logged in as SUPERVISOR when
    // asked. The call log is cleared afterwards.
    static jint connect(const char* server = "ZEPHRA1", bool supervisor = false) {
        ZPCONN conn = 0;
        EXPECT_EQ(ZPCOpenConnByName(0, server, 0, 0, 0, &conn), 0);
        if (supervisor) {
            EXPECT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", 1, ""), 0);
        }
        zpsim::clearCalls();
        return static_cast<jint>(conn);
    }
};

// The int fields of a record object, in the order given.
inline std::vector<jint> intFields(jobject record, const std::vector<const char*>& names) {
    std::vector<jint> values;
    for (const char* name : names) values.push_back(jt::intField(record, name));
    return values;
}

inline std::string stringField(jobject record, const char* name) {
    jobject s = jt::objectField(record, name, "Ljava/lang/String;");
    return s ? jt::utf8(static_cast<jstring>(s)) : "<null>";
}

// A new T[length] of the JNI class, each element left null.
inline jobjectArray arrayOf(const char* elementClass, jsize length) {
    JNIEnv* e = jt::env();
    jclass cls = e->FindClass(elementClass);
    return e->NewObjectArray(length, cls, nullptr);
}

inline jobject element(jobjectArray array, jsize index) { return jt::env()->GetObjectArrayElement(array, index); }

}  // namespace servertest
