package com.tarvex.service.file.zp;

/** One object's space restriction on a volume, an entry of VolumeRestrictionScan. */
public class VolumeRestriction {
    /** The object ID. */
    public int objectId;
    /** The restriction. */
    public int restriction;

    /** An empty record; the natives fill its fields. */
    public VolumeRestriction() {
    }

    /**
     * A VolumeRestriction of the given values.
     *
     * @param objectId the object ID
     * @param restriction the restriction
     */
    public VolumeRestriction(int objectId, int restriction) {
        this.objectId = objectId;
        this.restriction = restriction;
    }
}
