// The queue natives against the client double: the 270-byte job record to and from Java queue
// job objects, job lists, status lists and the pass-through natives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "bindery_fixture.h"
#include "conn_connections.h"
#include "jvm.h"
#include "svc_queues.h"
#include "zpsim.h"
#include "zptext.h"

using namespace caltest;

namespace {

// Adds nothing to BinderyTest. A test here usually scripts one client function with zpsim::on or
// zpsim::returns, calls the native of the same name through cal, then compares zpsim::lastCall and
// the Java objects with what the script saw or wrote.
class QueueNatives : public BinderyTest {};

// The setter is looked up on the object's runtime class, so the same helper serves any job class
// that has it with the signature (I)V. ExceptionCheck does the check JNI expects after a Java
// call, before DeleteLocalRef.
void setInt(jobject job, const char* setter, jint value) {
    JNIEnv* e = jt::env();
    jclass cls = e->GetObjectClass(job);
    e->CallVoidMethod(job, e->GetMethodID(cls, setter, "(I)V"), value);
    e->ExceptionCheck();
    e->DeleteLocalRef(cls);
}
// The caller gives the signature because GetMethodID matches name and descriptor exactly, and the
// object setters differ: byte arrays need ([B)V, the description a String.
void setObject(jobject job, const char* setter, const char* signature, jobject value) {
    JNIEnv* e = jt::env();
    jclass cls = e->GetObjectClass(job);
    e->CallVoidMethod(job, e->GetMethodID(cls, setter, signature), value);
    e->ExceptionCheck();
    e->DeleteLocalRef(cls);
}
// Values rise by one and wrap at 256. counting(152, 0x60) ends at 0xF7, so it also holds bytes
// above 0x7F, which Java sees as negative.
std::vector<uint8_t> counting(size_t n, uint8_t from) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(from + i);
    return v;
}

// A job object with a distinct value in every field.
jobject filledJob(const char* cls = kRecordingJob) {
    // Job type, position and control flags are not set here and stay as the class made them. A
    // test that depends on one sets it itself, as the first test does with the job type.
    jobject job = jt::make(cls);
    setInt(job, "setClientStation", 0x01020304);
    setInt(job, "setClientTask", 0x05060708);
    setInt(job, "setClientID", 0x0A0B0C0D);
    // A negative int shows that the 32 bits pass unchanged: the record must hold 0xFFFFFFFE.
    setInt(job, "setTargetServerID", -2);
    setObject(job, "setTargetExecutionTime", "([B)V", jt::byteArray(counting(6, 0x10)));
    setObject(job, "setJobEntryTime", "([B)V", jt::byteArray(counting(6, 0x20)));
    setInt(job, "setJobNumber", 77);
    setInt(job, "setJobFileHandle", 0x3003);
    setInt(job, "setServicingServerStation", 11);
    setInt(job, "setServicingServerTask", 12);
    setInt(job, "setServicingServerID", 13);
    setObject(job, "setJobFileName", "([B)V", jt::byteArray(counting(14, 0x41)));
    // The two accented letters lie outside ASCII, so a plain narrowing of the characters would not
    // give the bytes the test expects.
    setObject(job, "setJobDescription", "(Ljava/lang/String;)V", jt::str("report \u00C9t\u00E9"));
    setObject(job, "setClientRecordArea", "([B)V", jt::byteArray(counting(152, 0x60)));
    return job;
}

// A record with a distinct value in every field and no terminator in the description.
ZPQueueJob filledRecord() {
    ZPQueueJob r{};
    r.clientStation = 1, r.clientTask = 2, r.clientId = 3, r.targetServerId = 0xFFFFFFFF;
    for (int i = 0; i < 6; ++i) r.targetExecutionTime[i] = static_cast<uint8_t>(0x10 + i);
    for (int i = 0; i < 6; ++i) r.jobEntryTime[i] = static_cast<uint8_t>(0x20 + i);
    // Values with the top bit set tell sign extension from zero extension. The 32-bit job number
    // must turn negative in Java, while the 16-bit type and position must stay positive, 0x8001
    // and 65535.
    r.jobNumber = 0x80000005, r.jobType = 0x8001, r.jobPosition = 0xFFFF, r.jobControlFlags = 0x0010;
    // Eleven characters, a zero and two more bytes make 14; the literal's own terminator is not
    // copied. The bytes behind the zero show that the name travels as raw bytes and is not cut as
    // a string.
    std::memcpy(r.jobFileName, "00000005.QJ\0\xAA\xBB", 14);
    r.jobFileHandle = 0x3001, r.servicingServerStation = 4, r.servicingServerTask = 5, r.servicingServerId = 6;
    std::memset(r.jobDescription, 'D', sizeof r.jobDescription);
    // The sum wraps: index 127 gives 0xFF, index 128 gives 0, and the last byte, index 151, is
    // 0x17.
    for (int i = 0; i < 152; ++i) r.clientRecordArea[i] = static_cast<uint8_t>(0x80 + i);
    return r;
}

