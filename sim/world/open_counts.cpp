/*
 * Takes a snapshot of what the simulated world holds open and turns such a snapshot into one line
 * of text. No tally is kept here: openCounts() asks the counter of each subject under the shared
 * lock, and describe() works only on the copy it is given.
 */
#include "open_counts.h"

#include <mutex>
#include <sstream>

#include "dispatch.h"
#include "zpsim.h"

namespace zpsim {

OpenCounts openCounts() {
    // Held over all the calls below, so that the numbers describe one moment; the counters
    // themselves rely on the caller holding it.
    std::lock_guard guard(lock());
    OpenCounts c;
    c.connections = world::openConnectionHandles();
    c.files = world::openEntryFiles() + world::openQueueFiles();
    c.semaphores = world::openSemaphoreHandles();
    c.enumerations = world::openNameEnumerations();
    c.directoryHandles = world::openDirectoryHandles();
    c.attributeHandles = world::openAttributeHandles();
    c.mounts = world::volumeMounts();
    c.contexts = world::openContexts();
    c.buffers = world::liveBufferCount();
    c.filters = world::liveFilterCount();
    c.iterations = world::openIterations();
    c.iterators = world::liveIteratorCount();
    return c;
}

// Touches no world state, so it needs no lock.
std::string describe(const OpenCounts& c) {
    std::ostringstream out;
    out << "connections " << c.connections << ", files " << c.files << ", semaphores " << c.semaphores
        << ", enumerations " << c.enumerations << ", directory handles " << c.directoryHandles << ", attribute handles "
        << c.attributeHandles << ", mounts " << c.mounts << ", contexts " << c.contexts << ", buffers " << c.buffers
        << ", filters " << c.filters << ", iterations " << c.iterations << ", iterators " << c.iterators;
    return out.str();
}

}  // namespace zpsim
