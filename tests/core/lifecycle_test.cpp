// Attach and detach: the three steps, their order, and the all-or-nothing optional table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#include <vector>

#include "conn_connections.h"
#include "dir_iterators.h"
#include "jvm.h"
#include "lifecycle.h"
#include "loader.h"
#include "svc_connection.h"
#include "zpsim.h"
#include "zptext.h"

// Two natives called directly, to see the values behind a pending exception.
extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_service_jkrp_clx_ClxJNI_ZPCOpenConnByPref(JNIEnv*, jclass, jint, jint,
                                                                                            jobject);
extern "C" JNIEXPORT jboolean JNICALL Java_com_tarvex_service_session_net_NetJNI_ZPDSItrAtFirst(JNIEnv*, jclass, jint);

namespace {

// Compared in full wherever it is used, so a refusal for being detached is told apart from an
// IllegalStateException with another text, such as the one after a failed initialisation.
constexpr const char* kDetached = "the jkrp library is detached - NATIVE";

// Gives an empty string when the file cannot be opened, so a caller whose checks would then pass
// over nothing has to test for that.
std::string fileText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The platform loader with the directory library made unloadable or one of its names hidden.
struct FakeLoader {
    // State is static because the loader table holds plain function pointers, which carry no
    // object. It therefore outlives a test and has to be put back by resetCounters.
    static inline bool loadable = true;
    static inline std::set<std::string> hidden;
    static inline std::vector<std::string> lookups;
    static inline std::vector<std::string> events;  // "load", "release", and client calls between
    // Loads counts attempts, including those that give null; releases counts what was really
    // handed back.
    static inline int loads = 0, releases = 0;

    // The requested name is only recorded. What is opened is the simulator's shared library, so
    // the lookups that follow find real functions; null stands for a library that is not there.
    static void* load(const char* fileName) {
        ++loads;
        events.push_back(std::string("load ") + fileName);
        return loadable ? dlopen("libZPDIR32.so", RTLD_NOW) : nullptr;
    }
    // The name is recorded before the decision to hide it, so the list shows what was asked for,
    // not what was found.
    static void* find(void* library, const char* name) {
        lookups.push_back(name);
        return hidden.count(name) ? nullptr : dlsym(library, name);
    }
    static void release(void* library) {
        ++releases;
        // The number of client calls logged so far places the release among them: after
        // clearCalls, "release after 0 calls" means it came before text and core services were
        // shut down.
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
// Has static storage, since the library is given its address and uses it in later attaches and
// detaches.
constexpr JkrpLoaderOps kFakeLoader{FakeLoader::load, FakeLoader::find, FakeLoader::release};

JkrpAttachState attachState() {
    // Starts at -1 so that a field the call did not fill in cannot pass for the 0 or 1 that the
    // tests expect of the optional table.
    JkrpAttachState s{-1, -1};
    jkrpGetAttachState(&s);
    return s;
}

// Whether the system has the process-wide barrier the asymmetric gate uses.
bool processBarrierAvailable() {
#if defined(__linux__) && defined(__NR_membarrier)
    // The query gives a bit mask of supported commands, or a negative value when the system call
    // is refused; the sign is tested first because -1 has all bits set.
    long commands = syscall(__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    return commands >= 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0;
#else
    return false;
#endif
}

// The test process loads the library attached, and other tests rely on that. The fixture therefore
// detaches first, lets a test attach and detach through the fake loader as it likes, and leaves
// the library attached again with the default loader.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);  // undo the attach of the load
        zpsim::reset();
        FakeLoader::resetCounters();
        // Set while detached, so the next attach does its loading through the fake and the
        // counters start from zero.
        jkrpSetLoader(&kFakeLoader);
    }
    void TearDown() override {
        // Detaches while the fake loader is still in place, so a library taken through it is also
        // given back through it before the default returns.
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        jkrpSetLoader(nullptr);
        zpsim::reset();
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
    }
    static int attach() { return jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr); }
    static int detach() { return jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr); }
};

