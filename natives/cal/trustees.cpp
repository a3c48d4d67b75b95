// Trustees of a path, adding and deleting them, effective rights, and the walk over the paths
// where an object is a trustee. The trustee functions take paths in the connection's current
// name space; the walk returns DOS paths, translated here into the name space Java asks for.
#include <cstring>

#include "cal.h"
#include "frame.h"
#include "native.h"
#include "paths.h"
#include "svc_trustees.h"
#include "zptext.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// The two parts are needed together: the attributes decide between directory and file, and the
// name is used as the last component when it is a file.
constexpr uint32_t kAttributesAndName = ZP_INFO_ATTRIBUTES | ZP_INFO_NAME;  // 5

// The entry's name from an information record, terminated within its nameLength bytes.
void entryName(const ZPEntryInfo& info, char (&name)[ZP_PATH_SIZE]) {
    size_t n = strnlen(info.entryName, info.nameLength);
    std::memcpy(name, info.entryName, n);
    name[n] = 0;
}

// The path converted and spelled in the connection's current name space.
jint currentPath(ZPCONN conn, ZPDIRHANDLE dirHandle, PathText<ZP_PATH_SIZE>& path, jint nameSpace,
                 char (&out)[ZP_PATH_SIZE]) {
    if (jint rc = path.convert()) return rc;
    return translateToCurrentNSPath(conn, dirHandle, path, static_cast<uint8_t>(nameSpace), out);
}

// The rights and object IDs of one page into the scan object's arrays, from the last entry to
// the first; both arrays are checked for `count` elements before any is written.
jint writeTrusteePage(JNIEnv* env, jobjectArray list, jintArray ids, const ZPTrusteeReply& reply, jsize count) {
    // The IDs are written into the elements held here, and CopyBack brings them into the Java
    // array when the holder is released on leaving the function.
    IntElements idElements(env, ids, Release::CopyBack);
    // An empty page touches no elements, so trusteeList may be null in that case.
    if (count == 0) return 0;
    if (list == nullptr) return throwNullArgument(env, "trusteeList");
    if (jint rc = checkArray(env, false, true, env->GetArrayLength(list), count, "trusteeList")) return rc;
    if (jint rc = checkArray(env, idElements, count, "objectIds")) return rc;
    // Looked up on the first element visited and reused for the rest, which saves a lookup per
    // entry. This works because all elements share the Trustee class, whose field ID fits its
    // subclasses too.
    jfieldID rights = nullptr;
    // With a count of 3 the indexes are 2, 1, 0. The index must be a signed type: the loop ends
    // when it reaches -1.
    for (jsize i = count - 1; i >= 0; --i) {
        LocalRef<jobject> trustee(env, env->GetObjectArrayElement(list, i));
        if (env->ExceptionCheck()) return kJavaFailure;
        // The caller has to fill the array with objects beforehand, as none are created here. A
        // null element stops the page after the entries with higher indexes have been written.
        if (!trustee) return throwNullArgument(env, "trusteeList element");
        if (rights == nullptr) {
            LocalRef<jclass> cls(env, env->GetObjectClass(trustee.get()));
            rights = env->GetFieldID(cls.get(), "objectRights", "I");
            if (rights == nullptr) return kJavaFailure;
        }
        env->SetIntField(trustee.get(), rights, reply.entries[i].rights);
        idElements.get()[i] = static_cast<jint>(reply.entries[i].objectId);
    }
    return 0;
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPScanForTrustees)(JNIEnv* env, jclass, jint conn, jint, jstring path, jint nameSpace,
                                             jobject scan) {
    CLIENT_GATE_OR_RETURN(env);
    auto c = static_cast<ZPCONN>(conn);
    PathText<ZP_PATH_SIZE> text(env, path);
    char translated[ZP_PATH_SIZE];
    if (jint rc = currentPath(c, 0, text, nameSpace, translated)) return rc;
    Record record(env, scan);
    auto iteration = static_cast<uint32_t>(record.getInt("iterHandle"));
    if (!record.ok()) return kJavaFailure;
    uint16_t count = 0;
    ZPTrusteeReply reply{};
    jint rc = ZPScanForTrustees(c, 0, translated, &iteration, &count, &reply, 0);
    if (rc != 0) return rc;
    jsize n = count < ZP_TRUSTEES_PER_REPLY ? count : static_cast<jsize>(ZP_TRUSTEES_PER_REPLY);
    LocalRef<jobject> list(env, record.getObject("trusteeList", "[Lcom/tarvex/service/file/zp/Trustee;"));
    LocalRef<jobject> ids(env, record.getObject("objectIds", "[I"));
    if (!record.ok()) return kJavaFailure;
    if (jint written =
            writeTrusteePage(env, static_cast<jobjectArray>(list.get()), static_cast<jintArray>(ids.get()), reply, n))
        return written;
    record.setInt("iterHandle", static_cast<jint>(iteration));
    record.setInt("entryCount", n);
    return record.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPAddTrustee)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path, jint nameSpace,
                                        jint objectId, jint rights) {
    CLIENT_GATE_OR_RETURN(env);
    auto c = static_cast<ZPCONN>(conn);
    auto h = static_cast<ZPDIRHANDLE>(dirHandle);
    PathText<ZP_PATH_SIZE> text(env, path);
    char translated[ZP_PATH_SIZE];
    if (jint rc = currentPath(c, h, text, nameSpace, translated)) return rc;
    return ZPAddTrustee(c, h, translated, static_cast<uint32_t>(objectId), static_cast<uint16_t>(rights));
}

