package com.tarvex.service.jkrp.cal;

/** A file server's operating statistics, filled by CalJNI.ZPGetFileServerInfo (32-bit counters bit for bit). */
public class ServerInfo {
    /** The server up time. */
    public int serverUpTime;
    /** The number of krp requests. */
    public int numOfKRPRequests;
    /** The server cpu utilization. */
    public int serverCPUUtilization;
    /** The reply canceled count. */
    public int replyCanceledCount;
    /** The write held off count. */
    public int writeHeldOffCount;
    /** The write held off with dup request. */
    public int writeHeldOffWithDupRequest;
    /** The invalid request type count. */
    public int invalidRequestTypeCount;
    /** The being aborted count. */
    public int beingAbortedCount;
    /** The already doing realloc count. */
    public int alreadyDoingReallocCount;
    /** The de alloc invalid slot count. */
    public int deAllocInvalidSlotCount;
    /** The de alloc being processed count. */
    public int deAllocBeingProcessedCount;
    /** The de alloc forged packet count. */
    public int deAllocForgedPacketCount;
    /** The de alloc still transmitting count. */
    public int deAllocStillTransmittingCount;
    /** The start station error count. */
    public int startStationErrorCount;
    /** The invalid slot count. */
    public int invalidSlotCount;
    /** The being processed count. */
    public int beingProcessedCount;
    /** The forged packet count. */
    public int forgedPacketCount;
    /** The still transmitting count. */
    public int stillTransmittingCount;
    /** The re execute request count. */
    public int reExecuteRequestCount;
    /** The invalid sequence number count. */
    public int invalidSequenceNumCount;
    /** The duplicate is being sent already count. */
    public int duplicateIsBeingSentAlreadyCount;
    /** The sent positive acknowledge count. */
    public int sentPositiveAcknowledgeCount;
    /** The sent duplicate reply count. */
    public int sentDuplicateReplyCount;
    /** The no mem for station ctrl count. */
    public int noMemForStationCtrlCount;
    /** The no available conns count. */
    public int noAvailableConnsCount;
    /** The realloc slot count. */
    public int reallocSlotCount;
    /** The realloc slot came too soon count. */
    public int reallocSlotCameTooSoonCount;
    /** The too many hops. */
    public int tooManyHops;
    /** The unknown network. */
    public int unknownNetwork;
    /** The no space for service. */
    public int noSpaceForService;
    /** The no receive buffers. */
    public int noReceiveBuffers;
    /** The not my network. */
    public int notMyNetwork;
    /** The net bios progated count. */
    public int netBIOSProgatedCount;
    /** The total packets serviced. */
    public int totalPacketsServiced;
    /** The total packets routed. */
    public int totalPacketsRouted;
}
