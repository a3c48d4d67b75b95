// Job queues: queues made as bindery objects, jobs created with their file and started, read,
// changed, reordered and removed; queue servers attaching and taking jobs for service, then
// finishing (with a charge) or aborting them.
//
// Clients must be logged in. Creating, destroying and setting the status of a queue, and
// moving jobs, take the supervisor; changing or removing a job takes its client or the
// supervisor.
#include "queues.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bindery.h"
#include "conn_connections.h"
#include "dispatch.h"
#include "filesystem.h"
#include "open_counts.h"
#include "svc_bindery.h"

namespace zpsim::world {

// Built on first use, so it is ready whenever it is first asked for, even during static
// initialization. A pointer to a queue holds only until a queue is added or erased.
std::vector<JobQueue>& queues() {
    static std::vector<JobQueue> all;
    return all;
}

namespace {

// One counter serves both the clients' files and the queue servers' files, so the two kinds never
// share a handle between resets. The first handle given is 0x3001; 0 stays free to mean no file.
ZPFILEHANDLE lastFileHandle = 0x3000;
ZPFILEHANDLE nextFileHandle() { return ++lastFileHandle; }

// The variable exists only to run the registration at start-up: the comma expression calls onReset
// and then yields true.
[[maybe_unused]] const bool queuesReset = (onReset([] {
                                               queues().clear();
                                               lastFileHandle = 0x3000;
                                           }),
                                           true);

constexpr uint16_t kAnyJobType = 0xFFFF;
constexpr uint32_t kAnyServer = 0xFFFFFFFF;
// Equal to the slots of a job list reply, so the numbers of a full queue fit into one
// ZPGetQueueJobList2 call.
constexpr size_t kMaxJobs = ZP_QUEUE_JOB_LIST_SIZE;

// The logged-in caller and the queue on its server.
struct QueueTarget : Caller {
    // Points into queues() and is set whenever code is 0; adding or destroying a queue makes it
    // stale.
    JobQueue* queue = nullptr;
    // Reads the optional without a test, so call it only after queueTarget has returned code 0.
    uint32_t objectId() const { return *connection->loggedInObject; }
};
// Each step runs only when the one before succeeded, and the first failure is left in code for the
// caller to return.
QueueTarget queueTarget(ZPCONN conn, uint32_t queueId) {
    QueueTarget t{caller(conn, true)};
    if (t.code != 0) return t;
    if (!t.connection->loggedInObject) return t.code = ZP_ERR_NOT_LOGGED_IN, t;
    // The server's name is part of the match because servers number their objects independently:
    // the first object created on two servers can have ID 0x01000001 on both. A queue whose
    // bindery object is gone counts as no queue.
    for (auto& q : queues())
        if (q.server == t.server->name && q.id == queueId && t.server->object(queueId) != nullptr) t.queue = &q;
    if (t.queue == nullptr) t.code = ZP_ERR_NO_SUCH_QUEUE;
    return t;
}

// The same, and one of its jobs.
struct JobTarget : QueueTarget {
    // Points into the queue's job vector, so it must not be used after a job is added, removed or
    // moved.
    QueueJobState* job = nullptr;
};
JobTarget jobTarget(ZPCONN conn, uint32_t queueId, uint32_t jobNumber) {
    JobTarget t{queueTarget(conn, queueId)};
    if (t.code != 0) return t;
    for (auto& j : t.queue->jobs)
        if (j.record.jobNumber == jobNumber) t.job = &j;
    if (t.job == nullptr) t.code = ZP_ERR_NO_SUCH_QUEUE_JOB;
    return t;
}

// The queue's directory, made when its parent exists and it does not.
void makeDirectory(ZPCONN conn, JobQueue& q) {
    // Failure is not reported: the queue is still created, with directoryEntry left at 0. A
    // directory that already existed leaves 0 too, so removeDirectory will not delete one the
    // queue did not make.
    std::string last;
    Resolved parent = resolveParent(conn, q.dirHandle, q.path.c_str(), kDosNameSpace, last);
    if (parent.code != 0 || parent.volume->child(parent.entry->number, last, kDosNameSpace) != nullptr) return;
    q.directoryVolume = parent.volume->number;
    q.directoryEntry = parent.volume->add(parent.entry->number, last, true).number;
}

// The directory the queue made goes with it while it is empty.
void removeDirectory(ZPCONN conn, const JobQueue& q) {
    // The entry is looked up afresh because it may have been deleted since the queue was made. A
    // missing file system, volume or entry ends the work quietly.
    ServerFileSystem* fs = fileSystem().of(conn);
    Volume* v = fs && q.directoryEntry != 0 ? fs->volume(q.directoryVolume) : nullptr;
    if (v == nullptr || v->entry(q.directoryEntry) == nullptr || !v->children(q.directoryEntry).empty()) return;
    v->erase(q.directoryEntry);
}

// Needs a job that was found. The clientId compared is the one stored at creation, which
// ZPChangeQueueJobEntry2 does not overwrite.
bool isClientOrSupervisor(const JobTarget& t) { return t.supervisor() || t.job->record.clientId == t.objectId(); }

// Out of service and ready again, its servicing fields cleared.
void backToQueue(QueueJobState& j) {
    // The job keeps its place in the queue, so it is again considered before the jobs behind it.
    // Clearing servicedBy is what lets ZPServiceQueueJob2 pick it again.
    j.servicedBy = 0;
    j.serviceFile = 0;
    j.clientRights = false;
    j.ready = true;
    j.record.servicingServerStation = j.record.servicingServerTask = j.record.servicingServerId = 0;
}

// jobPosition repeats the vector index plus one, so this must follow every erase or move. The cast
// loses nothing while kMaxJobs bounds the queue.
void renumber(JobQueue& q) {
    for (size_t i = 0; i < q.jobs.size(); ++i) q.jobs[i].record.jobPosition = static_cast<uint16_t>(i + 1);
}

// With jobs 5, 6 and 7 at positions 1 to 3, removing 5 leaves 6 at 1 and 7 at 2; the job numbers
// do not change.
void removeJob(JobQueue& q, uint32_t jobNumber) {
    std::erase_if(q.jobs, [jobNumber](const QueueJobState& j) { return j.record.jobNumber == jobNumber; });
    renumber(q);
}

// The job in service by this connection, or ZP_ERR_NO_QUEUE_RIGHTS.
ZPRESULT servicedByCaller(const JobTarget& t, ZPCONN conn) {
    // A job out of service has servicedBy 0, so without the test for 0 a zero connection would
    // match it.
    return t.job->servicedBy == conn && conn != 0 ? 0 : ZP_ERR_NO_QUEUE_RIGHTS;
}

// The entry time of the next job: 6 bytes, year since 1900, month, day, hour, minute, second.
void stampEntryTime(uint8_t* time) {
    // A counter of one second per job stands in for a clock, which keeps the times repeatable.
    static unsigned tick = 0;
    ++tick;
    // The hour stays within 4 to 23. Tick 3725 gives hour 4 + 1 = 5, minute 62 % 60 = 2 and second
    // 5.
    const uint8_t stamp[6] = {126,
                              12,
                              23,
                              static_cast<uint8_t>(4 + tick / 3600 % 20),
                              static_cast<uint8_t>(tick / 60 % 60),
                              static_cast<uint8_t>(tick % 60)};
    std::memcpy(time, stamp, sizeof stamp);
}

}  // namespace

// Jobs --------------------------------------------------------------------------------------------

// The new job keeps the client's target, times, type, flags, description and record area; the
// world fills in the client, entry time, number, position, file name and file handle.
ZPSIM_WORLD(ZPRESULT, ZPCreateQueueFile2, (ZPCONN conn, uint32_t queueId, ZPQueueJob* job, ZPFILEHANDLE* file)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    // Tested before a job number or file handle is taken, so a refused call uses up neither.
    if (t.queue->jobs.size() >= kMaxJobs) return ZP_ERR_QUEUE_FULL;
    QueueJobState state;
    ZPQueueJob& r = state.record;
    // The whole record is copied first and the world's own fields are written over it afterwards;
    // the other way round, the client's values would win.
    r = *job;
    r.clientStation = t.connection->number;
    r.clientTask = 1;
    r.clientId = t.objectId();
    stampEntryTime(r.jobEntryTime);
    // Numbers count up per queue and are not reused after a removal, unlike positions.
    r.jobNumber = t.queue->nextJobNumber++;
    r.jobPosition = static_cast<uint16_t>(t.queue->jobs.size() + 1);
    char fileName[sizeof r.jobFileName] = {};
    // Job 26 becomes "0000001A.QJ". The buffer starts zeroed and is copied in full, so nothing the
    // client left in the field survives.
    std::snprintf(fileName, sizeof fileName, "%08X.QJ", static_cast<unsigned>(r.jobNumber));
    std::memcpy(r.jobFileName, fileName, sizeof fileName);
    r.jobFileHandle = nextFileHandle();
    r.servicingServerStation = r.servicingServerTask = r.servicingServerId = 0;
    // The job joins with its file open and ready false, so it is not served until
    // ZPCloseFileAndStartQueueJob2. r refers to the local state, so it stays valid if the vector
    // reallocates.
    t.queue->jobs.push_back(state);
    *job = r;
    *file = r.jobFileHandle;
    return 0;
}

// The job of the record's number takes its target, times, type, flags, description and record
// area; the record is then the job's.
ZPSIM_WORLD(ZPRESULT, ZPChangeQueueJobEntry2, (ZPCONN conn, uint32_t queueId, ZPQueueJob* job)) {
    // Only the job number is read from the incoming record to find the job.
    JobTarget t = jobTarget(conn, queueId, job->jobNumber);
    if (t.code != 0) return t.code;
    if (!isClientOrSupervisor(t)) return ZP_ERR_NO_QUEUE_RIGHTS;
    // The queue server already holds a copy of the record, which a change now would leave out of
    // date.
    if (t.job->servicedBy != 0) return ZP_ERR_QUEUE_JOB_IN_SERVICE;
    ZPQueueJob& r = t.job->record;
    // Copied field by field, so that the client, entry time, position, file name and handle stay
    // as the world set them.
    r.targetServerId = job->targetServerId;
    std::memcpy(r.targetExecutionTime, job->targetExecutionTime, sizeof r.targetExecutionTime);
    r.jobType = job->jobType;
    r.jobControlFlags = job->jobControlFlags;
    std::memcpy(r.jobDescription, job->jobDescription, sizeof r.jobDescription);
    std::memcpy(r.clientRecordArea, job->clientRecordArea, sizeof r.clientRecordArea);
    *job = r;
    return 0;
}

// The caller gets a copy; for a job in service it includes the servicing station, task and ID.
ZPSIM_WORLD(ZPRESULT, ZPReadQueueJobEntry2, (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPQueueJob* job)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    *job = t.job->record;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCloseFileAndStartQueueJob2,
            (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPFILEHANDLE file)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    // The record keeps its handle after the file is closed, so fileOpen is what refuses a second
    // start with the same handle.
    if (!t.job->fileOpen || file != t.job->record.jobFileHandle) return ZP_ERR_BAD_QUEUE_FILE_HANDLE;
    t.job->fileOpen = false;
    t.job->ready = true;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCloseFileAndAbortQueueJob2,
            (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPFILEHANDLE file)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    // This works only before the job is started, since starting clears fileOpen; later the job
    // leaves through ZPRemoveJobFromQueue2 or by being finished.
    if (!t.job->fileOpen || file != t.job->record.jobFileHandle) return ZP_ERR_BAD_QUEUE_FILE_HANDLE;
    removeJob(*t.queue, jobNumber);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPRemoveJobFromQueue2, (ZPCONN conn, uint32_t queueId, uint32_t jobNumber)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    if (!isClientOrSupervisor(t)) return ZP_ERR_NO_QUEUE_RIGHTS;
    // Even the supervisor must wait until the job is finished, aborted or released by a detach.
    if (t.job->servicedBy != 0) return ZP_ERR_QUEUE_JOB_IN_SERVICE;
    removeJob(*t.queue, jobNumber);
    return 0;
}

// Positions count from 1; one beyond the last moves the job to the end.
ZPSIM_WORLD(ZPRESULT, ZPChangeQueueJobPosition2,
            (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, uint32_t position)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    if (!t.supervisor()) return ZP_ERR_NO_QUEUE_RIGHTS;
    auto& jobs = t.queue->jobs;
    // The upper bound is at least 1, as clamp requires, because jobTarget found a job in the
    // queue. Position 0 is taken as 1.
    size_t to = std::clamp<size_t>(position, 1, jobs.size()) - 1;
    size_t from = static_cast<size_t>(t.job - jobs.data());
    // Copied out before the erase destroys it. The target index then applies to the shortened
    // list: moving A to position 3 in A, B, C, D gives from 0 and to 2, the erase leaves B, C, D,
    // and the insert makes B, C, A, D.
    QueueJobState moved = jobs[from];
    jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(from));
    jobs.insert(jobs.begin() + static_cast<std::ptrdiff_t>(to), moved);
    renumber(*t.queue);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetQueueJobFileSize2, (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, uint32_t* size)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    *size = t.job->fileSize;
    return 0;
}

