// Every native of every declaring class, called with hostile arguments: no crash, no JNI
// warning, and only the exceptions the bridge documents.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "jvm.h"
#include "zpsim.h"

namespace {

class HostileArguments : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

TEST_P(HostileArguments, EveryNativeReturnsOrThrowsADocumentedException) {
    jstring report = jt::call<jstring>("jkrptest/HostileSweep", "sweep", jt::str(GetParam()));
    ASSERT_FALSE(jt::takeException()) << "the sweep itself failed";
    EXPECT_EQ(jt::utf8(report), "");
}

INSTANTIATE_TEST_SUITE_P(DeclaringClasses, HostileArguments,
                         ::testing::Values("com.tarvex.service.jkrp.cal.CalJNI", "com.tarvex.service.jkrp.clx.ClxJNI",
                                           "com.tarvex.service.session.net.NetJNI", "com.tarvex.zephra.sim.World"));

// The open-file natives take operating-system descriptors: they are swept with a real one (a
// temporary file), a closed one and invalid ones, never 0, 1 or 2, and all of them numbered far
// above what the VM opens (descriptors are given out lowest first), so no sweep can close or
// write a descriptor the VM itself uses.
class HostileFiles : public HostileArguments {};

TEST_P(HostileFiles, EveryNativeSurvivesRealClosedAndInvalidDescriptors) {
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    int real = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1024)) - 4;
    int closed = real + 1;
    ASSERT_GT(real, 64);
    ASSERT_EQ(fcntl(real, F_GETFD), -1) << "descriptor " << real << " is in use";
    ASSERT_EQ(fcntl(closed, F_GETFD), -1) << "descriptor " << closed << " is in use";
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/jkrp-hostile-XXXXXX";
    int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "hostile", 7), 7);
    ASSERT_EQ(dup2(fd, real), real);
    close(fd);

    JNIEnv* e = jt::env();
    jintArray handles = jt::intArray({real, closed, -1, INT32_MIN, INT32_MAX});
    jclass sweep = e->FindClass("jkrptest/HostileSweep");
    jmethodID id = e->GetStaticMethodID(sweep, "sweepFiles", "(Ljava/lang/String;[I)Ljava/lang/String;");
    auto report = static_cast<jstring>(e->CallStaticObjectMethod(sweep, id, jt::str(GetParam()), handles));
    ASSERT_FALSE(jt::takeException()) << "the sweep itself failed";
    EXPECT_EQ(jt::utf8(report), "");

    EXPECT_EQ(fcntl(real, F_GETFD), -1) << "the real descriptor was never closed by the sweep";
    if (fcntl(real, F_GETFD) != -1) close(real);
    EXPECT_EQ(fcntl(closed, F_GETFD), -1);
    for (int standard : {0, 1, 2}) EXPECT_NE(fcntl(standard, F_GETFD), -1) << standard;
    unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(OpenFileClasses, HostileFiles,
                         ::testing::Values("com.tarvex.service.jkrp.cal.DeviceAccessJNI",
                                           "com.tarvex.service.file.zp.calls.NativeDeviceAccessor"));

INSTANTIATE_TEST_SUITE_P(AttributeValueClasses, HostileArguments,
                         ::testing::Values("com.tarvex.service.session.net.NetMemory",
                                           "com.tarvex.java.io.EndianInputStream",
                                           "com.tarvex.service.session.net.NetAttrRecordEnumerator",
                                           "com.tarvex.service.session.net.NetEntryInfoEnumerator"));

}  // namespace
