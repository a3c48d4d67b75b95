// Space on a volume and in its directories: directory space information, the limit list
// along a directory's path, setting a directory's limit, per-object disk use, and the size of
// a compressed file.
#include <iterator>

#include "cal.h"
#include "native.h"
#include "paths.h"
#include "svc_volumes.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// As a limit this means that the level has none. It is tested by equality before any comparison,
// since as an unsigned number it would look like the highest limit of all.
constexpr uint32_t kNoLimit = 0xFFFFFFFF;
// The starting point for finding the minimum, and in an entry a limit that summarize measures by
// what is left below it.
constexpr uint32_t kLargestLimit = 0x7FFFFFFF;

struct LimitSummary {
    // Stays at this value when the list is empty or has no smaller limit, so Java then sees
    // 0x7FFFFFFF.
    uint32_t lowestLimit = kLargestLimit;
    uint32_t firstLevel = 0;  // no entries: nothing to measure
};

// The lowest limit on the way up (0 once a level has no limit at all), and what is left, or
// used, at the first level.
LimitSummary summarize(const ZPDirSpaceLimitList& list) {
    LimitSummary s;
    // The count comes from the client and is cut to the size of the array, so the loop cannot run
    // past the entries.
    size_t n = std::min<size_t>(list.count, std::size(list.entries));
    for (size_t i = 0; i < n; ++i) {
        uint32_t limit = list.entries[i].limit;
        // Once the result is 0 it stays 0, because the other branch skips it. Limits of 500, none
        // and 200 give 500, then 0, then still 0. A real limit of 0 leads to the same result.
        if (limit == kNoLimit) s.lowestLimit = 0;
        else if (s.lowestLimit != 0 && limit < s.lowestLimit) s.lowestLimit = limit;
    }
    if (n > 0) {
        uint32_t limit = list.entries[0].limit, current = list.entries[0].current;
        // Limit 1000 with current 300 gives 300. Limit 1000 with current 1200 gives 1000 - 1200,
        // which wraps and reads as -200 in Java. With the largest limit, a current of 0x7FFFFF00
        // gives 255.
        uint32_t value = (limit == kLargestLimit || current > limit) ? limit - current : current;
        // Without a limit the value is current itself with its sign turned: 0xFFFFFF00 becomes
        // 256. The subtraction is unsigned, so it wraps in a defined way.
        s.firstLevel = limit == kNoLimit ? 0u - value : value;
    }
    return s;
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPGetDirSpaceLimitList)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                                  jint nameSpace, jintArray lowestLimit, jintArray firstLevelValue) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    TempDirHandle handle(static_cast<ZPCONN>(conn));
    if (jint rc = handle.allocate(static_cast<ZPDIRHANDLE>(dirHandle), text, static_cast<uint8_t>(nameSpace)))
        return rc;
    ZPDirSpaceLimitList list{};
    jint rc = ZPGetDirSpaceLimitList(static_cast<ZPCONN>(conn), handle.get(), &list);
    if (rc != 0) return rc;
    LimitSummary s = summarize(list);
    return Outputs(env)
        .setFirstInt(lowestLimit, static_cast<jint>(s.lowestLimit))
        .setFirstInt(firstLevelValue, static_cast<jint>(s.firstLevel))
        .result();
}

// Returns the set call's code; the temporary handle's release never replaces it.
JKRP_NATIVE(jint, CalJNI, ZPSetDirSpaceLimit)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                              jint nameSpace, jint limit) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    TempDirHandle handle(static_cast<ZPCONN>(conn));
    if (jint rc = handle.allocate(static_cast<ZPDIRHANDLE>(dirHandle), text, static_cast<uint8_t>(nameSpace)))
        return rc;
    return ZPSetDirSpaceLimit(static_cast<ZPCONN>(conn), handle.get(), static_cast<uint32_t>(limit));
}

