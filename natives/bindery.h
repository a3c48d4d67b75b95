// The bindery shapes that the CalJNI bindery and queue natives and the ClxJNI login natives share.
#pragma once

#include <cstddef>

#include "frame.h"

namespace jkrp {

// A bindery name argument in its local-text buffer.
using BinderyName = LocalText<ZP_BINDERY_NAME_SIZE>;

}  // namespace jkrp