// The lambda holds its own copy of the record, so a temporary such as filledRecord() may be
// passed. It fills the record even when the code is an error, so a native that copied the record
// out in spite of the code would be noticed.
void scriptRead(const ZPQueueJob& record, ZPRESULT code = 0) {
    zpsim::on(ZPReadQueueJobEntry2, [record, code](ZPCONN, uint32_t, uint32_t, ZPQueueJob* job) {
        *job = record;
        return code;
    });
}

std::string callsOf(jobject recording) { return textFrom(recording, "calls"); }
// Empties the log that callsOf reads. The setters used to prepare a recording job are logged too,
// so this has to run after the preparation and before the native.
void forget(jobject recording) {
    JNIEnv* e = jt::env();
    jclass cls = e->GetObjectClass(recording);
    e->CallVoidMethod(recording, e->GetMethodID(cls, "forget", "()V"));
    e->ExceptionCheck();
    e->DeleteLocalRef(cls);
}

// Java to record ----------------------------------------------------------------------------------

TEST_F(QueueNatives, JavaToRecordFillsEveryFieldInTheGetterOrder) {
    jobject job = filledJob();
    setInt(job, "setJobType", 0x12345);  // wider than its 16-bit field
    // Copied out inside the hook, so the checks below do not depend on the native's own record
    // after it has returned.
    ZPQueueJob sent{};
    zpsim::on(ZPChangeQueueJobEntry2, [&](ZPCONN, uint32_t, ZPQueueJob* r) {
        sent = *r;
        return ZP_ERR_NO_SUCH_QUEUE_JOB;
    });
    // From here the log holds just what the native calls, which the comparison at the end of the
    // test relies on.
    forget(job);
    EXPECT_EQ(cal("ZPChangeQueueJobEntry2", 3, 0x1000002, job), ZP_ERR_NO_SUCH_QUEUE_JOB);
    auto c = zpsim::lastCall(ZPChangeQueueJobEntry2);
    EXPECT_EQ(c.i(0), 3);
    EXPECT_EQ(c.i(1), 0x1000002);
    EXPECT_EQ(sent.clientStation, 0x01020304u);
    EXPECT_EQ(sent.clientTask, 0x05060708u);
    EXPECT_EQ(sent.clientId, 0x0A0B0C0Du);
    EXPECT_EQ(sent.targetServerId, 0xFFFFFFFEu);
    EXPECT_EQ(std::vector<uint8_t>(sent.targetExecutionTime, sent.targetExecutionTime + 6), counting(6, 0x10));
    EXPECT_EQ(std::vector<uint8_t>(sent.jobEntryTime, sent.jobEntryTime + 6), counting(6, 0x20));
    EXPECT_EQ(sent.jobNumber, 77u);
    EXPECT_EQ(sent.jobType, 0x2345) << "low 16 bits of 0x12345";
    EXPECT_EQ(std::vector<uint8_t>(sent.jobFileName, sent.jobFileName + 14), counting(14, 0x41));
    EXPECT_EQ(sent.jobFileHandle, 0x3003u);
    EXPECT_EQ(sent.servicingServerStation, 11u);
    EXPECT_EQ(sent.servicingServerTask, 12u);
    EXPECT_EQ(sent.servicingServerId, 13u);
    // U+00C9 becomes 0x90 and U+00E9 becomes 0x82. The letter t is no hex digit, so it ends the
    // first escape.
    EXPECT_STREQ(sent.jobDescription, "report \x90t\x82") << "local text of the code page";
    EXPECT_EQ(std::vector<uint8_t>(sent.clientRecordArea, sent.clientRecordArea + 152), counting(152, 0x60));
    // The whole sequence is compared as one string, so a getter that is added, dropped or moved in
    // the native fails here. The execution time is read before the entry time; the setters in the
    // other direction take these two the other way round.
    EXPECT_EQ(callsOf(job),
              "getClientTask getClientStation getClientID getTargetServerID getTargetExecutionTimeBytes "
              "getJobEntryTimeBytes getJobNumber getJobType getJobPosition getJobControlFlags getJobFileName "
              "getJobFileHandle getServicingServerStation getServicingServerTask getServicingServerID "
              "getJobDescription getClientRecordArea")
        << "and no setter after a failed call";
}

