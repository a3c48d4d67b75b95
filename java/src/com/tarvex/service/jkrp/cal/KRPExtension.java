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

    /** An empty record; the natives fill its fields. */
    public KRPExtension() {
    }

    /**
     * A KRPExtension of the given values.
     *
     * @param extensionName the extension name
     */
    public KRPExtension(String extensionName) {
        this.extensionName = extensionName;
    }

    /**
     * The extension ID.
     *
     * @return the extension ID
     */
    public int getExtensionID() {
        return extensionID;
    }

    /**
     * Sets the extension ID.
     *
     * @param extensionID the extension ID
     */
    public void setExtensionID(int extensionID) {
        this.extensionID = extensionID;
    }

    /**
     * The extension name.
     *
     * @return the extension name
     */
    public String getExtensionName() {
        return extensionName;
    }

    /**
     * Sets the extension name.
     *
     * @param extensionName the extension name
     */
    public void setExtensionName(String extensionName) {
        this.extensionName = extensionName;
    }

    /**
     * The major version.
     *
     * @return the major version
     */
    public int getMajorVersion() {
        return majorVersion;
    }

    /**
     * Sets the major version.
     *
     * @param majorVersion the major version
     */
    public void setMajorVersion(int majorVersion) {
        this.majorVersion = majorVersion;
    }

    /**
     * The minor version.
     *
     * @return the minor version
     */
    public int getMinorVersion() {
        return minorVersion;
    }

    /**
     * Sets the minor version.
     *
     * @param minorVersion the minor version
     */
    public void setMinorVersion(int minorVersion) {
        this.minorVersion = minorVersion;
    }

    /**
     * The revision.
     *
     * @return the revision
     */
    public int getRevision() {
        return revision;
    }

    /**
     * Sets the revision.
     *
     * @param revision the revision
     */
    public void setRevision(int revision) {
        this.revision = revision;
    }

    /**
     * The 32 bytes of query data.
     *
     * @return a copy of the 32 bytes
     */
    public byte[] getQueryData() {
        return queryData.clone();
    }

    /**
     * Sets the query data.
     *
     * @param queryData the query data
     */
    public void setQueryData(byte[] queryData) {
        this.queryData = queryData.clone();
    }

    @Override
    public String toString() {
        return extensionName + " " + majorVersion + "." + minorVersion + "." + revision;
    }
}
