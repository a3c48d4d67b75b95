package com.tarvex.service.arbor;

/** A directory time stamp: whole seconds, a replica number and an event id. */
public class ArborTimestamp {
    private final long wholeSeconds;
    private final int eventId;
    private final int replicaNumber;

    /**
     * An ArborTimestamp of the given values.
     *
     * @param wholeSeconds the whole seconds
     * @param eventId the event ID
     * @param replicaNumber the replica number
     */
    public ArborTimestamp(long wholeSeconds, int eventId, int replicaNumber) {
        this.wholeSeconds = wholeSeconds;
        this.eventId = eventId;
        this.replicaNumber = replicaNumber;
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
     * The event ID.
     *
     * @return the event ID
     */
    public int getEventId() {
        return eventId;
    }

    /**
     * The replica number.
     *
     * @return the replica number
     */
    public int getReplicaNumber() {
        return replicaNumber;
    }

    @Override
    public String toString() {
        return wholeSeconds + "/" + replicaNumber + "/" + eventId;
    }
}
