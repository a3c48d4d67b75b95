package com.tarvex.service.session.net;

/**
 * A class definition of the directory schema: its flags and ASN.1 id. NetJNI.ZPDSDefineClass
 * sends it (the class items go in a buffer); NetJNI.ZPDSGetClassDef reads it back.
 */
public class NetClassDefinition {
    private int flags;
    private byte[] asn1IDData = new byte[NetAsn1ID.LENGTH];

    public NetClassDefinition() {
    }

    public NetClassDefinition(int flags, NetAsn1ID asn1ID) {
        this.flags = flags;
        this.asn1IDData = asn1ID.getData();
    }

    public void setFlags(int flags) {
        this.flags = flags;
    }

    public void setAsn1IDData(byte[] asn1IDData) {
        this.asn1IDData = asn1IDData;
    }

    public int getFlags() {
        return flags;
    }

    public byte[] getAsn1IDData() {
        return asn1IDData;
    }

    /** The id as an object, its bytes padded or cut to 32. */
    public NetAsn1ID getAsn1ID() {
        return new NetAsn1ID(asn1IDData);
    }
}