// The job numbers from a position (0 and 1 both the first), all 250 slots written.
ZPSIM_WORLD(ZPRESULT, ZPGetQueueJobList2,
            (ZPCONN conn, uint32_t queueId, uint32_t startPosition, ZPQueueJobList* list)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    const auto& jobs = t.queue->jobs;
    // With 10 jobs, start position 4 gives from 3 and returns 7 numbers beside the total of 10. A
    // start beyond the last job returns the total and no numbers.
    size_t from = startPosition == 0 ? 0 : size_t{startPosition} - 1;
    // The empty braces zero every slot, so those not filled below read as 0.
    ZPQueueJobList reply{static_cast<uint32_t>(jobs.size()), 0, {}};
    for (size_t i = from; i < jobs.size() && reply.replyQueueJobNumbers < ZP_QUEUE_JOB_LIST_SIZE; ++i)
        reply.jobNumbers[reply.replyQueueJobNumbers++] = jobs[i].record.jobNumber;
    *list = reply;
    return 0;
}

// Queue servers -------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPAttachQueueServerToQueue, (ZPCONN conn, uint32_t queueId)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    auto& servers = t.queue->servers;
    // Attaching again succeeds without a second entry. Attachments go by connection, so one user
    // can attach over two connections.
    if (std::any_of(servers.begin(), servers.end(), [conn](const QueueAttachment& a) { return a.conn == conn; }))
        return 0;
    if (servers.size() >= ZP_QUEUE_SERVER_LIST_SIZE) return ZP_ERR_QUEUE_FULL;
    servers.push_back({t.objectId(), t.connection->number, conn});
    return 0;
}

