package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Timestamp syntax (19). The natives fill the fields of objects they allocate. */
public class NetTimestamp extends NetAttributeValue {
    private long wholeSeconds;
    private int replicaNumber;
    private int eventId;

    public NetTimestamp() {
    }

    public NetTimestamp(long wholeSeconds, int replicaNumber, int eventId) {
        this.wholeSeconds = wholeSeconds;
        this.replicaNumber = replicaNumber;
        this.eventId = eventId;
    }

    public long getWholeSeconds() {
        return wholeSeconds;
    }

    public int getReplicaNumber() {
        return replicaNumber;
    }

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
