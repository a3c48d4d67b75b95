// Job queues: the queue job record to and from a Java queue job object, jobs, job lists, queue
// servers and queues.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "cal.h"
#include "frame.h"
#include "native.h"
#include "svc_queues.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// Java carries the connection as an int; the natives below convert it here on its way to the
// client.
ZPCONN connOf(jint conn) { return static_cast<ZPCONN>(conn); }

// The fields of the record and the Java methods that carry them.
enum class Kind { Int32, Int16, Bytes, Text };
// One row ties a pair of Java methods to a place in ZPQueueJob. The kind decides both the JNI
// signatures and how the bytes are moved, so it has to match the Java method types as well as the
// width of the member.
struct Field {
    const char* getter;
    const char* setter;
    size_t offset;
    Kind kind;
    jsize size;  // bytes of a byte or text field
};

// Builds both method names from one stem: ClientTask gives getClientTask and setClientTask. The
// size stays 0 because an integer's width comes from its kind, and size is read just for byte and
// text fields.
#define JKRP_JOB_INT(Name, member, kind) \
    { "get" #Name, "set" #Name, offsetof(ZPQueueJob, member), kind, 0 }
const Field kClientStation = JKRP_JOB_INT(ClientStation, clientStation, Kind::Int32);
const Field kClientTask = JKRP_JOB_INT(ClientTask, clientTask, Kind::Int32);
const Field kClientId = JKRP_JOB_INT(ClientID, clientId, Kind::Int32);
const Field kTargetServerId = JKRP_JOB_INT(TargetServerID, targetServerId, Kind::Int32);
// Written out by hand because the getter's name ends in Bytes and the setter's does not, which the
// macro cannot express. The same holds for the job entry time.
const Field kTargetExecutionTime = {"getTargetExecutionTimeBytes", "setTargetExecutionTime",
                                    offsetof(ZPQueueJob, targetExecutionTime), Kind::Bytes, 6};
const Field kJobEntryTime = {"getJobEntryTimeBytes", "setJobEntryTime", offsetof(ZPQueueJob, jobEntryTime), Kind::Bytes,
                             6};
const Field kJobNumber = JKRP_JOB_INT(JobNumber, jobNumber, Kind::Int32);
// Two bytes wide in the record but an int on the Java side, so the value is narrowed on the way in
// and widened on the way out.
const Field kJobType = JKRP_JOB_INT(JobType, jobType, Kind::Int16);
const Field kJobPosition = JKRP_JOB_INT(JobPosition, jobPosition, Kind::Int16);
const Field kJobControlFlags = JKRP_JOB_INT(JobControlFlags, jobControlFlags, Kind::Int16);
// Moved as 14 raw bytes in both directions, with no character conversion, unlike the description.
const Field kJobFileName = {"getJobFileName", "setJobFileName", offsetof(ZPQueueJob, jobFileName), Kind::Bytes, 14};
const Field kJobFileHandle = JKRP_JOB_INT(JobFileHandle, jobFileHandle, Kind::Int32);
const Field kServicingStation = JKRP_JOB_INT(ServicingServerStation, servicingServerStation, Kind::Int32);
const Field kServicingTask = JKRP_JOB_INT(ServicingServerTask, servicingServerTask, Kind::Int32);
const Field kServicingId = JKRP_JOB_INT(ServicingServerID, servicingServerId, Kind::Int32);
// The one field that goes through character conversion. Its size is tied to the 51-byte copy in
// fieldToJava, which needs one byte more than the field.
const Field kJobDescription = {"getJobDescription", "setJobDescription", offsetof(ZPQueueJob, jobDescription),
                               Kind::Text, 50};
// The widest byte field. If it grows, kSharedArraySize has to grow with it, or SetByteArrayRegion
// will raise an exception in fieldToJava.
const Field kClientRecordArea = {"getClientRecordArea", "setClientRecordArea", offsetof(ZPQueueJob, clientRecordArea),
                                 Kind::Bytes, 152};
#undef JKRP_JOB_INT

// The two directions visit the fields in their own orders.
const Field* const kJavaToRecord[] = {
    &kClientTask,       &kClientStation, &kClientId,    &kTargetServerId,  &kTargetExecutionTime, &kJobEntryTime,
    &kJobNumber,        &kJobType,       &kJobPosition, &kJobControlFlags, &kJobFileName,         &kJobFileHandle,
    &kServicingStation, &kServicingTask, &kServicingId, &kJobDescription,  &kClientRecordArea};
// The job entry time comes before the target execution time here, the reverse of the list above.
// checkJobAndFile walks this list too, so a field added here is also checked before a job file is
// opened. A new field has to be entered in both lists to travel both ways.
const Field* const kRecordToJava[] = {
    &kClientTask,       &kClientStation, &kClientId,    &kTargetServerId,  &kJobEntryTime,    &kTargetExecutionTime,
    &kJobNumber,        &kJobType,       &kJobPosition, &kJobControlFlags, &kJobFileName,     &kJobFileHandle,
    &kServicingStation, &kServicingTask, &kServicingId, &kJobDescription,  &kClientRecordArea};

constexpr jsize kSharedArraySize = 152;  // the largest byte field
// Conversion space for the description, in zpunicode units: the text is at most 50 bytes and a
// zero byte, so there is room for two units per byte.
constexpr size_t kDescriptionWorkUnits = 104;

// Names the getter in the message, as in "queue job getJobDescription() result". The longest
// getter in the table makes 46 characters, well within the 64 bytes.
jint nullResult(JNIEnv* env, const char* getter) {
    char what[64];
    std::snprintf(what, sizeof what, "queue job %s() result", getter);
    return throwNullArgument(env, what);
}

// One field from its getter into the record. A byte array shorter than the field raises the
// VM's ArrayIndexOutOfBoundsException and nothing of it is copied.
jint fieldFromJava(JNIEnv* env, jobject job, jclass cls, const Field& f, uint8_t* record) {
    uint8_t* at = record + f.offset;
    // The getter is looked up by name and exact return type, so a Java method that returns short
    // for a 16-bit field is not found; it has to return int.
    const char* signature = f.kind == Kind::Bytes ? "()[B" : f.kind == Kind::Text ? "()Ljava/lang/String;" : "()I";
    jmethodID getter = env->GetMethodID(cls, f.getter, signature);
    if (getter == nullptr) return kJavaFailure;
    if (f.kind == Kind::Int32 || f.kind == Kind::Int16) {
        jint value = env->CallIntMethod(job, getter);
        // An exception thrown by the getter has to be caught here, because the value returned
        // beside it is meaningless and must not reach the record.
        if (env->ExceptionCheck()) return kJavaFailure;
        if (f.kind == Kind::Int32) {
            // Copied with memcpy because the target is a plain byte address inside the record,
            // which avoids relying on its type or alignment.
            uint32_t v = u32(value);
            std::memcpy(at, &v, sizeof v);
        } else {
            // Keeps the low 16 bits without a range check: 65537 from Java is stored as 1.
            uint16_t v = static_cast<uint16_t>(value);
            std::memcpy(at, &v, sizeof v);
        }
        return 0;
    }
    LocalRef<jobject> result(env, env->CallObjectMethod(job, getter));
    // Tested before the null check, since a getter that threw also yields null and its own
    // exception should be the one Java sees.
    if (env->ExceptionCheck()) return kJavaFailure;
    if (!result) return nullResult(env, f.getter);
    if (f.kind == Kind::Bytes) {
        env->GetByteArrayRegion(static_cast<jbyteArray>(result.get()), 0, f.size, reinterpret_cast<jbyte*>(at));
        return env->ExceptionCheck() ? kJavaFailure : 0;
    }
    StringChars chars(env, static_cast<jstring>(result.get()));
    if (!chars.taken()) return kJavaFailure;
    // The text is converted straight into the record, with the field's size as the limit. The
    // conversion's code becomes the result, so a failure here stops the whole record.
    return toLocalText(reinterpret_cast<char*>(at), static_cast<uint32_t>(f.size), chars.chars(), chars.length());
}

// The record from the job object's getters.
jint jobFromJava(JNIEnv* env, jobject job, ZPQueueJob& record) {
    LocalRef<jclass> cls(env, env->GetObjectClass(job));
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    // Stops at the first field that fails, leaving the record partly filled. The callers return at
    // once in that case, so such a record is not sent to the client.
    for (const Field* f : kJavaToRecord)
        if (jint rc = fieldFromJava(env, job, cls.get(), *f, bytes)) return rc;
    return 0;
}

// One field of the record through its setter. Byte fields go through the one shared array: the
// field's bytes at its start, the bytes beyond left as they were.
const char* setterSignature(const Field& f) {
    // Shared by checkJobAndFile and fieldToJava, so the check made before the client call looks
    // for exactly the method that is called afterwards.
    return f.kind == Kind::Bytes ? "([B)V" : f.kind == Kind::Text ? "(Ljava/lang/String;)V" : "(I)V";
}

jint fieldToJava(JNIEnv* env, jobject job, jclass cls, const Field& f, const uint8_t* record, jbyteArray shared) {
    const uint8_t* at = record + f.offset;
    jmethodID setter = env->GetMethodID(cls, f.setter, setterSignature(f));
    if (setter == nullptr) return kJavaFailure;
    switch (f.kind) {
    case Kind::Int32: {
        uint32_t v;
        std::memcpy(&v, at, sizeof v);
        env->CallVoidMethod(job, setter, static_cast<jint>(v));
        break;
    }
    case Kind::Int16: {
        uint16_t v;
        std::memcpy(&v, at, sizeof v);
        env->CallVoidMethod(job, setter, static_cast<jint>(v));
        break;
    }
    case Kind::Bytes:
        env->SetByteArrayRegion(shared, 0, f.size, reinterpret_cast<const jbyte*>(at));
        if (env->ExceptionCheck()) return kJavaFailure;
        env->CallVoidMethod(job, setter, shared);
        break;
    case Kind::Text: {
        // The client's field need not be terminated: convert a terminated copy.
        char text[ZP_JOB_DESCRIPTION_SIZE + 1] = {};
        std::memcpy(text, at, static_cast<size_t>(f.size));
        zpunicode work[kDescriptionWorkUnits];
        jstring string = nullptr;
        if (jint rc = newJavaStringFromLocal(env, &string, work, kDescriptionWorkUnits, text)) return rc;
        LocalRef<jstring> owned(env, string);
        env->CallVoidMethod(job, setter, owned.get());
        break;
    }
    }
    return env->ExceptionCheck() ? kJavaFailure : 0;
}

// The record into the job object through its setters.
jint jobToJava(JNIEnv* env, const ZPQueueJob& record, jobject job) {
    // Gives the new array defined contents. The first byte field, the 6-byte job entry time, is
    // therefore followed by zeros; later fields are followed by whatever earlier ones left.
    static const jbyte kZeros[kSharedArraySize] = {};
    LocalRef<jbyteArray> shared(env, newByteArray(env, kZeros, kSharedArraySize));
    if (!shared) return kJavaFailure;
    LocalRef<jclass> cls(env, env->GetObjectClass(job));
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    // Setters run one by one with no way back, so a failure midway leaves the Java object with
    // some new values and some old ones.
    for (const Field* f : kRecordToJava)
        if (jint rc = fieldToJava(env, job, cls.get(), *f, bytes, shared.get())) return rc;
    return 0;
}

// Whether the job has every setter of the record and the holder its setValue: checked before a
// call that opens a job file.
jint checkJobAndFile(JNIEnv* env, jobject job, jobject holder) {
    // A null job is reported first, as the setter checks below need an object to look at.
    if (jint rc = requireObject(env, job, "queue job")) return rc;
    OutputsReady ready(env);
    // Looks the setters up by the same names and signatures that jobToJava will use. A missing one
    // is then found while nothing has been opened on the server.
    for (const Field* f : kRecordToJava) ready.callObjectSetter(job, f->setter, setterSignature(*f));
    return ready.setInt(holder).result();
}

// The record back into the job, then the file handle into its holder. When either cannot be
// written (a conversion or an array that fails), the file is given back with `giveBack`.
jint jobAndFile(JNIEnv* env, const ZPQueueJob& record, jobject job, ZPFILEHANDLE file, jobject holder, auto giveBack) {
    // The job goes first and the handle last, so the holder receives a handle only when the job
    // object has been completely written.
    jint rc = jobToJava(env, record, job);
    if (rc == 0) rc = Outputs(env).setInt(holder, static_cast<jint>(file)).result();
    // The result of giveBack is dropped so that Java still gets the first failure. It may run with
    // a Java exception pending, so the function passed in should make client calls only and no JNI
    // calls. The job number is the one in the record after the client call.
    if (rc != 0) giveBack(record.jobNumber, file);
    return rc;
}

// Up to min(length, list size) values of a status list into the Java array.
jint copyList(JNIEnv* env, jintArray array, const uint32_t* values, size_t count) {
    if (jint rc = requireObject(env, array, "status list")) return rc;
    // CopyBack writes the changed elements back to the Java array when elements goes out of scope.
    IntElements elements(env, array, Release::CopyBack);
    if (!elements.taken()) return kJavaFailure;
    // Both limits are in bytes. A Java array of 10 ints takes 40 bytes and so the first 10 values;
    // in a longer array the elements after the list keep their old contents.
    boundedCopy(elements.get(), static_cast<size_t>(elements.length()) * sizeof(jint), values,
                count * sizeof(uint32_t));
    return 0;
}

}  // namespace

