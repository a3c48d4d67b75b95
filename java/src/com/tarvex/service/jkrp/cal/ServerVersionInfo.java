package com.tarvex.service.jkrp.cal;

/** A file server's version information, filled by CalJNI.ZPGetFileServerVersionInfo. */
public class ServerVersionInfo {
    /** The i file version. */
    public int iFileVersion;
    /** The i file sub version. */
    public int iFileSubVersion;
    /** The i maximum connections. */
    public int iMaximumConnections;
    /** The i connections in use. */
    public int iConnectionsInUse;
    /** The i max volumes. */
    public int iMaxVolumes;
    /** The i revision. */
    public int iRevision;
    /** The i sft level. */
    public int iSFTLevel;
    /** The i tts level. */
    public int iTTSLevel;
    /** The i max connections ever used. */
    public int iMaxConnectionsEverUsed;
    /** The i account version. */
    public int iAccountVersion;
    /** The i queue version. */
    public int iQueueVersion;
    /** The i print version. */
    public int iPrintVersion;
    /** The i virtual console version. */
    public int iVirtualConsoleVersion;
    /** The i security version. */
    public int iSecurityVersion;
    /** The i internet bridge version. */
    public int iInternetBridgeVersion;
}
