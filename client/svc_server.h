// File server description, version, date and time, statistics and modules (ZPSVC32.DLL).
#pragma once

#include "zpdefs.h"

// ZPGetFileServerDescription writes its first, second and fourth strings into buffers of the
// long size and its third into one of the short size.
inline constexpr size_t ZP_SERVER_DESCRIPTION_SIZE = 84;
// Applies to the third description alone. The four buffers are therefore 84, 84, 28 and 84 bytes,
// in argument order. The call takes no sizes, so the caller must provide these amounts.
inline constexpr size_t ZP_SERVER_DESCRIPTION_SHORT_SIZE = 28;
// ZPGetFileServerDateAndTime fills this many bytes.
inline constexpr size_t ZP_SERVER_DATE_TIME_SIZE = 8;

// Filled by ZPGetFileServerVersionInfo.
struct ZPServerVersionInfo {
    // Keeps the version fields at offset 48. Its own offset has no check below, but it is fixed by
    // being first and by the check on fileVersion.
    uint8_t reserved0[48];
    uint8_t fileVersion;
    uint8_t fileSubVersion;
    // The two version bytes before it end at offset 50, so the 16-bit limits start on an even
    // offset.
    uint16_t maximumConnections;
    uint16_t connectionsInUse;
    uint16_t maxVolumes;
    uint8_t revision;
    uint8_t sftLevel;
    uint8_t ttsLevel;
    // Fills offset 59, so that maxConnectionsEverUsed starts at 60. Naming the byte keeps the gap
    // visible in the layout.
    uint8_t reserved1;
    uint16_t maxConnectionsEverUsed;
    uint8_t accountVersion;
    uint8_t reserved2;
    uint8_t queueVersion;
    uint8_t printVersion;
    uint8_t virtualConsoleVersion;
    uint8_t securityVersion;
    uint8_t internetBridgeVersion;
    // The tail runs from offset 69 for 63 bytes and brings the record to 132.
    uint8_t reserved3[63];
};
// The widest member is 16 bits, so the record needs only even alignment, and 132 already meets
// that without padding.
ZP_ASSERT_SIZE(ZPServerVersionInfo, 132);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, fileVersion, 48);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, fileSubVersion, 49);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, maximumConnections, 50);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, connectionsInUse, 52);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, maxVolumes, 54);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, revision, 56);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, sftLevel, 57);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, ttsLevel, 58);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, reserved1, 59);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, maxConnectionsEverUsed, 60);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, accountVersion, 62);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, reserved2, 63);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, queueVersion, 64);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, printVersion, 65);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, virtualConsoleVersion, 66);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, securityVersion, 67);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, internetBridgeVersion, 68);
ZP_ASSERT_OFFSET(ZPServerVersionInfo, reserved3, 69);