// Job records ---------------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPCreateQueueFile2)(JNIEnv* env, jclass, jint conn, jint queueId, jobject job,
                                              jobject fileHandle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = checkJobAndFile(env, job, fileHandle)) return rc;
    // The record goes both ways: the getters fill it, the client may change it, and jobAndFile
    // writes the result back into the same Java object.
    ZPQueueJob record{};
    if (jint rc = jobFromJava(env, job, record)) return rc;
    ZPFILEHANDLE file = 0;
    jint rc = ZPCreateQueueFile2(connOf(conn), u32(queueId), &record, &file);
    if (rc != 0) return rc;
    // Once the client call has succeeded, a job and an open file exist that Java does not know
    // about yet. If they cannot be handed over, this closes the file and aborts the job.
    return jobAndFile(env, record, job, file, fileHandle, [&](uint32_t number, ZPFILEHANDLE made) {
        ZPCloseFileAndAbortQueueJob2(connOf(conn), u32(queueId), number, made);
    });
}

JKRP_NATIVE(jint, CalJNI, ZPChangeQueueJobEntry2)(JNIEnv* env, jclass, jint conn, jint queueId, jobject job) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireObject(env, job, "queue job")) return rc;
    ZPQueueJob record{};
    if (jint rc = jobFromJava(env, job, record)) return rc;
    jint rc = ZPChangeQueueJobEntry2(connOf(conn), u32(queueId), &record);
    if (rc != 0) return rc;
    // The change has already been made on the server here, so a failure while writing the record
    // back does not mean that the entry is unchanged.
    return jobToJava(env, record, job);
}

