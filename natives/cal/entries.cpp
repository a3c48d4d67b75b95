// Name-space entries: information and scans into entry record objects, open and create,
// delete, rename, name-space information, DOS information, loaded name spaces, temporary
// directory handles.
#include <cstring>
#include <utility>

#include "cal.h"
#include "frame.h"
#include "native.h"
#include "paths.h"
#include "svc_entries.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// Bytes of the extended state carried between Java and ZPNSInfo. The state array must hold at
// least this many, because both memcpy calls move the full size.
constexpr jsize kStateSize = 16;

// The 25 int fields of an entry record object in order, each with its member; the name follows
// them.
template <class Field>
void eachEntryIntField(const ZPEntryInfo& info, Field field) {
    field("spaceAlloc", static_cast<jint>(info.spaceAlloc));
    field("attributes", static_cast<jint>(info.attributes));
    field("flags", info.flags);
    field("dataStreamSize", static_cast<jint>(info.dataStreamSize));
    field("totalStreamSize", static_cast<jint>(info.totalStreamSize));
    field("numberOfStreams", info.numberOfStreams);
    field("creationTime", info.creationTime);
    field("creationDate", info.creationDate);
    field("creatorID", static_cast<jint>(info.creatorId));
    field("modifyTime", info.modifyTime);
    field("modifyDate", info.modifyDate);
    field("modifierID", static_cast<jint>(info.modifierId));
    field("lastAccessDate", info.lastAccessDate);
    field("archiveTime", info.archiveTime);
    field("archiveDate", info.archiveDate);
    field("archiverID", static_cast<jint>(info.archiverId));
    field("inheritedRightsMask", info.inheritedRightsMask);
    field("dirEntNum", static_cast<jint>(info.directoryEntryNumber));
    field("DosDirNum", static_cast<jint>(info.dosDirectoryNumber));
    field("volNumber", static_cast<jint>(info.volumeNumber));
    field("EADataSize", static_cast<jint>(info.eaDataSize));
    field("EAKeyCount", static_cast<jint>(info.eaKeyCount));
    field("EAKeySize", static_cast<jint>(info.eaKeySize));
    field("NSCreator", static_cast<jint>(info.nameSpaceCreator));
    field("nameLength", info.nameLength);
}

// The 26 fields of an entry record object; fields 1 to 25 stay set when only the name cannot be
// made.
jint writeEntryInfo(JNIEnv* env, jobject object, const ZPEntryInfo& info) {
    Record r(env, object);
    eachEntryIntField(info, [&r](const char* name, jint value) { r.setInt(name, value); });
    if (!r.ok()) return kJavaFailure;

    return setLocalNameField(env, object, "entryName", info.entryName, info.nameLength);
}

// Whether the object has every field writeEntryInfo writes (exception pending when not).
jint entryInfoReady(JNIEnv* env, jobject object) {
    OutputsReady ready(env);
    eachEntryIntField(ZPEntryInfo{}, [&](const char* name, jint) { ready.field(object, name, "I"); });
    return ready.field(object, "entryName", "Ljava/lang/String;").result();
}

// Packs the four Java ints for both open calls. The mode keeps its low 8 bits, the search
// attributes and access rights their low 16, and the create attributes all 32. A search value of
// 0x10006 therefore arrives as 0x0006.
ZPOpenCreateInfo openCreateInfo(jint mode, jint searchAttributes, jint createAttributes, jint accessRights) {
    ZPOpenCreateInfo info{};
    info.openCreateMode = static_cast<uint8_t>(mode);
    info.searchAttributes = static_cast<uint16_t>(searchAttributes);
    info.reserved = 0;
    info.createAttributes = static_cast<uint32_t>(createAttributes);
    info.accessRights = static_cast<uint16_t>(accessRights);
    return info;
}

// Common end of both open calls. A client error is returned unchanged and leaves the Java array as
// it was; on success the handle goes into element 0.
jint writeFileHandle(JNIEnv* env, jint rc, jintArray out, ZPFILEHANDLE handle) {
    if (rc != 0) return rc;
    return Outputs(env).setFirstInt(out, static_cast<jint>(handle)).result();
}

