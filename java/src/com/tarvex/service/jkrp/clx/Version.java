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

    /** An empty record; the natives fill its fields. */
    public Version() {
    }

    /**
     * A Version of the given values.
     *
     * @param major the major
     * @param minor the minor
     * @param revision the revision
     */
    public Version(int major, int minor, int revision) {
        this.major = major;
        this.minor = minor;
        this.revision = revision;
    }

    /**
     * The major.
     *
     * @return the major
     */
    public int getMajor() {
        return major;
    }

    /**
     * The minor.
     *
     * @return the minor
     */
    public int getMinor() {
        return minor;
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
     * Sets the major.
     *
     * @param major the major
     */
    public void setMajor(int major) {
        this.major = major;
    }

    /**
     * Sets the minor.
     *
     * @param minor the minor
     */
    public void setMinor(int minor) {
        this.minor = minor;
    }

    /**
     * Sets the revision.
     *
     * @param revision the revision
     */
    public void setRevision(int revision) {
        this.revision = revision;
    }

    @Override
    public String toString() {
        return major + "." + minor + "." + revision;
    }
}