JKRP_NATIVE(jint, CalJNI, ZPReadQueueJobEntry2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                jobject job) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireObject(env, job, "queue job")) return rc;
    // Starts as zeros and is filled by the client alone: the job object's getters are not called,
    // just its setters.
    ZPQueueJob record{};
    jint rc = ZPReadQueueJobEntry2(connOf(conn), u32(queueId), u32(jobNumber), &record);
    if (rc != 0) return rc;
    return jobToJava(env, record, job);
}

JKRP_NATIVE(jint, CalJNI, ZPServiceQueueJob2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobType, jobject job,
                                              jobject fileHandle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = checkJobAndFile(env, job, fileHandle)) return rc;
    // Nothing is read from the Java job. The job type selects the work, and the client fills the
    // record and the handle.
    ZPQueueJob record{};
    ZPFILEHANDLE file = 0;
    jint rc = ZPServiceQueueJob2(connOf(conn), u32(queueId), u32(jobType), &record, &file);
    if (rc != 0) return rc;
    // The undo step differs from that of ZPCreateQueueFile2: the job was taken for servicing, so
    // the servicing is aborted and the job is not closed as a new one.
    return jobAndFile(env, record, job, file, fileHandle, [&](uint32_t number, ZPFILEHANDLE made) {
        ZPAbortServicingQueueJob2(connOf(conn), u32(queueId), number, made);
    });
}

