package com.tarvex.service.file.zp;

/** An object's space restriction on a volume and what it uses, filled by CalJNI.ZPGetObjDiskRestrictions. */
public class ObjectRestriction {
    /** The restriction. */
    public int restriction;
    /** The in use. */
    public int inUse;
}
