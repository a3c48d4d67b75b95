// What the simulated servers know of their volumes beyond the file system (filesystem.h):
// directory-entry figures, the removable flag, the extended figures, per-object disk use and
// space restrictions, and directory space limits. Every client call runs under zpsim::lock(),
// which guards this state too; it is rebuilt by zpsim::reset().
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "filesystem.h"
#include "svc_volumes.h"

namespace zpsim::world {

struct DiskUse {
    uint16_t directories = 0, files = 0, blocks = 0;
};

struct VolumeFigures {
    bool removable = false;
    uint16_t totalDirEntries = 0, availableDirEntries = 0, maxDirEntriesUsed = 0;
    ZPExtendedVolumeInfo extended{};
    std::map<uint32_t, uint32_t> restrictions;     // object ID -> limit in blocks
    std::map<uint32_t, DiskUse> use;               // object ID -> what it uses
    std::map<uint32_t, uint32_t> directoryLimits;  // directory number -> limit in blocks
};

// The figures of a volume of the server (made on first use).
VolumeFigures& figuresOf(const std::string& server, const Volume& volume);

// The volumes some servers have beyond SYS and DATA, added when their file system is made:
// ZEPHRA2 has VOL02 to VOL39 mounted (numbers 2 to 39) and ARCHIVE (40, removable) not mounted;
// ZEPHRA3 has POOL volumes 2 to 59 but the multiples of 5, named "POOL" and the number padded
// with zeros to 14 characters (numbers divisible by 3) or 15, so that its list pages.
void addServerVolumes(const std::string& server, ServerFileSystem& fileSystem);

// A restriction's value when an object has none.
inline constexpr uint32_t kNoRestriction = 0x40000000;

}  // namespace zpsim::world
