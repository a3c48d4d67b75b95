// Server semaphores through CalJNI: values sign-extended, open counts zero-extended, optional
// outs, and two Java threads on one semaphore.
#include <gtest/gtest.h>

#include "server_fixture.h"
#include "svc_semaphores.h"

namespace {

using namespace servertest;

// Checks the semaphore natives in three ways: exact bit patterns from replaced client calls, a
// whole life cycle in the simulated world, and a wait in one Java thread ended by a signal from
// another. The handle returned by open is what examine, wait, signal and close work on, so the
// order of calls matters. Each test starts from a reset world.
class Semaphores : public WorldTest {};

TEST_F(Semaphores, ValuesAreSignedAndOpenCountsUnsigned) {
    // As 16-bit values, -1 and 65535 have the same bits, 0xFFFF. A native that mixed up the two
    // extensions would return 65535 and -1 instead.
    zpsim::on(ZPExamineSemaphore, [](ZPCONN, ZPSEMHANDLE, int16_t* value, uint16_t* count) {
        *value = -1;
        *count = 65535;
        return 0;
    });
    jintArray value = jt::intArray({0});
    jintArray count = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPExamineSemaphore", 4, 0x5E000009, value, count), 0);
    EXPECT_EQ(jt::intsOf(value)[0], -1);
    EXPECT_EQ(jt::intsOf(count)[0], 65535);
    EXPECT_EQ(zpsim::lastCall(ZPExamineSemaphore).i(1), 0x5E000009);

    // Both values have their top bit set: 0x8001 must arrive as 32769, not -32767, while the
    // 32-bit handle keeps its bits and turns negative in Java.
    zpsim::on(ZPOpenSemaphore, [](ZPCONN, const char*, int32_t, ZPSEMHANDLE* h, uint16_t* count) {
        *h = 0xFEDCBA98;
        *count = 0x8001;
        return 0;
    });
    jintArray handle = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPOpenSemaphore", 4, jt::str("print lock"), -3, handle, count), 0);
    EXPECT_EQ(jt::intsOf(handle)[0], static_cast<jint>(0xFEDCBA98));
    EXPECT_EQ(jt::intsOf(count)[0], 0x8001);
    auto open = zpsim::lastCall(ZPOpenSemaphore);
    EXPECT_EQ(open.s(1), "print lock");
    EXPECT_EQ(open.i(2), -3);

    // A 128-byte buffer for the name: 127 bytes of text reach the client.
    EXPECT_EQ(
        jt::call<jint>(jt::kCal, "ZPOpenSemaphore", 4, jt::str(std::string(300, 'n').c_str()), 0, nullptr, nullptr),
        ZP_ERR_INVALID_CONNECTION);
    // The replaced open served one call only, so this one went to the simulated world, which does
    // not know connection 4. The name is logged even though the call failed.
    EXPECT_EQ(zpsim::lastCall(ZPOpenSemaphore).s(1), std::string(127, 'n'));
}

TEST_F(Semaphores, NullOutsAreSkippedAndFailuresWriteNothing) {
    jint conn = connect();
    jintArray handle = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPOpenSemaphore", conn, jt::str("JOBS"), 2, handle, nullptr), 0);
    jint h = jt::intsOf(handle)[0];
    jintArray count = jt::intArray({-9});
    // Opening an existing name again raises the open count to 2 but ignores the new initial value:
    // the examine below still finds 2, not 0.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPOpenSemaphore", conn, jt::str("JOBS"), 0, nullptr, count), 0);
    EXPECT_EQ(jt::intsOf(count)[0], 2);
    jintArray value = jt::intArray({-9});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPExamineSemaphore", conn, h, value, nullptr), 0);
    EXPECT_EQ(jt::intsOf(value)[0], 2);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPExamineSemaphore", conn, h, nullptr, nullptr), 0);

    // Two waits take the value to 0; a third times out and gives its place back.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPWaitOnSemaphore", conn, h, 0), 0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPWaitOnSemaphore", conn, h, 0), 0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPWaitOnSemaphore", conn, h, 20), ZP_ERR_SEMAPHORE_TIMEOUT);
    EXPECT_EQ(zpsim::lastCall(ZPWaitOnSemaphore).i(2), 20);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPExamineSemaphore", conn, h, value, nullptr), 0);
    // A timed-out wait that kept its place would leave -1 here.
    EXPECT_EQ(jt::intsOf(value)[0], 0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSignalSemaphore", conn, h), 0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPExamineSemaphore", conn, h, value, count), 0);
    EXPECT_EQ(jt::intsOf(value)[0], 1);

    // One close is enough although this connection opened the semaphore twice; after it the handle
    // is unknown to examine and signal alike.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPCloseSemaphore", conn, h), 0);
    jintArray untouched = jt::intArray({-9});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPExamineSemaphore", conn, h, untouched, nullptr), ZP_ERR_NO_SUCH_SEMAPHORE);
    EXPECT_EQ(jt::intsOf(untouched)[0], -9);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSignalSemaphore", conn, h), ZP_ERR_NO_SUCH_SEMAPHORE);

    jt::call<jint>(jt::kCal, "ZPOpenSemaphore", conn, nullptr, 0, handle, count);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

// One thread waits; the other sees the value at -1 through examine (so the waiter does not
// hold up other calls) and signals it.
TEST_F(Semaphores, TwoJavaThreadsOnOneSemaphore) {
    jint conn = connect();
    jstring report = jt::call<jstring>(kObjects, "waitAndSignal", conn, jt::str("RENDEZVOUS"), 10000);
    // A pending exception would leave no usable report to convert, so the test stops here.
    ASSERT_FALSE(jt::takeException());
    // The wait takes the value from 0 to -1, which the other thread sees, and the signal brings it
    // back to 0.
    EXPECT_EQ(jt::utf8(report), "wait=0 seen=-1 signal=0 after=0");
}

}  // namespace
