// What the bindery and queue worlds share: the caller's connection and server, its access
// level, and name checks.
#pragma once

#include <cstdint>
#include <string>

#include "network.h"
#include "zpdefs.h"

namespace zpsim::world {

// Access levels, compared with the nibbles of a security byte (read low, write high).
inline constexpr uint8_t kAnyone = 0, kLoggedIn = 1, kSelf = 2, kSupervisor = 3;
inline constexpr uint32_t kSupervisorId = 1;

struct Caller {
    ZPRESULT code = 0;
    Connection* connection = nullptr;
    FileServer* server = nullptr;

    // The caller's level towards an object (none: towards the bindery as a whole).
    uint8_t level(const BinderyObject* object = nullptr) const;
    bool mayRead(uint8_t security, const BinderyObject* object) const { return (security & 0x0F) <= level(object); }
    bool mayWrite(uint8_t security, const BinderyObject* object) const { return (security >> 4) <= level(object); }
    bool supervisor() const { return level() == kSupervisor; }
};

// The connection and its server; ZP_ERR_BINDERY_CLOSED when the bindery is closed and
// `evenClosed` is false.
Caller caller(ZPCONN conn, bool evenClosed = false);

// A name the bindery can keep: 1 to 48 bytes. 0, ZP_ERR_INVALID_NAME or ZP_ERR_WILDCARD_NOT_ALLOWED.
ZPRESULT checkNewName(const char* name);
// * any run of characters, ? any one; both sides compared in upper case.
bool wildcardMatch(const std::string& pattern, const std::string& text);
// Copies the text and zero-fills the rest of the size bytes.
void fill(char* dest, size_t size, const std::string& text);

}  // namespace zpsim::world