TEST_F(QueueNatives, AGetterThatCannotFeedItsFieldStopsBeforeTheClient) {
    struct Case {
        const char* what;
        jobject job;
        const char* exception;
    };
    // Three ways to fail: the getter does not exist, it returns fewer bytes than the 14 the record
    // needs, or it returns null where a text must be converted. Each one has its own Java
    // exception.
    const Case cases[] = {
        {"no getters at all", jt::make("java/lang/Object"), "java.lang.NoSuchMethodError"},
        {"a file name of 3 bytes", jt::make("jkrptest/QueueJobs$ShortFileName"),
         "java.lang.ArrayIndexOutOfBoundsException"},
        {"a null description", jt::make("jkrptest/QueueJobs$NullDescription"), "java.lang.NullPointerException"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        jobject file = jt::intHolder(-1);
        // The return value is not looked at, since a native that leaves with an exception pending
        // gives its caller no result.
        cal("ZPCreateQueueFile2", 1, 2, k.job, file);
        // The exception is taken first, because reading the holder needs further JNI calls, and
        // these are not allowed while one is pending.
        EXPECT_EQ(jt::takeException().className, k.exception);
        EXPECT_EQ(zpsim::callCount(ZPCreateQueueFile2), 0u);
        // The holder started at -1, a value the native would have replaced had it stored a handle.
        EXPECT_EQ(jt::intValue(file), -1);
    }
}

TEST_F(QueueNatives, ADescriptionThatCannotBeConvertedIsReturnedAsItsCode) {
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
    // Installed before the call so that the string accesses of this one native are counted.
    jt::JniHooks hooks;
    EXPECT_EQ(cal("ZPChangeQueueJobEntry2", 1, 2, filledJob()), ZP_ERR_UNMAPPABLE_CHAR);
    EXPECT_EQ(zpsim::callCount(ZPChangeQueueJobEntry2), 0u);
    // Compares two counts instead of fixed numbers: whatever characters the native took must be
    // given back on the error path as well.
    EXPECT_EQ(hooks.counts().stringCharsReleased, hooks.counts().stringCharsTaken);
}

// Record to Java ----------------------------------------------------------------------------------

TEST_F(QueueNatives, RecordToJavaCallsEverySetterInItsOrderThroughOneReusedArray) {
    const ZPQueueJob record = filledRecord();
    scriptRead(record);
    jobject job = jt::make(kRecordingJob);
    EXPECT_EQ(cal("ZPReadQueueJobEntry2", 1, 0x1000002, 5, job), 0);
    auto c = zpsim::lastCall(ZPReadQueueJobEntry2);
    EXPECT_EQ(c.i(1), 0x1000002);
    EXPECT_EQ(c.i(2), 5);
    EXPECT_EQ(callsOf(job),
              "setClientTask setClientStation setClientID setTargetServerID setJobEntryTime "
              "setTargetExecutionTime setJobNumber setJobType setJobPosition setJobControlFlags setJobFileName "
              "setJobFileHandle setServicingServerStation setServicingServerTask setServicingServerID "
              "setJobDescription setClientRecordArea");
    // These getters run after the log was compared, because a recording job logs them too.
    EXPECT_EQ(jt::callInt(job, "getClientTask"), 2);
    EXPECT_EQ(jt::callInt(job, "getClientStation"), 1);
    EXPECT_EQ(jt::callInt(job, "getTargetServerID"), -1);
    // Bit 31 is set, so the same 32 bits read as a negative jint.
    EXPECT_EQ(jt::callInt(job, "getJobNumber"), static_cast<jint>(0x80000005));
    EXPECT_EQ(jt::callInt(job, "getJobType"), 0x8001);
    EXPECT_EQ(jt::callInt(job, "getJobPosition"), 65535) << "zero-extended, not -1";
    EXPECT_EQ(jt::callInt(job, "getJobControlFlags"), 0x10);
    EXPECT_EQ(jt::callInt(job, "getServicingServerID"), 6);
    EXPECT_EQ(textFrom(job, "getJobDescription"), std::string(50, 'D')) << "an unterminated field is bounded";

    // One 152-byte array for all four byte setters: the field at its start, later bytes kept.
    JNIEnv* e = jt::env();
    jclass cls = e->GetObjectClass(job);
    jmethodID same = e->GetMethodID(cls, "sameArrayGivenToAll", "()Z");
    e->DeleteLocalRef(cls);
    jboolean reused = e->CallBooleanMethod(job, same);
    e->ExceptionCheck();
    EXPECT_TRUE(reused);
    // Gives the content of the array at the moment of one byte setter call: 0 is the entry time, 1
    // the execution time, 2 the file name, 3 the client record area. Such a snapshot is needed
    // because the next field overwrites the shared array.
    auto atCall = [&](jint index) {
        JNIEnv* env = jt::env();
        jclass k = env->GetObjectClass(job);
        jmethodID id = env->GetMethodID(k, "bytesAtCall", "(I)[B");
        env->DeleteLocalRef(k);
        auto array = static_cast<jbyteArray>(env->CallObjectMethod(job, id, index));
        env->ExceptionCheck();
        return jt::bytesOf(array);
    };
    std::vector<uint8_t> entry = atCall(0);
    ASSERT_EQ(entry.size(), 152u);
    // Built up the way the native fills its array: the same vector is overwritten from its start
    // for each field and not cleared in between.
    std::vector<uint8_t> expected(152, 0);
    std::memcpy(expected.data(), record.jobEntryTime, 6);
    EXPECT_EQ(entry, expected) << "the entry time, then zeros";
    // Both times are 6 bytes at offset 0, so the second hides the first completely and bytes 6 to
    // 151 are still zero.
    std::memcpy(expected.data(), record.targetExecutionTime, 6);
    EXPECT_EQ(atCall(1), expected) << "the execution time over it";
    // The name covers bytes 0 to 13; the zeros from byte 14 on remain.
    std::memcpy(expected.data(), record.jobFileName, 14);
    EXPECT_EQ(atCall(2), expected) << "the file name over both";
    std::vector<uint8_t> area(record.clientRecordArea, record.clientRecordArea + 152);
    // This field is as long as the array, so nothing of the earlier fields is left.
    EXPECT_EQ(atCall(3), area);
    // The job class copies what it keeps.
    EXPECT_EQ(bytesFrom(job, "getJobEntryTimeBytes"), counting(6, 0x20));
    // The array held other bytes by the end of the call, so these values are right only if the
    // setters copied the bytes they were given.
    EXPECT_EQ(bytesFrom(job, "getTargetExecutionTimeBytes"), counting(6, 0x10));
    EXPECT_EQ(bytesFrom(job, "getClientRecordArea"), area);
}

TEST_F(QueueNatives, RecordToJavaStopsAtAMissingSetterAfterTheEarlierOnesRan) {
    scriptRead(filledRecord());
    // This class has the first seven setters and lacks setJobType. A native that looked up all its
    // setters before calling the first would leave the log empty and fail here.
    jobject job = jt::make("jkrptest/QueueJobs$SettersUntilJobType");
    cal("ZPReadQueueJobEntry2", 1, 2, 5, job);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    // The log of this class is its toString. The seven values already set are not taken back, so
    // after the exception the caller holds a partly filled job.
    EXPECT_EQ(jt::toString(job),
              "setClientTask setClientStation setClientID setTargetServerID setJobEntryTime "
              "setTargetExecutionTime setJobNumber");
}

TEST_F(QueueNatives, RecordToJavaFailures) {
    // A failed call writes nothing.
    scriptRead(filledRecord(), ZP_ERR_NO_SUCH_QUEUE_JOB);
    // One job serves all three parts. The first two leave its log empty, so the third needs no
    // forget.
    jobject job = jt::make(kRecordingJob);
    EXPECT_EQ(cal("ZPReadQueueJobEntry2", 1, 2, 5, job), ZP_ERR_NO_SUCH_QUEUE_JOB);
    EXPECT_EQ(callsOf(job), "");

    // The shared array cannot be made: no setter runs.
    scriptRead(filledRecord());
    {
        // The scope ends the forced allocation failure before the last part, which needs the array
        // to be made.
        jt::JniHooks hooks;
        hooks.failNewByteArray();
        cal("ZPReadQueueJobEntry2", 1, 2, 5, job);
        EXPECT_EQ(jt::takeException().className, "java.lang.OutOfMemoryError");
    }
    EXPECT_EQ(callsOf(job), "");

    // The description cannot be converted: its code, and the setters after it do not run.
    scriptRead(filledRecord());
    zpsim::returns(ZPUSByteToUnicode, ZP_ERR_INVALID_LOCAL_TEXT);
    EXPECT_EQ(cal("ZPReadQueueJobEntry2", 1, 2, 5, job), ZP_ERR_INVALID_LOCAL_TEXT);
    // setServicingServerID is the last setter before the description and setClientRecordArea the
    // first after it, so the two checks together fix where the native stops.
    EXPECT_EQ(callsOf(job).find("setClientRecordArea"), std::string::npos);
    EXPECT_NE(callsOf(job).find("setServicingServerID"), std::string::npos);
}

// Create and service: the record, then the file handle ---------------------------------------------

TEST_F(QueueNatives, CreateAndServiceWriteTheRecordThenTheFileHandle) {
    // Changes one field and leaves the rest as the native sent it, so the new job number in Java
    // proves that the record is written back after the call.
    zpsim::on(ZPCreateQueueFile2, [](ZPCONN, uint32_t, ZPQueueJob* job, ZPFILEHANDLE* file) {
        job->jobNumber = 41;
        *file = 0x3011;
        return 0;
    });
    jobject job = filledJob(), file = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPCreateQueueFile2", 2, 9, job, file), 0);
    // The recorded argument holds the record as it was on entry, which shows that create sends the
    // job's values and does not start from an empty record.
    EXPECT_EQ(zpsim::lastCall(ZPCreateQueueFile2).as<ZPQueueJob>(2).clientTask, 0x05060708u) << "the record went in";
    EXPECT_EQ(jt::callInt(job, "getJobNumber"), 41);
    EXPECT_EQ(jt::intValue(file), 0x3011);

    ZPQueueJob serviced = filledRecord();
    zpsim::on(ZPServiceQueueJob2, [serviced](ZPCONN, uint32_t, uint32_t, ZPQueueJob* job, ZPFILEHANDLE* f) {
        *job = serviced;
        *f = 0x3012;
        return 0;
    });
    jobject taken = jt::make(caltest::kQueueJob);
    EXPECT_EQ(cal("ZPServiceQueueJob2", 2, 9, 0x10001, taken, file), 0);
    auto c = zpsim::lastCall(ZPServiceQueueJob2);
    // Cut to 16 bits like the record's job type, 0x10001 would arrive as 1.
    EXPECT_EQ(c.i(2), 0x10001) << "the job type as its 32 bits";
    EXPECT_EQ(jt::callInt(taken, "getJobPosition"), 65535);
    EXPECT_EQ(jt::intValue(file), 0x3012);

    // A failed service, or a setter missing, leaves the holder alone.
    zpsim::returns(ZPServiceQueueJob2, ZP_ERR_NO_QUEUE_JOB_READY);
    // A fresh holder, since the one above already holds 0x3012 and could not show that nothing was
    // written.
    jobject untouched = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPServiceQueueJob2", 2, 9, 0xFFFF, taken, untouched), ZP_ERR_NO_QUEUE_JOB_READY);
    // The client succeeds and delivers a handle this time. The holder still reads -1 at the end,
    // so the native stores the handle only after the record's setters have all run.
    zpsim::on(ZPServiceQueueJob2, [serviced](ZPCONN, uint32_t, uint32_t, ZPQueueJob* job, ZPFILEHANDLE* f) {
        *job = serviced;
        *f = 0x3013;
        return 0;
    });
    cal("ZPServiceQueueJob2", 2, 9, 0xFFFF, jt::make("jkrptest/QueueJobs$SettersUntilJobType"), untouched);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intValue(untouched), -1);
}

