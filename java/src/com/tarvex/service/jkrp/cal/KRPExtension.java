package com.tarvex.service.jkrp.cal;

/**
 * A server's registered KRP extension. CalJNI.ZPGetKRPExtensionInfoByName looks it up by
 * getExtensionName; CalJNI.ZPScanKRPExtensions goes on from getExtensionID (START begins a
 * scan) and fills the object with the next one.
 */
public class KRPExtension {
    /** The extension ID that starts a scan. */
    public static final int START = -1;

    private int extensionID = START;
    private String extensionName;
    private int majorVersion;
    private int minorVersion;
    private int revision;
    private byte[] queryData = new byte[0];

    public KRPExtension() {
    }

    public KRPExtension(String extensionName) {
        this.extensionName = extensionName;
    }

    public int getExtensionID() {
        return extensionID;
    }

    public void setExtensionID(int extensionID) {
        this.extensionID = extensionID;
    }

    public String getExtensionName() {
        return extensionName;
    }

    public void setExtensionName(String extensionName) {
        this.extensionName = extensionName;
    }

    public int getMajorVersion() {
        return majorVersion;
    }

    public void setMajorVersion(int majorVersion) {
        this.majorVersion = majorVersion;
    }

    public int getMinorVersion() {
        return minorVersion;
    }

    public void setMinorVersion(int minorVersion) {
        this.minorVersion = minorVersion;
    }

    public int getRevision() {
        return revision;
    }

    public void setRevision(int revision) {
        this.revision = revision;
    }

    /** The 32 bytes of query data. */
    public byte[] getQueryData() {
        return queryData.clone();
    }

    public void setQueryData(byte[] queryData) {
        this.queryData = queryData.clone();
    }

    @Override
    public String toString() {
        return extensionName + " " + majorVersion + "." + minorVersion + "." + revision;
    }
}
