// Attach and detach: the three steps, their order, and the all-or-nothing optional table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dir_iterators.h"
#include "jvm.h"
#include "lifecycle.h"
#include "loader.h"
#include "svc_connection.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

// The platform loader with the directory library made unloadable or one of its names hidden.
struct FakeLoader {
    static inline bool loadable = true;
    static inline std::set<std::string> hidden;
    static inline std::vector<std::string> lookups;
    static inline std::vector<std::string> events;  // "load", "release", and client calls between
    static inline int loads = 0, releases = 0;

    static void* load(const char* fileName) {
        ++loads;
        events.push_back(std::string("load ") + fileName);
        return loadable ? dlopen("libZPDIR32.so", RTLD_NOW) : nullptr;
    }
    static void* find(void* library, const char* name) {
        lookups.push_back(name);
        return hidden.count(name) ? nullptr : dlsym(library, name);
    }
    static void release(void* library) {
        ++releases;
        events.push_back("release after " + std::to_string(zpsim::callNames().size()) + " calls");
        dlclose(library);
    }
    static void resetCounters() {
        loadable = true;
        hidden.clear();
        lookups.clear();
        events.clear();
        loads = releases = 0;
    }
};
constexpr JkrpLoaderOps kFakeLoader{FakeLoader::load, FakeLoader::find, FakeLoader::release};

JkrpAttachState attachState() {
    JkrpAttachState s{-1, -1};
    jkrpGetAttachState(&s);
    return s;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);  // undo the attach of the load
        zpsim::reset();
        FakeLoader::resetCounters();
        jkrpSetLoader(&kFakeLoader);
    }
    void TearDown() override {
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        jkrpSetLoader(nullptr);
        zpsim::reset();
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
    }
    static int attach() { return jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr); }
    static int detach() { return jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr); }
};

TEST_F(Lifecycle, AttachRunsCoreTextThenDirectoryBinding) {
    EXPECT_EQ(attach(), 1);
    auto calls = zpsim::callNames();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ZPInitialize");
    EXPECT_EQ(calls[1], "ZPUSStandardUnicodeInit");
    EXPECT_TRUE(zpsim::lastCall(ZPInitialize).isNull(0));
    EXPECT_TRUE(zpsim::lastCall(ZPInitialize).isNull(1));
    EXPECT_EQ(FakeLoader::events.front(), "load ZPDIR32.DLL");
    EXPECT_EQ(FakeLoader::lookups, std::vector<std::string>(std::begin(ZP_DS_ITERATOR_FUNCTION_NAMES),
                                                            std::end(ZP_DS_ITERATOR_FUNCTION_NAMES)));
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 1);
    EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_STANDARD);
}

TEST_F(Lifecycle, AllSixteenBoundAndReleasedOnceAtDetach) {
    attach();
    EXPECT_EQ(FakeLoader::loads, 1);
    EXPECT_EQ(FakeLoader::releases, 0);
    EXPECT_NE(jkrp::optionalDirectoryFunctionAddress(jkrp::kItrCount), nullptr);

    zpsim::clearCalls();
    EXPECT_EQ(detach(), 1);
    EXPECT_EQ(FakeLoader::releases, 1);
    // Reverse order: the library reference, then text, then core services.
    EXPECT_EQ(FakeLoader::events.back(), "release after 0 calls");
    EXPECT_EQ(zpsim::callNames(), (std::vector<std::string>{"ZPUSStandardUnicodeRelease", "ZPTerminate"}));
    EXPECT_TRUE(zpsim::lastCall(ZPTerminate).isNull(0));
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 0);
}

class OneNameMissing : public Lifecycle, public ::testing::WithParamInterface<int> {};

TEST_P(OneNameMissing, MakesTheTableAbsentAndReleasesAtOnce) {
    const char* missing = ZP_DS_ITERATOR_FUNCTION_NAMES[GetParam()];
    FakeLoader::hidden = {missing};
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(FakeLoader::lookups.size(), 16u) << "every lookup is made, also after " << missing;
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 0);
    EXPECT_EQ(FakeLoader::releases, 1);
    // Found entries are not usable either.
    EXPECT_EQ(jkrp::optionalDirectoryFunctionAddress(jkrp::kItrCreateSearch), nullptr);
    detach();
    EXPECT_EQ(FakeLoader::releases, 1) << "nothing more to release at detach";
}
INSTANTIATE_TEST_SUITE_P(EachOfSixteen, OneNameMissing, ::testing::Range(0, 16));

