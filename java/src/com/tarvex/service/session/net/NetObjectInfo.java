package com.tarvex.service.session.net;

/** The information the directory keeps about an object: flags, subordinates, modification time, base class. */
public class NetObjectInfo {
    private int objectFlags;
    private int subordinateCount;
    private int modificationTime;
    private String baseClass;

    /**
     * Sets the object flags.
     *
     * @param objectFlags the object flags
     */
    public void setObjectFlags(int objectFlags) {
        this.objectFlags = objectFlags;
    }

    /**
     * Sets the subordinate count.
     *
     * @param subordinateCount the subordinate count
     */
    public void setSubordinateCount(int subordinateCount) {
        this.subordinateCount = subordinateCount;
    }

    /**
     * Sets the modification time.
     *
     * @param modificationTime the modification time
     */
    public void setModificationTime(int modificationTime) {
        this.modificationTime = modificationTime;
    }

    /**
     * Sets the base class.
     *
     * @param baseClass the base class
     */
    public void setBaseClass(String baseClass) {
        this.baseClass = baseClass;
    }

    /**
     * The object flags.
     *
     * @return the object flags
     */
    public int getObjectFlags() {
        return objectFlags;
    }

    /**
     * The subordinate count.
     *
     * @return the subordinate count
     */
    public int getSubordinateCount() {
        return subordinateCount;
    }

    /**
     * The modification time.
     *
     * @return the modification time
     */
    public int getModificationTime() {
        return modificationTime;
    }

    /**
     * The base class.
     *
     * @return the base class
     */
    public String getBaseClass() {
        return baseClass;
    }
}
