package com.tarvex.service.jkrp.cal;

/** A file server's version information, filled by CalJNI.ZPGetFileServerVersionInfo. */
public class ServerVersionInfo {
    public int iFileVersion;
    public int iFileSubVersion;
    public int iMaximumConnections;
    public int iConnectionsInUse;
    public int iMaxVolumes;
    public int iRevision;
    public int iSFTLevel;
    public int iTTSLevel;
    public int iMaxConnectionsEverUsed;
    public int iAccountVersion;
    public int iQueueVersion;
    public int iPrintVersion;
    public int iVirtualConsoleVersion;
    public int iSecurityVersion;
    public int iInternetBridgeVersion;
}
