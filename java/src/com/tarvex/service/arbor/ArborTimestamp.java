package com.tarvex.service.arbor;

/** A directory time stamp: whole seconds, a replica number and an event id. */
public class ArborTimestamp {
    private final long wholeSeconds;
    private final int eventId;
    private final int replicaNumber;

    public ArborTimestamp(long wholeSeconds, int eventId, int replicaNumber) {
        this.wholeSeconds = wholeSeconds;
        this.eventId = eventId;
        this.replicaNumber = replicaNumber;
    }

    public long getWholeSeconds() {
        return wholeSeconds;
    }

    public int getEventId() {
        return eventId;
    }

    public int getReplicaNumber() {
        return replicaNumber;
    }

    @Override
    public String toString() {
        return wholeSeconds + "/" + replicaNumber + "/" + eventId;
    }
}