// Job lists and status lists ----------------------------------------------------------------------

jobject jobList(int total, int count, const std::vector<jint>& numbers) {
    // The array may have any length, and the tests choose it around the 250 numbers of the record:
    // 260, 10 and exactly 250.
    jobject array = jt::intArray(numbers);
    return jt::call<jobject>(kQueueJobs, "listWith", total, count, array);
}

TEST_F(QueueNatives, JobListGoesInThroughItsGettersAndComesBackThroughItsSetters) {
    // Ten numbers more than the record holds, to see what happens to the tail.
    std::vector<jint> numbers(260);
    for (int i = 0; i < 260; ++i) numbers[i] = 1000 + i;
    jobject list = jobList(7, 8, numbers);
    ZPQueueJobList in{};
    zpsim::on(ZPGetQueueJobList2, [&](ZPCONN, uint32_t, uint32_t, ZPQueueJobList* l) {
        in = *l;
        l->totalQueueJobs = 3, l->replyQueueJobNumbers = 2;
        std::fill(std::begin(l->jobNumbers), std::end(l->jobNumbers), 0u);
        // First, second and last slot of the 250; the top bit in the first checks that a large job
        // number keeps its bits.
        l->jobNumbers[0] = 0x80000001, l->jobNumbers[1] = 12, l->jobNumbers[249] = 99;
        return 0;
    });
    // Fetched before the call so that its identity can be compared afterwards: the native must
    // fill the list's existing array and not replace it.
    jobject array = callObject(list, "getJobNumberList", "()[I");
    EXPECT_EQ(cal("ZPGetQueueJobList2", 1, 2, 3, list), 0);
    EXPECT_EQ(zpsim::lastCall(ZPGetQueueJobList2).i(2), 3);
    EXPECT_EQ(in.totalQueueJobs, 7u);
    EXPECT_EQ(in.replyQueueJobNumbers, 8u);
    EXPECT_EQ(in.jobNumbers[0], 1000u);
    // 1000 + 249, the last number that fits; the ten behind it are not sent.
    EXPECT_EQ(in.jobNumbers[249], 1249u);
    EXPECT_EQ(jt::callInt(list, "getTotalQueueJobs"), 3);
    EXPECT_EQ(jt::callInt(list, "getReplyQueueJobNumbers"), 2);
    std::vector<jint> back = jt::intsOf(static_cast<jintArray>(callObject(list, "getJobNumberList", "()[I")));
    EXPECT_TRUE(jt::env()->IsSameObject(array, callObject(list, "getJobNumberList", "()[I"))) << "the same array";
    EXPECT_EQ(back[0], static_cast<jint>(0x80000001));
    EXPECT_EQ(back[1], 12);
    // The reply counts two numbers, yet the third slot was overwritten with zero. The native
    // copies back all 250 slots and not just the counted ones.
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[249], 99);
    EXPECT_EQ(back[250], 1250) << "beyond the 250 numbers untouched";
}

