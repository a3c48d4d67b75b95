// Operating-system files that Java already holds open, named by a 32-bit handle (a file
// descriptor on POSIX systems, a HANDLE on Windows). Sizes and positions are 32 bits wide:
// a file whose size or position does not fit below 4294967295 is reported as a failure.
// Every operation returns true on success; none throws.
#pragma once

#include <cstdint>

namespace jkrp::platform {

using OsFile = int32_t;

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
