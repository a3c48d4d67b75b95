#include "paths.h"

#include <cstdio>
#include <cstring>

#include "cal.h"
#include "frame.h"
#include "zptext.h"

namespace jkrp::cal {
namespace {

constexpr uint16_t kTranslationBufferSize = 2048;

// Only a single-byte character can be a separator: a double-byte character whose second byte
// has a separator's code is part of a name.
bool isSeparator(uint32_t value) { return value == '\\' || value == '/' || value == ':'; }

}  // namespace

jint splitParentPath(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, TempDirHandle* handleOut,
                     uint8_t handleNameSpace, char* nameOut) {
    uint32_t n = ZPTextByteLength(path);
    if (n == 0) return kPathNotSplittable;
    const char* p = path + n;
    for (;;) {
        if (isSeparator(ZPTextCharValue(p))) break;
        p = ZPTextPrevChar(path, p);
        if (p == path) break;
    }
    if (p == path) return kPathNotSplittable;

    char parent[ZP_SCAN_PATH_SIZE];
    size_t parentBytes = static_cast<size_t>(p - path);
    if (parentBytes > sizeof parent - 2) return kPathNotSplittable;
    std::memcpy(parent, path, parentBytes);
    parent[parentBytes] = 0;
    parent[parentBytes + 1] = 0;

    char last[ZP_PATH_SIZE];
    ZPTextBoundedCopy(last, ZPTextNextChar(p), sizeof last);

    if (handleOut != nullptr) {
        uint8_t h = handleNameSpace == kSameNameSpace ? nameSpace : handleNameSpace;
        if (jint rc = ZPAllocTempNSDirHandle(conn, dirHandle, parent, nameSpace, handleOut->out(), h)) return rc;
    }
    ZPTextBoundedCopy(nameOut, last, ZP_PATH_SIZE);
    return 0;
}

jint translateNSPath(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace, char* out,
                     uint8_t destinationNameSpace) {
    if (sourceNameSpace == destinationNameSpace) {
        // Whole characters, the terminator counting as one; a path too long for out is cut at a
        // character boundary instead of running past it.
        if (ZPTextByteLength(path) < ZP_PATH_SIZE) ZPTextCopyCount(out, path, ZPTextLength(path) + 1);
        else ZPTextBoundedCopy(out, path, ZP_PATH_SIZE);
        return 0;
    }
    ZPEntryInfo info{};
    if (jint rc = ZPGetNSEntryInfo(conn, dirHandle, path, sourceNameSpace, destinationNameSpace, kSearchAll,
                                   ZP_INFO_ATTRIBUTES, &info))
        return rc;
    uint8_t fileFlag = (info.attributes & ZP_ATTR_DIRECTORY) ? 0 : 1;
    char buffer[kTranslationBufferSize];
    buffer[0] = 0;
    ZPNSPath nsPath{path, buffer, kTranslationBufferSize};
    if (jint rc = ZPTranslateNSPath(conn, dirHandle, fileFlag, sourceNameSpace, destinationNameSpace, &nsPath))
        return rc;
    buffer[sizeof buffer - 1] = 0;
    ZPTextBoundedCopy(out, buffer, ZP_PATH_SIZE);
    return 0;
}

jint translateToCurrentNSPath(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace,
                              char* out) {
    // If the current name space equals sourceNameSpace, translateNSPath just copies the path and
    // makes no lookup.
    uint8_t current = static_cast<uint8_t>(ZPGetCurrentNameSpace(conn, dirHandle, path) & 0xFF);
    return translateNSPath(conn, dirHandle, path, sourceNameSpace, out, current);
}

jint getEntryIndex(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace,
                   uint8_t destinationNameSpace, ZPEntryIndex* out) {
    ZPEntryInfo info{};
    if (jint rc = ZPGetNSEntryInfo(conn, dirHandle, path, sourceNameSpace, destinationNameSpace, kSearchAll,
                                   ZP_INFO_DIRECTORY, &info))
        return rc;
    ZPEntryIndex index{};
    // The client's volume number is cut to its low byte to fit the index.
    index.volumeNumber = static_cast<uint8_t>(info.volumeNumber & 0xFF);
    index.sourceNameSpace = sourceNameSpace;
    index.firstDirectoryNumber = info.dosDirectoryNumber;
    index.destinationNameSpace = destinationNameSpace;
    index.secondDirectoryNumber = info.directoryEntryNumber;
    *out = index;
    return 0;
}

}  // namespace jkrp::cal

namespace jkrp::cal {

jint setLocalNameField(JNIEnv* env, jobject object, const char* field, const char* name, size_t length) {
    char terminated[ZP_PATH_SIZE];
    size_t n = boundedCopy(terminated, sizeof terminated - 1, name, length);
    terminated[n] = 0;
    zpunicode work[ZP_PATH_SIZE];
    jstring text = nullptr;
    if (jint rc = newJavaStringFromLocal(env, &text, work, ZP_PATH_SIZE, terminated)) return rc;
    LocalRef<jstring> owned(env, text);
    Record r(env, object);
    r.setObject(field, "Ljava/lang/String;", text);
    return r.ok() ? 0 : kJavaFailure;
}

jint checkArray(JNIEnv* env, bool isNull, bool taken, jsize length, jsize needed, const char* what) {
    if (isNull) return throwNullArgument(env, what);
    if (!taken) return kJavaFailure;
    if (length >= needed) return 0;
    return throwIndexOutOfBounds(env, "%s too short", what);
}

}  // namespace jkrp::cal
