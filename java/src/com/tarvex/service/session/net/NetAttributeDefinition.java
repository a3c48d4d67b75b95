package com.tarvex.service.session.net;

/** An attribute definition of the directory schema. */
public class NetAttributeDefinition {
    private int flags;
    private int syntaxID;
    private int lowerLimit;
    private int upperLimit;
    private byte[] asn1IDData = new byte[32];

    public void setFlags(int flags) {
        this.flags = flags;
    }

    public void setSyntaxID(int syntaxID) {
        this.syntaxID = syntaxID;
    }

    public void setLowerLimit(int lowerLimit) {
        this.lowerLimit = lowerLimit;
    }

    public void setUpperLimit(int upperLimit) {
        this.upperLimit = upperLimit;
    }

    public void setAsn1IDData(byte[] asn1IDData) {
        this.asn1IDData = asn1IDData;
    }

    public int getFlags() {
        return flags;
    }

    public int getSyntaxID() {
        return syntaxID;
    }

    public int getLowerLimit() {
        return lowerLimit;
    }

    public int getUpperLimit() {
        return upperLimit;
    }

    public byte[] getAsn1IDData() {
        return asn1IDData;
    }
}
