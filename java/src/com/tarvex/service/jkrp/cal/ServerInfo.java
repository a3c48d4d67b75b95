package com.tarvex.service.jkrp.cal;

/** A file server's operating statistics, filled by CalJNI.ZPGetFileServerInfo (32-bit counters bit for bit). */
public class ServerInfo {
    public int serverUpTime;
    public int numOfKRPRequests;
    public int serverCPUUtilization;
    public int replyCanceledCount;
    public int writeHeldOffCount;
    public int writeHeldOffWithDupRequest;
    public int invalidRequestTypeCount;
    public int beingAbortedCount;
    public int alreadyDoingReallocCount;
    public int deAllocInvalidSlotCount;
    public int deAllocBeingProcessedCount;
    public int deAllocForgedPacketCount;
    public int deAllocStillTransmittingCount;
    public int startStationErrorCount;
    public int invalidSlotCount;
    public int beingProcessedCount;
    public int forgedPacketCount;
    public int stillTransmittingCount;
    public int reExecuteRequestCount;
    public int invalidSequenceNumCount;
    public int duplicateIsBeingSentAlreadyCount;
    public int sentPositiveAcknowledgeCount;
    public int sentDuplicateReplyCount;
    public int noMemForStationCtrlCount;
    public int noAvailableConnsCount;
    public int reallocSlotCount;
    public int reallocSlotCameTooSoonCount;
    public int tooManyHops;
    public int unknownNetwork;
    public int noSpaceForService;
    public int noReceiveBuffers;
    public int notMyNetwork;
    public int netBIOSProgatedCount;
    public int totalPacketsServiced;
    public int totalPacketsRouted;
}