TEST_F(Lifecycle, UnloadableDirectoryLibraryLeavesNothingToRelease) {
    FakeLoader::loadable = false;
    EXPECT_EQ(attach(), 1);
    EXPECT_TRUE(FakeLoader::lookups.empty());
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 0);
    detach();
    EXPECT_EQ(FakeLoader::releases, 0);
}

TEST_F(Lifecycle, ThreadNotificationsChangeNothing) {
    attach();
    zpsim::clearCalls();
    auto before = attachState();
    EXPECT_EQ(jkrpEntryPoint(nullptr, JKRP_THREAD_ATTACH, nullptr), 1);
    EXPECT_EQ(jkrpEntryPoint(nullptr, JKRP_THREAD_DETACH, nullptr), 1);
    EXPECT_TRUE(zpsim::callNames().empty());
    EXPECT_EQ(FakeLoader::loads, 1);
    EXPECT_EQ(attachState().textBackEnd, before.textBackEnd);
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, before.optionalDirectoryFunctionsPresent);
}

TEST_F(Lifecycle, FailedCoreInitialisationStillLoads) {
    zpsim::returns(ZPInitialize, ZPRESULT{0x8801});
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_STANDARD);
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 1);
}

TEST_F(Lifecycle, FailedTextInitialisationStillLoadsAndBinds) {
    zpsim::returns(ZPUSStandardUnicodeInit, ZP_ERR_STANDARD_UNICODE_ABSENT);
    zpsim::returns(ZPTextInitTables, ZP_ERR_TEXT_INIT_FAILED);
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_NONE);
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 1);
    zpsim::clearCalls();
    detach();
    EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPTerminate"}) << "no text release when not initialised";
}

TEST_F(Lifecycle, NativesAfterDetachFailWithMinusOneUntilTheNextAttach) {
    attach();
    detach();
    zpsim::clearCalls();
    jobject handle = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle), -1);
    EXPECT_EQ(jt::intValue(handle), -1);
    EXPECT_TRUE(zpsim::callNames().empty()) << "neither a conversion nor the client was called";
    EXPECT_FALSE(jkrp::optionalDirectoryFunctionsPresent());
    EXPECT_EQ(jkrp::optionalDirectoryFunctionAddress(jkrp::kItrGetNext), nullptr);

    attach();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle), 0);
    EXPECT_NE(jt::intValue(handle), -1);
    EXPECT_NE(jkrp::optionalDirectoryFunctionAddress(jkrp::kItrGetNext), nullptr);
}

// Java threads run a native that converts text while the library detaches and attaches again
// and again (as at exit, when detach runs with other threads still inside natives): each call
// gives 0 or -1, whichever back-end is in use.
TEST_F(Lifecycle, DetachWhileOtherThreadsAreInsideNatives) {
    jt::NativeMethod native = jt::staticMethod(jt::kClx, "ZPCSetPrefServerName");
    auto cls = static_cast<jclass>(jt::env()->NewGlobalRef(native.cls));
    for (bool tables : {false, true}) {
        SCOPED_TRACE(tables ? "tables" : "standard");
        detach();
        zpsim::reset();
        if (tables) zpsim::always(ZPUSStandardUnicodeInit, [] { return ZP_ERR_STANDARD_UNICODE_ABSENT; });
        attach();
        ASSERT_EQ(attachState().textBackEnd, tables ? JKRP_TEXT_TABLES : JKRP_TEXT_STANDARD);

        std::atomic<bool> stop{false};
        std::atomic<long> converted{0}, refused{0}, other{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t) {
            threads.emplace_back([&] {
                JNIEnv* e = nullptr;
                jt::vm()->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
                jstring name = e->NewStringUTF("ZEPHRA1");
                while (!stop.load()) {
                    jint rc = e->CallStaticIntMethod(cls, native.id, name);
                    if (e->ExceptionCheck()) {
                        e->ExceptionClear();
                        ++other;
                    } else {
                        ++(rc == 0 ? converted : rc == -1 ? refused : other);
                    }
                }
                e->DeleteLocalRef(name);
                jt::vm()->DetachCurrentThread();
            });
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (int cycle = 0; cycle < 100 || ((converted == 0 || refused == 0) && std::chrono::steady_clock::now() < deadline);
             ++cycle) {
            detach();
            std::this_thread::yield();
            attach();
            std::this_thread::yield();
            zpsim::clearCalls();
        }
        stop = true;
        for (auto& t : threads) t.join();
        EXPECT_EQ(other.load(), 0) << converted.load() << " converted, " << refused.load() << " refused";
        EXPECT_GT(converted.load(), 0);
        EXPECT_GT(refused.load(), 0);
    }
    jt::env()->DeleteGlobalRef(cls);
}

}  // namespace