// The entry index of a path for the name-space information functions.
jint indexOf(jint conn, jint dirHandle, jint source, jint destination, ZPEntryIndex& index,
             PathText<ZP_PATH_SIZE>& text) {
    if (jint rc = text.convert()) return rc;
    return getEntryIndex(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), text,
                         static_cast<uint8_t>(source), static_cast<uint8_t>(destination), &index);
}

// ZPReadNSInfo and ZPWriteNSInfo: the data array must hold all the client may move. A read
// takes the entry's own number first and its DOS number second.
template <auto Client, bool Read>
jint plainNSInfo(JNIEnv* env, jint conn, jint dirHandle, jstring path, jint source, jint destination, jint infoMask,
                 jbyteArray data) {
    PathText<ZP_PATH_SIZE> text(env, path);
    ZPEntryIndex index{};
    if (jint rc = indexOf(conn, dirHandle, source, destination, index, text)) return rc;
    ZPNSInfo info{};
    info.infoMask = static_cast<uint32_t>(infoMask);
    ByteElements bytes(env, data, Release::CopyBack);
    if (jint rc = checkArray(env, bytes, ZP_NS_INFO_DATA_SIZE, "byte[] data")) return rc;
    if constexpr (Read) std::swap(index.firstDirectoryNumber, index.secondDirectoryNumber);
    return Client(static_cast<ZPCONN>(conn), &index, &info, bytes.bytes());
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPGetNSEntryInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                            jint srcNameSpace, jint dstNameSpace, jint searchAttributes, jint infoMask,
                                            jobject entryInfo) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    ZPEntryInfo info{};
    jint rc = ZPGetNSEntryInfo(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), text,
                               static_cast<uint8_t>(srcNameSpace), static_cast<uint8_t>(dstNameSpace),
                               static_cast<uint16_t>(searchAttributes), static_cast<uint32_t>(infoMask), &info);
    if (rc != 0) return rc;
    return writeEntryInfo(env, entryInfo, info);
}

JKRP_NATIVE(jint, CalJNI, ZPScanNSEntryInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint nameSpace,
                                             jint searchAttributes, jintArray volNumber, jintArray dirNumber,
                                             jintArray searchDirNumber, jstring path, jint infoMask,
                                             jobject entryInfo) {
    CLIENT_GATE_OR_RETURN(env);
    if (searchDirNumber == nullptr) return throwNullArgument(env, "int[] searchDirNumber");
    jint start = 0;
    env->GetIntArrayRegion(searchDirNumber, 0, 1, &start);
    if (env->ExceptionCheck()) return kJavaFailure;
    const bool first = start == -1;

    auto c = static_cast<ZPCONN>(conn);
    auto ns = static_cast<uint8_t>(nameSpace);
    PathText<ZP_SCAN_PATH_SIZE> pattern(env, path);
    if (jint rc = pattern.convert()) return rc;
    TempDirHandle temp(c);
    if (jint rc = splitParentPath(c, static_cast<ZPDIRHANDLE>(dirHandle), pattern, ns, first ? &temp : nullptr,
                                  kSameNameSpace, pattern))
        return rc;
    ZPDIRHANDLE handle = first ? temp.get() : static_cast<ZPDIRHANDLE>(dirHandle);

    IntElements volume(env, volNumber, Release::CopyBack), directory(env, dirNumber, Release::CopyBack),
        search(env, searchDirNumber, Release::CopyBack);
    if (jint rc = checkArray(env, volume, 1, "int[] volNumber")) return rc;
    if (jint rc = checkArray(env, directory, 1, "int[] dirNumber")) return rc;
    if (jint rc = checkArray(env, search, 1, "int[] searchDirNumber")) return rc;
    // The step moves the sequence on: a record it could not fill would lose the entry found.
    if (jint rc = entryInfoReady(env, entryInfo)) return rc;
    ZPSearchSequence sequence{};
    sequence.volumeNumber = static_cast<uint8_t>(volume.get()[0]);
    sequence.directoryNumber = static_cast<uint32_t>(directory.get()[0]);
    sequence.searchDirectoryNumber = static_cast<uint32_t>(search.get()[0]);

    ZPEntryInfo info{};
    jint rc = ZPScanNSEntryInfo(c, handle, ns, static_cast<uint16_t>(searchAttributes), &sequence, pattern,
                                static_cast<uint32_t>(infoMask), &info);
    if (first && temp.held()) {
        jint released = temp.release();
        if (rc == 0) rc = released;
    }
    if (rc != 0) return rc;
    volume.get()[0] = sequence.volumeNumber;
    directory.get()[0] = static_cast<jint>(sequence.directoryNumber);
    search.get()[0] = static_cast<jint>(sequence.searchDirectoryNumber);
    return writeEntryInfo(env, entryInfo, info);
}

