// Bounds-checked readers of little-endian reply data.
//
//   const uint8_t* cur = data;            // the caller owns the position
//   uint32_t count = wireReadUint32(cur, limit);
//   wireAlign4(cur);
//   jstring name = wireReadString(env, cur, limit);
//
// A read that needs more bytes than remain reads nothing, leaves the cursor no further than the
// limit and raises an assertion diagnostic naming the check, this unit and the line. The room is
// limit - cursor, and 0 once the cursor lies beyond the limit (alignment can put it there).
// Each failed check also counts against the calling thread (wireFaults), so a record reader can
// tell a short read from a good one.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace jkrp {

// Receives every failed check: the expression text, the source unit and the line.
using WireDiagnosticHandler = void (*)(const char* expression, const char* unit, int line);
// Installs a handler (null: the default, one line on stderr); returns the one it replaces.
WireDiagnosticHandler setWireDiagnosticHandler(WireDiagnosticHandler handler);
// Raises a diagnostic and counts it against the calling thread as a failed read.
void wireDiagnostic(const char* expression, const char* unit, int line);
// Raises a diagnostic about data that can still be read on (not counted).
void wireReport(const char* expression, const char* unit, int line);
// Failed checks on the calling thread so far.
unsigned wireFaults();

inline size_t wireRoom(const uint8_t* cur, const uint8_t* limit) {
    return cur < limit ? static_cast<size_t>(limit - cur) : 0;
}

namespace wire_detail {
inline bool room(const uint8_t*& cur, const uint8_t* limit, size_t need, const char* expression, int line) {
    if (wireRoom(cur, limit) >= need) return true;
    wireDiagnostic(expression, "natives/jkrpWire", line);
    if (cur < limit) cur = limit;
    return false;
}
template <class T>
inline T load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);  // little-endian hosts only, as the client
    return value;
}
}  // namespace wire_detail

inline void wireAlign4(const uint8_t*& cur) { cur += (4 - (reinterpret_cast<uintptr_t>(cur) & 3)) & 3; }

#define JKRP_WIRE_FIXED(Name, Type, Expression)                                           \
    inline Type Name(const uint8_t*& cur, const uint8_t* limit) {                         \
        if (!wire_detail::room(cur, limit, sizeof(Type), Expression, __LINE__)) return 0; \
        Type value = wire_detail::load<Type>(cur);                                        \
        cur += sizeof(Type);                                                              \
        return value;                                                                     \
    }
JKRP_WIRE_FIXED(wireReadUint8, uint8_t, "!((nuint) (limit - *cur) < sizeof(nuint8))")
JKRP_WIRE_FIXED(wireReadUint16, uint16_t, "!((limit - *cur) < sizeof(nuint16))")
JKRP_WIRE_FIXED(wireReadUint32, uint32_t, "!((limit - *cur) < sizeof(nuint32))")
#undef JKRP_WIRE_FIXED

inline void wireSkipUint16(const uint8_t*& cur, const uint8_t* limit) {
    if (wire_detail::room(cur, limit, 2, "!((nuint) (limit - *cur) < sizeof(nuint16))", __LINE__)) cur += 2;
}
inline void wireSkipUint32(const uint8_t*& cur, const uint8_t* limit) {
    if (wire_detail::room(cur, limit, 4, "!((nuint) (limit - *cur) < sizeof(nuint32))", __LINE__)) cur += 4;
}

// A length-prefixed block: its first byte inside the data (nothing is copied) and its count in
// size. A block longer than what remains gives null and a size of 0.
inline const uint8_t* wireReadBlock(const uint8_t*& cur, const uint8_t* limit, uint32_t& size) {
    size = wireReadUint32(cur, limit);
    if (!wire_detail::room(cur, limit, size, "!((nuint) (limit - *cur) < (nuint) *size)", __LINE__)) {
        size = 0;
        return nullptr;
    }
    const uint8_t* block = cur;
    cur += size;
    return block;
}

// A length-prefixed UTF-16 string with its terminator as a new Java String: count / 2 - 1
// units (a count below 2 gives an empty String); the whole block is consumed. Null on a short
// read, or with OutOfMemoryError pending when the VM cannot make the String.
jstring wireReadString(JNIEnv* env, const uint8_t*& cur, const uint8_t* limit);
// The same in two steps: the units of the string, checked and consumed as above (their first
// byte inside the data, their number through `units`; null on a short read), and a new Java
// String of `units` units at `start`, which may lie at an odd address.
const uint8_t* wireReadStringUnits(const uint8_t*& cur, const uint8_t* limit, jsize& units);
jstring wireNewString(JNIEnv* env, const uint8_t* start, jsize units);

// The check a count of items takes before anything is made for them: each item needs at least
// itemSize bytes, so a count larger than the room allows is a short read (items of size 0
// are not bounded).
bool wireCheckCount(const uint8_t* cur, const uint8_t* limit, uint32_t count, size_t itemSize, const char* unit,
                    int line);

}  // namespace jkrp
