// Deleted-file salvage: one deleted file of a directory per scan step, purge, recover.
#include "cal.h"
#include "frame.h"
#include "paths.h"
#include "svc_salvage.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// The 17 int fields of a deleted-file object in order, then the name (nameLength bytes).
jint writeDeletedFile(JNIEnv* env, jobject object, const ZPDeletedFile& entry) {
    Record r(env, object);
    r.setInt("parent", static_cast<jint>(entry.parent));
    r.setInt("attributes", static_cast<jint>(entry.attributes));
    r.setInt("uniqueID", entry.uniqueID);
    r.setInt("flags", entry.flags);
    r.setInt("nameSpace", entry.nameSpace);
    r.setInt("creationDateAndTime", static_cast<jint>(entry.creationDateAndTime));
    r.setInt("ownerID", static_cast<jint>(entry.ownerID));
    r.setInt("lastArchiveDateAndTime", static_cast<jint>(entry.lastArchiveDateAndTime));
    r.setInt("lastArchiverID", static_cast<jint>(entry.lastArchiverID));
    r.setInt("updateDateAndTime", static_cast<jint>(entry.updateDateAndTime));
    r.setInt("updatorID", static_cast<jint>(entry.updatorID));
    r.setInt("fileSize", static_cast<jint>(entry.fileSize));
    r.setInt("inheritedRightsMask", entry.inheritedRightsMask);
    r.setInt("lastAccessDate", entry.lastAccessDate);
    r.setInt("deletedTime", static_cast<jint>(entry.deletedTime));
    r.setInt("deletedDateAndTime", static_cast<jint>(entry.deletedDateAndTime));
    r.setInt("deletorID", static_cast<jint>(entry.deletorID));
    if (!r.ok()) return kJavaFailure;

    return setLocalNameField(env, object, "name", entry.name, entry.nameLength);
}

}  // namespace

CAL_NATIVE(ZPScanForDeletedFiles)(JNIEnv* env, jclass, jint conn, jint dirHandle, jintArray iterHandle,
                                  jintArray volume, jintArray dirBase, jobject deletedFile) {
    CLIENT_GATE_OR_RETURN(env);
    if (iterHandle == nullptr) return throwNullArgument(env, "int[] iterHandle");
    jint start = 0;
    env->GetIntArrayRegion(iterHandle, 0, 1, &start);
    if (env->ExceptionCheck()) return kJavaFailure;
    auto iteration = static_cast<uint32_t>(start);
    uint32_t volumeNumber = 0, base = 0;
    ZPDeletedFile entry{};
    jint rc = ZPScanForDeletedFiles(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), &iteration,
                                    &volumeNumber, &base, &entry);
    if (rc != 0) return rc;
    Outputs outputs(env);
    outputs.setFirstInt(iterHandle, static_cast<jint>(iteration))
        .setFirstInt(volume, static_cast<jint>(volumeNumber))
        .setFirstInt(dirBase, static_cast<jint>(base));
    if (!outputs.ok()) return outputs.result();
    return writeDeletedFile(env, deletedFile, entry);
}

CAL_NATIVE(ZPPurgeDeletedFile)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint iterHandle, jint volume,
                               jint dirBase, jstring name) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<kPathSize> text(env, name);
    if (jint rc = text.convert()) return rc;
    return ZPPurgeDeletedFile(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle),
                              static_cast<uint32_t>(iterHandle), static_cast<uint32_t>(volume),
                              static_cast<uint32_t>(dirBase), text);
}

CAL_NATIVE(ZPRecoverDeletedFile)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint iterHandle, jint volume,
                                 jint dirBase, jstring deletedName, jstring newName) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<kPathSize> deleted(env, deletedName);
    LocalText<kPathSize> recovered(env, newName);
    if (jint rc = convertAll(deleted, recovered)) return rc;
    return ZPRecoverDeletedFile(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle),
                                static_cast<uint32_t>(iterHandle), static_cast<uint32_t>(volume),
                                static_cast<uint32_t>(dirBase), deleted, recovered);
}
