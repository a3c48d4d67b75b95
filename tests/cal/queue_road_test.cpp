// Roads through the job queues of the embedded world, without scripts: a queue created, jobs
// submitted, listed, read, changed and moved, serviced by a queue server and finished.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "bindery_fixture.h"
#include "conn_connections.h"
#include "jvm.h"
#include "svc_bindery.h"
#include "svc_queues.h"
#include "zpsim.h"

using namespace caltest;

namespace {

// Gives each test an open connection and a new queue, PRINTQ. The helpers submit, jobNumbers and
// read work on these two members, so they follow a test that logs in as someone else on the same
// connection.
class QueueRoad : public BinderyTest {
protected:
    jint conn = 0, queue = 0;

    // The base setup comes first, before anything is connected. A failed ASSERT here also keeps
    // the test body from running with a queue ID of -1.
    void SetUp() override {
        BinderyTest::SetUp();
        conn = connect();
        jobject id = jt::intHolder(-1);
        ASSERT_EQ(cal("ZPCreateQueue", conn, jt::str("PRINTQ"), kPrintQueue, 0, jt::str("SYS:SYSTEM/PRINTQ"), id), 0);
        queue = jt::intValue(id);
    }

    // A job of the type submitted as a client does: created with its file, then started.
    jobject submit(jint type, const char* description) {
        jobject job = jt::make(kQueueJob, "(ILjava/lang/String;)V", {jt::jv(type), jt::jv(jt::str(description))});
        jobject file = jt::intHolder(-1);
        // Creating fills in the job number and the file handle, and the starting call below needs
        // both. Until that call a queue server cannot take the job.
        EXPECT_EQ(cal("ZPCreateQueueFile2", conn, queue, job, file), 0);
        // The handle comes back twice, in the job and in the holder, and the two must agree.
        EXPECT_EQ(jt::callInt(job, "getJobFileHandle"), jt::intValue(file));
        EXPECT_EQ(
            cal("ZPCloseFileAndStartQueueJob2", conn, queue, jt::callInt(job, "getJobNumber"), jt::intValue(file)), 0);
        return job;
    }

    std::vector<jint> jobNumbers() {
        jobject list = jt::make(kQueueJobList);
        EXPECT_EQ(cal("ZPGetQueueJobList2", conn, queue, 1, list), 0);
        jint count = jt::callInt(list, "getReplyQueueJobNumbers");
        // Equal counts mean that one reply holds the whole queue, so the helper needs no second
        // request.
        EXPECT_EQ(jt::callInt(list, "getTotalQueueJobs"), count);
        std::vector<jint> all = jt::intsOf(static_cast<jintArray>(callObject(list, "getJobNumberList", "()[I")));
        // The array is longer than the list of jobs; only the first count entries are job numbers.
        return std::vector<jint>(all.begin(), all.begin() + count);
    }

