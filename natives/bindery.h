// The bindery shapes that the CalJNI bindery and queue natives and the ClxJNI login natives share.
#pragma once

#include <cstddef>

#include "frame.h"

namespace jkrp {

// Bindery names (objects, properties, members, patterns, queues): 48 bytes and a terminator.
inline constexpr size_t kBinderyNameSize = 49;
// Bindery object passwords, in local text: 128 bytes and a terminator.
inline constexpr size_t kBinderyPasswordSize = 129;

// A bindery name argument in its local-text buffer.
using BinderyName = LocalText<kBinderyNameSize>;

}  // namespace jkrp
