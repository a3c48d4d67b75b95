package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Typed Name syntax (25). The natives fill the fields of objects they allocate. */
public class NetTypedName extends NetAttributeValue {
    private String objectName;
    private int level;
    private int interval;

    public NetTypedName() {
    }

    public NetTypedName(String objectName, int level, int interval) {
        this.objectName = objectName;
        this.level = level;
        this.interval = interval;
    }

    public String getObjectName() {
        return objectName;
    }

    public int getLevel() {
        return level;
    }

    public int getInterval() {
        return interval;
    }

    @Override
    public int syntax() {
        return 25;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetTypedName)) {
            return false;
        }
        NetTypedName o = (NetTypedName) other;
        return Objects.deepEquals(objectName, o.objectName)
                && level == o.level
                && interval == o.interval;
    }

    @Override
    public int hashCode() {
        return Objects.hash(objectName, level, interval);
    }

    @Override
    public String toString() {
        return "NetTypedName{" + "objectName=" + objectName + ", level=" + level + ", interval=" + interval + "}";
    }
}
