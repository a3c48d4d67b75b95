package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Hold syntax (26). The natives fill the fields of objects they allocate. */
public class NetHold extends NetAttributeValue {
    private String objectName;
    private int amount;

    /** An empty record; the natives fill its fields. */
    public NetHold() {
    }

    /**
     * A NetHold of the given values.
     *
     * @param objectName the object name
     * @param amount the amount
     */
    public NetHold(String objectName, int amount) {
        this.objectName = objectName;
        this.amount = amount;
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
     * The amount.
     *
     * @return the amount
     */
    public int getAmount() {
        return amount;
    }

    @Override
    public int syntax() {
        return 26;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetHold)) {
            return false;
        }
        NetHold o = (NetHold) other;
        return Objects.deepEquals(objectName, o.objectName)
                && amount == o.amount;
    }

    @Override
    public int hashCode() {
        return Objects.hash(objectName, amount);
    }

    @Override
    public String toString() {
        return "NetHold{" + "objectName=" + objectName + ", amount=" + amount + "}";
    }
}