// Checks the order of the steps from two records: the client's call log for core and text, and the
// loader's own events for the directory library.
TEST_F(Lifecycle, AttachRunsCoreTextThenDirectoryBinding) {
    EXPECT_EQ(attach(), 1);
    auto calls = zpsim::callNames();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ZPInitialize");
    EXPECT_EQ(calls[1], "ZPUSStandardUnicodeInit");
    EXPECT_TRUE(zpsim::lastCall(ZPInitialize).isNull(0));
    EXPECT_TRUE(zpsim::lastCall(ZPInitialize).isNull(1));
    EXPECT_EQ(FakeLoader::events.front(), "load ZPDIR32.DLL");
    // Comparing whole vectors demands that the names are looked up once apiece and in the order of
    // the table.
    EXPECT_EQ(FakeLoader::lookups, std::vector<std::string>(std::begin(ZP_DS_ITERATOR_FUNCTION_NAMES),
                                                            std::end(ZP_DS_ITERATOR_FUNCTION_NAMES)));
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 1);
    EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_STANDARD);
}

TEST_F(Lifecycle, AllSixteenBoundAndReleasedOnceAtDetach) {
    attach();
    EXPECT_EQ(FakeLoader::loads, 1);
    EXPECT_EQ(FakeLoader::releases, 0);
    EXPECT_NE(jkrp::optionalDirectoryFunctionAddress(jkrp::kZPDSItrCount), nullptr);

    // Empties the log after attach, so the counts and names below belong to detach alone.
    zpsim::clearCalls();
    EXPECT_EQ(detach(), 1);
    EXPECT_EQ(FakeLoader::releases, 1);
    // Reverse order: the library reference, then text, then core services.
    EXPECT_EQ(FakeLoader::events.back(), "release after 0 calls");
    EXPECT_EQ(zpsim::callNames(), (std::vector<std::string>{"ZPUSStandardUnicodeRelease", "ZPTerminate"}));
    EXPECT_TRUE(zpsim::lastCall(ZPTerminate).isNull(0));
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 0);
}

// Lifecycle already derives from the plain test class, so the parameter comes in through the
// separate interface.
class OneNameMissing : public Lifecycle, public ::testing::WithParamInterface<int> {};

TEST_P(OneNameMissing, MakesTheTableAbsentAndReleasesAtOnce) {
    const char* missing = ZP_DS_ITERATOR_FUNCTION_NAMES[GetParam()];
    FakeLoader::hidden = {missing};
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(FakeLoader::lookups.size(), 16u) << "every lookup is made, also after " << missing;
    // Fifteen of the sixteen functions were found here, yet the table counts as absent: it is
    // usable whole or not at all.
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 0);
    // Checked before detach, which shows that the library was given back during attach itself.
    EXPECT_EQ(FakeLoader::releases, 1);
    // Found entries are not usable either.
    EXPECT_EQ(jkrp::optionalDirectoryFunctionAddress(jkrp::kZPDSItrCreateSearch), nullptr);
    detach();
    EXPECT_EQ(FakeLoader::releases, 1) << "nothing more to release at detach";
}
// The upper bound is exclusive, so the indices run from 0 to 15.
INSTANTIATE_TEST_SUITE_P(EachOfSixteen, OneNameMissing, ::testing::Range(0, 16));

// A null library means there is nothing to look names up in and nothing to release, yet attach
// still reports success.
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
    // Still the one load made by attach; a thread notification must not bind the directory library
    // a second time.
    EXPECT_EQ(FakeLoader::loads, 1);
    EXPECT_EQ(attachState().textBackEnd, before.textBackEnd);
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, before.optionalDirectoryFunctionsPresent);
}

