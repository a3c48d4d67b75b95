// Job queues of the file servers: each queue is a bindery object (its ID is the queue ID) with
// a directory (made in the file system when its parent is there), a status, the queue servers attached to it and its
// jobs in position order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "svc_queues.h"

namespace zpsim::world {

struct QueueJobState {
    ZPQueueJob record{};    // the job as ZPReadQueueJobEntry2 gives it
    bool fileOpen = true;   // the client's file, until closed and started or aborted
    bool ready = false;     // started, waiting for service
    ZPCONN servicedBy = 0;  // the queue server's connection while in service
    ZPFILEHANDLE serviceFile = 0;
    bool clientRights = false;  // the queue server took on the client's rights
    uint32_t fileSize = 0;      // bytes in the job's file
};

struct QueueAttachment {
    uint32_t objectId;          // the queue server's bindery object
    uint32_t connectionNumber;  // its connection on the server
    ZPCONN conn;
};

struct JobQueue {
    std::string server;
    uint32_t id = 0;
    uint8_t dirHandle = 0;
    std::string path;
    // The directory the queue made for itself on creation (entry 0: none was made).
    uint32_t directoryVolume = 0, directoryEntry = 0;
    uint32_t status = 0;
    std::vector<QueueJobState> jobs;  // in position order
    std::vector<QueueAttachment> servers;
    uint32_t nextJobNumber = 1;
    uint32_t lastCharge = 0;  // of the last job finished
};

// Every queue of every server, rebuilt empty by zpsim::reset().
std::vector<JobQueue>& queues();

}  // namespace zpsim::world
