package com.tarvex.service.session.net;

/** Entry information of a directory object; outputFlags says which items the reply held. */
public class NetEntryInfo {
    private boolean dereference;
    private int outputFlags;
    private int entryId;
    private int entryFlags;
    private int subordinateCount;
    private int modificationTime;
    private int modificationTimestamp;
    private int creationTimestamp;
    private int partitionRootId;
    private int parentId;
    private int revisionCount;
    private int replicaType;
    private String baseClass;
    private String entryRDN;
    private String entryDN;
    private String partitionRootDN;
    private String parentDN;
    private int purgeTime;
    private String dereferenceBaseClass;
    private int replicaNumber;
    private int replicaState;

    /** An empty record; the natives fill its fields. */
    public NetEntryInfo() {
    }

    /**
     * Whether dereference.
     *
     * @return whether dereference
     */
    public boolean isDereference() {
        return dereference;
    }

    /**
     * The output flags.
     *
     * @return the output flags
     */
    public int getOutputFlags() {
        return outputFlags;
    }

    /**
     * The entry ID.
     *
     * @return the entry ID
     */
    public int getEntryId() {
        return entryId;
    }

    /**
     * The entry flags.
     *
     * @return the entry flags
     */
    public int getEntryFlags() {
        return entryFlags;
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
     * The modification timestamp.
     *
     * @return the modification timestamp
     */
    public int getModificationTimestamp() {
        return modificationTimestamp;
    }

    /**
     * The creation timestamp.
     *
     * @return the creation timestamp
     */
    public int getCreationTimestamp() {
        return creationTimestamp;
    }

    /**
     * The partition root ID.
     *
     * @return the partition root ID
     */
    public int getPartitionRootId() {
        return partitionRootId;
    }

    /**
     * The parent ID.
     *
     * @return the parent ID
     */
    public int getParentId() {
        return parentId;
    }

    /**
     * The revision count.
     *
     * @return the revision count
     */
    public int getRevisionCount() {
        return revisionCount;
    }

    /**
     * The replica type.
     *
     * @return the replica type
     */
    public int getReplicaType() {
        return replicaType;
    }

    /**
     * The base class.
     *
     * @return the base class
     */
    public String getBaseClass() {
        return baseClass;
    }

    /**
     * The entry RDN.
     *
     * @return the entry RDN
     */
    public String getEntryRDN() {
        return entryRDN;
    }

    /**
     * The entry DN.
     *
     * @return the entry DN
     */
    public String getEntryDN() {
        return entryDN;
    }

    /**
     * The partition root DN.
     *
     * @return the partition root DN
     */
    public String getPartitionRootDN() {
        return partitionRootDN;
    }

    /**
     * The parent DN.
     *
     * @return the parent DN
     */
    public String getParentDN() {
        return parentDN;
    }

    /**
     * The purge time.
     *
     * @return the purge time
     */
    public int getPurgeTime() {
        return purgeTime;
    }

    /**
     * The dereference base class.
     *
     * @return the dereference base class
     */
    public String getDereferenceBaseClass() {
        return dereferenceBaseClass;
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
     * The replica state.
     *
     * @return the replica state
     */
    public int getReplicaState() {
        return replicaState;
    }

    @Override
    public String toString() {
        return "NetEntryInfo{dereference=" + dereference + ", outputFlags=" + outputFlags + ", entryId=" + entryId + ", entryFlags=" + entryFlags + ", subordinateCount=" + subordinateCount + ", modificationTime=" + modificationTime + ", modificationTimestamp=" + modificationTimestamp + ", creationTimestamp=" + creationTimestamp + ", partitionRootId=" + partitionRootId + ", parentId=" + parentId + ", revisionCount=" + revisionCount + ", replicaType=" + replicaType + ", baseClass=" + baseClass + ", entryRDN=" + entryRDN + ", entryDN=" + entryDN + ", partitionRootDN=" + partitionRootDN + ", parentDN=" + parentDN + ", purgeTime=" + purgeTime + ", dereferenceBaseClass=" + dereferenceBaseClass + ", replicaNumber=" + replicaNumber + ", replicaState=" + replicaState + "}";
    }
}