// A client that did not start is never called: the library loads, but sets nothing up, refuses
// every native that would call the client, and terminates nothing at detach.
TEST_F(Lifecycle, FailedCoreInitialisationLeavesTheLibraryUnattached) {
    // The scripted code serves one call, so the second attach further down succeeds without a new
    // script. The exception prints it in decimal: 0x8801 is 34817.
    zpsim::returns(ZPInitialize, ZPRESULT{0x8801});
    EXPECT_EQ(attach(), 1) << "the load itself never fails";
    EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPInitialize"});
    // Binding the directory library comes after core initialisation, so a failure there stops
    // attach before the loader is touched.
    EXPECT_EQ(FakeLoader::loads, 0);
    EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_NONE);
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 0);

    zpsim::clearCalls();
    // The holder starts at -1 so that a native which wrote a result despite refusing would show.
    jobject handle = jt::intHolder(-1);
    jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, 1, handle);  // Java sees the exception, not the -1
    jt::Thrown thrown = jt::takeException();
    EXPECT_EQ(thrown.className, "java.lang.IllegalStateException");
    EXPECT_EQ(thrown.message, "the jkrp library is not attached: the client's initialisation gave 34817 - NATIVE");
    EXPECT_EQ(jt::intValue(handle), -1);
    detach();
    EXPECT_TRUE(zpsim::callNames().empty()) << "no call reached the client, not even a termination";

    // A failed attach is not final: once the client starts, the same native with the same
    // arguments goes through.
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByPref", 0, 1, handle), 0) << "the next attach that succeeds";
    EXPECT_FALSE(jt::takeException());
    EXPECT_NE(jt::intValue(handle), -1);
}

TEST_F(Lifecycle, FailedTextInitialisationStillLoadsAndBinds) {
    // Both back-ends have to fail. With the standard one merely absent, attach falls back to the
    // tables, as the load test further down relies on.
    zpsim::returns(ZPUSStandardUnicodeInit, ZP_ERR_STANDARD_UNICODE_ABSENT);
    zpsim::returns(ZPTextInitTables, ZP_ERR_TEXT_INIT_FAILED);
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_NONE);
    // Text and directory binding are independent: losing both text back-ends does not keep the
    // optional table from being bound.
    EXPECT_EQ(attachState().optionalDirectoryFunctionsPresent, 1);
    zpsim::clearCalls();
    detach();
    EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPTerminate"}) << "no text release when not initialised";
}

TEST_F(Lifecycle, NativesAfterDetachRefuseWithAnExceptionUntilTheNextAttach) {
    attach();
    detach();
    zpsim::clearCalls();
    jobject handle = jt::intHolder(-1);
    jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle);
    jt::Thrown thrown = jt::takeException();
    EXPECT_EQ(thrown.className, "java.lang.IllegalStateException");
    EXPECT_EQ(thrown.message, kDetached);
    EXPECT_EQ(jt::intValue(handle), -1);
    // What the natives themselves return behind the exception.
    JNIEnv* e = jt::env();
    jclass clx = jt::staticMethod(jt::kClx, "ZPCOpenConnByPref").cls;
    // Called as a plain C++ function, so the -1 can be read although an exception is pending. That
    // exception has to be taken before the next native is called.
    EXPECT_EQ(Java_com_tarvex_service_jkrp_clx_ClxJNI_ZPCOpenConnByPref(e, clx, 0, 1, handle), -1);
    EXPECT_EQ(jt::takeException().message, kDetached);
    jclass net = jt::staticMethod(jt::kNet, "ZPDSItrAtFirst").cls;
    // A boolean native refuses with false, where the natives that give a client code refuse with
    // -1.
    EXPECT_EQ(Java_com_tarvex_service_session_net_NetJNI_ZPDSItrAtFirst(e, net, 0), JNI_FALSE);
    EXPECT_EQ(jt::takeException().message, kDetached);
    EXPECT_TRUE(zpsim::callNames().empty()) << "neither a conversion nor the client was called";
    EXPECT_FALSE(jkrp::optionalDirectoryFunctionsPresent());
    EXPECT_EQ(jkrp::optionalDirectoryFunctionAddress(jkrp::kZPDSItrGetNext), nullptr);

    attach();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle), 0);
    EXPECT_FALSE(jt::takeException());
    EXPECT_NE(jt::intValue(handle), -1);
    // The addresses come back with the next attach, since detach cleared them along with the
    // library reference.
    EXPECT_NE(jkrp::optionalDirectoryFunctionAddress(jkrp::kZPDSItrGetNext), nullptr);
}

