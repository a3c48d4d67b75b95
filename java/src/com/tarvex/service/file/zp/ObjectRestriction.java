package com.tarvex.service.file.zp;

/** An object's space restriction on a volume and what it uses, filled by CalJNI.ZPGetObjDiskRestrictions. */
public class ObjectRestriction {
    public int restriction;
    public int inUse;
}
