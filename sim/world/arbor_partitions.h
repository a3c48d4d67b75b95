// Partitions of the simulated directory: each rooted at an object and held in replicas by
// servers (named by their Server objects, typeful or typeless, or by the file server's name).
// Default: [O=Zephra: ZEPHRA1 master, ZEPHRA2 secondary], [OU=Staff.O=Zephra: ZEPHRA2
// master, ZEPHRA1 read-only]. Rebuilt by zpsim::reset().
//
// ZPDSListPartitions and ZPDSListPartitionsExtInfo reply with one item in the layout of
// arbor_buffers.h: the server, then each partition it holds. A plain listing leaves out the
// extended information (root and replica type only); the extended one carries the pieces the
// flags ask for (0x2 replica type, 0x8 time stamp, 0x10 root object id, 0x20 replica number,
// 0x40 root name, 0x100 local id; 0x1, 0x4 and 0x80 read as 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zpsim::world {

inline constexpr uint32_t kReplicaMaster = 0;
inline constexpr uint32_t kReplicaSecondary = 1;
inline constexpr uint32_t kReplicaReadOnly = 2;
inline constexpr uint32_t kReplicaSubordinateReference = 3;

struct Replica {
    std::u16string server;  // the Server object's distinguished name
    uint32_t type = kReplicaMaster;
    uint32_t number = 1;
};

struct Partition {
    std::u16string root;  // the root object's distinguished name
    std::vector<Replica> replicas;
    uint32_t syncs = 0;  // synchronisations asked for (sync, send, receive)
};

struct Partitions {
    std::vector<Partition> all;

    Partition* rootedAt(std::u16string_view name);
    // The partition an object lies in: the one of its nearest root.
    Partition* holding(std::u16string_view objectName);
};

Partitions& partitions();

}  // namespace zpsim::world
