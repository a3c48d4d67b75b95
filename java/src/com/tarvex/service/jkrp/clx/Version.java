package com.tarvex.service.jkrp.clx;

/**
 * Major, minor and revision numbers. Filled by the version natives of ClxJNI (setMajor,
 * setMinor, setRevision) and matched by ClxJNI.ZPCScanConnInfoVersion (getMajor, getMinor,
 * getRevision).
 */
public class Version {
    private int major;
    private int minor;
    private int revision;

    public Version() {
    }

    public Version(int major, int minor, int revision) {
        this.major = major;
        this.minor = minor;
        this.revision = revision;
    }

    public int getMajor() {
        return major;
    }

    public int getMinor() {
        return minor;
    }

    public int getRevision() {
        return revision;
    }

    public void setMajor(int major) {
        this.major = major;
    }

    public void setMinor(int minor) {
        this.minor = minor;
    }

    public void setRevision(int revision) {
        this.revision = revision;
    }

    @Override
    public String toString() {
        return major + "." + minor + "." + revision;
    }
}
