package com.tarvex.service.arbor;

/** A network address of a directory server: a transport type and the address bytes. */
public interface ArborNetAddress {
    /**
     * The transport type of the address.
     *
     * @return the transport type
     */
    int getType();

    /**
     * The bytes of the address.
     *
     * @return the address bytes
     */
    byte[] getAddress();
}
