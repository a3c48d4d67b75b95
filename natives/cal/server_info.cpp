// The file server behind a connection: description, login status, version information,
// operating statistics, date and time.
#include "cal.h"
#include "native.h"
#include "svc_server.h"

using namespace jkrp;
using namespace jkrp::cal;

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerDescription)(JNIEnv* env, jclass, jint conn, jobject company, jobject revision,
                                                      jobject revisionDate, jobject copyright) {
    // The gate comes first in this function, as in the others that call the client, and can return
    // before any argument is looked at.
    CLIENT_GATE_OR_RETURN(env);
    char first[ZP_SERVER_DESCRIPTION_SIZE] = {};
    char second[ZP_SERVER_DESCRIPTION_SIZE] = {};
    // This one has the shorter size, which is why each append below passes the sizeof of its own
    // buffer instead of a shared constant.
    char third[ZP_SERVER_DESCRIPTION_SHORT_SIZE] = {};
    char fourth[ZP_SERVER_DESCRIPTION_SIZE] = {};
    jint rc = ZPGetFileServerDescription(static_cast<ZPCONN>(conn), first, second, third, fourth);
    if (rc != 0) return rc;
    // The texts are appended to the caller's objects, not set, so an object that already holds
    // text keeps it in front. One result covers all four appends.
    return Outputs(env)
        .appendLocal(company, first, sizeof first)
        .appendLocal(revision, second, sizeof second)
        .appendLocal(revisionDate, third, sizeof third)
        .appendLocal(copyright, fourth, sizeof fourth)
        .result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerLoginStatus)(JNIEnv* env, jclass, jint conn, jobject status) {
    CLIENT_GATE_OR_RETURN(env);
    // An unsigned byte, so Java receives the client's value unchanged as a number from 0 to 255,
    // not as a boolean.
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
    // The Java fields are found by name at run time. Renaming one in the Java class still compiles
    // here and shows up only as a failed call, so both sides have to change together.
    Record r(env, versionInfo);
    // The Java names carry an "i" prefix that the struct members lack, so a name cannot be copied
    // from one side to the other.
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
    // A single check covers the 15 fields. On failure, those set before the failing one may keep
    // their new values, so the object should be used only after a 0.
    return r.ok() ? 0 : kJavaFailure;
}

JKRP_NATIVE(jint, CalJNI, ZPGetFileServerInfo)(JNIEnv* env, jclass, jint conn, jobject serverInfo) {
    CLIENT_GATE_OR_RETURN(env);
    // The struct starts zeroed and is copied only after the client returned 0. An error code
    // leaves the Java object as it was.
    ZPServerInfo s{};
    jint rc = ZPGetFileServerInfo(static_cast<ZPCONN>(conn), &s);
    if (rc != 0) return rc;
    Record r(env, serverInfo);
    // The 35 counters go through setUint32, not the setInt used for the version information. A new
    // counter should use the same setter as its neighbours, so that the whole object treats large
    // values alike.
    r.setUint32("serverUpTime", s.serverUpTime);
    r.setUint32("numOfKRPRequests", s.numOfKRPRequests);
    r.setUint32("serverCPUUtilization", s.serverCPUUtilization);
    r.setUint32("replyCanceledCount", s.replyCanceledCount);
    r.setUint32("writeHeldOffCount", s.writeHeldOffCount);
    r.setUint32("writeHeldOffWithDupRequest", s.writeHeldOffWithDupRequest);
    r.setUint32("invalidRequestTypeCount", s.invalidRequestTypeCount);
    r.setUint32("beingAbortedCount", s.beingAbortedCount);
    r.setUint32("alreadyDoingReallocCount", s.alreadyDoingReallocCount);
    r.setUint32("deAllocInvalidSlotCount", s.deAllocInvalidSlotCount);
    r.setUint32("deAllocBeingProcessedCount", s.deAllocBeingProcessedCount);
    r.setUint32("deAllocForgedPacketCount", s.deAllocForgedPacketCount);
    r.setUint32("deAllocStillTransmittingCount", s.deAllocStillTransmittingCount);
    r.setUint32("startStationErrorCount", s.startStationErrorCount);
    r.setUint32("invalidSlotCount", s.invalidSlotCount);
    r.setUint32("beingProcessedCount", s.beingProcessedCount);
    r.setUint32("forgedPacketCount", s.forgedPacketCount);
    r.setUint32("stillTransmittingCount", s.stillTransmittingCount);
    r.setUint32("reExecuteRequestCount", s.reExecuteRequestCount);
    r.setUint32("invalidSequenceNumCount", s.invalidSequenceNumCount);
    r.setUint32("duplicateIsBeingSentAlreadyCount", s.duplicateIsBeingSentAlreadyCount);
    r.setUint32("sentPositiveAcknowledgeCount", s.sentPositiveAcknowledgeCount);
    r.setUint32("sentDuplicateReplyCount", s.sentDuplicateReplyCount);
    r.setUint32("noMemForStationCtrlCount", s.noMemForStationCtrlCount);
    r.setUint32("noAvailableConnsCount", s.noAvailableConnsCount);
    r.setUint32("reallocSlotCount", s.reallocSlotCount);
    r.setUint32("reallocSlotCameTooSoonCount", s.reallocSlotCameTooSoonCount);
    r.setUint32("tooManyHops", s.tooManyHops);
    r.setUint32("unknownNetwork", s.unknownNetwork);
    r.setUint32("noSpaceForService", s.noSpaceForService);
    r.setUint32("noReceiveBuffers", s.noReceiveBuffers);
    r.setUint32("notMyNetwork", s.notMyNetwork);
    // The string is a lookup key and must match the Java field letter for letter, including this
    // spelling. Changing it here alone would make the lookup fail.
    r.setUint32("netBIOSProgatedCount", s.netBIOSProgatedCount);
    r.setUint32("totalPacketsServiced", s.totalPacketsServiced);
    r.setUint32("totalPacketsRouted", s.totalPacketsRouted);
    return r.ok() ? 0 : kJavaFailure;
}

// The first 7 of the 8 bytes the client fills.
JKRP_NATIVE(jint, CalJNI, ZPGetFileServerDateAndTime)(JNIEnv* env, jclass, jint conn, jobjectArray dateTime) {
    CLIENT_GATE_OR_RETURN(env);
    // The buffer has the full size the client writes, although one byte less is passed on.
    // Shrinking it to 7 would let the client write past its end.
    uint8_t buffer[ZP_SERVER_DATE_TIME_SIZE] = {};
    jint rc = ZPGetFileServerDateAndTime(static_cast<ZPCONN>(conn), buffer);
    if (rc != 0) return rc;
    // Java bytes are signed, so a value above 127 arrives negative: 200 becomes -56, and the
    // reader has to mask it with 0xFF.
    LocalRef<jbyteArray> bytes(env, newByteArray(env, buffer, 7));
    if (!bytes) return kJavaFailure;
    // The new array is stored as element 0 of dateTime. A byte array already there is replaced,
    // not filled, so the caller must read the element again after the call.
    return Outputs(env).setFirstObject(dateTime, bytes.get()).result();
}
