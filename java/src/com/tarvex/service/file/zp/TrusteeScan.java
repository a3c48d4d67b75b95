package com.tarvex.service.file.zp;

/** One page of a trustee scan: iterHandle continues it, the first entryCount elements are filled. */
public class TrusteeScan {
    /** Trustees one page can hold. */
    public static final int PAGE_SIZE = 20;

    /** The iteration handle. */
    public int iterHandle;
    /** The entry count. */
    public int entryCount;
    /** The trustee list. */
    public Trustee[] trusteeList;
    /** The object ids. */
    public int[] objectIds;

    /** A scan from the start with room for a full page. */
    public TrusteeScan() {
        trusteeList = new Trustee[PAGE_SIZE];
        for (int i = 0; i < PAGE_SIZE; i++) {
            trusteeList[i] = new Trustee();
        }
        objectIds = new int[PAGE_SIZE];
    }
}
