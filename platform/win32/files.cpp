#include <windows.h>

#include "files.h"

namespace jkrp::platform {
namespace {

constexpr DWORD kZeroBlock = 4096;

HANDLE handleOf(OsFile file) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)); }

// The current position, with its high half, so a position past 4 GiB is not mistaken.
bool currentPosition(HANDLE h, DWORD* position) {
    LONG high = 0;
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(h, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
    if (high != 0 || low == INVALID_SET_FILE_POINTER) return false;
    *position = low;
    return true;
}

bool lengthOf(HANDLE h, DWORD* length) {
    DWORD high = 0;
    DWORD low = GetFileSize(h, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    if (high != 0 || low == INVALID_FILE_SIZE) return false;
    *length = low;
    return true;
}

bool moveTo(HANDLE h, DWORD position) {
    LONG high = 0;
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(h, static_cast<LONG>(position), &high, FILE_BEGIN);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

bool grow(HANDLE h, DWORD from, DWORD to) {
    static const char zeros[kZeroBlock] = {};
    if (!moveTo(h, from)) return false;
    for (DWORD at = from; at < to;) {
        DWORD block = to - at < kZeroBlock ? to - at : kZeroBlock;
        DWORD written = 0;
        if (!WriteFile(h, zeros, block, &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}

}  // namespace

bool fileClose(OsFile file) { return CloseHandle(handleOf(file)) != 0; }

bool fileFlush(OsFile file) { return FlushFileBuffers(handleOf(file)) != 0; }

bool fileLength(OsFile file, uint32_t* length) {
    DWORD n = 0;
    if (!lengthOf(handleOf(file), &n)) return false;
    *length = n;
    return true;
}

bool filePosition(OsFile file, uint32_t* position) {
    DWORD at = 0;
    if (!currentPosition(handleOf(file), &at)) return false;
    *position = at;
    return true;
}

bool fileSeek(OsFile file, uint32_t method, int32_t distance) {
    if (method > FILE_END) return false;
    SetLastError(NO_ERROR);
    DWORD at = SetFilePointer(handleOf(file), distance, nullptr, method);
    return !(at == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

bool fileRead(OsFile file, void* buffer, uint32_t count, uint32_t* done) {
    DWORD n = 0;
    if (!ReadFile(handleOf(file), buffer, count, &n, nullptr)) return false;
    *done = n;
    return true;
}

bool fileWrite(OsFile file, const void* buffer, uint32_t count, uint32_t* done) {
    DWORD n = 0;
    if (!WriteFile(handleOf(file), buffer, count, &n, nullptr)) return false;
    *done = n;
    return true;
}

bool fileSetLength(OsFile file, uint32_t length) {
    HANDLE h = handleOf(file);
    if (length == INVALID_FILE_SIZE) return false;
    DWORD position = 0, size = 0;
    if (!currentPosition(h, &position) || !lengthOf(h, &size)) return false;
    bool ok = length > size ? grow(h, size, length) : (moveTo(h, length) && SetEndOfFile(h));
    // The position is put back whatever happened.
    return moveTo(h, position) && ok;
}

}  // namespace jkrp::platform