// Every native but those listed as calling no client refuses while detached, before it reads an
// argument (all are given zeros and nulls, which would otherwise throw NullPointerException).
TEST_F(Lifecycle, WhileDetachedEveryNativeThatCallsAClientRefuses) {
    std::string natives = fileText(JKRP_TEST_NATIVES_LIST);
    std::string withoutClient = fileText(JKRP_TEST_NATIVES_WITHOUT_CLIENT);
    // Without this a missing file would give an empty list of exemptions, and the loop below would
    // check nothing.
    ASSERT_FALSE(withoutClient.empty());
    std::istringstream lines(withoutClient);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The newline keeps a name from matching a longer one that begins with it: "X.free" would
        // otherwise be found in "X.freeMemory". It also means that the last entry of the list has
        // to end with a newline.
        EXPECT_NE(natives.find(line + "\n"), std::string::npos) << line << " is not a native";
    }
    zpsim::clearCalls();
    // The sweep gets the whole list, the exemptions and the expected message; an empty report
    // means that it found nothing to object to.
    auto report = jt::call<jstring>("jkrptest/DetachedSweep", "sweep", jt::str(natives.c_str()),
                                    jt::str(withoutClient.c_str()), jt::str(kDetached));
    ASSERT_FALSE(jt::takeException());
    EXPECT_EQ(jt::utf8(report), "");
    EXPECT_TRUE(zpsim::callNames().empty());
}

// The natives that call no client work as ever while the library is detached.
TEST_F(Lifecycle, NativesWithoutAClientWorkWhileDetached) {
    constexpr const char* kMemory = "com/tarvex/service/session/net/NetMemory";
    jint block = jt::call<jint>(kMemory, "allocMemory", 16);
    EXPECT_NE(block, 0);
    jt::call<void>(kMemory, "freeMemory", block);
    jint eaBlock = jt::call<jint>(jt::kCal, "allocEAHandle");
    EXPECT_NE(eaBlock, 0);
    jt::call<void>(jt::kCal, "freePtr", eaBlock);
    // The bytes are little-endian UTF-16: 'o',0 and 'k',0 are the two characters and 0,0 ends the
    // string, hence "ok".
    auto text = jt::call<jstring>(jt::kEndianStream, "getString", jt::byteArray({'o', 0, 'k', 0, 0, 0}), 0);
    EXPECT_FALSE(jt::takeException());
    EXPECT_EQ(jt::utf8(text), "ok");
}

// Each thread counts itself in a slot of its own; a thread that ends frees its slot for the next,
// so threads that come and go one after another take no more slots.
TEST_F(Lifecycle, SlotsOfEndedThreadsAreTakenAgain) {
    attach();
    // Walks the linked list of slots and counts them all, whether in use or free.
    auto slots = [] {
        int n = 0;
        for (const jkrp::gate::Slot* s = jkrp::gate::everySlot(); s != nullptr; s = s->next) ++n;
        return n;
    };
    jt::NativeMethod setPrimary = jt::staticMethod(jt::kClx, "ZPCSetPrimConn");
    auto callOnANewThread = [&] {
        // A JNIEnv belongs to one thread, so the new thread attaches itself to the VM to get its
        // own. The class and method ID were looked up outside and are used while the main thread's
        // reference is still alive.
        std::thread caller([&] {
            JNIEnv* te = nullptr;
            jt::vm()->AttachCurrentThread(reinterpret_cast<void**>(&te), nullptr);
            te->CallStaticIntMethod(setPrimary.cls, setPrimary.id, 1);
            // The native's outcome does not matter here, only that it passed the gate; a pending
            // exception would otherwise be reported when the thread detaches.
            te->ExceptionClear();
            jt::vm()->DetachCurrentThread();
        });
        // Joining before the next thread starts means that one freed slot is enough for all of
        // them.
        caller.join();
    };
    // The first call may add a slot, so it is made before counting; the twenty that follow must
    // add none.
    callOnANewThread();
    int before = slots();
    for (int i = 0; i < 20; ++i) callOnANewThread();
    EXPECT_EQ(slots(), before);
    for (const jkrp::gate::Slot* s = jkrp::gate::everySlot(); s != nullptr; s = s->next)
        EXPECT_EQ(s->inside.load(), 0u);
}