// Jobs the server still has in service go back to the queue.
ZPSIM_WORLD(ZPRESULT, ZPDetachQueueServerFromQueue, (ZPCONN conn, uint32_t queueId)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    // An erase count of 0 means that this connection was not attached.
    if (std::erase_if(t.queue->servers, [conn](const QueueAttachment& a) { return a.conn == conn; }) == 0)
        return ZP_ERR_QUEUE_SERVER_NOT_ATTACHED;
    // Without this the jobs would stay marked as in service, and ZPServiceQueueJob2 would pass
    // them over for every other server.
    for (auto& j : t.queue->jobs)
        if (j.servicedBy == conn) backToQueue(j);
    return 0;
}

// The first ready job of the type (0xFFFF any) meant for any server or for this one.
ZPSIM_WORLD(ZPRESULT, ZPServiceQueueJob2,
            (ZPCONN conn, uint32_t queueId, uint32_t jobType, ZPQueueJob* job, ZPFILEHANDLE* file)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    const auto& servers = t.queue->servers;
    if (std::none_of(servers.begin(), servers.end(), [conn](const QueueAttachment& a) { return a.conn == conn; }))
        return ZP_ERR_QUEUE_SERVER_NOT_ATTACHED;
    // Cut to 16 bits before the comparison, so 0xFFFFFFFF means any type just as 0xFFFF does.
    uint16_t wanted = static_cast<uint16_t>(jobType);
    // The vector is in position order, so the lowest position that fits wins, and
    // ZPChangeQueueJobPosition2 changes what is served next.
    for (auto& j : t.queue->jobs) {
        ZPQueueJob& r = j.record;
        // ready stays true while a job is in service, so both fields must be tested.
        if (!j.ready || j.servicedBy != 0) continue;
        if (wanted != kAnyJobType && r.jobType != wanted) continue;
        // The target is a bindery object ID, not a connection, so any attached connection logged
        // in as that object may take the job.
        if (r.targetServerId != kAnyServer && r.targetServerId != t.objectId()) continue;
        j.servicedBy = conn;
        // A new handle, different from the client's in the record; ZPAbortServicingQueueJob2
        // expects this one.
        j.serviceFile = nextFileHandle();
        r.servicingServerStation = t.connection->number;
        r.servicingServerTask = 1;
        r.servicingServerId = t.objectId();
        *job = r;
        *file = j.serviceFile;
        return 0;
    }
    return ZP_ERR_NO_QUEUE_JOB_READY;
}