JKRP_NATIVE(jint, CalJNI, ZPDeleteTrustee)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path, jint nameSpace,
                                           jint objectId) {
    CLIENT_GATE_OR_RETURN(env);
    auto c = static_cast<ZPCONN>(conn);
    auto h = static_cast<ZPDIRHANDLE>(dirHandle);
    PathText<ZP_PATH_SIZE> text(env, path);
    char translated[ZP_PATH_SIZE];
    if (jint rc = currentPath(c, h, text, nameSpace, translated)) return rc;
    return ZPDeleteTrustee(c, h, translated, static_cast<uint32_t>(objectId));
}

JKRP_NATIVE(jint, CalJNI, ZPGetEffectiveRights)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                                jint nameSpace, jintArray out) {
    CLIENT_GATE_OR_RETURN(env);
    auto c = static_cast<ZPCONN>(conn);
    auto h = static_cast<ZPDIRHANDLE>(dirHandle);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    text.releaseChars();
    char translated[ZP_PATH_SIZE];
    if (jint rc = translateToCurrentNSPath(c, h, text, static_cast<uint8_t>(nameSpace), translated)) return rc;
    uint16_t rights = 0;
    jint rc = ZPGetEffectiveRights(c, h, translated, &rights);
    if (rc != 0) return rc;
    return Outputs(env).setFirstInt(out, rights).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetObjectEffectiveRights)(JNIEnv* env, jclass, jint conn, jint objectId, jint dirHandle,
                                                      jstring path, jint nameSpace, jintArray out) {
    CLIENT_GATE_OR_RETURN(env);
    auto c = static_cast<ZPCONN>(conn);
    auto h = static_cast<ZPDIRHANDLE>(dirHandle);
    auto ns = static_cast<uint8_t>(nameSpace);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    text.releaseChars();
    ZPEntryInfo info{};
    if (jint rc = ZPGetNSEntryInfo(c, h, text, ns, 0, kSearchAll, kAttributesAndName, &info)) return rc;

    // A DOS handle on the directory itself, or on a file's parent with the file's DOS name.
    TempDirHandle dos(c);
    char name[ZP_PATH_SIZE] = "";
    if (info.attributes & ZP_ATTR_DIRECTORY) {
        if (jint rc = ZPAllocTempNSDirHandle(c, h, text, ns, dos.out(), 0)) return rc;
    } else {
        char scratch[ZP_PATH_SIZE];
        if (jint rc = splitParentPath(c, h, text, ns, &dos, 0, scratch)) return rc;
        entryName(info, name);
    }
    uint16_t rights = 0;
    jint rc = ZPGetObjectEffectiveRights(c, static_cast<uint32_t>(objectId), dos.get(), name, &rights);
    dos.release();
    if (rc != 0) return rc;
    return Outputs(env).setFirstInt(out, rights).result();
}

JKRP_NATIVE(jint, CalJNI, ZPScanObjectTrusteePaths)(JNIEnv* env, jclass, jint conn, jint objectId, jint volume,
                                                    jint nameSpace, jintArray iterHandle, jintArray rightsOut,
                                                    jobjectArray pathOut) {
    CLIENT_GATE_OR_RETURN(env);
    if (iterHandle == nullptr) return throwNullArgument(env, "int[] iterHandle");
    if (pathOut == nullptr) return throwNullArgument(env, "String[] path");
    jint start = 0;
    env->GetIntArrayRegion(iterHandle, 0, 1, &start);
    if (env->ExceptionCheck()) return kJavaFailure;
    auto c = static_cast<ZPCONN>(conn);
    auto ns = static_cast<uint8_t>(nameSpace);
    auto iteration = static_cast<uint16_t>(start);
    uint8_t rights = 0;
    char path[ZP_SCAN_PATH_SIZE] = {};
    jint rc = ZPScanObjectTrusteePaths(c, static_cast<uint32_t>(objectId), static_cast<uint32_t>(volume), &iteration,
                                       &rights, path);
    if (rc != 0) return rc;
    path[sizeof path - 1] = 0;
    Outputs outputs(env);
    outputs.setFirstInt(iterHandle, iteration).setOptionalFirstInt(rightsOut, rights);
    if (!outputs.ok()) return outputs.result();

    if (ns != 0 && path[0] != 0) {
        ZPEntryInfo info{};
        if (jint code = ZPGetNSEntryInfo(c, 0, path, 0, ns, kSearchAll, kAttributesAndName, &info)) return code;
        char translated[ZP_PATH_SIZE];
        const bool directory = (info.attributes & ZP_ATTR_DIRECTORY) != 0;
        if (directory) {
            rc = translateNSPath(c, 0, path, 0, translated, ns);
        } else {
            TempDirHandle parent(c);
            char scratch[ZP_PATH_SIZE];
            if (jint code = splitParentPath(c, 0, path, 0, &parent, 0, scratch)) return code;
            rc = translateNSPath(c, parent.get(), "", 0, translated, ns);
        }
        if (rc != 0) return rc;
        if (directory) {
            ZPTextBoundedCopy(path, translated, ZP_PATH_SIZE);
        } else {
            char name[ZP_PATH_SIZE];
            entryName(info, name);
            // A longer join would not fit the path buffer: refused rather than cut.
            if (std::strlen(translated) + 1 + std::strlen(name) > sizeof path - 1) return kJoinedPathTooLong;
            ZPTextFormat(path, "%s\\%s", translated, name);
        }
    }
    zpunicode work[ZP_SCAN_PATH_SIZE];
    jstring text = nullptr;
    if (jint code = newJavaStringFromLocal(env, &text, work, ZP_SCAN_PATH_SIZE, path)) return code;
    LocalRef<jstring> owned(env, text);
    return Outputs(env).setFirstObject(pathOut, text).result();
}
