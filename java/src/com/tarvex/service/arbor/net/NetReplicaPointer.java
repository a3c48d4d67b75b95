package com.tarvex.service.arbor.net;

import com.tarvex.service.arbor.ArborNetAddress;
import java.util.Arrays;
import java.util.Objects;

/** A value of the Replica Pointer syntax (16). The natives fill the fields of objects they allocate. */
public class NetReplicaPointer extends NetAttributeValue {
    private String serverName;
    private int replicaType;
    private int replicaNumber;
    private ArborNetAddress[] replicaAddressHint;

    /** An empty record; the natives fill its fields. */
    public NetReplicaPointer() {
    }

    /**
     * A NetReplicaPointer of the given values.
     *
     * @param serverName the server name
     * @param replicaType the replica type
     * @param replicaNumber the replica number
     * @param replicaAddressHint the replica address hint
     */
    public NetReplicaPointer(String serverName, int replicaType, int replicaNumber, ArborNetAddress[] replicaAddressHint) {
        this.serverName = serverName;
        this.replicaType = replicaType;
        this.replicaNumber = replicaNumber;
        this.replicaAddressHint = replicaAddressHint;
    }

    /**
     * The server name.
     *
     * @return the server name
     */
    public String getServerName() {
        return serverName;
    }

    /**
     * The replica type.
     *
     * @return the replica type
     */
    public int getReplicaType() {
        return replicaType;
    }

    /**
     * The replica number.
     *
     * @return the replica number
     */
    public int getReplicaNumber() {
        return replicaNumber;
    }

    /**
     * The replica address hint.
     *
     * @return the replica address hint
     */
    public ArborNetAddress[] getReplicaAddressHint() {
        return replicaAddressHint;
    }

    @Override
    public int syntax() {
        return 16;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetReplicaPointer)) {
            return false;
        }
        NetReplicaPointer o = (NetReplicaPointer) other;
        return Objects.deepEquals(serverName, o.serverName)
                && replicaType == o.replicaType
                && replicaNumber == o.replicaNumber
                && Objects.deepEquals(replicaAddressHint, o.replicaAddressHint);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {serverName, replicaType, replicaNumber, replicaAddressHint});
    }

    @Override
    public String toString() {
        return "NetReplicaPointer{" + "serverName=" + serverName + ", replicaType=" + replicaType + ", replicaNumber=" + replicaNumber + ", replicaAddressHint=" + Arrays.deepToString(replicaAddressHint) + "}";
    }
}
