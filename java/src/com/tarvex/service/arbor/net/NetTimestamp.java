package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Timestamp syntax (19). The natives fill the fields of objects they allocate. */
public class NetTimestamp extends NetAttributeValue {
    private long wholeSeconds;
    private int replicaNumber;
    private int eventId;

    /** An empty record; the natives fill its fields. */
    public NetTimestamp() {
    }

    /**
     * A NetTimestamp of the given values.
     *
     * @param wholeSeconds the whole seconds
     * @param replicaNumber the replica number
     * @param eventId the event ID
     */
    public NetTimestamp(long wholeSeconds, int replicaNumber, int eventId) {
        this.wholeSeconds = wholeSeconds;
        this.replicaNumber = replicaNumber;
        this.eventId = eventId;
    }

    /**
     * The whole seconds.
     *
     * @return the whole seconds
     */
    public long getWholeSeconds() {
        return wholeSeconds;
    }

    /**
     * The replica number.
     *
     * @return the replica number
     */
    public int getReplicaNumber() {
        return replicaNumber;
    }

    /**
     * The event ID.
     *
     * @return the event ID
     */
    public int getEventId() {
        return eventId;
    }

    @Override
    public int syntax() {
        return 19;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetTimestamp)) {
            return false;
        }
        NetTimestamp o = (NetTimestamp) other;
        return wholeSeconds == o.wholeSeconds
                && replicaNumber == o.replicaNumber
                && eventId == o.eventId;
    }

    @Override
    public int hashCode() {
        return Objects.hash(wholeSeconds, replicaNumber, eventId);
    }

    @Override
    public String toString() {
        return "NetTimestamp{" + "wholeSeconds=" + wholeSeconds + ", replicaNumber=" + replicaNumber + ", eventId=" + eventId + "}";
    }
}