// A native still inside the gate holds detach back: the client is terminated only after the
// native has left, and not at all when it stays past detach's wait (the ending process takes it);
// the next attach then only opens the gate again.
TEST_F(Lifecycle, DetachTerminatesNothingUnderANativeStillInside) {
    struct Case {
        int insideMs;
        bool terminated;
    };
    // The two sleeps lie on either side of detach's wait: 200 ms ends within it, 1500 ms outlasts
    // it.
    for (Case c : {Case{200, true}, Case{1500, false}}) {
        SCOPED_TRACE(c.insideMs);
        attach();
        std::atomic<bool> inside{false};
        zpsim::on(ZPCSetPrimConn, [&](ZPCONN) {
            // Tells the main thread that the call has reached the client, so detach is certain to
            // start with a native inside the gate.
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.insideMs));
            return ZPRESULT{0};
        });
        zpsim::clearCalls();
        jt::NativeMethod setPrimary = jt::staticMethod(jt::kClx, "ZPCSetPrimConn");
        // Starts at -2, which is neither the 0 of success nor the -1 of a refusal, so a thread
        // that stored nothing would be noticed.
        std::atomic<jint> rc{-2};
        std::atomic<bool> thrown{false};
        std::thread caller([&] {
            JNIEnv* te = nullptr;
            jt::vm()->AttachCurrentThread(reinterpret_cast<void**>(&te), nullptr);
            rc = te->CallStaticIntMethod(setPrimary.cls, setPrimary.id, 1);
            thrown = te->ExceptionCheck();
            te->ExceptionClear();
            jt::vm()->DetachCurrentThread();
        });
        while (!inside) std::this_thread::yield();
        detach();  // no sim call here: the script holds the simulator's lock while it sleeps
        // Joined before the call log is read, since reading it needs the simulator's lock that the
        // sleeping script holds.
        caller.join();
        EXPECT_EQ(rc.load(), 0) << "the native inside completed its call";
        EXPECT_FALSE(thrown.load());
        if (c.terminated) {
            // The native's own call comes first and the shutdown after it, which is the order that
            // detach's wait has to produce.
            EXPECT_EQ(zpsim::callNames(),
                      (std::vector<std::string>{"ZPCSetPrimConn", "ZPUSStandardUnicodeRelease", "ZPTerminate"}));
            continue;
        }
        // Detach gave up waiting, so neither text nor core was released, even though the native
        // has left by now.
        EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPCSetPrimConn"});
        EXPECT_EQ(attachState().textBackEnd, JKRP_TEXT_STANDARD) << "kept for the native inside";
        attach();
        zpsim::returns(ZPCSetPrimConn, ZPRESULT{0});
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCSetPrimConn", 1), 0);
        EXPECT_FALSE(jt::takeException());
        // The log was not cleared since the first call, so a second ZPInitialize from the attach
        // in between would appear here.
        EXPECT_EQ(zpsim::callNames(), (std::vector<std::string>{"ZPCSetPrimConn", "ZPCSetPrimConn"}))
            << "the client still runs: no second initialisation";
        detach();
        // The shutdown that was put off is not lost: a detach with nobody inside carries it out.
        EXPECT_EQ(zpsim::callNames().back(), "ZPTerminate");
    }
}