    jobject read(jint jobNumber) {
        // A new object for each read, so no value from an earlier read can pass for a result.
        jobject job = jt::make(kQueueJob);
        EXPECT_EQ(cal("ZPReadQueueJobEntry2", conn, queue, jobNumber, job), 0);
        return job;
    }
};

TEST_F(QueueRoad, SubmitListReadMoveServiceAndFinish) {
    // The queue is a bindery object with its directory.
    jobject id = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetObjectID", conn, jt::str("PRINTQ"), kPrintQueue, id), 0);
    EXPECT_EQ(jt::intValue(id), queue);
    jbyteArray directory = jt::byteArray(std::vector<uint8_t>(128));
    EXPECT_EQ(cal("ZPReadPropertyValue", conn, jt::str("PRINTQ"), kPrintQueue, jt::str("Q_DIRECTORY"), 1, directory,
                  jt::intHolder(), nullptr),
              0);
    // The value is padded with zeros to its 128 bytes; building the string from a pointer stops at
    // the first zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(jt::bytesOf(directory).data())), "SYS:SYSTEM/PRINTQ");

    jobject first = submit(5, "first report");
    jobject second = submit(5, "second report");
    jint a = jt::callInt(first, "getJobNumber"), b = jt::callInt(second, "getJobNumber");
    EXPECT_EQ(jt::callInt(first, "getClientID"), 1) << "the supervisor submitted it";
    EXPECT_EQ(jt::callInt(second, "getJobPosition"), 2);
    // The test set no entry time, so these bytes come from the queue.
    EXPECT_NE(bytesFrom(first, "getJobEntryTimeBytes"), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(jobNumbers(), std::vector<jint>({a, b}));

    // Read, changed, moved.
    EXPECT_EQ(textFrom(read(b), "getJobDescription"), "second report");
    // A change sends the whole record, so the entry is read first and one field altered. The job
    // number inside the record tells which job is meant, as the call has no argument for it.
    jobject changed = read(a);
    jt::env()->CallVoidMethod(
        changed,
        jt::env()->GetMethodID(jt::env()->GetObjectClass(changed), "setJobDescription", "(Ljava/lang/String;)V"),
        jt::str(u"first, r\u00E9vis\u00E9"));
    jt::env()->ExceptionCheck();
    EXPECT_EQ(cal("ZPChangeQueueJobEntry2", conn, queue, changed), 0);
    EXPECT_EQ(textFrom(read(a), "getJobDescription"), "first, r\u00E9vis\u00E9");
    EXPECT_EQ(cal("ZPChangeQueueJobPosition2", conn, queue, b, 1), 0);
    EXPECT_EQ(jobNumbers(), std::vector<jint>({b, a}));
    // Moving b to position 1 pushes a from 1 to 2 without a call for a.
    EXPECT_EQ(jt::callInt(read(a), "getJobPosition"), 2);
    jobject size = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetQueueJobFileSize2", conn, queue, a, size), 0);
    // Nothing was written to the file between create and start.
    EXPECT_EQ(jt::intValue(size), 0);

    // A queue server attaches and takes the first job.
    EXPECT_EQ(cal("ZPAttachQueueServerToQueue", conn, queue), 0);
    jintArray ids = jt::intArray(std::vector<jint>(25, -1)), conns = jt::intArray(std::vector<jint>(25, -1));
    EXPECT_EQ(cal("ZPReadQueueCurrentStatus2", conn, queue, 0, 0, 0, ids, conns), 0);
    EXPECT_EQ(jt::intsOf(ids)[0], 1);
    EXPECT_GT(jt::intsOf(conns)[0], 0);
    // Unused slots come back as 0 and not as the -1 they were given, so the reply fills them too.
    EXPECT_EQ(jt::intsOf(ids)[1], 0);

    jobject taken = jt::make(kQueueJob), file = jt::intHolder(-1);
    ASSERT_EQ(cal("ZPServiceQueueJob2", conn, queue, 5, taken, file), 0);
    // Both jobs have type 5 and b was submitted later; it is taken first because of the move
    // above.
    EXPECT_EQ(jt::callInt(taken, "getJobNumber"), b);
    EXPECT_EQ(jt::callInt(taken, "getServicingServerID"), 1);
    EXPECT_EQ(cal("ZPRemoveJobFromQueue2", conn, queue, b), ZP_ERR_QUEUE_JOB_IN_SERVICE);
    EXPECT_EQ(cal("ZPChangeToClientRights2", conn, queue, b), 0);
    EXPECT_EQ(cal("ZPFinishServicingQueueJob2", conn, queue, b, 10), 0);
    EXPECT_EQ(jobNumbers(), std::vector<jint>({a}));

    // Aborted, a job goes back to the queue and is taken again.
    ASSERT_EQ(cal("ZPServiceQueueJob2", conn, queue, 0xFFFF, taken, file), 0);
    EXPECT_EQ(jt::callInt(taken, "getJobNumber"), a);
    // A wrong handle is refused and the job stays in service, so the abort with the right handle
    // still succeeds.
    EXPECT_EQ(cal("ZPAbortServicingQueueJob2", conn, queue, a, jt::intValue(file) + 1), ZP_ERR_BAD_QUEUE_FILE_HANDLE);
    EXPECT_EQ(cal("ZPAbortServicingQueueJob2", conn, queue, a, jt::intValue(file)), 0);
    // The server's mark on the job is gone, which lets the next service call take it again.
    EXPECT_EQ(jt::callInt(read(a), "getServicingServerID"), 0);
    ASSERT_EQ(cal("ZPServiceQueueJob2", conn, queue, 5, taken, file), 0);
    EXPECT_EQ(cal("ZPFinishServicingQueueJob2", conn, queue, a, 0), 0);
    // The last job was finished, so the queue is empty although the server is still attached.
    EXPECT_EQ(cal("ZPServiceQueueJob2", conn, queue, 5, taken, file), ZP_ERR_NO_QUEUE_JOB_READY);

    EXPECT_EQ(cal("ZPDetachQueueServerFromQueue", conn, queue), 0);
    EXPECT_EQ(cal("ZPDetachQueueServerFromQueue", conn, queue), ZP_ERR_QUEUE_SERVER_NOT_ATTACHED);
    EXPECT_EQ(cal("ZPDestroyQueue", conn, queue), 0);
    // Destroying the queue also removes its bindery object, so the name is no longer found.
    EXPECT_EQ(cal("ZPGetObjectID", conn, jt::str("PRINTQ"), kPrintQueue, id), ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(cal("ZPDestroyQueue", conn, queue), ZP_ERR_NO_SUCH_QUEUE);
}

TEST_F(QueueRoad, JobsAbortedOrRemovedLeaveTheQueue) {
    jobject job = jt::make(kQueueJob), file = jt::intHolder(-1);
    ASSERT_EQ(cal("ZPCreateQueueFile2", conn, queue, job, file), 0);
    jint n = jt::callInt(job, "getJobNumber");
    jobject serviced = jt::make(kQueueJob);
    EXPECT_EQ(cal("ZPAttachQueueServerToQueue", conn, queue), 0);
    EXPECT_EQ(cal("ZPServiceQueueJob2", conn, queue, 0xFFFF, serviced, file), ZP_ERR_NO_QUEUE_JOB_READY)
        << "not started yet";
    // The failed service call left the holder alone, so file still has the handle from the create
    // call.
    EXPECT_EQ(cal("ZPCloseFileAndAbortQueueJob2", conn, queue, n, jt::intValue(file) + 1),
              ZP_ERR_BAD_QUEUE_FILE_HANDLE);
    EXPECT_EQ(cal("ZPCloseFileAndAbortQueueJob2", conn, queue, n, jt::intValue(file)), 0);
    EXPECT_EQ(cal("ZPReadQueueJobEntry2", conn, queue, n, job), ZP_ERR_NO_SUCH_QUEUE_JOB);

    // The aborted job is gone, so these two are the only ones in the queue; one is removed and the
    // other must stay.
    jint kept = jt::callInt(submit(1, "kept"), "getJobNumber");
    jint removed = jt::callInt(submit(1, "removed"), "getJobNumber");
    EXPECT_EQ(cal("ZPRemoveJobFromQueue2", conn, queue, removed), 0);
    EXPECT_EQ(jobNumbers(), std::vector<jint>({kept}));
    EXPECT_EQ(cal("ZPSetQueueCurrentStatus2", conn, queue, 1), 0);

    // A connection that is not logged in gets nowhere.
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLogoutFromFileServer", conn), 0);
    EXPECT_EQ(cal("ZPReadQueueJobEntry2", conn, queue, kept, job), ZP_ERR_NOT_LOGGED_IN);
    EXPECT_EQ(cal("ZPCreateQueueFile2", conn, queue, job, file), ZP_ERR_NOT_LOGGED_IN);
}

// The status lists hold 25 servers: the 25th is listed at its place, a 26th is refused until one
// detaches, and then takes the place at the end.
TEST_F(QueueRoad, TheStatusListsHoldTwentyFiveServersEachAtItsPlace) {
    std::vector<jint> conns, ids, numbers;
    for (int i = 0; i < 26; ++i) {
        conns.push_back(i == 0 ? conn : connect(i % 2 ? "GUEST" : "SUPERVISOR"));
        ids.push_back(i % 2 ? 2 : 1);
        jobject number = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCGetConnInfoLong", conns.back(), 0, 5, number), 0);
        numbers.push_back(jt::intValue(number));
    }
    for (int i = 0; i < 25; ++i) ASSERT_EQ(cal("ZPAttachQueueServerToQueue", conns[i], queue), 0) << i;
    EXPECT_EQ(cal("ZPAttachQueueServerToQueue", conns[25], queue), ZP_ERR_QUEUE_FULL);

    auto lists = [&] {
        jintArray idList = jt::intArray(std::vector<jint>(26, -1)),
                  numberList = jt::intArray(std::vector<jint>(26, -1));
        EXPECT_EQ(cal("ZPReadQueueCurrentStatus2", conn, queue, 0, 0, 0, idList, numberList), 0);
        return std::pair{jt::intsOf(idList), jt::intsOf(numberList)};
    };
    auto [listed, numbered] = lists();
    std::vector<jint> wantIds(ids.begin(), ids.begin() + 25), wantNumbers(numbers.begin(), numbers.begin() + 25);
    wantIds.push_back(-1);
    wantNumbers.push_back(-1);
    EXPECT_EQ(listed, wantIds) << "the 26th element is beyond the lists";
    EXPECT_EQ(numbered, wantNumbers);

    ASSERT_EQ(cal("ZPDetachQueueServerFromQueue", conns[3], queue), 0);
    ASSERT_EQ(cal("ZPAttachQueueServerToQueue", conns[25], queue), 0);
    std::tie(listed, numbered) = lists();
    wantIds.erase(wantIds.begin() + 3);
    wantNumbers.erase(wantNumbers.begin() + 3);
    wantIds.insert(wantIds.begin() + 24, ids[25]);
    wantNumbers.insert(wantNumbers.begin() + 24, numbers[25]);
    EXPECT_EQ(listed, wantIds);
    EXPECT_EQ(numbered, wantNumbers);
}

TEST_F(QueueRoad, OnlyTheSupervisorManagesQueues) {
    // The login replaces the supervisor on this connection. The queue was made before it, in
    // SetUp, so the guest has one to work with.
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("GUEST"), kUser, jt::str("")), 0);
    jobject id = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPCreateQueue", conn, jt::str("MINE"), kPrintQueue, 0, jt::str("SYS:"), id), ZP_ERR_NO_QUEUE_RIGHTS);
    EXPECT_EQ(jt::intValue(id), -1);
    EXPECT_EQ(cal("ZPDestroyQueue", conn, queue), ZP_ERR_NO_QUEUE_RIGHTS);
    // Submitting needs no supervisor: create and start both succeed for the guest.
    jint n = jt::callInt(submit(2, "guest job"), "getJobNumber");
    // Refused even for the guest's own job, and although position 1 is where the only job already
    // stands.
    EXPECT_EQ(cal("ZPChangeQueueJobPosition2", conn, queue, n, 1), ZP_ERR_NO_QUEUE_RIGHTS);
    EXPECT_EQ(cal("ZPRemoveJobFromQueue2", conn, queue, n), 0) << "its own job";
}

}  // namespace
