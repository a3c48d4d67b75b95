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

    /** An empty record; the natives fill its fields. */
    public NetAttributeDefinition() {
    }

    /**
     * A NetAttributeDefinition of the given values.
     *
     * @param flags the flags
     * @param syntaxID the syntax ID
     * @param lowerLimit the lower limit
     * @param upperLimit the upper limit
     * @param asn1ID the asn1 ID
     */
    public NetAttributeDefinition(int flags, int syntaxID, int lowerLimit, int upperLimit, NetAsn1ID asn1ID) {
        this.flags = flags;
        this.syntaxID = syntaxID;
        this.lowerLimit = lowerLimit;
        this.upperLimit = upperLimit;
        this.asn1IDData = asn1ID.getData();
    }

    /**
     * Sets the flags.
     *
     * @param flags the flags
     */
    public void setFlags(int flags) {
        this.flags = flags;
    }

    /**
     * Sets the syntax ID.
     *
     * @param syntaxID the syntax ID
     */
    public void setSyntaxID(int syntaxID) {
        this.syntaxID = syntaxID;
    }

    /**
     * Sets the lower limit.
     *
     * @param lowerLimit the lower limit
     */
    public void setLowerLimit(int lowerLimit) {
        this.lowerLimit = lowerLimit;
    }

    /**
     * Sets the upper limit.
     *
     * @param upperLimit the upper limit
     */
    public void setUpperLimit(int upperLimit) {
        this.upperLimit = upperLimit;
    }

    /**
     * Sets the asn1 ID data.
     *
     * @param asn1IDData the asn1 ID data
     */
    public void setAsn1IDData(byte[] asn1IDData) {
        this.asn1IDData = asn1IDData;
    }

    /**
     * The flags.
     *
     * @return the flags
     */
    public int getFlags() {
        return flags;
    }

    /**
     * The syntax ID.
     *
     * @return the syntax ID
     */
    public int getSyntaxID() {
        return syntaxID;
    }

    /**
     * The lower limit.
     *
     * @return the lower limit
     */
    public int getLowerLimit() {
        return lowerLimit;
    }

    /**
     * The upper limit.
     *
     * @return the upper limit
     */
    public int getUpperLimit() {
        return upperLimit;
    }

    /**
     * The asn1 ID data.
     *
     * @return the asn1 ID data
     */
    public byte[] getAsn1IDData() {
        return asn1IDData;
    }

    /**
     * The id as an object, its bytes padded or cut to 32.
     *
     * @return a new id of the definition's bytes
     */
    public NetAsn1ID getAsn1ID() {
        return new NetAsn1ID(asn1IDData);
    }
}
