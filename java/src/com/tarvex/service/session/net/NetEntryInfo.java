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

    public NetEntryInfo() {
    }

    public boolean isDereference() {
        return dereference;
    }

    public int getOutputFlags() {
        return outputFlags;
    }

    public int getEntryId() {
        return entryId;
    }

    public int getEntryFlags() {
        return entryFlags;
    }

    public int getSubordinateCount() {
        return subordinateCount;
    }

    public int getModificationTime() {
        return modificationTime;
    }

    public int getModificationTimestamp() {
        return modificationTimestamp;
    }

    public int getCreationTimestamp() {
        return creationTimestamp;
    }

    public int getPartitionRootId() {
        return partitionRootId;
    }

    public int getParentId() {
        return parentId;
    }

    public int getRevisionCount() {
        return revisionCount;
    }

    public int getReplicaType() {
        return replicaType;
    }

    public String getBaseClass() {
        return baseClass;
    }

    public String getEntryRDN() {
        return entryRDN;
    }

    public String getEntryDN() {
        return entryDN;
    }

    public String getPartitionRootDN() {
        return partitionRootDN;
    }

    public String getParentDN() {
        return parentDN;
    }

    public int getPurgeTime() {
        return purgeTime;
    }

    public String getDereferenceBaseClass() {
        return dereferenceBaseClass;
    }

    public int getReplicaNumber() {
        return replicaNumber;
    }

    public int getReplicaState() {
        return replicaState;
    }

    @Override
    public String toString() {
        return "NetEntryInfo{dereference=" + dereference + ", outputFlags=" + outputFlags + ", entryId=" + entryId + ", entryFlags=" + entryFlags + ", subordinateCount=" + subordinateCount + ", modificationTime=" + modificationTime + ", modificationTimestamp=" + modificationTimestamp + ", creationTimestamp=" + creationTimestamp + ", partitionRootId=" + partitionRootId + ", parentId=" + parentId + ", revisionCount=" + revisionCount + ", replicaType=" + replicaType + ", baseClass=" + baseClass + ", entryRDN=" + entryRDN + ", entryDN=" + entryDN + ", partitionRootDN=" + partitionRootDN + ", parentDN=" + parentDN + ", purgeTime=" + purgeTime + ", dereferenceBaseClass=" + dereferenceBaseClass + ", replicaNumber=" + replicaNumber + ", replicaState=" + replicaState + "}";
    }
}