ZPSIM_WORLD(ZPRESULT, ZPChangeToClientRights2, (ZPCONN conn, uint32_t queueId, uint32_t jobNumber)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    if (ZPRESULT rc = servicedByCaller(t, conn)) return rc;
    // The mark lasts as long as the service: backToQueue clears it, and finishing removes the job.
    t.job->clientRights = true;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPFinishServicingQueueJob2,
            (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, uint32_t charge)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    if (ZPRESULT rc = servicedByCaller(t, conn)) return rc;
    // Stored on the queue because the job itself is removed next; each finished job overwrites the
    // charge before it.
    t.queue->lastCharge = charge;
    removeJob(*t.queue, jobNumber);
    return 0;
}

// The job goes back to the queue, ready for service again.
ZPSIM_WORLD(ZPRESULT, ZPAbortServicingQueueJob2,
            (ZPCONN conn, uint32_t queueId, uint32_t jobNumber, ZPFILEHANDLE file)) {
    JobTarget t = jobTarget(conn, queueId, jobNumber);
    if (t.code != 0) return t.code;
    if (ZPRESULT rc = servicedByCaller(t, conn)) return rc;
    // Compared with the handle given for service, so the jobFileHandle in the record is refused.
    if (file != t.job->serviceFile) return ZP_ERR_BAD_QUEUE_FILE_HANDLE;
    backToQueue(*t.job);
    return 0;
}

