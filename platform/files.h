// Operating-system files that Java already holds open, named by a 32-bit handle (a file
// descriptor on POSIX systems, a HANDLE on Windows). Sizes and positions are 32 bits wide:
// a file whose size or position does not fit below 4294967295 is reported as a failure.
// Every operation returns true on success; none throws.
#pragma once

#include <cstdint>
#include <optional>

namespace jkrp::platform {

using OsFile = int32_t;

// The first size or position a 32-bit value cannot report.
inline constexpr uint64_t kFileLimit = 0xFFFFFFFFu;

// Where a seek lands: distance bytes from the start (method 0), from the current position (1) or
// from the file's length (2). Nothing for another method, for a position before the start, or for
// one of kFileLimit or beyond; both back ends move only to a position this gives.
constexpr std::optional<uint32_t> seekTarget(uint32_t method, int32_t distance, uint64_t current, uint64_t length) {
    uint64_t base = 0;
    switch (method) {
    case 0: base = 0; break;
    case 1: base = current; break;
    case 2: base = length; break;
    default: return std::nullopt;
    }
    if (distance < 0 && base < static_cast<uint64_t>(-static_cast<int64_t>(distance))) return std::nullopt;
    uint64_t at = distance < 0 ? base - static_cast<uint64_t>(-static_cast<int64_t>(distance))
                               : base + static_cast<uint64_t>(distance);
    if (at >= kFileLimit) return std::nullopt;
    return static_cast<uint32_t>(at);
}

bool fileClose(OsFile file);
bool fileFlush(OsFile file);
bool fileLength(OsFile file, uint32_t* length);
bool filePosition(OsFile file, uint32_t* position);
// method: 0 from the start, 1 from the current position, 2 from the end.
bool fileSeek(OsFile file, uint32_t method, int32_t distance);
// One read or write call; *done is the number of bytes moved.
bool fileRead(OsFile file, void* buffer, uint32_t count, uint32_t* done);
bool fileWrite(OsFile file, const void* buffer, uint32_t count, uint32_t* done);
// The file's size becomes length: growth is written as zero bytes in blocks of at most 4096,
// a shorter file is cut; the file position is the same afterwards.
bool fileSetLength(OsFile file, uint32_t length);

}  // namespace jkrp::platform