// A process that is ending waits for no native: detach returns at once, and where a native is
// still inside it leaves the client to the process (no termination the native could outrun);
// where none is, it detaches whole.
TEST_F(Lifecycle, AnEndingProcessWaitsForNoNative) {
    // Its address is passed as the last argument of detach. As with DllMain, a non-null pointer
    // there means that the process is ending, while null means a plain unload; the value itself is
    // not used.
    int ending = 0;
    for (bool nativeInside : {true, false}) {
        SCOPED_TRACE(nativeInside ? "a native inside" : "no native inside");
        attach();
        zpsim::clearCalls();
        // Taken as a starting value, because the check below is on the difference and not on a
        // count from zero.
        size_t afterTerminate = zpsim::callsAfterTerminate();
        std::atomic<bool> inside{false}, left{false};
        std::thread caller;
        if (nativeInside) {
            zpsim::on(ZPCSetPrimConn, [&](ZPCONN) {
                inside = true;
                // Far longer than the 500 ms allowed below, so a detach that waited for the native
                // to finish could not pass by luck.
                std::this_thread::sleep_for(std::chrono::milliseconds(3000));
                return ZPRESULT{0};
            });
            jt::NativeMethod setPrimary = jt::staticMethod(jt::kClx, "ZPCSetPrimConn");
            caller = std::thread([&] {
                JNIEnv* te = nullptr;
                jt::vm()->AttachCurrentThread(reinterpret_cast<void**>(&te), nullptr);
                te->CallStaticIntMethod(setPrimary.cls, setPrimary.id, 1);
                te->ExceptionClear();
                // Set once the native has returned. Finding it still false after detach proves
                // that detach came back while the native was inside.
                left = true;
                jt::vm()->DetachCurrentThread();
            });
            while (!inside) std::this_thread::yield();
        }
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, &ending), 1);
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_LT(took.count(), 500) << "detach waited for the native";
        EXPECT_FALSE(left.load());
        // Without a native inside no thread was started, and joining an empty thread object would
        // throw.
        if (caller.joinable()) caller.join();
        if (nativeInside) {
            EXPECT_EQ(zpsim::callNames(), std::vector<std::string>{"ZPCSetPrimConn"}) << "nothing released under it";
            EXPECT_EQ(zpsim::callsAfterTerminate(), afterTerminate);
        } else {
            EXPECT_EQ(zpsim::callNames(), (std::vector<std::string>{"ZPUSStandardUnicodeRelease", "ZPTerminate"}));
        }
        detach();  // the native has left: an unload now detaches whole
    }
}

// System.exit while threads call natives: the Java VM holds them where they call back into it,
// and the library's unload at exit does not wait for them. The exit takes about as long as one
// with no native running.
TEST(LifecycleExit, SystemExitWhileNativesRunDoesNotWaitForThem) {
    // Starts a separate Java VM, since the exit under test ends its process. Gives the
    // milliseconds from the moment the child prints to its end, or -1 when it printed nothing or
    // ended with an error.
    auto exitMillis = [](int threads) -> long long {
        // The time limit turns a child that hangs at exit into a non-zero status, and so into -1,
        // instead of blocking the test run.
        std::string command = std::string("timeout 120 env ") + JKRP_TEST_JAVA_ENV + JKRP_TEST_JAVA +
                              " -Xcheck:jni -cp " + JKRP_TEST_CLASS_PATH +
                              " -Djava.library.path=" + JKRP_TEST_LIBRARY_PATH + " jkrptest.ExitWhileCalling " +
                              std::to_string(threads) + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return -1;
        char line[64] = {};
        bool printed = fgets(line, sizeof line, pipe) != nullptr;
        // Waits for the child to end, so the time taken right after it marks the end of the exit.
        int status = pclose(pipe);
        auto ended =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        if (!printed || status != 0) return -1;
        // The child prints wall-clock milliseconds since the epoch, hence system_clock on this
        // side too. A printed 5000 and an end at 5350 give 350.
        return ended - std::stoll(line);
    };
    long long without = exitMillis(0);
    long long with16 = exitMillis(16);
    ASSERT_GE(without, 0);
    ASSERT_GE(with16, 0);
    std::printf("System.exit: %lld ms with no native running, %lld ms with 16 threads calling\n", without, with16);
    // The run without callers sets the scale for the machine: if it took 300 ms, the run with 16
    // threads has to stay under 900.
    EXPECT_LT(with16, without + 600);
}

