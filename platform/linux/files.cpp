#include "files.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jkrp::platform {
namespace {

// Signed like off_t, so the comparisons with sizes and positions stay signed.
constexpr off_t kLimit = static_cast<off_t>(kFileLimit);
constexpr size_t kZeroBlock = 4096;

// Repeats a call that a signal interrupted before it did anything; any other error goes back to
// the caller with errno intact.
template <class Call>
auto retried(Call call) {
    auto rc = call();
    while (rc < 0 && errno == EINTR) rc = call();
    return rc;
}

}  // namespace

// Not retried: on Linux the descriptor is already released when close reports EINTR, and its
// number may belong to another file by then.
bool fileClose(OsFile file) { return ::close(file) == 0; }

bool fileFlush(OsFile file) { return ::fsync(file) == 0; }

bool fileLength(OsFile file, uint32_t* length) {
    struct stat st;
    if (::fstat(file, &st) != 0 || st.st_size < 0 || st.st_size >= kLimit) return false;
    *length = static_cast<uint32_t>(st.st_size);
    return true;
}

bool filePosition(OsFile file, uint32_t* position) {
    off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0 || at >= kLimit) return false;
    *position = static_cast<uint32_t>(at);
    return true;
}

// The target is worked out first, so a refused move leaves the position where it was.
bool fileSeek(OsFile file, uint32_t method, int32_t distance) {
    off_t current = ::lseek(file, 0, SEEK_CUR);
    if (current < 0) return false;
    struct stat st {};
    // Only a seek from the end needs the length; for the other methods st stays zero and
    // seekTarget does not use it.
    if (method == 2 && ::fstat(file, &st) != 0) return false;
    std::optional<uint32_t> at = seekTarget(method, distance, static_cast<uint64_t>(current),
                                            static_cast<uint64_t>(st.st_size < 0 ? 0 : st.st_size));
    return at && ::lseek(file, static_cast<off_t>(*at), SEEK_SET) == static_cast<off_t>(*at);
}

bool fileRead(OsFile file, void* buffer, uint32_t count, uint32_t* done) {
    // At the end of the file read returns 0, which is a success with *done set to 0.
    ssize_t n = retried([&] { return ::read(file, buffer, count); });
    if (n < 0) return false;
    *done = static_cast<uint32_t>(n);
    return true;
}

bool fileWrite(OsFile file, const void* buffer, uint32_t count, uint32_t* done) {
    ssize_t n = retried([&] { return ::write(file, buffer, count); });
    if (n < 0) return false;
    *done = static_cast<uint32_t>(n);
    return true;
}

// A file whose size or position cannot be reported is not changed, as on every system.
bool fileSetLength(OsFile file, uint32_t length) {
    if (length >= kLimit) return false;
    struct stat st;
    if (::fstat(file, &st) != 0 || st.st_size < 0 || st.st_size >= kLimit) return false;
    off_t position = ::lseek(file, 0, SEEK_CUR);
    if (position < 0 || position >= kLimit) return false;
    off_t target = static_cast<off_t>(length);
    if (target <= st.st_size) return retried([&] { return ::ftruncate(file, target); }) == 0;
    // Positioned writes leave the file position alone.
    static const char zeros[kZeroBlock] = {};
    for (off_t at = st.st_size; at < target;) {
        size_t block = static_cast<size_t>(target - at < static_cast<off_t>(kZeroBlock) ? target - at : kZeroBlock);
        ssize_t n = retried([&] { return ::pwrite(file, zeros, block, at); });
        if (n <= 0) return false;
        at += n;
    }
    return true;
}

}  // namespace jkrp::platform
