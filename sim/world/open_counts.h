// What each subject of the world holds open for its clients, counted where it is kept; gathered
// by zpsim::openCounts(). Called under zpsim::lock().
#pragma once

#include <cstddef>
#include <cstdint>

namespace zpsim::world {

size_t openConnectionHandles();  // connections.cpp
size_t openEntryFiles();         // entries.cpp: files opened through the name-space entries
size_t openQueueFiles();         // queues.cpp: job files being written or serviced
size_t openSemaphoreHandles();   // semaphores.cpp
size_t openNameEnumerations();   // bindery.cpp
size_t openDirectoryHandles();   // filesystem.cpp
size_t openAttributeHandles();   // filesystem.cpp: open extended attributes and name finds
int64_t volumeMounts();          // volumes.cpp: mounts less dismounts since the reset
size_t openContexts();           // arbor.cpp
size_t liveBufferCount();        // arbor_buffers.cpp
size_t liveFilterCount();        // arbor_buffers.cpp
size_t openIterations();         // arbor_buffers.cpp: continued replies
size_t liveIteratorCount();      // arbor_iterators.cpp

}  // namespace zpsim::world
