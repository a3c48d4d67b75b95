package com.tarvex.service.session.net;

/**
 * A class definition of the directory schema: what NetJNI.ZPDSDefineClass sends (its items
 * go in a buffer) and NetJNI.ZPDSGetClassDef reads back.
 */
public class NetClassDefinition {
    private int flags;
    private NetAsn1ID asn1ID = new NetAsn1ID(new byte[0]);

    public NetClassDefinition() {
    }

    public NetClassDefinition(int flags, NetAsn1ID asn1ID) {
        this.flags = flags;
        this.asn1ID = asn1ID;
    }

    public int getFlags() {
        return flags;
    }

    public void setFlags(int flags) {
        this.flags = flags;
    }

    public NetAsn1ID getAsn1ID() {
        return asn1ID;
    }

    public void setAsn1IDData(byte[] data) {
        this.asn1ID = new NetAsn1ID(data);
    }
}