// Queues ----------------------------------------------------------------------------------------

// The queue's bindery object gets a Q_DIRECTORY item holding the path.
ZPSIM_WORLD(ZPRESULT, ZPCreateQueue,
            (ZPCONN conn, const char* name, uint32_t queueType, ZPDIRHANDLE dirHandle, const char* path,
             uint32_t* queueId)) {
    Caller c = caller(conn);
    if (c.code != 0) return c.code;
    if (!c.supervisor()) return ZP_ERR_NO_QUEUE_RIGHTS;
    if (ZPRESULT rc = checkNewName(name)) return rc;
    uint16_t type = static_cast<uint16_t>(queueType);
    // Only an object of the same type clashes; the name may already belong to another type.
    if (c.server->object(name, type) != nullptr) return ZP_ERR_QUEUE_EXISTS;
    BinderyObject o;
    o.id = c.server->nextObjectId++;
    o.name = upper(name);
    o.type = type;
    o.security = 0x31;
    BinderyProperty directory;
    directory.name = "Q_DIRECTORY";
    directory.security = 0x31;
    std::array<uint8_t, ZP_PROPERTY_SEGMENT_SIZE> segment{};
    std::string text = path ? path : "";
    // At most 127 bytes are copied into the zeroed segment, so the value always ends in a zero. A
    // path of 200 characters is cut here but kept whole in JobQueue::path.
    std::memcpy(segment.data(), text.data(), std::min(text.size(), segment.size() - 1));
    directory.segments.push_back(segment);
    o.properties.push_back(std::move(directory));
    uint32_t id = c.server->addObject(std::move(o)).id;
    JobQueue q;
    q.server = c.server->name;
    q.id = id;
    q.dirHandle = dirHandle;
    q.path = text;
    // Comes after the handle and path are set, which it reads, and before the move, so the volume
    // and entry it records travel with the queue.
    makeDirectory(conn, q);
    queues().push_back(std::move(q));
    *queueId = queues().back().id;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDestroyQueue, (ZPCONN conn, uint32_t queueId)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    if (!t.supervisor()) return ZP_ERR_NO_QUEUE_RIGHTS;
    std::string server = t.server->name;
    // Done while the queue still exists, because its record says which volume and entry to remove.
    removeDirectory(conn, *t.queue);
    t.server->removeObject(queueId);
    // Jobs and attachments go with the queue, so files still open on its jobs stop counting.
    // t.queue is stale from here on.
    std::erase_if(queues(), [&](const JobQueue& q) { return q.server == server && q.id == queueId; });
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSetQueueCurrentStatus2, (ZPCONN conn, uint32_t queueId, uint32_t status)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    if (!t.supervisor()) return ZP_ERR_NO_QUEUE_RIGHTS;
    t.queue->status = status;
    return 0;
}

