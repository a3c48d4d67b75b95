// File server description, login status, version information, statistics, date and time,
// and server modules. Setting the clock and loading or unloading modules need a connection
// logged in as SUPERVISOR.
#include "server.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "conn_connections.h"
#include "dispatch.h"

namespace zpsim::world {
namespace {

// Keyed by upper-case server name. A map keeps its elements in place when others are added, so the
// pointers given out by serverState stay valid until a reset clears it.
std::map<std::string, ServerState>& states() {
    static std::map<std::string, ServerState> s;
    return s;
}

// index is the server's position counted from 1. It is worked into many of the figures, so that
// two servers can be told apart by their statistics.
ServerState defaultState(const FileServer& server, int index) {
    ServerState s;
    s.description = {"Tarvex Zephra Systems", "Zephra File Server 5.00 on " + server.name, "December 1, 2026",
                     "(C) Copyright 2026 Tarvex Zephra Systems. All rights reserved."};
    ZPServerVersionInfo& v = s.version;
    std::memset(&v, 0xEE, sizeof v);  // what no field covers is never zero
    // Copies the terminator too when it fits; a name that fills the field or exceeds it is cut and
    // left without one.
    std::memcpy(v.reserved0, server.name.c_str(), std::min(server.name.size() + 1, sizeof v.reserved0));
    v.fileVersion = static_cast<uint8_t>(server.versionMajor);
    v.fileSubVersion = static_cast<uint8_t>(server.versionMinor);
    v.maximumConnections = 250;
    // Only a starting value: ZPGetFileServerVersionInfo counts the connections afresh.
    v.connectionsInUse = 0;
    v.maxVolumes = 255;
    v.revision = static_cast<uint8_t>(server.revision);
    v.sftLevel = 2;
    v.ttsLevel = 1;
    // 12 for the first server, 24 for the second. The version call raises it when more connections
    // are found.
    v.maxConnectionsEverUsed = static_cast<uint16_t>(12 * index);
    v.accountVersion = 1;
    v.queueVersion = 1;
    v.printVersion = 0;
    v.virtualConsoleVersion = 1;
    v.securityVersion = 3;
    v.internetBridgeVersion = 1;

    ZPServerInfo& i = s.info;
    std::memset(&i, 0xEE, sizeof i);
    // Counters with distinct values, in record order.
    uint32_t* counters[] = {&i.numOfKRPRequests,
                            &i.serverCPUUtilization,
                            &i.replyCanceledCount,
                            &i.writeHeldOffCount,
                            &i.writeHeldOffWithDupRequest,
                            &i.invalidRequestTypeCount,
                            &i.beingAbortedCount,
                            &i.alreadyDoingReallocCount,
                            &i.deAllocInvalidSlotCount,
                            &i.deAllocBeingProcessedCount,
                            &i.deAllocForgedPacketCount,
                            &i.deAllocStillTransmittingCount,
                            &i.startStationErrorCount,
                            &i.invalidSlotCount,
                            &i.beingProcessedCount,
                            &i.forgedPacketCount,
                            &i.stillTransmittingCount,
                            &i.reExecuteRequestCount,
                            &i.invalidSequenceNumCount,
                            &i.duplicateIsBeingSentAlreadyCount,
                            &i.sentPositiveAcknowledgeCount,
                            &i.sentDuplicateReplyCount,
                            &i.noMemForStationCtrlCount,
                            &i.noAvailableConnsCount,
                            &i.reallocSlotCount,
                            &i.reallocSlotCameTooSoonCount};
    uint32_t n = 0;
    // The first server gets 100, 101, 102 and so on, the second 200, 201, 202, so a swapped field
    // shows in the value: replyCanceledCount, third in the list, is 102 on the first server.
    for (uint32_t* c : counters) *c = 100 * static_cast<uint32_t>(index) + n++;
    i.serverUpTime = 86400u * static_cast<uint32_t>(index);
    // Replaces the value the loop gave this field, so it must come after it: the first server
    // shows 8, not 101.
    i.serverCPUUtilization = 7 + static_cast<uint32_t>(index);
    i.tooManyHops = 3;
    i.unknownNetwork = 4;
    i.noSpaceForService = 5;
    i.noReceiveBuffers = 6;
    i.notMyNetwork = 7;
    i.netBIOSProgatedCount = 8;
    i.totalPacketsServiced = 1000000u * static_cast<uint32_t>(index);
    i.totalPacketsRouted = 1000u * static_cast<uint32_t>(index);
    // Kept in upper case because moduleName yields upper case and the look-ups compare exactly.
    s.modules = {"DS", "CLIB", "ZPSERVER"};
    return s;
}

// Built on first use from the network's servers, so the order of the world's resets does not
// matter.
[[maybe_unused]] const bool serverReset = (onReset([] { states().clear(); }), true);

// Fills all size bytes of dest, so the caller's buffer must be that large. Text longer than size -
// 1 is cut, which keeps the last byte zero. size must be at least 1, or size - 1 wraps round.
void putText(char* dest, size_t size, const std::string& text) {
    std::memset(dest, 0, size);
    std::memcpy(dest, text.c_str(), std::min(text.size(), size - 1));
}

// month must be 1 to 12, as it indexes the table. Century years are leap only when divisible by
// 400: February has 29 days in 2000 but 28 in 1900.
int daysIn(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// 0 = Sunday.
int weekday(int year, int month, int day) {
    // Month offsets for a year taken to begin in March; January and February count with the year
    // before, which puts the leap day last. For 23 December 2026: 2026 + 506 - 20 + 5 + 4 + 23 =
    // 2544, and 2544 % 7 = 3, a Wednesday.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + t[month - 1] + day) % 7;
}

// The module's name: the first word of the text, upper case.
std::string moduleName(const char* text) {
    // Null text is read as empty and gives an empty name, which loading refuses and unloading does
    // not find.
    std::istringstream in(text ? text : "");
    std::string name;
    in >> name;
    return upper(name);
}

}  // namespace

FileServer* serverOfHandle(ZPCONN conn) {
    Connection* c = network().byHandle(conn);
    return c ? network().serverOf(*c) : nullptr;
}

// Returns the kept state, or builds it on the first request for a server the network has. An
// unknown name gives null and adds nothing to the map.
ServerState* serverState(const std::string& serverName) {
    // The network's names are compared with this form exactly, so a server is found only if its
    // name is stored in upper case.
    std::string name = upper(serverName);
    if (auto it = states().find(name); it != states().end()) return &it->second;
    const auto& servers = network().servers;
    // The position is passed on plus one: an index of 0 would turn the figures multiplied by it
    // into zeros.
    for (size_t i = 0; i < servers.size(); ++i)
        if (servers[i].name == name) return &(states()[name] = defaultState(servers[i], static_cast<int>(i) + 1));
    return nullptr;
}

ServerState* serverStateOf(ZPCONN conn) {
    FileServer* server = serverOfHandle(conn);
    return server ? serverState(server->name) : nullptr;
}

bool hasConsoleRights(ZPCONN conn) {
    Connection* c = network().byHandle(conn);
    return c != nullptr && c->loggedInObject == 1u;
}

ZPSIM_WORLD(ZPRESULT, ZPGetFileServerDescription, (ZPCONN conn, char* d1, char* d2, char* d3, char* d4)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    // All four buffers are required, and this is checked before any is written.
    if (!d1 || !d2 || !d3 || !d4) return ZP_ERR_INVALID_PARAMETER;
    putText(d1, ZP_SERVER_DESCRIPTION_SIZE, s->description[0]);
    putText(d2, ZP_SERVER_DESCRIPTION_SIZE, s->description[1]);
    // The third text has a shorter buffer than the others; padding it to the common size could
    // write past its end.
    putText(d3, ZP_SERVER_DESCRIPTION_SHORT_SIZE, s->description[2]);
    putText(d4, ZP_SERVER_DESCRIPTION_SIZE, s->description[3]);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetFileServerLoginStatus, (ZPCONN conn, uint8_t* status)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (status == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *status = s->loginStatus;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetFileServerVersionInfo, (ZPCONN conn, ZPServerVersionInfo* info)) {
    FileServer* server = serverOfHandle(conn);
    if (server == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ServerState* s = serverState(server->name);
    // Counts every connection to this server, logged in or not.
    auto inUse = static_cast<uint16_t>(std::count_if(network().connections.begin(), network().connections.end(),
                                                     [&](const Connection& c) { return c.server == server->name; }));
    s->version.connectionsInUse = inUse;
    // The peak is kept in the server's state and moves only when this call is made. Starting from
    // 12, a call that finds 15 connections raises it to 15, and it stays there when the number
    // drops to 3.
    s->version.maxConnectionsEverUsed = std::max(s->version.maxConnectionsEverUsed, inUse);
    *info = s->version;
    return 0;
}

// Hands out a copy of the figures set by defaultState; no call in this file advances them.
ZPSIM_WORLD(ZPRESULT, ZPGetFileServerInfo, (ZPCONN conn, ZPServerInfo* info)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (info == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *info = s->info;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetFileServerDateAndTime, (ZPCONN conn, uint8_t* dateTime)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (dateTime == nullptr) return ZP_ERR_INVALID_PARAMETER;
    // The clock does not run: a reading returns the defaults or what was last set.
    const ServerClock& c = s->clock;
    // The year goes out as years since 1900, and the weekday is worked out rather than stored. The
    // default clock gives 126, 12, 23, 9, 30, 0, 3 and the closing byte.
    uint8_t bytes[ZP_SERVER_DATE_TIME_SIZE] = {c.year,
                                               c.month,
                                               c.day,
                                               c.hour,
                                               c.minute,
                                               c.second,
                                               static_cast<uint8_t>(weekday(1900 + c.year, c.month, c.day)),
                                               0xA5};  // the eighth byte is the server's own
    std::memcpy(dateTime, bytes, sizeof bytes);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSetFileServerDateAndTime,
            (ZPCONN conn, uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
             uint32_t second)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    // The month is tested before daysIn uses it as an index. Years 0 to 199 stand for 1900 to
    // 2099: day 29 of month 2 is accepted for year 124 (2024) and refused for 126 (2026).
    if (year > 199 || month < 1 || month > 12 || day < 1 ||
        day > static_cast<uint32_t>(daysIn(static_cast<int>(month), 1900 + static_cast<int>(year))) || hour > 23 ||
        minute > 59 || second > 59)
        return ZP_ERR_INVALID_DATE_TIME;
    // The checks above keep each value within a byte, so the casts lose nothing.
    s->clock = {static_cast<uint8_t>(year), static_cast<uint8_t>(month),  static_cast<uint8_t>(day),
                static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second)};
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSMLoadKMOD, (ZPCONN conn, const char* moduleText)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    std::string name = moduleName(moduleText);
    // A missing name and a module already loaded fail with the same code. Refusing duplicates
    // keeps each name in the list once.
    if (name.empty() || std::find(s->modules.begin(), s->modules.end(), name) != s->modules.end())
        return ZP_ERR_KMOD_LOAD_FAILED;
    s->modules.push_back(name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPSMUnloadKMOD, (ZPCONN conn, const char* moduleText)) {
    ServerState* s = serverStateOf(conn);
    if (s == nullptr) return ZP_ERR_INVALID_CONNECTION;
    if (!hasConsoleRights(conn)) return ZP_ERR_NO_CONSOLE_RIGHTS;
    // The same reduction as on loading, so "clib" finds CLIB. Erasing one entry is enough, and a
    // second unload gets ZP_ERR_NO_SUCH_KMOD.
    auto it = std::find(s->modules.begin(), s->modules.end(), moduleName(moduleText));
    if (it == s->modules.end()) return ZP_ERR_NO_SUCH_KMOD;
    s->modules.erase(it);
    return 0;
}

}  // namespace zpsim::world
