// The only code that takes file-system paths apart: splitting off the last component,
// spelling a path in another name space, and naming an entry by its numbers. All work on local
// strings already converted from Java, on the caller's stack, and return 0, a client code
// unchanged, or kPathNotSplittable.
#pragma once

#include <jni.h>

#include <cstdint>

#include "codes.h"
#include "svc_paths.h"

namespace jkrp::cal {

inline constexpr uint8_t kSameNameSpace = 255;  // a new handle in the path's own name space
inline constexpr uint16_t kSearchAll = 0xFB;    // search attributes of every path lookup

// A temporary directory handle owned by the native that asked for it: released at scope end
// (code ignored) unless release() gave its code first. Handle 0 is none.
class TempDirHandle {
public:
    explicit TempDirHandle(ZPCONN conn) : conn_(conn) {}
    ~TempDirHandle() { release(); }
    TempDirHandle(const TempDirHandle&) = delete;
    TempDirHandle& operator=(const TempDirHandle&) = delete;

    // Allocates a handle on path (from base) in nameSpace: 0, or the client's code with nothing held.
    jint allocate(ZPDIRHANDLE base, const char* path, uint8_t nameSpace) {
        jint rc = ZPAllocTempNSDirHandle(conn_, base, path, nameSpace, &handle_, nameSpace);
        if (rc != 0) handle_ = 0;
        return rc;
    }
    ZPDIRHANDLE* out() { return &handle_; }
    ZPDIRHANDLE get() const { return handle_; }
    bool held() const { return handle_ != 0; }
    // 0 when none was held, else the release's code.
    jint release() {
        if (handle_ == 0) return 0;
        ZPDIRHANDLE h = handle_;
        handle_ = 0;
        return ZPDeallocateDirectoryHandle(conn_, h);
    }

private:
    ZPCONN conn_;
    ZPDIRHANDLE handle_ = 0;
};

// Splits path at its last separator (backslash, slash or colon, none of them kept). With a
// handle out, a temporary handle on the parent is allocated in handleNameSpace (kSameNameSpace:
// the path's). The last component goes into nameOut (ZP_PATH_SIZE bytes; it may be path's own
// buffer). A path with no separator after its first character gives kPathNotSplittable.
jint splitParentPath(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t nameSpace, TempDirHandle* handleOut,
                     uint8_t handleNameSpace, char* nameOut);

// Writes into out (ZP_PATH_SIZE bytes) the path spelled in the destination name space.
jint translateNSPath(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace, char* out,
                     uint8_t destinationNameSpace);

// As translateNSPath, into the connection's current name space for the location.
jint translateToCurrentNSPath(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace, char* out);

// Names the entry by volume and directory numbers: the DOS number first, the entry's number in
// the destination name space second.
jint getEntryIndex(ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, uint8_t sourceNameSpace,
                   uint8_t destinationNameSpace, ZPEntryIndex* out);

}  // namespace jkrp::cal