// Other job operations --------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPCloseFileAndStartQueueJob2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                        jint file) {
    CLIENT_GATE_OR_RETURN(env);
    // Takes the job number and file handle that ZPCreateQueueFile2 handed to Java.
    return ZPCloseFileAndStartQueueJob2(connOf(conn), u32(queueId), u32(jobNumber), static_cast<ZPFILEHANDLE>(file));
}

JKRP_NATIVE(jint, CalJNI, ZPCloseFileAndAbortQueueJob2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                        jint file) {
    CLIENT_GATE_OR_RETURN(env);
    // The same client call that ZPCreateQueueFile2 uses as its undo step, here at Java's own
    // request.
    return ZPCloseFileAndAbortQueueJob2(connOf(conn), u32(queueId), u32(jobNumber), static_cast<ZPFILEHANDLE>(file));
}

JKRP_NATIVE(jint, CalJNI, ZPRemoveJobFromQueue2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPRemoveJobFromQueue2(connOf(conn), u32(queueId), u32(jobNumber));
}

JKRP_NATIVE(jint, CalJNI, ZPChangeQueueJobPosition2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                     jint position) {
    CLIENT_GATE_OR_RETURN(env);
    // The position is passed on unchecked; a negative int becomes a large unsigned number.
    return ZPChangeQueueJobPosition2(connOf(conn), u32(queueId), u32(jobNumber), u32(position));
}