// Filled by ZPGetFileServerInfo.
struct ZPServerInfo {
    uint32_t serverUpTime;
    // Sixteen bytes between the up time and the request count, placing the latter at offset 20.
    uint8_t reserved0[16];
    // Starts an unbroken run of 26 values of 32 bits, from offset 20 up to 124. When comparing two
    // readings of a counter, subtract in uint32_t: if it went from 4294967290 round to 4, the
    // difference still comes out as 10.
    uint32_t numOfKRPRequests;
    uint32_t serverCPUUtilization;
    uint32_t replyCanceledCount;
    uint32_t writeHeldOffCount;
    uint32_t writeHeldOffWithDupRequest;
    uint32_t invalidRequestTypeCount;
    uint32_t beingAbortedCount;
    uint32_t alreadyDoingReallocCount;
    uint32_t deAllocInvalidSlotCount;
    uint32_t deAllocBeingProcessedCount;
    uint32_t deAllocForgedPacketCount;
    uint32_t deAllocStillTransmittingCount;
    uint32_t startStationErrorCount;
    uint32_t invalidSlotCount;
    uint32_t beingProcessedCount;
    uint32_t forgedPacketCount;
    uint32_t stillTransmittingCount;
    uint32_t reExecuteRequestCount;
    uint32_t invalidSequenceNumCount;
    uint32_t duplicateIsBeingSentAlreadyCount;
    uint32_t sentPositiveAcknowledgeCount;
    uint32_t sentDuplicateReplyCount;
    uint32_t noMemForStationCtrlCount;
    uint32_t noAvailableConnsCount;
    uint32_t reallocSlotCount;
    uint32_t reallocSlotCameTooSoonCount;
    // From here the counters are 16 bits wide and can show at most 65535. A difference between two
    // readings must be cut back to uint16_t to stay right across a wrap.
    uint16_t tooManyHops;
    uint16_t unknownNetwork;
    uint16_t noSpaceForService;
    uint16_t noReceiveBuffers;
    uint16_t notMyNetwork;
    // Sixth of the 16-bit values: 124 + 6 * 2 = 136, which brings the following 32-bit counters
    // back to a multiple of four.
    uint16_t reserved1;
    uint32_t netBIOSProgatedCount;
    uint32_t totalPacketsServiced;
    uint32_t totalPacketsRouted;
};
// The last counter starts at 144 and ends at 148. The fields sit on their natural alignment, so
// the record is not packed.
ZP_ASSERT_SIZE(ZPServerInfo, 148);
ZP_ASSERT_OFFSET(ZPServerInfo, serverUpTime, 0);
ZP_ASSERT_OFFSET(ZPServerInfo, reserved0, 4);
ZP_ASSERT_OFFSET(ZPServerInfo, numOfKRPRequests, 20);
ZP_ASSERT_OFFSET(ZPServerInfo, serverCPUUtilization, 24);
ZP_ASSERT_OFFSET(ZPServerInfo, replyCanceledCount, 28);
ZP_ASSERT_OFFSET(ZPServerInfo, writeHeldOffCount, 32);
ZP_ASSERT_OFFSET(ZPServerInfo, writeHeldOffWithDupRequest, 36);
ZP_ASSERT_OFFSET(ZPServerInfo, invalidRequestTypeCount, 40);
ZP_ASSERT_OFFSET(ZPServerInfo, beingAbortedCount, 44);
ZP_ASSERT_OFFSET(ZPServerInfo, alreadyDoingReallocCount, 48);
ZP_ASSERT_OFFSET(ZPServerInfo, deAllocInvalidSlotCount, 52);
ZP_ASSERT_OFFSET(ZPServerInfo, deAllocBeingProcessedCount, 56);
ZP_ASSERT_OFFSET(ZPServerInfo, deAllocForgedPacketCount, 60);
ZP_ASSERT_OFFSET(ZPServerInfo, deAllocStillTransmittingCount, 64);
ZP_ASSERT_OFFSET(ZPServerInfo, startStationErrorCount, 68);
ZP_ASSERT_OFFSET(ZPServerInfo, invalidSlotCount, 72);
ZP_ASSERT_OFFSET(ZPServerInfo, beingProcessedCount, 76);
ZP_ASSERT_OFFSET(ZPServerInfo, forgedPacketCount, 80);
ZP_ASSERT_OFFSET(ZPServerInfo, stillTransmittingCount, 84);
ZP_ASSERT_OFFSET(ZPServerInfo, reExecuteRequestCount, 88);
ZP_ASSERT_OFFSET(ZPServerInfo, invalidSequenceNumCount, 92);
ZP_ASSERT_OFFSET(ZPServerInfo, duplicateIsBeingSentAlreadyCount, 96);
ZP_ASSERT_OFFSET(ZPServerInfo, sentPositiveAcknowledgeCount, 100);
ZP_ASSERT_OFFSET(ZPServerInfo, sentDuplicateReplyCount, 104);
ZP_ASSERT_OFFSET(ZPServerInfo, noMemForStationCtrlCount, 108);
ZP_ASSERT_OFFSET(ZPServerInfo, noAvailableConnsCount, 112);
ZP_ASSERT_OFFSET(ZPServerInfo, reallocSlotCount, 116);
ZP_ASSERT_OFFSET(ZPServerInfo, reallocSlotCameTooSoonCount, 120);
ZP_ASSERT_OFFSET(ZPServerInfo, tooManyHops, 124);
ZP_ASSERT_OFFSET(ZPServerInfo, unknownNetwork, 126);
ZP_ASSERT_OFFSET(ZPServerInfo, noSpaceForService, 128);
ZP_ASSERT_OFFSET(ZPServerInfo, noReceiveBuffers, 130);
ZP_ASSERT_OFFSET(ZPServerInfo, notMyNetwork, 132);
ZP_ASSERT_OFFSET(ZPServerInfo, reserved1, 134);
ZP_ASSERT_OFFSET(ZPServerInfo, netBIOSProgatedCount, 136);
ZP_ASSERT_OFFSET(ZPServerInfo, totalPacketsServiced, 140);
ZP_ASSERT_OFFSET(ZPServerInfo, totalPacketsRouted, 144);

