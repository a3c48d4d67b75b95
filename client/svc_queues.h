// Job queues: jobs, queue servers, queues (ZPSVC32.DLL).
#pragma once

#include "zpdefs.h"

#pragma pack(push, 1)
// A job's record in its queue. The time fields and the client record area are opaque bytes.
struct ZPQueueJob {
    uint32_t clientStation;
    uint32_t clientTask;
    uint32_t clientId;
    uint32_t targetServerId;
    uint8_t targetExecutionTime[6];
    uint8_t jobEntryTime[6];
    uint32_t jobNumber;
    uint16_t jobType;
    uint16_t jobPosition;
    uint16_t jobControlFlags;
    uint8_t jobFileName[14];
    ZPFILEHANDLE jobFileHandle;
    uint32_t servicingServerStation;
    uint32_t servicingServerTask;
    uint32_t servicingServerId;
    char jobDescription[ZP_JOB_DESCRIPTION_SIZE];  // local text
    uint8_t clientRecordArea[152];
};
#pragma pack(pop)
// The fields add up to 118 + 152 = 270 bytes. The 32-bit members already sit on multiples of four,
// so byte packing matters at the end of the record: with normal alignment the size would be
// rounded up to 272.
ZP_ASSERT_SIZE(ZPQueueJob, 270);
ZP_ASSERT_OFFSET(ZPQueueJob, clientStation, 0);
ZP_ASSERT_OFFSET(ZPQueueJob, clientTask, 4);
ZP_ASSERT_OFFSET(ZPQueueJob, clientId, 8);
ZP_ASSERT_OFFSET(ZPQueueJob, targetServerId, 12);
ZP_ASSERT_OFFSET(ZPQueueJob, targetExecutionTime, 16);
ZP_ASSERT_OFFSET(ZPQueueJob, jobEntryTime, 22);
ZP_ASSERT_OFFSET(ZPQueueJob, jobNumber, 28);
ZP_ASSERT_OFFSET(ZPQueueJob, jobType, 32);
ZP_ASSERT_OFFSET(ZPQueueJob, jobPosition, 34);
ZP_ASSERT_OFFSET(ZPQueueJob, jobControlFlags, 36);
ZP_ASSERT_OFFSET(ZPQueueJob, jobFileName, 38);
ZP_ASSERT_OFFSET(ZPQueueJob, jobFileHandle, 52);
ZP_ASSERT_OFFSET(ZPQueueJob, servicingServerStation, 56);
ZP_ASSERT_OFFSET(ZPQueueJob, servicingServerTask, 60);
ZP_ASSERT_OFFSET(ZPQueueJob, servicingServerId, 64);
ZP_ASSERT_OFFSET(ZPQueueJob, jobDescription, 68);
ZP_ASSERT_OFFSET(ZPQueueJob, clientRecordArea, 118);

// Bounds one reply of ZPGetQueueJobList2. A longer queue has to be read in several calls, moving
// startPosition on between them.
inline constexpr size_t ZP_QUEUE_JOB_LIST_SIZE = 250;

// Read and filled by ZPGetQueueJobList2.
struct ZPQueueJobList {
    // Kept apart from the number of entries in this reply: the total may exceed what jobNumbers
    // can hold, so it must not be used as the loop bound for the array.
    uint32_t totalQueueJobs;
    uint32_t replyQueueJobNumbers;  // job numbers returned in jobNumbers
    // Only the first replyQueueJobNumbers elements belong to the reply. Elements after them carry
    // no job number and should not be read as one.
    uint32_t jobNumbers[ZP_QUEUE_JOB_LIST_SIZE];
};
// Two counts and 250 numbers of four bytes each: 8 + 1000 = 1008. Every member is 32 bits wide, so
// the layout has no gaps and needs no packing.
ZP_ASSERT_SIZE(ZPQueueJobList, 1008);
ZP_ASSERT_OFFSET(ZPQueueJobList, totalQueueJobs, 0);
ZP_ASSERT_OFFSET(ZPQueueJobList, replyQueueJobNumbers, 4);
ZP_ASSERT_OFFSET(ZPQueueJobList, jobNumbers, 8);

// Length of each of the two lists ZPReadQueueCurrentStatus2 fills.
inline constexpr size_t ZP_QUEUE_SERVER_LIST_SIZE = 25;

// The queue codes run without a gap from 0x8970 to 0x8978. Other groups use nearby values, such as
// 0x8980 for volumes, so a new code has to be checked against those too.
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_QUEUE = 0x8970;          // no queue of that ID
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_QUEUE_JOB = 0x8971;      // the queue has no job of that number
// Describes an idle queue, not a broken one, so a queue server can wait and ask again when it gets
// this code.
inline constexpr ZPRESULT ZP_ERR_NO_QUEUE_JOB_READY = 0x8972;    // nothing to service
// One code stands for two limits, jobs and servers. The caller tells them apart by the call it
// made: adding a job or attaching a server.
inline constexpr ZPRESULT ZP_ERR_QUEUE_FULL = 0x8973;             // the queue holds all the jobs or servers it can
// Attachment belongs to the connection, so a server has to attach and service jobs through the
// same conn value.
inline constexpr ZPRESULT ZP_ERR_QUEUE_SERVER_NOT_ATTACHED = 0x8974;  // the connection is not attached as a queue server
inline constexpr ZPRESULT ZP_ERR_QUEUE_EXISTS = 0x8975;           // a queue of that name exists
inline constexpr ZPRESULT ZP_ERR_NO_QUEUE_RIGHTS = 0x8976;        // the caller may not act on the queue or the job
inline constexpr ZPRESULT ZP_ERR_QUEUE_JOB_IN_SERVICE = 0x8977;   // the job is being serviced
inline constexpr ZPRESULT ZP_ERR_BAD_QUEUE_FILE_HANDLE = 0x8978;  // not the job's open file

