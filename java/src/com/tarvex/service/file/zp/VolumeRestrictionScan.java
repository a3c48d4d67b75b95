package com.tarvex.service.file.zp;

/** One page of a volume's restrictions, filled by CalJNI.ZPScanVolDiskRestrictions2. Start with iterHandle 0 and call again with the same object while entryCount is not 0. */
public class VolumeRestrictionScan {
    /** Where the scan goes on: read before and written after each call. */
    public int iterHandle;
    /** Entries of vRestrictions filled by the last call. */
    public int entryCount;
    /** At least 16 entries, filled in place. */
    public VolumeRestriction[] vRestrictions;

    /** An empty record; the natives fill its fields. */
    public VolumeRestrictionScan() {
        vRestrictions = new VolumeRestriction[16];
        for (int i = 0; i < vRestrictions.length; i++) {
            vRestrictions[i] = new VolumeRestriction();
        }
    }
}
