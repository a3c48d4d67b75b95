// A server's volumes: names and numbers, the three volume information records, mounting.
#include "cal.h"
#include "native.h"
#include "svc_volumes.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// The JNI signature has to match the field's declared type, or the lookup fails even when the name
// is right.
constexpr const char* kStringSignature = "Ljava/lang/String;";

// Sets a String field from a Size-byte local buffer; the conversion's code, or -1 when the
// field is missing.
template <size_t Size>
jint setNameField(JNIEnv* env, Record& record, const char* field, const char* local) {
    // `local` is a plain pointer, so the buffer's size is lost and callers supply it as the
    // template argument, as sizeof of the array they pass. A wrong size would still compile.
    jstring name = nullptr;
    if (jint rc = newStringFromLocal<Size>(env, &name, local)) return rc;
    LocalRef<jstring> owned(env, name);
    // The field keeps the string alive from here on, so the local reference may be dropped when
    // `owned` goes out of scope.
    record.setObject(field, kStringSignature, owned.get());
    // The record's state also reflects failures from before this call, so callers check it first
    // to tell them apart from a failing name.
    return record.ok() ? 0 : kJavaFailure;
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPGetVolumeName)(JNIEnv* env, jclass, jint conn, jint volume, jobjectArray out) {
    CLIENT_GATE_OR_RETURN(env);
    // A byte past the client's 20 stays 0, so the name is terminated where it lies: no copy.
    char name[ZP_VOLUME_NAME_BUFFER_SIZE + 1] = {};
    jint rc = ZPGetVolumeName(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), name);
    if (rc != 0) return rc;
    jstring text = nullptr;
    zpunicode work[sizeof name];
    if (jint code = newJavaStringFromLocal(env, &text, work, sizeof name, name)) return code;
    LocalRef<jstring> owned(env, text);
    return Outputs(env).setFirstObject(out, owned.get()).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetVolumeNumber)(JNIEnv* env, jclass, jint conn, jstring volumeName, jintArray out) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_VOLUME_NAME_SIZE> name(env, volumeName);
    if (jint rc = name.convert()) return rc;
    uint16_t number = 0;
    jint rc = ZPGetVolumeNumber(static_cast<ZPCONN>(conn), name, &number);
    if (rc != 0) return rc;
    return Outputs(env).setFirstInt(out, number).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetVolumeInfoWithNumber)(JNIEnv* env, jclass, jint conn, jint volume, jobject info) {
    CLIENT_GATE_OR_RETURN(env);
    char name[ZP_VOLUME_NAME_BUFFER_SIZE] = {};
    // Six 16-bit results passed by address, all of the same type, so the compiler cannot notice
    // two that are swapped in the call. None can express more than 65535; the records of
    // ZPGetExtendedVolumeInfo go through a 32-bit setter.
    uint16_t totalBlocks = 0, sectorsPerBlock = 0, availableBlocks = 0, totalDirEntries = 0, availableDirEntries = 0,
             removable = 0;
    jint rc = ZPGetVolumeInfoWithNumber(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), name, &totalBlocks,
                                        &sectorsPerBlock, &availableBlocks, &totalDirEntries, &availableDirEntries,
                                        &removable);
    if (rc != 0) return rc;
    Record r(env, info);
    // An unusable info object is reported before the name is converted. Creating a Java string
    // with an exception pending is not allowed in JNI.
    if (!r.ok()) return kJavaFailure;
    // The name is set first. If its conversion fails, the numeric fields below keep their old
    // values.
    if (jint code = setNameField<sizeof name>(env, r, "volName", name)) return code;
    r.setInt("totalBlocks", totalBlocks);
    r.setInt("sectorsPerBlock", sectorsPerBlock);
    r.setInt("availableBlocks", availableBlocks);
    r.setInt("totalDirEntries", totalDirEntries);
    r.setInt("availableDirEntries", availableDirEntries);
    r.setInt("volIsRemovableFlag", removable);
    return r.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPGetExtendedVolumeInfo)(JNIEnv* env, jclass, jint conn, jint volume, jobject info) {
    CLIENT_GATE_OR_RETURN(env);
    ZPExtendedVolumeInfo v{};
    jint rc = ZPGetExtendedVolumeInfo(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), &v);
    if (rc != 0) return rc;
    // The 33 members are copied one to one, each under its own name, so a new member needs a line
    // here and a Java field of the same name. The object is touched only after the client returned
    // 0.
    Record r(env, info);
    r.setUint32("volType", v.volType);
    r.setUint32("statusFlag", v.statusFlag);
    r.setUint32("sectorSize", v.sectorSize);
    r.setUint32("sectorsPerCluster", v.sectorsPerCluster);
    r.setUint32("volSizeInClusters", v.volSizeInClusters);
    r.setUint32("freeClusters", v.freeClusters);
    r.setUint32("subAllocFreeableClusters", v.subAllocFreeableClusters);
    r.setUint32("freeableLimboSectors", v.freeableLimboSectors);
    r.setUint32("nonfreeableLimboSectors", v.nonfreeableLimboSectors);
    r.setUint32("availSubAllocSectors", v.availSubAllocSectors);
    r.setUint32("nonuseableSubAllocSectors", v.nonuseableSubAllocSectors);
    r.setUint32("subAllocClusters", v.subAllocClusters);
    r.setUint32("numDataStreams", v.numDataStreams);
    r.setUint32("numLimboDataStreams", v.numLimboDataStreams);
    r.setUint32("oldestDelFileAgeInTicks", v.oldestDelFileAgeInTicks);
    r.setUint32("numCompressedDataStreams", v.numCompressedDataStreams);
    r.setUint32("numCompressedLimboDataStreams", v.numCompressedLimboDataStreams);
    r.setUint32("numNoncompressibleDataStreams", v.numNoncompressibleDataStreams);
    r.setUint32("precompressedSectors", v.precompressedSectors);
    r.setUint32("compressedSectors", v.compressedSectors);
    r.setUint32("numMigratedDataStreams", v.numMigratedDataStreams);
    r.setUint32("migratedSectors", v.migratedSectors);
    r.setUint32("clustersUsedByFAT", v.clustersUsedByFAT);
    r.setUint32("clustersUsedByDirs", v.clustersUsedByDirs);
    r.setUint32("clustersUsedByExtDirs", v.clustersUsedByExtDirs);
    r.setUint32("totalDirEntries", v.totalDirEntries);
    r.setUint32("unusedDirEntries", v.unusedDirEntries);
    r.setUint32("totalExtDirExtants", v.totalExtDirExtants);
    r.setUint32("unusedExtDirExtants", v.unusedExtDirExtants);
    r.setUint32("extAttrsDefined", v.extAttrsDefined);
    r.setUint32("extAttrExtantsUsed", v.extAttrExtantsUsed);
    r.setUint32("directoryServicesObjectId", v.directoryServicesObjectId);
    r.setUint32("volLastModifiedDateAndTime", v.volLastModifiedDateAndTime);
    // A missing field makes the whole call fail, although other fields may already hold new
    // values.
    return r.ok() ? 0 : kJavaFailure;
}

