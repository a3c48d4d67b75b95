package com.tarvex.service.session.net;

import java.util.Arrays;

/** The ASN.1 identifier of a schema definition: 32 bytes as the directory stores them. */
public class NetAsn1ID {
    /** Bytes of an id in a definition record. */
    public static final int LENGTH = 32;

    private final byte[] data;

    /**
     * An id of the given bytes, zero-padded or cut to 32.
     *
     * @param data the bytes of the id
     */
    public NetAsn1ID(byte[] data) {
        this.data = Arrays.copyOf(data, LENGTH);
    }

    /**
     * The 32 bytes of the id (a copy).
     *
     * @return a copy of the 32 bytes
     */
    public byte[] getData() {
        return data.clone();
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof NetAsn1ID && Arrays.equals(data, ((NetAsn1ID) other).data);
    }

    @Override
    public int hashCode() {
        return Arrays.hashCode(data);
    }
}
