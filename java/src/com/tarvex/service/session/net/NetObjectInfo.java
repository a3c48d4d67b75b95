package com.tarvex.service.session.net;

/** The information the directory keeps about an object: flags, subordinates, modification time, base class. */
public class NetObjectInfo {
    private int objectFlags;
    private int subordinateCount;
    private int modificationTime;
    private String baseClass;

    public void setObjectFlags(int objectFlags) {
        this.objectFlags = objectFlags;
    }

    public void setSubordinateCount(int subordinateCount) {
        this.subordinateCount = subordinateCount;
    }

    public void setModificationTime(int modificationTime) {
        this.modificationTime = modificationTime;
    }

    public void setBaseClass(String baseClass) {
        this.baseClass = baseClass;
    }

    public int getObjectFlags() {
        return objectFlags;
    }

    public int getSubordinateCount() {
        return subordinateCount;
    }

    public int getModificationTime() {
        return modificationTime;
    }

    public String getBaseClass() {
        return baseClass;
    }
}