// Server management codes start at 0x89F0, clear of the trustee codes, which start at 0x89E0.
inline constexpr ZPRESULT ZP_ERR_NO_CONSOLE_RIGHTS = 0x89F0;  // caller may not manage the server
// Separate from a failed load, so a caller that just wants the module gone can treat this code as
// already done.
inline constexpr ZPRESULT ZP_ERR_NO_SUCH_KMOD = 0x89F1;       // unload of a module not loaded
inline constexpr ZPRESULT ZP_ERR_KMOD_LOAD_FAILED = 0x89F2;    // the module could not be loaded
// The set call takes 32-bit values, so a number too large for a date or time field can reach the
// call and be answered with this code.
inline constexpr ZPRESULT ZP_ERR_INVALID_DATE_TIME = 0x89F3;   // a date or time out of range

// Output buffers are passed without a size, so each must be as large as its constant or record.
// Reading and setting the clock are not symmetrical: the read fills eight bytes, while the set
// takes six separate 32-bit values. The bytes therefore cannot be passed back as they are and have
// to be taken apart first.
#define ZP_SVC_SERVER_FUNCTIONS(X)                                                               \
    X(ZPRESULT, ZPGetFileServerDescription,                                                      \
      (ZPCONN conn, char* description1, char* description2, char* description3,                  \
       char* description4),                                                                      \
      (conn, description1, description2, description3, description4))                           \
    X(ZPRESULT, ZPGetFileServerLoginStatus, (ZPCONN conn, uint8_t* status), (conn, status))      \
    X(ZPRESULT, ZPGetFileServerVersionInfo, (ZPCONN conn, ZPServerVersionInfo* info),            \
      (conn, info))                                                                              \
    X(ZPRESULT, ZPGetFileServerInfo, (ZPCONN conn, ZPServerInfo* info), (conn, info))            \
    /* dateTime: ZP_SERVER_DATE_TIME_SIZE bytes. */                                              \
    X(ZPRESULT, ZPGetFileServerDateAndTime, (ZPCONN conn, uint8_t* dateTime), (conn, dateTime))  \
    X(ZPRESULT, ZPSetFileServerDateAndTime,                                                      \
      (ZPCONN conn, uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4,          \
       uint32_t value5, uint32_t value6),                                                        \
      (conn, value1, value2, value3, value4, value5, value6))                                    \
    /* Server modules: the module text names the module, with its arguments when loading. */    \
    X(ZPRESULT, ZPSMLoadKMOD, (ZPCONN conn, const char* moduleText), (conn, moduleText))         \
    X(ZPRESULT, ZPSMUnloadKMOD, (ZPCONN conn, const char* moduleText), (conn, moduleText))

// Expands the list above into declarations, so adding a server call means adding an X entry there,
// not a prototype here. ZPServerVersionInfo and ZPServerInfo have to be declared before this line
// because the entries name them.
ZP_DECLARE_FUNCTIONS(ZP_SVC_SERVER_FUNCTIONS)