// Puts a new int array with the loaded name space numbers into element 0 of nameSpaces. The client
// is asked first, so its error is returned even when nameSpaces is null.
JKRP_NATIVE(jint, CalJNI, ZPGetNSLoadedList)(JNIEnv* env, jclass, jint conn, jint volume, jobjectArray nameSpaces) {
    CLIENT_GATE_OR_RETURN(env);
    uint8_t list[ZP_NS_LIST_SIZE] = {};
    uint8_t count = 0;
    jint rc =
        ZPGetNSLoadedList(static_cast<ZPCONN>(conn), static_cast<uint32_t>(volume), ZP_NS_LIST_SIZE, list, &count);
    if (rc != 0) return rc;
    if (nameSpaces == nullptr) return throwNullArgument(env, "int[][] nameSpaces");
    jint values[ZP_NS_LIST_SIZE];
    // The count comes from the client, so it is capped at the list size. Otherwise the loop could
    // run past both local arrays.
    jsize n = count < ZP_NS_LIST_SIZE ? count : static_cast<jsize>(ZP_NS_LIST_SIZE);
    // The list bytes are unsigned, so 200 becomes the int 200 and not -56.
    for (jsize i = 0; i < n; ++i) values[i] = list[i];
    // Sized to the entries found, so Java can take the count from the array's length. A count of 0
    // gives an empty array, not null.
    LocalRef<jintArray> array(env, env->NewIntArray(n));
    if (!array) {
        throwJniOutOfMemory(env);
        return kJavaFailure;
    }
    env->SetIntArrayRegion(array.get(), 0, n, values);
    return Outputs(env).setFirstObject(nameSpaces, array.get()).result();
}

JKRP_NATIVE(jint, CalJNI, ZPOpenCreateNSEntry)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                               jint nameSpace, jint openCreateMode, jint searchAttributes,
                                               jint createAttributes, jint accessRights, jintArray fileHandle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setFirstInt(fileHandle).result()) return rc;
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    ZPOpenCreateInfo info = openCreateInfo(openCreateMode, searchAttributes, createAttributes, accessRights);
    ZPFILEHANDLE handle = 0;
    jint rc = ZPOpenCreateNSEntry(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle),
                                  static_cast<uint8_t>(nameSpace), text, &info, &handle);
    return writeFileHandle(env, rc, fileHandle, handle);
}

JKRP_NATIVE(jint, CalJNI, ZPOpenNSEntry)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint nameSpace,
                                         jint dataStream, jstring path, jint openCreateMode, jint searchAttributes,
                                         jint createAttributes, jint accessRights, jintArray fileHandle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setFirstInt(fileHandle).result()) return rc;
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    ZPOpenCreateInfo info = openCreateInfo(openCreateMode, searchAttributes, createAttributes, accessRights);
    ZPFILEHANDLE handle = 0;
    jint rc = ZPOpenNSEntry(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle),
                            static_cast<uint8_t>(nameSpace), static_cast<uint32_t>(dataStream), text, &info, &handle);
    return writeFileHandle(env, rc, fileHandle, handle);
}

JKRP_NATIVE(jint, CalJNI, ZPDeleteNSEntry)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path, jint nameSpace,
                                           jint searchAttributes) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    return ZPDeleteNSEntry(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), text,
                           static_cast<uint8_t>(nameSpace), static_cast<uint16_t>(searchAttributes));
}

