// Partitions of the simulated directory: each rooted at an object and held in replicas by
// servers (named by their Server objects, typeful or typeless, or by the file server's name).
// Default: [O=Zephra: ZEPHRA1 master, ZEPHRA2 secondary], [OU=Staff.O=Zephra: ZEPHRA2
// master, ZEPHRA1 read-only]. Rebuilt by zpsim::reset().
//
// ZPDSListPartitions and ZPDSListPartitionsExtInfo reply with the server's partitions
// (arbor_wire.h); ZPDSGetServerName reads the count of the buffer's items and the server:
//   plain item:     align; string root; u32 replica type
//   extended item:  align; u32 length; then length bytes of extended information:
//                   u32 flags; one piece per flag bit set, in bit order: 0x1 busy, 0x2 replica
//                   type, 0x4 state, 0x10 root object id, 0x20 replica number, 0x80 purge
//                   time, 0x100 local id (u32 each); 0x8 time stamp (u32 seconds, u16
//                   replica number, u16 event); 0x40 align, string root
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
    uint32_t syncs = 0;   // synchronisations asked for (sync, send, receive)
};

struct Partitions {
    std::vector<Partition> all;

    Partition* rootedAt(std::u16string_view name);
    // The partition an object lies in: the one of its nearest root.
    Partition* holding(std::u16string_view objectName);
};

Partitions& partitions();

}  // namespace zpsim::world
