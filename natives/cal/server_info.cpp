// The file server behind a connection: description, login status, version information,
// operating statistics, date and time.
#include "cal.h"
#include "native.h"
#include "svc_server.h"

using namespace jkrp;
using namespace jkrp::cal;

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerDescription)(JNIEnv* env, jclass, jint conn, jobject company, jobject revision,
                                       jobject revisionDate, jobject copyright) {
    CLIENT_GATE_OR_RETURN(env);
    char first[ZP_SERVER_DESCRIPTION_SIZE] = {};
    char second[ZP_SERVER_DESCRIPTION_SIZE] = {};
    char third[ZP_SERVER_DESCRIPTION_SHORT_SIZE] = {};
    char fourth[ZP_SERVER_DESCRIPTION_SIZE] = {};
    jint rc = ZPGetFileServerDescription(static_cast<ZPCONN>(conn), first, second, third, fourth);
    if (rc != 0) return rc;
    return Outputs(env)
        .appendLocal(company, first, sizeof first)
        .appendLocal(revision, second, sizeof second)
        .appendLocal(revisionDate, third, sizeof third)
        .appendLocal(copyright, fourth, sizeof fourth)
        .result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerLoginStatus)(JNIEnv* env, jclass, jint conn, jobject status) {
    CLIENT_GATE_OR_RETURN(env);
    uint8_t loginStatus = 0;
    jint rc = ZPGetFileServerLoginStatus(static_cast<ZPCONN>(conn), &loginStatus);
    if (rc != 0) return rc;
    return Outputs(env).setInt(status, loginStatus).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerVersionInfo)(JNIEnv* env, jclass, jint conn, jobject versionInfo) {
    CLIENT_GATE_OR_RETURN(env);
    ZPServerVersionInfo v{};
    jint rc = ZPGetFileServerVersionInfo(static_cast<ZPCONN>(conn), &v);
    if (rc != 0) return rc;
    Record r(env, versionInfo);
    r.setInt("iFileVersion", v.fileVersion);
    r.setInt("iFileSubVersion", v.fileSubVersion);
    r.setInt("iMaximumConnections", v.maximumConnections);
    r.setInt("iConnectionsInUse", v.connectionsInUse);
    r.setInt("iMaxVolumes", v.maxVolumes);
    r.setInt("iRevision", v.revision);
    r.setInt("iSFTLevel", v.sftLevel);
    r.setInt("iTTSLevel", v.ttsLevel);
    r.setInt("iMaxConnectionsEverUsed", v.maxConnectionsEverUsed);
    r.setInt("iAccountVersion", v.accountVersion);
    r.setInt("iQueueVersion", v.queueVersion);
    r.setInt("iPrintVersion", v.printVersion);
    r.setInt("iVirtualConsoleVersion", v.virtualConsoleVersion);
    r.setInt("iSecurityVersion", v.securityVersion);
    r.setInt("iInternetBridgeVersion", v.internetBridgeVersion);
    return r.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerInfo)(JNIEnv* env, jclass, jint conn, jobject serverInfo) {
    CLIENT_GATE_OR_RETURN(env);
    ZPServerInfo s{};
    jint rc = ZPGetFileServerInfo(static_cast<ZPCONN>(conn), &s);
    if (rc != 0) return rc;
    Record r(env, serverInfo);
    auto set32 = [&r](const char* name, uint32_t value) { r.setInt(name, static_cast<jint>(value)); };
    set32("serverUpTime", s.serverUpTime);
    set32("numOfKRPRequests", s.numOfKRPRequests);
    set32("serverCPUUtilization", s.serverCPUUtilization);
    set32("replyCanceledCount", s.replyCanceledCount);
    set32("writeHeldOffCount", s.writeHeldOffCount);
    set32("writeHeldOffWithDupRequest", s.writeHeldOffWithDupRequest);
    set32("invalidRequestTypeCount", s.invalidRequestTypeCount);
    set32("beingAbortedCount", s.beingAbortedCount);
    set32("alreadyDoingReallocCount", s.alreadyDoingReallocCount);
    set32("deAllocInvalidSlotCount", s.deAllocInvalidSlotCount);
    set32("deAllocBeingProcessedCount", s.deAllocBeingProcessedCount);
    set32("deAllocForgedPacketCount", s.deAllocForgedPacketCount);
    set32("deAllocStillTransmittingCount", s.deAllocStillTransmittingCount);
    set32("startStationErrorCount", s.startStationErrorCount);
    set32("invalidSlotCount", s.invalidSlotCount);
    set32("beingProcessedCount", s.beingProcessedCount);
    set32("forgedPacketCount", s.forgedPacketCount);
    set32("stillTransmittingCount", s.stillTransmittingCount);
    set32("reExecuteRequestCount", s.reExecuteRequestCount);
    set32("invalidSequenceNumCount", s.invalidSequenceNumCount);
    set32("duplicateIsBeingSentAlreadyCount", s.duplicateIsBeingSentAlreadyCount);
    set32("sentPositiveAcknowledgeCount", s.sentPositiveAcknowledgeCount);
    set32("sentDuplicateReplyCount", s.sentDuplicateReplyCount);
    set32("noMemForStationCtrlCount", s.noMemForStationCtrlCount);
    set32("noAvailableConnsCount", s.noAvailableConnsCount);
    set32("reallocSlotCount", s.reallocSlotCount);
    set32("reallocSlotCameTooSoonCount", s.reallocSlotCameTooSoonCount);
    set32("tooManyHops", s.tooManyHops);
    set32("unknownNetwork", s.unknownNetwork);
    set32("noSpaceForService", s.noSpaceForService);
    set32("noReceiveBuffers", s.noReceiveBuffers);
    set32("notMyNetwork", s.notMyNetwork);
    set32("netBIOSProgatedCount", s.netBIOSProgatedCount);
    set32("totalPacketsServiced", s.totalPacketsServiced);
    set32("totalPacketsRouted", s.totalPacketsRouted);
    return r.ok() ? 0 : kJavaFailure;
}

// The first 7 of the 8 bytes the client fills.
JKRP_NATIVE(jint, CalJNI, ZPGetFileServerDateAndTime)(JNIEnv* env, jclass, jint conn, jobjectArray dateTime) {
    CLIENT_GATE_OR_RETURN(env);
    uint8_t buffer[ZP_SERVER_DATE_TIME_SIZE] = {};
    jint rc = ZPGetFileServerDateAndTime(static_cast<ZPCONN>(conn), buffer);
    if (rc != 0) return rc;
    LocalRef<jbyteArray> bytes(env, newByteArray(env, buffer, 7));
    if (!bytes) return kJavaFailure;
    return Outputs(env).setFirstObject(dateTime, bytes.get()).result();
}