// The 16 name bytes need not be terminated: a zero byte is added after them.
JKRP_NATIVE(jint, CalJNI, ZPGetVolumeStats)(JNIEnv* env, jclass, jint conn, jint volume, jobject stats) {
    CLIENT_GATE_OR_RETURN(env);
    ZPVolumeStats s{};
    jint rc = ZPGetVolumeStats(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), &s);
    if (rc != 0) return rc;
    Record r(env, stats);
    if (!r.ok()) return kJavaFailure;
    // The size passed is that of the raw name array, without room for a terminator. Names that
    // fill all their bytes are therefore valid input, and `local` must not be handed to functions
    // that look for a zero.
    if (jint code = setNameField<sizeof s.volumeName>(env, r, "volumeName", s.volumeName)) return code;
    // The one value that is cast: from 0x80000000 upwards it shows as a negative int in Java.
    r.setInt("systemElapsedTime", static_cast<jint>(s.systemElapsedTime));
    r.setInt("volumeNumber", s.volumeNumber);
    r.setInt("logicalDriveNumber", s.logicalDriveNumber);
    r.setInt("sectorsPerBlock", s.sectorsPerBlock);
    r.setInt("startingBlock", s.startingBlock);
    r.setInt("totalBlocks", s.totalBlocks);
    r.setInt("availableBlocks", s.availableBlocks);
    r.setInt("totalDirectorySlots", s.totalDirectorySlots);
    r.setInt("availableDirectorySlots", s.availableDirectorySlots);
    r.setInt("maxDirectorySlotsUsed", s.maxDirectorySlotsUsed);
    // The four states are copied as the numbers the client gave, not reduced to 0 and 1, so Java
    // code should test them against zero.
    r.setInt("isHashing", s.isHashing);
    r.setInt("isCaching", s.isCaching);
    r.setInt("isRemovable", s.isRemovable);
    r.setInt("isMounted", s.isMounted);
    return r.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPSMMountVolume)(JNIEnv* env, jclass, jint conn, jstring volumeName, jintArray out) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setOptionalFirstInt(out).result()) return rc;
    LocalText<ZP_VOLUME_NAME_SIZE> name(env, volumeName);
    if (jint rc = name.convert()) return rc;
    uint32_t number = 0;
    jint rc = ZPSMMountVolume(static_cast<ZPCONN>(conn), name, &number);
    if (rc != 0) return rc;
    return Outputs(env).setOptionalFirstInt(out, static_cast<jint>(number)).result();
}

JKRP_NATIVE(jint, CalJNI, ZPSMDismountVolumeByName)(JNIEnv* env, jclass, jint conn, jstring volumeName) {
    CLIENT_GATE_OR_RETURN(env);
    LocalText<ZP_VOLUME_NAME_SIZE> name(env, volumeName);
    if (jint rc = name.convert()) return rc;
    return ZPSMDismountVolumeByName(static_cast<ZPCONN>(conn), name);
}
