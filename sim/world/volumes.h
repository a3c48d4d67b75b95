// The volumes of the simulated file servers: names and numbers, size and directory figures,
// mounted and removable flags, statistics, and per-object disk use and space restrictions.
// Every client call runs under zpsim::lock(), which guards this state too; it is rebuilt by
// zpsim::reset().
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "svc_volumes.h"

namespace zpsim::world {

struct DiskUse {
    uint16_t directories = 0, files = 0, blocks = 0;
};

struct Volume {
    uint32_t number = 0;
    std::string name;  // upper case, at most 15 bytes
    bool mounted = true;
    bool removable = false;
    uint16_t totalBlocks = 0, sectorsPerBlock = 8, availableBlocks = 0;
    uint16_t totalDirEntries = 0, availableDirEntries = 0, maxDirEntriesUsed = 0;
    ZPExtendedVolumeInfo extended{};
    std::map<uint32_t, uint32_t> restrictions;  // object ID -> limit in blocks
    std::map<uint32_t, DiskUse> use;            // object ID -> what it uses
};

struct ServerVolumes {
    std::vector<Volume> volumes;  // by number, ascending
    Volume* byNumber(uint32_t number);
    Volume* byName(const std::string& name);
};

// ZEPHRA1: SYS, DATA and VOL02 to VOL39 mounted (numbers 0 to 39), ARCHIVE (40, removable) not
// mounted; ZEPHRA2: SYS and DATA; ZEPHRA3: SYS.
ServerVolumes& volumesOf(const std::string& serverName);

// A restriction's value when an object has none.
inline constexpr uint32_t kNoRestriction = 0x40000000;

}  // namespace zpsim::world
