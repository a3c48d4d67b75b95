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
    private NetAsn1ID asn1ID = new NetAsn1ID(new byte[0]);

    public NetAttributeDefinition() {
    }

    public NetAttributeDefinition(int flags, int syntaxID, int lowerLimit, int upperLimit, NetAsn1ID asn1ID) {
        this.flags = flags;
        this.syntaxID = syntaxID;
        this.lowerLimit = lowerLimit;
        this.upperLimit = upperLimit;
        this.asn1ID = asn1ID;
    }

    public int getFlags() {
        return flags;
    }

    public void setFlags(int flags) {
        this.flags = flags;
    }

    public int getSyntaxID() {
        return syntaxID;
    }

    public void setSyntaxID(int syntaxID) {
        this.syntaxID = syntaxID;
    }

    public int getLowerLimit() {
        return lowerLimit;
    }

    public void setLowerLimit(int lowerLimit) {
        this.lowerLimit = lowerLimit;
    }

    public int getUpperLimit() {
        return upperLimit;
    }

    public void setUpperLimit(int upperLimit) {
        this.upperLimit = upperLimit;
    }

    public NetAsn1ID getAsn1ID() {
        return asn1ID;
    }

    public void setAsn1IDData(byte[] data) {
        this.asn1ID = new NetAsn1ID(data);
    }
}