TEST_F(QueueNatives, AJobListArrayShorterThanTheListIsRefusedBeforeTheClient) {
    // The record needs 250 numbers and the list offers 10, so the input copy fails before there is
    // anything to send.
    jobject list = jobList(0, 0, std::vector<jint>(10, 5));
    cal("ZPGetQueueJobList2", 1, 2, 1, list);
    EXPECT_EQ(jt::takeException().className, "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(zpsim::callCount(ZPGetQueueJobList2), 0u);

    zpsim::returns(ZPGetQueueJobList2, ZP_ERR_NO_SUCH_QUEUE);
    // Exactly 250 is enough: the call reaches the client and returns its code.
    jobject full = jobList(4, 4, std::vector<jint>(250, 5));
    EXPECT_EQ(cal("ZPGetQueueJobList2", 1, 2, 1, full), ZP_ERR_NO_SUCH_QUEUE);
    EXPECT_EQ(jt::callInt(full, "getTotalQueueJobs"), 4) << "nothing written on failure";
}

TEST_F(QueueNatives, StatusListsFillAtMost25ValuesOfEachArray) {
    zpsim::on(ZPReadQueueCurrentStatus2, [](ZPCONN, uint32_t, uint32_t* status, uint32_t* entries, uint32_t* servers,
                                            uint32_t* ids, uint32_t* conns) {
        *status = 1, *entries = 2, *servers = 25;
        for (int i = 0; i < 25; ++i) ids[i] = 100 + i, conns[i] = 200 + i;
        return 0;
    });
    // One array shorter and one longer than the 25 values the client writes, so both limits are
    // tested: 10 values go into the first, 25 into the second.
    jintArray ten = jt::intArray(std::vector<jint>(10, -1));
    jintArray forty = jt::intArray(std::vector<jint>(40, -1));
    // Status, entry count and server count are given as plain zeros, and the test looks at none of
    // the three results; only the two arrays are checked.
    EXPECT_EQ(cal("ZPReadQueueCurrentStatus2", 1, 2, 0, 0, 0, ten, forty), 0);
    std::vector<jint> a = jt::intsOf(ten), b = jt::intsOf(forty);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a[i], 100 + i);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(b[i], 200 + i);
    for (int i = 25; i < 40; ++i) EXPECT_EQ(b[i], -1) << "left as it was";

    zpsim::returns(ZPReadQueueCurrentStatus2, ZP_ERR_NO_SUCH_QUEUE);
    jintArray untouched = jt::intArray({-1});
    EXPECT_EQ(cal("ZPReadQueueCurrentStatus2", 1, 2, 0, 0, 0, untouched, untouched), ZP_ERR_NO_SUCH_QUEUE);
    EXPECT_EQ(jt::intsOf(untouched), std::vector<jint>({-1}));
}

