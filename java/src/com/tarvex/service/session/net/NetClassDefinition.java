package com.tarvex.service.session.net;

/** A class definition of the directory schema: its flags and ASN.1 id. */
public class NetClassDefinition {
    private int flags;
    private byte[] asn1IDData = new byte[32];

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
}
