// What the simulated file servers know about themselves beyond their bindery: description,
// version, statistics, clock and loaded modules. Every client call runs under zpsim::lock(),
// which guards this state too; it is rebuilt by zpsim::reset().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "network.h"
#include "svc_server.h"

namespace zpsim::world {

struct ServerClock {
    uint8_t year = 126;  // since 1900
    uint8_t month = 12, day = 23, hour = 9, minute = 30, second = 0;
};

struct ServerState {
    std::array<std::string, 4> description;  // company, revision, revision date, copyright
    uint8_t loginStatus = 1;                 // 1: logins enabled
    ZPServerVersionInfo version{};           // connectionsInUse is counted at each call
    ZPServerInfo info{};
    ServerClock clock;
    std::vector<std::string> modules;  // loaded modules, upper case
};

// The state of the connection's server, or null for a handle of no open connection.
ServerState* serverStateOf(ZPCONN conn);
ServerState* serverState(const std::string& serverName);
FileServer* serverOfHandle(ZPCONN conn);
// Whether the connection is logged in as the server's SUPERVISOR (id 1).
bool hasConsoleRights(ZPCONN conn);

}  // namespace zpsim::world