// Both lists are written in full: the attached servers, then zeros.
ZPSIM_WORLD(ZPRESULT, ZPReadQueueCurrentStatus2,
            (ZPCONN conn, uint32_t queueId, uint32_t* status, uint32_t* entryCount, uint32_t* serverCount,
             uint32_t* serverIds, uint32_t* serverConnections)) {
    QueueTarget t = queueTarget(conn, queueId);
    if (t.code != 0) return t.code;
    *status = t.queue->status;
    *entryCount = static_cast<uint32_t>(t.queue->jobs.size());
    *serverCount = static_cast<uint32_t>(t.queue->servers.size());
    // Each caller's array must have room for ZP_QUEUE_SERVER_LIST_SIZE entries. Attaching enforces
    // the same limit, so no server is left out.
    for (size_t i = 0; i < ZP_QUEUE_SERVER_LIST_SIZE; ++i) {
        bool used = i < t.queue->servers.size();
        serverIds[i] = used ? t.queue->servers[i].objectId : 0;
        serverConnections[i] = used ? t.queue->servers[i].connectionNumber : 0;
    }
    return 0;
}

// A job adds at most 1: it can be served only after being started, which closes the client's file.
// A job waiting for service adds nothing.
size_t openQueueFiles() {
    size_t n = 0;
    for (const auto& q : queues())
        for (const auto& j : q.jobs) n += (j.fileOpen ? 1 : 0) + (j.serviceFile != 0 ? 1 : 0);
    return n;
}

}  // namespace zpsim::world