JKRP_NATIVE(jint, CalJNI, ZPGetQueueJobFileSize2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                  jobject size) {
    CLIENT_GATE_OR_RETURN(env);
    // Checked before the client call, so a null holder costs no request to the server.
    if (jint rc = requireObject(env, size, "size holder")) return rc;
    uint32_t bytes = 0;
    jint rc = ZPGetQueueJobFileSize2(connOf(conn), u32(queueId), u32(jobNumber), &bytes);
    if (rc != 0) return rc;
    // The unsigned size is stored as a Java int: 3000000000 bytes appears as -1294967296, and the
    // caller has to read it as unsigned.
    return Outputs(env).setInt(size, static_cast<jint>(bytes)).result();
}

// The job list object's counts and first 250 numbers go in; an array shorter than that raises
// the VM's ArrayIndexOutOfBoundsException before the client is called.
JKRP_NATIVE(jint, CalJNI, ZPGetQueueJobList2)(JNIEnv* env, jclass, jint conn, jint queueId, jint startPosition,
                                              jobject jobList) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireObject(env, jobList, "job list")) return rc;
    std::optional<jint> total = getInt(env, jobList, "getTotalQueueJobs");
    // An empty optional means that the getter failed; the count 0 is a value and passes this test.
    if (!total) return kJavaFailure;
    std::optional<jint> count = getInt(env, jobList, "getReplyQueueJobNumbers");
    if (!count) return kJavaFailure;
    std::optional<jobject> numbers = getObject(env, jobList, "getJobNumberList", "()[I");
    if (!numbers) return kJavaFailure;
    LocalRef<jintArray> array(env, static_cast<jintArray>(*numbers));
    // The getter ran without failing but returned null, which is reported as a null argument
    // naming the getter.
    if (!array) return nullResult(env, "getJobNumberList");
    // The counts from Java go to the client as they are and are not compared with the array. After
    // the call the same members hold the client's values.
    ZPQueueJobList record{u32(*total), u32(*count), {}};
    constexpr jsize kNumbers = static_cast<jsize>(ZP_QUEUE_JOB_LIST_SIZE);
    env->GetIntArrayRegion(array.get(), 0, kNumbers, reinterpret_cast<jint*>(record.jobNumbers));
    if (env->ExceptionCheck()) return kJavaFailure;
    jint rc = ZPGetQueueJobList2(connOf(conn), u32(queueId), u32(startPosition), &record);
    if (rc != 0) return rc;
    Outputs out(env);
    // The counts are written before the numbers. If either setter fails, the Java array still
    // holds what it held before the call.
    out.callSetter(jobList, "setTotalQueueJobs", static_cast<jint>(record.totalQueueJobs))
        .callSetter(jobList, "setReplyQueueJobNumbers", static_cast<jint>(record.replyQueueJobNumbers));
    if (!out.ok()) return out.result();
    // All 250 numbers are copied back, whatever the reply count says, so the reader has to use
    // that count to know how many belong to this reply. Elements beyond the 250th are untouched.
    env->SetIntArrayRegion(array.get(), 0, kNumbers, reinterpret_cast<const jint*>(record.jobNumbers));
    if (env->ExceptionCheck()) return kJavaFailure;
    LocalRef<jclass> cls(env, env->GetObjectClass(jobList));
    jmethodID setList = env->GetMethodID(cls.get(), "setJobNumberList", "([I)V");
    if (setList == nullptr) return kJavaFailure;
    // The array is handed back through the setter as well, so the job list gets the new numbers
    // even if its getter returned a copy.
    env->CallVoidMethod(jobList, setList, array.get());
    return env->ExceptionCheck() ? kJavaFailure : 0;
}

