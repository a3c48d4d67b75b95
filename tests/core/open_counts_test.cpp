// What the client makes is never lost to an output Java cannot take: a native whose result
// array, holder or record cannot receive what the client would make throws before the call,
// or gives back what the client made, so the world holds open what it held before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jvm.h"
#include "svc_entries.h"
#include "zpsim.h"

namespace {

// Makes Java-side native calls against the simulated client and compares the world's counts of
// open resources before and after them. The fixture builds a world with one connection and one
// directory context, and the case lambdas read those two handles from it when they run. The first
// test runs a table of calls whose outputs cannot be filled and expects unchanged counts, and the
// second expects no client call at all. The third makes and releases resources to show that the
// counts really move. A failed call leaves its Java exception to be fetched with takeException
// before the next case.
constexpr const char* kQueueJob = "com/tarvex/service/file/zp/QueueJob";
constexpr jint kUser = 1, kPrintQueue = 3;
constexpr jint kUnread = 0;

// Suits the natives of kCal that give an int; freePtr gives nothing and is called through
// jt::call<void> instead. The arguments' types are deduced, so each must already have the type the
// native expects.
jint cal(jt::CalName method, auto... args) { return jt::call<jint>(jt::kCal, method, args...); }

// A bare Object has no setValue method, so a native that stores its result through a holder ends
// in NoSuchMethodError.
jobject plainObject() { return jt::make("java/lang/Object"); }

class OpenCounts : public ::testing::Test {
public:
    // Both are replaced by each fresh(), and the reset in it makes earlier values worthless, so
    // they have to be read at call time and not copied beforehand.
    jint conn = 0, context = 0;

    void SetUp() override { fresh(); }
    void TearDown() override { zpsim::reset(); }

    // A world of its own: ZEPHRA2 (with its unmounted ARCHIVE) as SUPERVISOR, and a directory
    // context.
    void fresh() {
        // The reset comes first because it drops connections and anything else an earlier case
        // left, so the counts start from the same point each time. ASSERT macros return from the
        // function they stand in, which is why this one has to stay void.
        zpsim::reset();
        jobject handle = jt::intHolder(-1);
        ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA2"), 0, 0, handle), 0);
        conn = jt::intValue(handle);
        ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), kUser, jt::str("")), 0);
        // The new context comes back in element 0 of the second array.
        jintArray unused = jt::intArray({0}), made = jt::intArray({0});
        ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", unused, made), 0);
        context = jt::intsOf(made)[0];
    }

    // Gives the queue's id, or the holder's initial -1 if the native wrote none. It returns a
    // value, so it can use EXPECT but not ASSERT.
    jint createQueue() {
        jobject id = jt::intHolder(-1);
        EXPECT_EQ(cal("ZPCreateQueue", conn, jt::str("PRINTQ"), kPrintQueue, 0, jt::str("SYS:SYSTEM/PRINTQ"), id), 0);
        return jt::intValue(id);
    }
    static jobject job() {
        // The 5 given to the constructor recurs as the third argument of the ZPServiceQueueJob2
        // cases.
        return jt::make(kQueueJob, "(ILjava/lang/String;)V", {jt::jv(5), jt::jv(jt::str("report"))});
    }
    // A queue with one job started and this connection attached as its server.
    jint queueWithReadyJob() {
        // The order matters: creating the job's file writes the job number into the submitted
        // record, and closing that file needs the number. The close also brings the file count
        // back down, so a case that calls this after its first count sees no difference from the
        // setup itself.
        jint queue = createQueue();
        jobject submitted = job();
        jobject file = jt::intHolder(-1);
        EXPECT_EQ(cal("ZPCreateQueueFile2", conn, queue, submitted, file), 0);
        EXPECT_EQ(cal("ZPCloseFileAndStartQueueJob2", conn, queue, jt::callInt(submitted, "getJobNumber"),
                      jt::intValue(file)),
                  0);
        EXPECT_EQ(cal("ZPAttachQueueServerToQueue", conn, queue), 0);
        return queue;
    }
};