JKRP_NATIVE(jint, CalJNI, ZPNSRename)(JNIEnv* env, jclass, jint conn, jint dirHandle, jint nameSpace, jstring oldName,
                                      jboolean oldIsFile, jstring newName, jboolean convertName) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> oldText(env, oldName);
    PathText<ZP_PATH_SIZE> newText(env, newName);
    if (jint rc = convertAll(oldText, newText)) return rc;
    auto c = static_cast<ZPCONN>(conn);
    auto ns = static_cast<uint8_t>(nameSpace);
    TempDirHandle temp(c);
    ZPDIRHANDLE handle = static_cast<ZPDIRHANDLE>(dirHandle);
    if (handle == 0) {
        if (jint rc = splitParentPath(c, 0, oldText, ns, &temp, kSameNameSpace, oldText)) return rc;
        handle = temp.get();
    }
    jint rc = ZPNSRename(c, handle, ns, oldText, oldIsFile ? ZP_RENAME_FILE : ZP_RENAME_DIRECTORY, newText,
                         convertName ? ZP_RENAME_CONVERT : ZP_RENAME_KEEP);
    jint released = temp.release();
    return rc != 0 ? rc : released;
}

JKRP_NATIVE(jint, CalJNI, ZPGetNSInfo)(JNIEnv*, jclass, jint, jint, jint) { return -1; }

JKRP_NATIVE(jint, CalJNI, ZPReadNSInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path, jint srcNameSpace,
                                        jint dstNameSpace, jint infoMask, jbyteArray data) {
    CLIENT_GATE_OR_RETURN(env);
    // The true argument selects the swap of the two directory numbers that a read needs.
    return plainNSInfo<ZPReadNSInfo, true>(env, conn, dirHandle, path, srcNameSpace, dstNameSpace, infoMask, data);
}

JKRP_NATIVE(jint, CalJNI, ZPWriteNSInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                         jint srcNameSpace, jint dstNameSpace, jint infoMask, jbyteArray data) {
    CLIENT_GATE_OR_RETURN(env);
    // Shares the read's checks, including the full-size data array, but passes the index as the
    // lookup filled it.
    return plainNSInfo<ZPWriteNSInfo, false>(env, conn, dirHandle, path, srcNameSpace, dstNameSpace, infoMask, data);
}

JKRP_NATIVE(jint, CalJNI, ZPReadExtendedNSInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                                jint srcNameSpace, jint dstNameSpace, jint extendedMask,
                                                jbyteArray state, jintArray dataLength, jbyteArray data) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    ZPEntryIndex index{};
    if (jint rc = indexOf(conn, dirHandle, srcNameSpace, dstNameSpace, index, text)) return rc;
    ByteElements stateBytes(env, state, Release::CopyBack), bytes(env, data, Release::CopyBack);
    if (jint rc = checkArray(env, stateBytes, kStateSize, "byte[] state")) return rc;
    if (jint rc = checkArray(env, bytes, ZP_NS_INFO_DATA_SIZE, "byte[] data")) return rc;
    // The read moves the state on: the length must have somewhere to go first.
    if (jint rc = OutputsReady(env).setFirstInt(dataLength).result()) return rc;
    ZPNSInfo info{};
    std::memcpy(info.extendedState, stateBytes.bytes(), kStateSize);
    info.extendedMask = static_cast<uint32_t>(extendedMask);
    jint rc = ZPReadExtendedNSInfo(static_cast<ZPCONN>(conn), &index, &info, bytes.bytes());
    if (rc != 0) return rc;
    std::memcpy(stateBytes.bytes(), info.extendedState, kStateSize);
    return Outputs(env).setFirstInt(dataLength, static_cast<jint>(info.extendedDataLength)).result();
}