// Queue servers -------------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPAttachQueueServerToQueue)(JNIEnv* env, jclass, jint conn, jint queueId) {
    CLIENT_GATE_OR_RETURN(env);
    // Makes no job choice; ZPServiceQueueJob2 is the call that takes a job from the queue.
    return ZPAttachQueueServerToQueue(connOf(conn), u32(queueId));
}

JKRP_NATIVE(jint, CalJNI, ZPDetachQueueServerFromQueue)(JNIEnv* env, jclass, jint conn, jint queueId) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPDetachQueueServerFromQueue(connOf(conn), u32(queueId));
}

JKRP_NATIVE(jint, CalJNI, ZPChangeToClientRights2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPChangeToClientRights2(connOf(conn), u32(queueId), u32(jobNumber));
}

JKRP_NATIVE(jint, CalJNI, ZPFinishServicingQueueJob2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                      jint charge) {
    CLIENT_GATE_OR_RETURN(env);
    // The charge is passed on as unsigned, without a check; a negative int turns into a very large
    // one.
    return ZPFinishServicingQueueJob2(connOf(conn), u32(queueId), u32(jobNumber), u32(charge));
}

JKRP_NATIVE(jint, CalJNI, ZPAbortServicingQueueJob2)(JNIEnv* env, jclass, jint conn, jint queueId, jint jobNumber,
                                                     jint file) {
    CLIENT_GATE_OR_RETURN(env);
    // The same client call that ZPServiceQueueJob2 uses as its undo step; the handle is the one
    // that native put into its holder.
    return ZPAbortServicingQueueJob2(connOf(conn), u32(queueId), u32(jobNumber), static_cast<ZPFILEHANDLE>(file));
}

// Queues ----------------------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPCreateQueue)(JNIEnv* env, jclass, jint conn, jstring jname, jint queueType, jint dirHandle,
                                         jstring jpath, jobject queueId) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(queueId).result()) return rc;
    BinderyName name(env, jname);
    LocalText<ZP_QUEUE_PATH_SIZE> path(env, jpath);
    if (jint rc = convertAll(name, path)) return rc;
    uint32_t id = 0;
    jint rc = ZPCreateQueue(connOf(conn), name, u32(queueType), static_cast<ZPDIRHANDLE>(dirHandle), path, &id);
    name.releaseChars();
    path.releaseChars();
    if (rc != 0) return rc;
    return Outputs(env).setInt(queueId, static_cast<jint>(id)).result();
}

JKRP_NATIVE(jint, CalJNI, ZPDestroyQueue)(JNIEnv* env, jclass, jint conn, jint queueId) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPDestroyQueue(connOf(conn), u32(queueId));
}

JKRP_NATIVE(jint, CalJNI, ZPSetQueueCurrentStatus2)(JNIEnv* env, jclass, jint conn, jint queueId, jint status) {
    CLIENT_GATE_OR_RETURN(env);
    // The status is passed on as the same 32 bits, with no check of its value.
    return ZPSetQueueCurrentStatus2(connOf(conn), u32(queueId), u32(status));
}

// The three ints between the queue and the lists are not read; the client's status and counts
// stay here.
JKRP_NATIVE(jint, CalJNI, ZPReadQueueCurrentStatus2)(JNIEnv* env, jclass, jint conn, jint queueId, jint, jint, jint,
                                                     jintArray serverIds, jintArray serverConnections) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t status = 0, entries = 0, servers = 0;
    // Zeroed first, so entries that the client does not write reach Java as 0.
    uint32_t ids[ZP_QUEUE_SERVER_LIST_SIZE] = {}, connections[ZP_QUEUE_SERVER_LIST_SIZE] = {};
    jint rc = ZPReadQueueCurrentStatus2(connOf(conn), u32(queueId), &status, &entries, &servers, ids, connections);
    if (rc != 0) return rc;
    // The full list size is passed, not the server count the client gave. The numbers are copied
    // first; if that fails, the connection array is left unchanged.
    if (jint copied = copyList(env, serverIds, ids, ZP_QUEUE_SERVER_LIST_SIZE)) return copied;
    return copyList(env, serverConnections, connections, ZP_QUEUE_SERVER_LIST_SIZE);
}
