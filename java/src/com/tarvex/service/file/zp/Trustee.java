package com.tarvex.service.file.zp;

/** The rights one trustee holds on an entry; its object ID is kept beside it in TrusteeScan. */
public class Trustee {
    /** The object rights. */
    public int objectRights;
}
