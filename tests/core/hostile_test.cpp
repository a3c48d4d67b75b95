// Every native of every declaring class, called with hostile arguments: no crash, no JNI
// warning, only the exceptions the bridge documents, and nothing left allocated. The natives
// are found by reflection and held against tests/natives.list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "jvm.h"
#include "zpsim.h"

namespace {

// Drives a Java-side sweep over declared native methods and judges it by the text it returns: an
// empty report is a pass, other text describes what went wrong. Three plain tests hold the list
// file and the reflected declarations against each other. Two parameterised suites then take a
// class name as parameter, one for ordinary natives and one for natives that take descriptors.
// Both reset the simulated client around a test and check that the class is declared before
// sweeping it; the first also compares resource counts from before and after.
constexpr const char* kSweep = "jkrptest/HostileSweep";

// An unreadable file gives an empty string rather than an error; the check for more than zero
// entries is what catches that.
std::string nativesList() {
    std::ifstream in(JKRP_TEST_NATIVES_LIST);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blank lines are dropped and repeated lines collapse into one, so comparing the set's size with a
// raw line count reveals duplicates.
std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

// The list is the one count of the natives: the declarations, the exports of both builds and
// the tests of each native are checked against it.
TEST(Natives, TheListNamesEachNativeOnceInNineClasses) {
    std::string text = nativesList();
    size_t entries = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) entries += !line.empty();
    std::set<std::string> names = lines(text), classes;
    // The class is what stands before the last dot: "a.b.C.free" gives "a.b.C".
    for (const auto& n : names) classes.insert(n.substr(0, n.rfind('.')));
    EXPECT_GT(entries, 0u);
    EXPECT_EQ(names.size(), entries) << "a native listed twice";
    EXPECT_EQ(classes.size(), 9u);
}

TEST(Natives, EveryDeclaredNativeIsListed) {
    jstring unlisted = jt::call<jstring>(kSweep, "unlisted", jt::str(nativesList().c_str()));
    ASSERT_FALSE(jt::takeException());
    EXPECT_EQ(jt::utf8(unlisted), "");
}

TEST(Natives, EveryListedNativeIsDeclared) {
    jstring undeclared = jt::call<jstring>(kSweep, "undeclared", jt::str(nativesList().c_str()));
    ASSERT_FALSE(jt::takeException());
    std::set<std::string> missing = lines(jt::utf8(undeclared));
    // The message is evaluated only when the check fails, so begin() is not dereferenced on an
    // empty set.
    EXPECT_TRUE(missing.empty()) << missing.size() << " listed natives not declared, the first " << *missing.begin();
}

class HostileArguments : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

TEST_P(HostileArguments, EveryNativeReturnsOrThrowsADocumentedExceptionAndKeepsNothing) {
    if (!jt::call<jboolean>(kSweep, "declared", jt::str(GetParam()))) {
        FAIL() << GetParam() << " is not declared";
    }
    // Runs before the baseline is taken, so whatever it allocates is in both counts and does not
    // look like a leak.
    jt::call<void>(kSweep, "makeLifetimeCaches");
    ASSERT_FALSE(jt::takeException());
    jint handles = jt::call<jint>(jt::kProbe, "liveHandles");
    jlong blocks = jt::call<jlong>(jt::kProbe, "liveHeapBlocks");
    std::string report;
    jt::JniHooks::Counts counts;
    {
        // The hooks live just for this block, so the counts are copied out before they are
        // destroyed and the later probe calls run without them.
        jt::JniHooks hooks;
        jstring text = jt::call<jstring>(kSweep, "sweep", jt::str(GetParam()));
        ASSERT_FALSE(jt::takeException()) << "the sweep itself failed";
        report = jt::utf8(text);
        counts = hooks.counts();
    }
    EXPECT_EQ(report, "");
    EXPECT_EQ(jt::call<jint>(jt::kProbe, "liveHandles"), handles) << "handles left registered";
    EXPECT_EQ(jt::call<jlong>(jt::kProbe, "liveHeapBlocks"), blocks) << "native blocks left allocated";
    EXPECT_EQ(counts.stringCharsTaken, counts.stringCharsReleased);
    EXPECT_EQ(counts.arrayElementsTaken, counts.arrayElementsReleased);
}

INSTANTIATE_TEST_SUITE_P(DeclaringClasses, HostileArguments,
                         ::testing::Values("com.tarvex.service.jkrp.cal.CalJNI", "com.tarvex.service.jkrp.clx.ClxJNI",
                                           "com.tarvex.service.session.net.NetJNI",
                                           "com.tarvex.service.session.net.NetMemory",
                                           "com.tarvex.service.session.net.NetAttrRecordEnumerator",
                                           "com.tarvex.service.session.net.NetEntryInfoEnumerator",
                                           "com.tarvex.java.io.EndianInputStream", "com.tarvex.zephra.sim.World"),
                         [](const auto& info) {
                             // Test names may not contain dots, so the last segment serves:
                             // "com.tarvex.zephra.sim.World" becomes "World".
                             std::string name = info.param;
                             return name.substr(name.rfind('.') + 1);
                         });

// The open-file natives take operating-system descriptors: they are swept with a real one (a
// temporary file), a closed one and invalid ones, never 0, 1 or 2, and all of them numbered far
// above what the VM opens (descriptors are given out lowest first), so no sweep can close or
// write a descriptor the VM itself uses.
class HostileFiles : public HostileArguments {};

TEST_P(HostileFiles, EveryNativeSurvivesRealClosedAndInvalidDescriptors) {
    if (!jt::call<jboolean>(kSweep, "declared", jt::str(GetParam()))) {
        FAIL() << GetParam() << " is not declared";
    }
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // With a soft limit of 1024 or more this gives 1020, and 1021 for the closed one; a limit of
    // 256 gives 252 and 253.
    int real = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1024)) - 4;
    int closed = real + 1;
    ASSERT_GT(real, 64);
    // dup2 would silently close whatever already held this number, so it must be free first.
    ASSERT_EQ(fcntl(real, F_GETFD), -1) << "descriptor " << real << " is in use";
    ASSERT_EQ(fcntl(closed, F_GETFD), -1) << "descriptor " << closed << " is in use";
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/jkrp-hostile-XXXXXX";
    // mkstemp writes the chosen name over the X's in place, which is why it gets the string's own
    // buffer and unlink can use the path later.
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
    // Closes it if the sweep did not, otherwise the next parameter would find the number in use.
    if (fcntl(real, F_GETFD) != -1) close(real);
    EXPECT_EQ(fcntl(closed, F_GETFD), -1);
    for (int standard : {0, 1, 2}) EXPECT_NE(fcntl(standard, F_GETFD), -1) << standard;
    unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(OpenFileClasses, HostileFiles,
                         ::testing::Values("com.tarvex.service.jkrp.cal.DeviceAccessJNI",
                                           "com.tarvex.service.file.zp.calls.NativeDeviceAccessor"));

}  // namespace