// Queues and the pass-through natives -----------------------------------------------------------

TEST_F(QueueNatives, CreateQueueCutsItsNameAndPassesBothTexts) {
    zpsim::on(ZPCreateQueue, [](ZPCONN, const char*, uint32_t, ZPDIRHANDLE, const char*, uint32_t* id) {
        *id = 0x1000009;
        return 0;
    });
    jobject id = jt::intHolder(-1);
    // Both texts exceed their limits: the name has 60 characters and 48 pass, the path has 11 +
    // 300 = 311 and 254 pass. They are shortened without an error.
    std::string longName(60, 'Q'), path = "SYS:QUEUES/" + std::string(300, 'p');
    EXPECT_EQ(cal("ZPCreateQueue", 4, jt::str(longName.c_str()), 3, 0x105, jt::str(path.c_str()), id), 0);
    auto c = zpsim::lastCall(ZPCreateQueue);
    EXPECT_EQ(c.i(0), 4);
    EXPECT_EQ(c.s(1), std::string(48, 'Q'));
    EXPECT_EQ(c.i(2), 3);
    EXPECT_EQ(c.i(3), 5) << "the directory handle's 8 bits";
    EXPECT_EQ(c.s(4), path.substr(0, 254));
    EXPECT_EQ(jt::intValue(id), 0x1000009);

    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);
    jt::JniHooks hooks;
    EXPECT_EQ(cal("ZPCreateQueue", 4, jt::str("Q"), 3, 1, jt::str("SYS:"), id), ZP_ERR_UNMAPPABLE_CHAR);
    // Two region reads and no taken characters: a region is copied into the native's own buffer,
    // so the error path has no string to release.
    EXPECT_EQ(hooks.counts().stringRegionsRead, 2);
    EXPECT_EQ(hooks.counts().stringCharsTaken, 0);
    // The one call is the successful one above; the failed conversion added none.
    EXPECT_EQ(zpsim::callCount(ZPCreateQueue), 1u);
}

