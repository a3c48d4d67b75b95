/*
 * Carries out the file operations on Win32 handles. Positions and lengths are read with both
 * 32-bit halves and then checked against kFileLimit, and moves go to an absolute position through
 * moveTo. The failure value of SetFilePointer and GetFileSize can also be a valid low half, so the
 * helpers clear the last error first and consult it afterwards.
 */
#include <windows.h>

#include "files.h"

namespace jkrp::platform {
namespace {

constexpr DWORD kZeroBlock = 4096;

// The 32-bit value is sign-extended to pointer width, so -1 becomes INVALID_HANDLE_VALUE on 64-bit
// Windows too.
HANDLE handleOf(OsFile file) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)); }

// The current position and the length with their high halves, so 4 GiB and more is not mistaken
// for a small value.
bool wholePosition(HANDLE h, uint64_t* position) {
    LONG high = 0;
    SetLastError(NO_ERROR);
    // A move by 0 from the current position changes nothing and returns where the file stands. At
    // 0x1FFFFFFFF the low half equals INVALID_SET_FILE_POINTER, and only the last error shows that
    // the call succeeded.
    DWORD low = SetFilePointer(h, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
    *position = (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
    return true;
}

bool wholeLength(HANDLE h, uint64_t* length) {
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(h, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    *length = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool currentPosition(HANDLE h, DWORD* position) {
    uint64_t at = 0;
    if (!wholePosition(h, &at) || at >= kFileLimit) return false;
    *position = static_cast<DWORD>(at);
    return true;
}

bool lengthOf(HANDLE h, DWORD* length) {
    uint64_t size = 0;
    if (!wholeLength(h, &size) || size >= kFileLimit) return false;
    *length = static_cast<DWORD>(size);
    return true;
}

// Passing a high half makes SetFilePointer take the low half as unsigned. Without it, a position
// of 3000000000 would be read as a negative distance.
bool moveTo(HANDLE h, DWORD position) {
    LONG high = 0;
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(h, static_cast<LONG>(position), &high, FILE_BEGIN);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

bool grow(HANDLE h, DWORD from, DWORD to) {
    static const char zeros[kZeroBlock] = {};
    // WriteFile writes at the file position, so it must stand at the old end first; fileSetLength
    // restores it afterwards.
    if (!moveTo(h, from)) return false;
    for (DWORD at = from; at < to;) {
        DWORD block = to - at < kZeroBlock ? to - at : kZeroBlock;
        DWORD written = 0;
        // A write that succeeds with zero bytes is treated as failure, or the loop would not end.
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

// The target is worked out first, as on every system: a position of 4294967295 is a failure, not
// the success SetFilePointer reports for it, and a refused move leaves the position alone.
bool fileSeek(OsFile file, uint32_t method, int32_t distance) {
    HANDLE h = handleOf(file);
    uint64_t current = 0, length = 0;
    if (!wholePosition(h, &current)) return false;
    // FILE_END is 2, the same number seekTarget uses for the end; length stays 0 for the other
    // methods, which ignore it.
    if (method == FILE_END && !wholeLength(h, &length)) return false;
    std::optional<uint32_t> at = seekTarget(method, distance, current, length);
    return at && moveTo(h, *at);
}

bool fileRead(OsFile file, void* buffer, uint32_t count, uint32_t* done) {
    DWORD n = 0;
    // Reading at the end of a file succeeds with n equal to 0.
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
    // INVALID_FILE_SIZE has the same value as kFileLimit, the first length that cannot be
    // reported.
    if (length == INVALID_FILE_SIZE) return false;
    DWORD position = 0, size = 0;
    // Both are read before anything changes, so a file already at or past the limit is refused
    // untouched.
    if (!currentPosition(h, &position) || !lengthOf(h, &size)) return false;
    // SetEndOfFile cuts at the current position, hence the move before it.
    bool ok = length > size ? grow(h, size, length) : (moveTo(h, length) && SetEndOfFile(h));
    // The position is put back whatever happened.
    return moveTo(h, position) && ok;
}

}  // namespace jkrp::platform