// The call takes the fixture as a parameter because the table is built once, while fresh()
// replaces the handles before each case.
struct Case {
    const char* name;
    std::function<jint(OpenCounts&)> call;
    const char* exception;
};

TEST_F(OpenCounts, AnOutputJavaCannotTakeLeavesTheWorldHoldingWhatItHeld) {
    const char* npe = "java.lang.NullPointerException";
    const char* empty = "java.lang.ArrayIndexOutOfBoundsException";
    const char* noSetter = "java.lang.NoSuchMethodError";
    const char* oom = "java.lang.OutOfMemoryError";
    const std::vector<Case> cases = {
        {"a file created for a null handle array",
         [](OpenCounts& t) {
             // The braces give the constant the type jint, which matters because cal deduces its
             // argument types from what it is passed.
             return cal("ZPOpenCreateNSEntry", t.conn, 0, jt::str("SYS:PUBLIC\\NEW.TXT"), 0, jint{ZP_OPEN_CREATE}, 0, 0,
                        0, nullptr);
         },
         npe},
        {"a file created for an empty handle array",
         [](OpenCounts& t) {
             return cal("ZPOpenCreateNSEntry", t.conn, 0, jt::str("SYS:PUBLIC\\NEW.TXT"), 0, jint{ZP_OPEN_CREATE}, 0, 0,
                        0, jt::intArray({}));
         },
         empty},
        {"a file opened for an empty handle array",
         [](OpenCounts& t) {
             return cal("ZPOpenNSEntry", t.conn, 0, 0, 0, jt::str("SYS:PUBLIC\\README.TXT"), jint{ZP_OPEN_EXISTING}, 0,
                        0, 0, jt::intArray({}));
         },
         empty},
        {"a semaphore opened for an empty handle array",
         [](OpenCounts& t) { return cal("ZPOpenSemaphore", t.conn, jt::str("JOBS"), 1, jt::intArray({}), nullptr); },
         empty},
        {"a semaphore opened for an empty open-count array",
         [](OpenCounts& t) { return cal("ZPOpenSemaphore", t.conn, jt::str("JOBS"), 1, nullptr, jt::intArray({})); },
         empty},
        {"a name enumeration begun for a holder without setValue",
         [](OpenCounts& t) { return cal("ZPGetObjectNamesBeginA", t.conn, plainObject()); }, noSetter},
        {"a volume mounted for an empty number array",
         [](OpenCounts& t) { return cal("ZPSMMountVolume", t.conn, jt::str("ARCHIVE"), jt::intArray({})); }, empty},
        {"a connection opened for a null holder",
         [](OpenCounts&) {
             // ZEPHRA3 is not the server the fixture is connected to. The last test shows that
             // opening it raises the connection count by one, so a connection left open here would
             // be seen.
             return jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA3"), 0, 0, nullptr);
         },
         npe},
        {"a connection opened for a holder without setValue",
         [](OpenCounts&) {
             return jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA3"), 0, 0, plainObject());
         },
         noSetter},
        {"a directory server's connection opened for a null holder",
         [](OpenCounts& t) {
             return jt::call<jint>(jt::kNet, "ZPDSOpenConnToArborServer", kUnread, t.context,
                                   jt::str("CN=ZEPHRA3.O=Zephra"), nullptr);
         },
         npe},
        {"a connection opened to resolve a name, for a holder without setValue",
         [](OpenCounts& t) {
             return jt::call<jint>(jt::kNet, "ZPDSResolveName", kUnread, t.context, jt::str("CN=Admin.O=Zephra"),
                                   plainObject(), nullptr);
         },
         noSetter},
        {"a filter cursor made for a holder without setValue",
         [](OpenCounts&) { return jt::call<jint>(jt::kNet, "ZPDSAllocFilter", plainObject()); }, noSetter},
        {"a job file opened for a holder without setValue",
         [](OpenCounts& t) { return cal("ZPCreateQueueFile2", t.conn, t.createQueue(), job(), plainObject()); },
         noSetter},
        {"a job file opened when its record cannot be written back",
         [](OpenCounts& t) {
             // The queue is made before the hook is set, so the forced failure meets only the call
             // being tested. The hook object ends with the lambda, before the exception is read
             // and the world is counted again.
             jint queue = t.createQueue();
             jt::JniHooks hooks;
             hooks.failNewByteArray();
             return cal("ZPCreateQueueFile2", t.conn, queue, job(), jt::intHolder(-1));
         },
         oom},
        {"a job taken into service for a holder without setValue",
         [](OpenCounts& t) {
             // The queue and its job are prepared while the arguments are built, which is after
             // the first count was taken. Since that setup leaves no file open, only the job taken
             // into service could change the counts.
             return cal("ZPServiceQueueJob2", t.conn, t.queueWithReadyJob(), 5, job(), plainObject());
         },
         noSetter},
        {"a job taken into service when its record cannot be written back",
         [](OpenCounts& t) {
             // The record and the holder are also made ahead of the hook, so no preparation can
             // fail in place of the native.
             jint queue = t.queueWithReadyJob();
             jobject taken = job(), file = jt::intHolder(-1);
             jt::JniHooks hooks;
             hooks.failNewByteArray();
             return cal("ZPServiceQueueJob2", t.conn, queue, 5, taken, file);
         },
         oom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();  // what one case leaves cannot hide what the next one does
        // Counted after fresh(), so the fixture's own connection and context are in both snapshots
        // and cancel out.
        zpsim::OpenCounts before = zpsim::openCounts();
        c.call(*this);  // the code behind an exception never reaches Java
        // The exception is taken before anything else uses Java, because JNI permits very few
        // calls while one is pending.
        EXPECT_EQ(jt::takeException().className, c.exception);
        // A queue the case makes is no open resource; a job's file or a job in service is.
        zpsim::OpenCounts after = zpsim::openCounts();
        // Compared with == inside EXPECT_TRUE so that a failure prints both snapshots through
        // describe.
        EXPECT_TRUE(after == before) << "before: " << zpsim::describe(before) << "\nafter:  " << zpsim::describe(after);
    }
}

// A native whose call moves the client along (an enumeration, a read position, an iterator)
// checks its outputs before that call: the client is never asked.
TEST_F(OpenCounts, AnOutputJavaCannotTakeStopsAMovingCallBeforeTheClient) {
    // The enumeration, the handle and the find structure are real ones, so that the unusable
    // output is what stops each call and not a bad input.
    jobject names = jt::intHolder(0);
    ASSERT_EQ(cal("ZPGetObjectNamesBeginA", conn, names), 0);
    jint handle = cal("allocEAHandle"), find = cal("allocEAFFStruct");
    ASSERT_NE(handle, 0);
    ASSERT_NE(find, 0);
    // The client name serves both as the trace text and as the key for callCount, so it has to be
    // spelled exactly as the call is recorded. The lambdas capture the test's locals by reference
    // and must not outlive it.
    struct Moving {
        const char* client;
        std::function<jint()> call;
        const char* exception;
    };
    const char* npe = "java.lang.NullPointerException";
    const char* empty = "java.lang.ArrayIndexOutOfBoundsException";
    const std::vector<Moving> cases = {
        {"ZPGetObjectNamesNextA", [&] { return cal("ZPGetObjectNamesNextA", names, jt::intHolder(64), nullptr); }, npe},
        {"ZPReadEA",
         [&] {
             // The first output array has room and only the last is empty, so the native has to
             // look at both before it reads.
             return cal("ZPReadEA", handle, jt::byteArray(std::vector<uint8_t>(8)), 0, 8, jt::intArray({0}),
                        jt::intArray({}));
         },
         empty},
        {"ZPWriteEA",
         [&] {
             return cal("ZPWriteEA", handle, 4, jt::byteArray({1, 2, 3, 4}), 0, 4, jt::intArray({}));
         },
         empty},
        {"ZPFindFirstEA",
         [&] { return cal("ZPFindFirstEA", conn, 0, jt::str("SYS:PUBLIC"), 0, find, handle, nullptr); }, npe},
        {"ZPFindNextEA", [&] { return cal("ZPFindNextEA", find, handle, nullptr); }, npe},
        {"ZPDSItrSkip", [] { return jt::call<jint>(jt::kNet, "ZPDSItrSkip", 0x7001, 1, 0, jt::intArray({})); }, empty},
    };
    for (const Moving& c : cases) {
        SCOPED_TRACE(c.client);
        // Drops the calls recorded by the setup above and by the previous case, so the zero below
        // speaks for this call alone.
        zpsim::clearCalls();
        c.call();  // the code behind an exception never reaches Java
        EXPECT_EQ(jt::takeException().className, c.exception);
        // The std::string selects the lookup by name; elsewhere callCount is given the client
        // function itself.
        EXPECT_EQ(zpsim::callCount(std::string(c.client)), 0u);
    }
    // Freed only after the loop, because several cases share the handle and both find cases share
    // the structure.
    jt::call<void>(jt::kCal, "freePtr", handle);
    jt::call<void>(jt::kCal, "freePtr", find);
}

// The counts see what is made and what is given back, so that a test of the above can fail.
TEST_F(OpenCounts, EachCountFollowsWhatTheWorldMakesAndReleases) {
    // Connections and contexts have known values from the fixture; the other counts are compared
    // relative to this snapshot.
    zpsim::OpenCounts start = zpsim::openCounts();
    EXPECT_EQ(start.connections, 1u);
    EXPECT_EQ(start.contexts, 1u);

    jintArray semaphore = jt::intArray({0});
    // A null open-count array is accepted and simply gets nothing, whereas the first test shows
    // that an empty one throws.
    ASSERT_EQ(cal("ZPOpenSemaphore", conn, jt::str("JOBS"), 1, semaphore, nullptr), 0);
    jintArray file = jt::intArray({0});
    ASSERT_EQ(
        cal("ZPOpenNSEntry", conn, 0, 0, 0, jt::str("SYS:PUBLIC\\README.TXT"), jint{ZP_OPEN_EXISTING}, 0, 0, 0, file),
        0);
    jobject names = jt::intHolder(0);
    ASSERT_EQ(cal("ZPGetObjectNamesBeginA", conn, names), 0);
    ASSERT_EQ(cal("ZPSMMountVolume", conn, jt::str("ARCHIVE"), nullptr), 0);
    jobject other = jt::intHolder(0);
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA3"), 0, 0, other), 0);
    jobject cursor = jt::intHolder(0);
    ASSERT_EQ(jt::call<jint>(jt::kNet, "ZPDSAllocFilter", cursor), 0);

    // One resource of each kind has been made by now, so each count below must be exactly one
    // higher than at the start.
    zpsim::OpenCounts made = zpsim::openCounts();
    EXPECT_EQ(made.semaphores, start.semaphores + 1);
    EXPECT_EQ(made.files, start.files + 1);
    EXPECT_EQ(made.enumerations, start.enumerations + 1);
    EXPECT_EQ(made.mounts, start.mounts + 1);
    EXPECT_EQ(made.connections, start.connections + 1);
    EXPECT_EQ(made.filters, start.filters + 1);

    EXPECT_EQ(cal("ZPCloseSemaphore", conn, jt::intsOf(semaphore)[0]), 0);
    EXPECT_EQ(cal("ZPGetObjectNamesEndA", names), 0);
    EXPECT_EQ(cal("ZPSMDismountVolumeByName", conn, jt::str("ARCHIVE")), 0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCCloseConn", jt::intValue(other)), 0);
    // Files and filters are compared with the higher snapshot, because nothing above released
    // them; the reset in TearDown clears them away.
    zpsim::OpenCounts released = zpsim::openCounts();
    EXPECT_EQ(released.semaphores, start.semaphores);
    EXPECT_EQ(released.enumerations, start.enumerations);
    EXPECT_EQ(released.mounts, start.mounts);
    EXPECT_EQ(released.connections, start.connections);
    EXPECT_EQ(released.files, made.files) << "an entry's file is Java's to close";
    EXPECT_EQ(released.filters, made.filters) << "a cursor goes with the buffer it is put into";
}

}  // namespace