TEST_F(QueueNatives, IntegerNativesPassTheirArgumentsInOrder) {
    // The natives differ in their number of arguments and the client functions in type, so each
    // case wraps its call and its lookup in closures of one common shape.
    struct Case {
        const char* native;
        std::function<jint()> call;
        std::function<zpsim::Call()> last;
        std::vector<int64_t> expected;
    };
    // The arguments differ within each case, so two swapped ones are noticed. The -4 is expected
    // as 0xFFFFFFFC because the client sees it as an unsigned 32-bit value.
    const Case cases[] = {
        {"ZPCloseFileAndStartQueueJob2",
         [] { return cal("ZPCloseFileAndStartQueueJob2", 1, 2, 3, 4); },
         [] { return zpsim::lastCall(ZPCloseFileAndStartQueueJob2); },
         {1, 2, 3, 4}},
        {"ZPCloseFileAndAbortQueueJob2",
         [] { return cal("ZPCloseFileAndAbortQueueJob2", 1, 2, 3, 4); },
         [] { return zpsim::lastCall(ZPCloseFileAndAbortQueueJob2); },
         {1, 2, 3, 4}},
        {"ZPRemoveJobFromQueue2",
         [] { return cal("ZPRemoveJobFromQueue2", 1, 2, 3); },
         [] { return zpsim::lastCall(ZPRemoveJobFromQueue2); },
         {1, 2, 3}},
        {"ZPChangeQueueJobPosition2",
         [] { return cal("ZPChangeQueueJobPosition2", 1, 2, 3, 4); },
         [] { return zpsim::lastCall(ZPChangeQueueJobPosition2); },
         {1, 2, 3, 4}},
        {"ZPAttachQueueServerToQueue",
         [] { return cal("ZPAttachQueueServerToQueue", 1, 2); },
         [] { return zpsim::lastCall(ZPAttachQueueServerToQueue); },
         {1, 2}},
        {"ZPDetachQueueServerFromQueue",
         [] { return cal("ZPDetachQueueServerFromQueue", 1, 2); },
         [] { return zpsim::lastCall(ZPDetachQueueServerFromQueue); },
         {1, 2}},
        {"ZPChangeToClientRights2",
         [] { return cal("ZPChangeToClientRights2", 1, 2, 3); },
         [] { return zpsim::lastCall(ZPChangeToClientRights2); },
         {1, 2, 3}},
        {"ZPFinishServicingQueueJob2",
         [] { return cal("ZPFinishServicingQueueJob2", 1, 2, 3, -4); },
         [] { return zpsim::lastCall(ZPFinishServicingQueueJob2); },
         {1, 2, 3, 0xFFFFFFFC}},
        {"ZPAbortServicingQueueJob2",
         [] { return cal("ZPAbortServicingQueueJob2", 1, 2, 3, 4); },
         [] { return zpsim::lastCall(ZPAbortServicingQueueJob2); },
         {1, 2, 3, 4}},
        {"ZPDestroyQueue",
         [] { return cal("ZPDestroyQueue", 1, 2); },
         [] { return zpsim::lastCall(ZPDestroyQueue); },
         {1, 2}},
        {"ZPSetQueueCurrentStatus2",
         [] { return cal("ZPSetQueueCurrentStatus2", 1, 2, 3); },
         [] { return zpsim::lastCall(ZPSetQueueCurrentStatus2); },
         {1, 2, 3}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.native);
        // Connection 1 is not open: the world's code comes back unchanged.
        EXPECT_EQ(k.call(), ZP_ERR_INVALID_CONNECTION);
        // Arguments are recorded even though the call fails, so no connection has to be opened for
        // this test.
        zpsim::Call c = k.last();
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same number.
        ASSERT_EQ(c.args.size(), k.expected.size());
        for (size_t i = 0; i < k.expected.size(); ++i) EXPECT_EQ(c.i(i), k.expected[i]) << i;
    }

    zpsim::on(ZPGetQueueJobFileSize2, [](ZPCONN, uint32_t, uint32_t, uint32_t* size) {
        *size = 0x90000000;
        return 0;
    });
    jobject size = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetQueueJobFileSize2", 1, 2, 3, size), 0);
    EXPECT_EQ(zpsim::lastCall(ZPGetQueueJobFileSize2).i(2), 3);
    // A size above 0x7FFFFFFF reaches Java as a negative int with the same bits.
    EXPECT_EQ(jt::intValue(size), static_cast<jint>(0x90000000));
}

}  // namespace