JKRP_NATIVE(jint, CalJNI, ZPWriteExtendedNSInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                                 jint srcNameSpace, jint dstNameSpace, jint extendedMask,
                                                 jbyteArray state, jintArray dataLength, jbyteArray data, jint offset) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    ZPEntryIndex index{};
    if (jint rc = indexOf(conn, dirHandle, srcNameSpace, dstNameSpace, index, text)) return rc;
    ByteElements stateBytes(env, state, Release::CopyBack), bytes(env, data, Release::CopyBack);
    IntElements length(env, dataLength, Release::CopyBack);
    if (jint rc = checkArray(env, stateBytes, kStateSize, "byte[] state")) return rc;
    if (jint rc = checkArray(env, length, 1, "int[] dataLength")) return rc;
    // The client reads dataLength bytes from data + offset: all of them must be in the array.
    if (jint rc = checkRange(env, bytes, offset, length.get()[0], "byte[] data")) return rc;
    ZPNSInfo info{};
    std::memcpy(info.extendedState, stateBytes.bytes(), kStateSize);
    info.extendedMask = static_cast<uint32_t>(extendedMask);
    info.extendedDataLength = static_cast<uint32_t>(length.get()[0]);
    jint rc = ZPWriteExtendedNSInfo(static_cast<ZPCONN>(conn), &index, &info, bytes.bytes() + offset);
    if (rc != 0) return rc;
    std::memcpy(stateBytes.bytes(), info.extendedState, kStateSize);
    length.get()[0] = static_cast<jint>(info.extendedDataLength);
    return 0;
}

JKRP_NATIVE(jint, CalJNI, ZPSetNSEntryDOSInfo)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                               jint nameSpace, jint searchAttributes, jint modifyMask,
                                               jobject dosInfo) {
    CLIENT_GATE_OR_RETURN(env);
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    Record r(env, dosInfo);
    ZPDosInfo info{};
    info.attributes = static_cast<uint32_t>(r.getInt("attributes"));
    info.creationDate = static_cast<uint16_t>(r.getInt("creationDate"));
    info.creationTime = static_cast<uint16_t>(r.getInt("creationTime"));
    info.creatorId = static_cast<uint32_t>(r.getInt("creatorID"));
    info.modifyDate = static_cast<uint16_t>(r.getInt("modifyDate"));
    info.modifyTime = static_cast<uint16_t>(r.getInt("modifyTime"));
    info.modifierId = static_cast<uint32_t>(r.getInt("modifierID"));
    info.archiveDate = static_cast<uint16_t>(r.getInt("archiveDate"));
    info.archiveTime = static_cast<uint16_t>(r.getInt("archiveTime"));
    info.archiverId = static_cast<uint32_t>(r.getInt("archiverID"));
    info.lastAccessDate = static_cast<uint16_t>(r.getInt("lastAccessDate"));
    auto mask = static_cast<uint32_t>(r.getInt("inheritedRightsMask"));
    info.inheritedRightsMaskLow = static_cast<uint16_t>(mask & 0xFFFF);
    info.inheritedRightsMaskHigh = static_cast<uint16_t>(mask >> 16);
    info.spaceAlloc = static_cast<uint32_t>(r.getInt("spaceAlloc"));
    if (!r.ok()) return kJavaFailure;
    return ZPSetNSEntryDOSInfo(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), text,
                               static_cast<uint8_t>(nameSpace), static_cast<uint16_t>(searchAttributes),
                               static_cast<uint32_t>(modifyMask), &info);
}

JKRP_NATIVE(jint, CalJNI, ZPAllocTempNSDirHandle)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path,
                                                  jint nameSpace, jint newHandleNameSpace, jintArray handle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setFirstInt(handle).result()) return rc;
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    ZPDIRHANDLE made = 0;
    jint rc = ZPAllocTempNSDirHandle(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), text,
                                     static_cast<uint8_t>(nameSpace), &made, static_cast<uint8_t>(newHandleNameSpace));
    if (rc != 0) return rc;
    // The array was checked before the handle was made, so Java is always told of it.
    return Outputs(env).setFirstInt(handle, made).result();
}

// Gives back a handle that Java owns, such as one from ZPAllocTempNSDirHandle. The handles made
// inside the scan and rename calls are released there and do not come through here.
JKRP_NATIVE(jint, CalJNI, ZPDeallocateDirectoryHandle)(JNIEnv* env, jclass, jint conn, jint dirHandle) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPDeallocateDirectoryHandle(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle));
}
