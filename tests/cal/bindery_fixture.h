// What the bindery and queue tests share: the Java classes by name, a fixture that starts and
// ends every test with the default world, and connections made through the natives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jvm.h"
#include "zpsim.h"

namespace caltest {

// The bridge's own code, spelled out so the tests do not borrow the bridge's constant.
constexpr jint kNameBufferTooSmall = 34830;

constexpr const char* kQueueJob = "com/tarvex/service/file/zp/QueueJob";
constexpr const char* kQueueJobList = "com/tarvex/service/file/zp/QueueJobList";
constexpr const char* kRecordingJob = "jkrptest/QueueJobs$Recording";
constexpr const char* kQueueJobs = "jkrptest/QueueJobs";

constexpr jint kUser = 1, kGroup = 2, kPrintQueue = 3;

// A CalJNI native through its Java declaration.
template <class... A>
jint cal(jt::CalName method, A... args) {
    return jt::call<jint>(jt::kCal, method, args...);
}

// An object method's result, for the getters of test and job objects.
inline jobject callObject(jobject object, const char* method, const char* signature) {
    JNIEnv* e = jt::env();
    jclass cls = e->GetObjectClass(object);
    jmethodID id = e->GetMethodID(cls, method, signature);
    e->DeleteLocalRef(cls);
    if (id == nullptr) throw std::logic_error(std::string("no method ") + method);
    jobject value = e->CallObjectMethod(object, id);
    e->ExceptionCheck();
    return value;
}
inline std::vector<uint8_t> bytesFrom(jobject object, const char* method) {
    return jt::bytesOf(static_cast<jbyteArray>(callObject(object, method, "()[B")));
}
inline std::string textFrom(jobject object, const char* method) {
    return jt::utf8(static_cast<jstring>(callObject(object, method, "()Ljava/lang/String;")));
}

class BinderyTest : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }

    // A connection opened through the connection natives, logged in as the user (no password
    // set yet: the empty one) unless user is null.
    static jint connect(const char* user = "SUPERVISOR", const char* server = "ZEPHRA1") {
        jobject handle = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str(server), 0, 0, handle), 0) << server;
        jint conn = jt::intValue(handle);
        if (user != nullptr) {
            EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str(user), kUser, jt::str("")), 0)
                << user;
        }
        return conn;
    }
};

}  // namespace caltest
