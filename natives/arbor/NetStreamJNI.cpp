// Stream values: a directory reply carries a stream attribute with no bytes of its own (its
// contents are read through a stream of the client).
#include "arbor.h"
#include "jkrpWire.h"

namespace jkrp::arbor {

bool checkStreamLength(uint32_t length) {
    if (length == 0) return true;
    wireReport("length == 0", "natives/arbor/NetStreamJNI", __LINE__);
    return false;
}

}  // namespace jkrp::arbor