// Each X entry holds a return type, a name, a parameter list and the matching argument names. The
// parentheses keep each list together as one macro argument despite its commas. Parameter and
// argument names must agree in spelling and order. Notes inside the list use block comments
// because the backslash joins the lines first, and a line comment would then swallow the entries
// after it.
#define ZP_SVC_QUEUE_FUNCTIONS(X)                                                                \
    /* Jobs. The record is read and then filled in by the create and change calls. */           \
    X(ZPRESULT, ZPCreateQueueFile2,                                                              \
      (ZPCONN conn, uint32_t queueId, ZPQueueJob* job, ZPFILEHANDLE* file),                      \
      (conn, queueId, job, file))                                                                \
    X(ZPRESULT, ZPChangeQueueJobEntry2, (ZPCONN conn, uint32_t queueId, ZPQueueJob* job),        \
      (conn, queueId, job))                                                                      \
    X(ZPRESULT, ZPReadQueueJobEntry2,                                                            \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPQueueJob* job),                      \
      (conn, queueId, jobNumber, job))                                                           \
    X(ZPRESULT, ZPCloseFileAndStartQueueJob2,                                                    \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPFILEHANDLE file),                    \
      (conn, queueId, jobNumber, file))                                                          \
    X(ZPRESULT, ZPCloseFileAndAbortQueueJob2,                                                    \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPFILEHANDLE file),                    \
      (conn, queueId, jobNumber, file))                                                          \
    X(ZPRESULT, ZPRemoveJobFromQueue2, (ZPCONN conn, uint32_t queueId, uint32_t jobNumber),      \
      (conn, queueId, jobNumber))                                                                \
    X(ZPRESULT, ZPChangeQueueJobPosition2,                                                       \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, uint32_t position),                    \
      (conn, queueId, jobNumber, position))                                                      \
    X(ZPRESULT, ZPGetQueueJobFileSize2,                                                          \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, uint32_t* size),                       \
      (conn, queueId, jobNumber, size))                                                          \
    X(ZPRESULT, ZPGetQueueJobList2,                                                              \
      (ZPCONN conn, uint32_t queueId, uint32_t startPosition, ZPQueueJobList* list),             \
      (conn, queueId, startPosition, list))                                                      \
    /* Queue servers. */                                                                         \
    X(ZPRESULT, ZPAttachQueueServerToQueue, (ZPCONN conn, uint32_t queueId), (conn, queueId))    \
    X(ZPRESULT, ZPDetachQueueServerFromQueue, (ZPCONN conn, uint32_t queueId), (conn, queueId))  \
    X(ZPRESULT, ZPServiceQueueJob2,                                                              \
      (ZPCONN conn, uint32_t queueId, uint32_t jobType, ZPQueueJob* job, ZPFILEHANDLE* file),    \
      (conn, queueId, jobType, job, file))                                                       \
    X(ZPRESULT, ZPChangeToClientRights2, (ZPCONN conn, uint32_t queueId, uint32_t jobNumber),    \
      (conn, queueId, jobNumber))                                                                \
    X(ZPRESULT, ZPFinishServicingQueueJob2,                                                      \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, uint32_t charge),                      \
      (conn, queueId, jobNumber, charge))                                                        \
    X(ZPRESULT, ZPAbortServicingQueueJob2,                                                       \
      (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPFILEHANDLE file),                    \
      (conn, queueId, jobNumber, file))                                                          \
    /* Queues. serverIds and serverConnections: ZP_QUEUE_SERVER_LIST_SIZE values each. */        \
    X(ZPRESULT, ZPCreateQueue,                                                                   \
      (ZPCONN conn, const char* name, uint32_t queueType, ZPDIRHANDLE dirHandle,                 \
       const char* path, uint32_t* queueId),                                                     \
      (conn, name, queueType, dirHandle, path, queueId))                                         \
    X(ZPRESULT, ZPDestroyQueue, (ZPCONN conn, uint32_t queueId), (conn, queueId))                \
    X(ZPRESULT, ZPSetQueueCurrentStatus2, (ZPCONN conn, uint32_t queueId, uint32_t status),      \
      (conn, queueId, status))                                                                   \
    X(ZPRESULT, ZPReadQueueCurrentStatus2,                                                       \
      (ZPCONN conn, uint32_t queueId, uint32_t* status, uint32_t* entryCount,                    \
       uint32_t* serverCount, uint32_t* serverIds, uint32_t* serverConnections),                 \
      (conn, queueId, status, entryCount, serverCount, serverIds, serverConnections))

// The list macro is passed by name, so it and the types it mentions must be declared above. The
// entries form two paths. A client creates a job with its file, then closes the file to start or
// abort the job. A queue server attaches, takes a job with ZPServiceQueueJob2, finishes or aborts
// it by job number, and detaches when done.
ZP_DECLARE_FUNCTIONS(ZP_SVC_QUEUE_FUNCTIONS)
