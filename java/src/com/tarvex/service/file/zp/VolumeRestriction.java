package com.tarvex.service.file.zp;

/** One object's space restriction on a volume, an entry of VolumeRestrictionScan. */
public class VolumeRestriction {
    public int objectId;
    public int restriction;

    public VolumeRestriction() {
    }

    public VolumeRestriction(int objectId, int restriction) {
        this.objectId = objectId;
        this.restriction = restriction;
    }
}