// Java threads call natives of several shapes (a String in, ints only, a String out, a directory
// context made and freed) while the library detaches and attaches again a thousand times (as at
// exit, when detach runs with other threads still inside natives), with either text back-end.
// Detach waits for the natives inside to leave, so the client is never called between its
// termination and the next initialisation; a native that comes later refuses with the exception.
TEST_F(Lifecycle, NoClientCallBetweenTerminateAndTheNextInitialiseUnderLoad) {
    JNIEnv* e = jt::env();
    jt::NativeMethod setPref = jt::staticMethod(jt::kClx, "ZPCSetPrefServerName");
    jt::NativeMethod setPrimary = jt::staticMethod(jt::kClx, "ZPCSetPrimConn");
    jt::NativeMethod volumeName = jt::staticMethod(jt::kCal, "ZPGetVolumeName");
    jt::NativeMethod createContext = jt::staticMethod(jt::kClx, "ZPDSCreateContextHandle");
    jt::NativeMethod freeContext = jt::staticMethod(jt::kClx, "ZPDSFreeContext");
    // Local references are valid only in the thread that made them, so the classes shared with the
    // callers are made global. Method IDs need no such step.
    auto clx = static_cast<jclass>(e->NewGlobalRef(setPref.cls));
    auto cal = static_cast<jclass>(e->NewGlobalRef(volumeName.cls));
    jclass localState = e->FindClass("java/lang/IllegalStateException");
    auto illegalState = static_cast<jclass>(e->NewGlobalRef(localState));
    e->DeleteLocalRef(localState);

    // The gate's two orderings: the process barrier where the system has it, and seq_cst alone.
    for (bool tables : {false, true}) {
        bool symmetric = tables;
        SCOPED_TRACE(tables ? "tables, symmetric gate" : "standard, the gate's mode where the system has the barrier");
        // Detached before the simulator is reset and the gate's mode is changed, so neither
        // happens under a running attach; the attach below then picks both up.
        detach();
        zpsim::reset();
        // Stays in force, unlike a single scripted return, because the attach of every cycle below
        // initialises text again.
        if (tables) zpsim::always(ZPUSStandardUnicodeInit, [] { return ZP_ERR_STANDARD_UNICODE_ABSENT; });
        jkrp::gate::forceSymmetric(symmetric);
        attach();
        ASSERT_EQ(attachState().textBackEnd, tables ? JKRP_TEXT_TABLES : JKRP_TEXT_STANDARD);
        // The asymmetric mode is expected only where it was not switched off and the system offers
        // the barrier, so the test also holds on systems without it.
        EXPECT_EQ(jkrp::gate::asymmetric(), !symmetric && processBarrierAvailable());
        jobject holder = jt::intHolder(0);
        ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, holder), 0);
        jint conn = jt::intValue(holder);
        size_t afterTerminate = zpsim::callsAfterTerminate();

        std::atomic<bool> stop{false};
        std::atomic<long> ran{0}, refused{0}, other{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                JNIEnv* te = nullptr;
                jt::vm()->AttachCurrentThread(reinterpret_cast<void**>(&te), nullptr);
                // Made once, before the loop: the thread does not return to Java between calls, so
                // local references made in each round would pile up until it detaches.
                jstring name = te->NewStringUTF("ZEPHRA1");
                jobjectArray volume = te->NewObjectArray(1, te->FindClass("java/lang/String"), nullptr);
                jintArray first = te->NewIntArray(1), context = te->NewIntArray(1);
                // Counts one outcome: a return, the refusal, or anything else.
                auto outcome = [&] {
                    jthrowable thrown = te->ExceptionOccurred();
                    if (thrown == nullptr) {
                        ++ran;
                        return true;
                    }
                    // Cleared before the exception is examined, since JNI allows few calls while
                    // one is pending. The thrown object stays reachable through the local
                    // reference.
                    te->ExceptionClear();
                    bool isRefusal = false;
                    if (te->IsInstanceOf(thrown, illegalState)) {
                        jclass throwable = te->FindClass("java/lang/Throwable");
                        jmethodID getMessage = te->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;");
                        auto message = static_cast<jstring>(te->CallObjectMethod(thrown, getMessage));
                        if (te->ExceptionCheck()) te->ExceptionClear();
                        const char* chars = message ? te->GetStringUTFChars(message, nullptr) : nullptr;
                        // The type alone is not enough: an IllegalStateException with another
                        // message, such as one for a failed initialisation, counts as other and
                        // fails the test.
                        isRefusal = chars != nullptr && std::string(chars) == kDetached;
                        if (chars != nullptr) te->ReleaseStringUTFChars(message, chars);
                        te->DeleteLocalRef(message);
                        te->DeleteLocalRef(throwable);
                    }
                    te->DeleteLocalRef(thrown);
                    ++(isRefusal ? refused : other);
                    return false;
                };
                // Starting at the thread's own number spreads the threads over the four shapes:
                // thread 0 begins with the String argument, thread 3 with the context.
                for (int round = t; !stop.load(); ++round) {
                    switch (round % 4) {
                    case 0: te->CallStaticIntMethod(clx, setPref.id, name); break;
                    case 1: te->CallStaticIntMethod(clx, setPrimary.id, conn); break;
                    case 2: te->CallStaticIntMethod(cal, volumeName.id, conn, 0, volume); break;
                    default: {
                        jint rc = te->CallStaticIntMethod(clx, createContext.id, first, context);
                        // The creation is counted here, and continue then goes to the next round
                        // past the outcome call at the end. When a context was made, that later
                        // call counts the freeing instead, which a detach in between may refuse.
                        if (!outcome() || rc != 0) continue;
                        jint made = 0;
                        te->GetIntArrayRegion(context, 0, 1, &made);
                        te->CallStaticIntMethod(clx, freeContext.id, 0, made);
                    }
                    }
                    outcome();
                }
                te->DeleteLocalRef(context);
                te->DeleteLocalRef(first);
                te->DeleteLocalRef(volume);
                te->DeleteLocalRef(name);
                jt::vm()->DetachCurrentThread();
            });
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Runs at least 1000 cycles, then goes on until both a completed call and a refusal were
        // seen, but no longer than five seconds from the start.
        for (int cycle = 0; cycle < 1000 || ((ran == 0 || refused == 0) && std::chrono::steady_clock::now() < deadline);
             ++cycle) {
            detach();
            // Gives the callers a chance to run while detached, and the yield after attach does
            // the same for the attached state; without either, one outcome might hardly occur.
            std::this_thread::yield();
            attach();
            std::this_thread::yield();
            // The log is not examined in this test and would grow with every call of four busy
            // threads.
            zpsim::clearCalls();
        }
        stop = true;
        // The threads use the counters and the connection number by reference, so they must have
        // ended before the totals are read and these variables go out of scope.
        for (auto& t : threads) t.join();
        EXPECT_EQ(zpsim::callsAfterTerminate() - afterTerminate, 0u)
            << "the latest: " << zpsim::lastCallAfterTerminate();
        EXPECT_EQ(other.load(), 0) << ran.load() << " ran, " << refused.load() << " refused";
        // A run in which no call got through, or none was refused, would not have tested the
        // overlap, so both must have happened.
        EXPECT_GT(ran.load(), 0);
        EXPECT_GT(refused.load(), 0);
    }
    // The mode is global to the library; it is put back before the fixture's last attach, so later
    // tests run with the usual gate.
    jkrp::gate::forceSymmetric(false);
    e->DeleteGlobalRef(illegalState);
    e->DeleteGlobalRef(cal);
    e->DeleteGlobalRef(clx);
}

}  // namespace
