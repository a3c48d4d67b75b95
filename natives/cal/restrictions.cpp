// Space restrictions of objects on a volume: read, scan one page, remove, set.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "cal.h"
#include "native.h"
#include "svc_volumes.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

constexpr const char* kRestrictionArray = "[Lcom/tarvex/service/file/zp/VolumeRestriction;";

// Copies the page's entries into the array's existing VolumeRestriction objects, each through
// its own class. An array shorter than the page is refused before anything is written.
jint fillRestrictions(JNIEnv* env, jobjectArray array, const ZPVolumeRestrictionList& page, size_t count) {
    if (count == 0) return 0;
    if (array == nullptr) return throwNullArgument(env, "vRestrictions");
    jsize length = env->GetArrayLength(array);
    if (static_cast<size_t>(length) < count) {
        return throwIndexOutOfBounds(env, "vRestrictions holds %d elements, the page %zu", static_cast<int>(length),
                                     count);
    }
    for (size_t i = 0; i < count; ++i) {
        LocalRef<jobject> element(env, env->GetObjectArrayElement(array, static_cast<jsize>(i)));
        if (env->ExceptionCheck()) return kJavaFailure;
        Record r(env, element.get());
        r.setInt("objectId", static_cast<jint>(page.entries[i].objectId));
        r.setInt("restriction", static_cast<jint>(page.entries[i].restriction));
        if (!r.ok()) return kJavaFailure;
    }
    return 0;
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPGetObjDiskRestrictions)(JNIEnv* env, jclass, jint conn, jint volume, jint objectId,
                                                    jobject out) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t restriction = 0, inUse = 0;
    jint rc = ZPGetObjDiskRestrictions(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume),
                                       static_cast<uint32_t>(objectId), &restriction, &inUse);
    if (rc != 0) return rc;
    Record r(env, out);
    r.setInt("restriction", static_cast<jint>(restriction));
    r.setInt("inUse", static_cast<jint>(inUse));
    return r.ok() ? 0 : kJavaFailure;
}

// One page: iterHandle is read before and written after the call, with entryCount and the
// entries. A count beyond the page's 16 entries is cut to 16.
JKRP_NATIVE(jint, CalJNI, ZPScanVolDiskRestrictions2)(JNIEnv* env, jclass, jint conn, jint volume, jobject scan) {
    CLIENT_GATE_OR_RETURN(env);
    Record r(env, scan);
    uint32_t iterHandle = static_cast<uint32_t>(r.getInt("iterHandle"));
    if (!r.ok()) return kJavaFailure;
    ZPVolumeRestrictionList page{};
    jint rc = ZPScanVolDiskRestrictions2(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), &iterHandle, &page);
    if (rc != 0) return rc;
    size_t count = std::min<size_t>(page.count, std::size(page.entries));
    LocalRef<jobjectArray> array(env, static_cast<jobjectArray>(r.getObject("vRestrictions", kRestrictionArray)));
    if (!r.ok()) return kJavaFailure;
    if (jint code = fillRestrictions(env, array.get(), page, count)) return code;
    r.setInt("iterHandle", static_cast<jint>(iterHandle));
    r.setInt("entryCount", static_cast<jint>(count));
    return r.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPRemoveObjectDiskRestrictions)(JNIEnv* env, jclass, jint conn, jint volume, jint objectId) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPRemoveObjectDiskRestrictions(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume),
                                          static_cast<uint32_t>(objectId));
}

// The client takes the volume number's low 8 bits, widened to 16.
JKRP_NATIVE(jint, CalJNI, ZPSetObjectVolSpaceLimit)(JNIEnv* env, jclass, jint conn, jint volume, jint objectId,
                                                    jint limit) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPSetObjectVolSpaceLimit(static_cast<ZPCONN>(conn), static_cast<uint16_t>(volume & 0xFF),
                                    static_cast<uint32_t>(objectId), static_cast<uint32_t>(limit));
}