// A null path asks for the volume itself, with directory handle 0.
JKRP_NATIVE(jint, CalJNI, ZPGetDirSpaceInfo)(JNIEnv* env, jclass, jint conn, jint volume, jstring path, jint nameSpace,
                                             jobject info) {
    CLIENT_GATE_OR_RETURN(env);
    TempDirHandle handle(static_cast<ZPCONN>(conn));
    if (path != nullptr) {
        PathText<ZP_PATH_SIZE> text(env, path);
        if (jint rc = text.convert()) return rc;
        if (jint rc = handle.allocate(0, text, static_cast<uint8_t>(nameSpace))) return rc;
    }
    // The record with room for the longest name its length byte can say.
    struct {
        ZPDirSpaceInfo record;
        char more[ZP_DIR_SPACE_INFO_AREA_SIZE - sizeof(ZPDirSpaceInfo)];
    } area{};
    static_assert(sizeof area >= ZP_DIR_SPACE_INFO_AREA_SIZE);
    const ZPDirSpaceInfo& d = area.record;
    jint rc = ZPGetDirSpaceInfo(static_cast<ZPCONN>(conn), handle.get(), static_cast<uint32_t>(volume), &area.record);
    if (rc != 0) return rc;
    Record r(env, info);
    if (!r.ok()) return kJavaFailure;
    // The name is volNameLength bytes, all of them inside the area.
    char name[ZP_DIR_SPACE_INFO_AREA_SIZE - offsetof(ZPDirSpaceInfo, volName) + 1] = {};
    std::memcpy(name, reinterpret_cast<const char*>(&area) + offsetof(ZPDirSpaceInfo, volName), d.volNameLength);
    jstring text = nullptr;
    if (jint code = newStringFromLocal<sizeof name>(env, &text, name)) return code;
    LocalRef<jstring> owned(env, text);
    r.setObject("volName", "Ljava/lang/String;", owned.get());
    r.setInt("totalBlocks", static_cast<jint>(d.totalBlocks));
    r.setInt("availableBlocks", static_cast<jint>(d.availableBlocks));
    r.setInt("purgeableBlocks", static_cast<jint>(d.purgeableBlocks));
    r.setInt("notYetPurgeableBlocks", static_cast<jint>(d.notYetPurgeableBlocks));
    r.setInt("totalDirEntries", static_cast<jint>(d.totalDirEntries));
    r.setInt("availableDirEntries", static_cast<jint>(d.availableDirEntries));
    r.setInt("reserved", static_cast<jint>(d.reserved));
    r.setInt("sectorsPerBlock", d.sectorsPerBlock);
    return r.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPSetCompressedFileSize)(JNIEnv* env, jclass, jint conn, jint fileHandle, jint requestedSize,
                                                   jintArray resultingSize) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t size = 0;
    jint rc = ZPSetCompressedFileSize(static_cast<ZPCONN>(conn), static_cast<ZPFILEHANDLE>(fileHandle),
                                      static_cast<uint32_t>(requestedSize), &size);
    if (rc != 0) return rc;
    // Java gets the size the client reports, which need not be the one requested.
    return Outputs(env).setFirstInt(resultingSize, static_cast<jint>(size)).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetDiskUtilization)(JNIEnv* env, jclass, jint conn, jint objectId, jint volume,
                                                jobject utilization) {
    CLIENT_GATE_OR_RETURN(env);
    uint16_t directories = 0, files = 0, blocks = 0;
    jint rc = ZPGetDiskUtilization(static_cast<ZPCONN>(conn), static_cast<uint32_t>(objectId),
                                   static_cast<uint32_t>(volume), &directories, &files, &blocks);
    if (rc != 0) return rc;
    Record r(env, utilization);
    // The three counts are 16 bits wide and unsigned, so they reach Java as 0 to 65535 and are
    // never negative.
    r.setInt("usedDirectories", directories);
    r.setInt("usedFiles", files);
    r.setInt("usedBlocks", blocks);
    return r.ok() ? 0 : kJavaFailure;
}
