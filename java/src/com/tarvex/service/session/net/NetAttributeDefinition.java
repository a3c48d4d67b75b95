package com.tarvex.service.session.net;

/**
 * An attribute definition of the directory schema: what NetJNI.ZPDSDefineAttr sends and
 * NetJNI.ZPDSGetAttrDef reads back.
 */
public class NetAttributeDefinition {
    private int flags;
    private int syntaxID;
    private int lowerLimit;
    private int upperLimit;
    private byte[] asn1IDData = new byte[NetAsn1ID.LENGTH];

    public NetAttributeDefinition() {
    }

    public NetAttributeDefinition(int flags, int syntaxID, int lowerLimit, int upperLimit, NetAsn1ID asn1ID) {
        this.flags = flags;
        this.syntaxID = syntaxID;
        this.lowerLimit = lowerLimit;
        this.upperLimit = upperLimit;
        this.asn1IDData = asn1ID.getData();
    }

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

    /** The id as an object, its bytes padded or cut to 32. */
    public NetAsn1ID getAsn1ID() {
        return new NetAsn1ID(asn1IDData);
    }
}
