// Java int names for native addresses.
//
// Java holds some native addresses as an int (memory blocks, directory buffers, filter cursors,
// caches, addresses inside replies). In a 32-bit process the int is the address itself. In a
// 64-bit process an address does not fit, so each one is registered in a table and Java holds
// its slot number. On both, an int that names no live entry of the expected kind is refused.
//
// 32-bit: every registration goes into a registry of live (address, kind) pairs, so an int
// that was released, never given out or given out for another kind names nothing. A pair
// registered twice stays live until it is released twice. An address the heap gives out again
// for a new object of the same kind is live again under the same int.
//
// 64-bit limits: at most 1,048,575 entries live at once. A released int stays dead until its
// slot has been given out 2,047 more times; a released slot is given out again only after every
// other free slot (at least 131,072 of at least 262,144 while the table can grow), so that takes
// at least 2,047 x 131,072 (about 268 million) registrations after the release. Registration,
// release and the refusal of a full table take constant time at any fill. A lookup racing a
// release and a new registration gives the released object or nothing, never another one.
// Lookups take no lock on either.
#pragma once

#include <jni.h>

#include <cstdint>

namespace jkrp {

enum class HandleKind : uint8_t {
    NativeBlock = 1,  // blocks of native memory made for Java
    EaBlock,          // extended-attribute heap blocks
    DirectoryBuffer,  // client directory buffers
    FilterCursor,     // search filter cursors
    Cache,            // attribute record and entry information caches
    ReplyAddress,     // addresses inside client replies
};

// The int for the address: 0 for null; -1 when the table is full or no memory is left for it.
jint handleFor(const void* address, HandleKind kind);

// The address the int names, or null with IllegalArgumentException pending when it names no
// live entry of that kind (0 always names null, without an exception).
void* addressOf(JNIEnv* env, jint handle, HandleKind kind);

// The same without Java: null when the int names nothing of that kind.
void* lookupHandle(jint handle, HandleKind kind);

// Forgets the entry, so the int names nothing from now on. Returns false when it named nothing.
bool releaseHandle(jint handle, HandleKind kind);

// Registrations live now (a 32-bit pair registered twice counts twice). For tests and leak
// checks.
uint32_t liveHandleCount();

}  // namespace jkrp
