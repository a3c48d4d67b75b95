// Deleted-file salvage: one deleted file of a directory per scan step, purge, recover.
#include <iterator>

#include "cal.h"
#include "frame.h"
#include "native.h"
#include "paths.h"
#include "svc_salvage.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// The 17 int fields of a deleted-file object in order, then the name (nameLength bytes).
constexpr const char* kIntFields[] = {"parent",
                                      "attributes",
                                      "uniqueID",
                                      "flags",
                                      "nameSpace",
                                      "creationDateAndTime",
                                      "ownerID",
                                      "lastArchiveDateAndTime",
                                      "lastArchiverID",
                                      "updateDateAndTime",
                                      "updatorID",
                                      "fileSize",
                                      "inheritedRightsMask",
                                      "lastAccessDate",
                                      "deletedTime",
                                      "deletedDateAndTime",
                                      "deletorID"};
// The name field's name and signature are constants because checkDeletedFile and writeDeletedFile
// both need them. If the check looked for one field and the write for another, the check would
// pass and the entry would still fail to be stored.
constexpr const char* kNameField = "name";
constexpr const char* kNameSignature = "Ljava/lang/String;";

// Whether the object has every field the entry is written to: checked before the scan moves on.
jint checkDeletedFile(JNIEnv* env, jobject object) {
    // Nothing is written here: every field is only looked up, the ints with signature "I" and the
    // name as a String. The one result at the end covers all 18 lookups.
    OutputsReady ready(env);
    // The loop runs over the same array that writeDeletedFile writes from, so a field added to
    // kIntFields is checked without a change here.
    for (const char* field : kIntFields) ready.field(object, field, "I");
    return ready.field(object, kNameField, kNameSignature).result();
}

// Pairs values and field names by position: values[i] goes into the field kIntFields[i], so index
// 11 is fileSize in both arrays. The name follows separately because it needs a conversion to a
// Java string.
jint writeDeletedFile(JNIEnv* env, jobject object, const ZPDeletedFile& entry) {
    // Braces refuse a narrowing conversion, hence the casts on part of the members. A cast keeps
    // the bits, not the sign: a 32-bit value of 0x80000000 arrives in Java as -2147483648, and
    // Java code has to read it as unsigned.
    const jint values[] = {static_cast<jint>(entry.parent),
                           static_cast<jint>(entry.attributes),
                           entry.uniqueID,
                           entry.flags,
                           entry.nameSpace,
                           static_cast<jint>(entry.creationDateAndTime),
                           static_cast<jint>(entry.ownerID),
                           static_cast<jint>(entry.lastArchiveDateAndTime),
                           static_cast<jint>(entry.lastArchiverID),
                           static_cast<jint>(entry.updateDateAndTime),
                           static_cast<jint>(entry.updatorID),
                           static_cast<jint>(entry.fileSize),
                           entry.inheritedRightsMask,
                           entry.lastAccessDate,
                           static_cast<jint>(entry.deletedTime),
                           static_cast<jint>(entry.deletedDateAndTime),
                           static_cast<jint>(entry.deletorID)};
    // Catches a field added to one array only. It compares lengths, not order, so two swapped
    // lines still compile and would put values into the wrong fields.
    static_assert(std::size(values) == std::size(kIntFields));
    Record r(env, object);
    for (size_t i = 0; i < std::size(values); ++i) r.setInt(kIntFields[i], values[i]);
    // The int fields are settled before the name is converted, since most JNI calls must not be
    // made while an exception is pending.
    if (!r.ok()) return kJavaFailure;

    // The length goes along with the bytes, so the conversion has the entry's own nameLength to
    // work with. If it fails, the 17 int fields are already set and the object is half filled.
    return setLocalNameField(env, object, kNameField, entry.name, entry.nameLength);
}

}  // namespace

// One step of the walk: iterHandle[0] goes in as the position and comes back as the next one, so
// the caller passes the same array again until a nonzero code ends the loop. The order is check
// the outputs, read the position, call the client, write the three ints, write the entry.
JKRP_NATIVE(jint, CalJNI, ZPScanForDeletedFiles)(JNIEnv* env, jclass, jint conn, jint dirHandle, jintArray iterHandle,
                                                 jintArray volume, jintArray dirBase, jobject deletedFile) {
    CLIENT_GATE_OR_RETURN(env);
    // GetIntArrayRegion below needs a real array, and this gives the caller an error that names
    // the argument.
    if (iterHandle == nullptr) return throwNullArgument(env, "int[] iterHandle");
    // The arrays are checked before the client call, so that a missing or unusable one is reported
    // without using up a scan step whose result could not be delivered.
    if (jint rc = OutputsReady(env).setFirstInt(iterHandle).setFirstInt(volume).setFirstInt(dirBase).result())
        return rc;
    if (jint rc = checkDeletedFile(env, deletedFile)) return rc;
    jint start = 0;
    // Copies just the first element. An empty array raises an index exception here, which the next
    // line turns into kJavaFailure.
    env->GetIntArrayRegion(iterHandle, 0, 1, &start);
    if (env->ExceptionCheck()) return kJavaFailure;
    // The position is an opaque 32-bit pattern: -1 from Java becomes 0xFFFFFFFF for the client,
    // and the cast back after the call restores the same bits.
    auto iteration = static_cast<uint32_t>(start);
    uint32_t volumeNumber = 0, base = 0;
    ZPDeletedFile entry{};
    jint rc = ZPScanForDeletedFiles(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), &iteration,
                                    &volumeNumber, &base, &entry);
    if (rc != 0) return rc;
    Outputs outputs(env);
    // The position is stored before the entry. Should writeDeletedFile fail after this, iterHandle
    // has already moved and the next call continues behind this entry.
    outputs.setFirstInt(iterHandle, static_cast<jint>(iteration))
        .setFirstInt(volume, static_cast<jint>(volumeNumber))
        .setFirstInt(dirBase, static_cast<jint>(base));
    if (!outputs.ok()) return outputs.result();
    return writeDeletedFile(env, deletedFile, entry);
}

JKRP_NATIVE(jint, CalJNI, ZPPurgeDeletedFile)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint iterHandle,
                                              jint volume, jint dirBase, jstring name) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_PATH_SIZE> text(env, name);
    if (jint rc = text.convert()) return rc;
    return ZPPurgeDeletedFile(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle),
                              static_cast<uint32_t>(iterHandle), static_cast<uint32_t>(volume),
                              static_cast<uint32_t>(dirBase), text);
}

JKRP_NATIVE(jint, CalJNI, ZPRecoverDeletedFile)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint iterHandle,
                                                jint volume, jint dirBase, jstring deletedName, jstring newName) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_PATH_SIZE> deleted(env, deletedName);
    LocalText<ZP_PATH_SIZE> recovered(env, newName);
    if (jint rc = convertAll(deleted, recovered)) return rc;
    return ZPRecoverDeletedFile(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle),
                                static_cast<uint32_t>(iterHandle), static_cast<uint32_t>(volume),
                                static_cast<uint32_t>(dirBase), deleted, recovered);
}
