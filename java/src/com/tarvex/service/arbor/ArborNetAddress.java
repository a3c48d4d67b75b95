package com.tarvex.service.arbor;

/** A network address of a directory server: a transport type and the address bytes. */
public interface ArborNetAddress {
    int getType();

    byte[] getAddress();
}
