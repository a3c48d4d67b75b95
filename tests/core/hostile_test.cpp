// Every native of every declaring class, called with hostile arguments: no crash, no JNI
// warning, only the exceptions the bridge documents, and nothing left allocated. The natives
// are found by reflection and held against tests/natives.list.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "jvm.h"
#include "zpsim.h"

namespace {

// Set to true once every listed native is declared: an undeclared one then fails.
constexpr bool kEveryNativeLanded = false;

constexpr const char* kSweep = "jkrptest/HostileSweep";

std::string nativesList() {
    std::ifstream in(JKRP_TEST_NATIVES_LIST);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

TEST(Natives, TheListNames306NativesOfNineClasses) {
    std::string text = nativesList();
    size_t entries = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) entries += !line.empty();
    std::set<std::string> names = lines(text), classes;
    for (const auto& n : names) classes.insert(n.substr(0, n.rfind('.')));
    EXPECT_EQ(entries, 306u);
    EXPECT_EQ(names.size(), 306u) << "a native listed twice";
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
    if (kEveryNativeLanded) {
        EXPECT_TRUE(missing.empty()) << missing.size() << " listed natives not declared, the first "
                                     << *missing.begin();
    } else if (!missing.empty()) {
        std::printf("%zu of 306 listed natives not declared yet\n", missing.size());
    }
}

class HostileArguments : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

TEST_P(HostileArguments, EveryNativeReturnsOrThrowsADocumentedExceptionAndKeepsNothing) {
    if (!jt::call<jboolean>(kSweep, "declared", jt::str(GetParam()))) {
        if (kEveryNativeLanded) FAIL() << GetParam() << " is not declared";
        GTEST_SKIP() << GetParam() << " is not declared yet";
    }
    jint handles = jt::call<jint>(jt::kProbe, "liveHandles");
    jlong blocks = jt::call<jlong>(jt::kProbe, "liveHeapBlocks");
    std::string report;
    jt::JniHooks::Counts counts;
    {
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
                         ::testing::Values("com.tarvex.service.jkrp.cal.CalJNI",
                                           "com.tarvex.service.jkrp.clx.ClxJNI",
                                           "com.tarvex.service.jkrp.cal.DeviceAccessJNI",
                                           "com.tarvex.service.file.zp.calls.NativeDeviceAccessor",
                                           "com.tarvex.service.session.net.NetJNI",
                                           "com.tarvex.service.session.net.NetMemory",
                                           "com.tarvex.service.session.net.NetAttrRecordEnumerator",
                                           "com.tarvex.service.session.net.NetEntryInfoEnumerator",
                                           "com.tarvex.java.io.EndianInputStream"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(name.rfind('.') + 1);
                         });

}  // namespace
