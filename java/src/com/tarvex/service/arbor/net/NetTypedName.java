package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Typed Name syntax (25). The natives fill the fields of objects they allocate. */
public class NetTypedName extends NetAttributeValue {
    private String objectName;
    private int level;
    private int interval;

    /** An empty record; the natives fill its fields. */
    public NetTypedName() {
    }

    /**
     * A NetTypedName of the given values.
     *
     * @param objectName the object name
     * @param level the level
     * @param interval the interval
     */
    public NetTypedName(String objectName, int level, int interval) {
        this.objectName = objectName;
        this.level = level;
        this.interval = interval;
    }

    /**
     * The object name.
     *
     * @return the object name
     */
    public String getObjectName() {
        return objectName;
    }

    /**
     * The level.
     *
     * @return the level
     */
    public int getLevel() {
        return level;
    }

    /**
     * The interval.
     *
     * @return the interval
     */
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
