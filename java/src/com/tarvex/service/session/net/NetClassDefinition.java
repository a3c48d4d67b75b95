package com.tarvex.service.session.net;

/**
 * A class definition of the directory schema: its flags and ASN.1 id. NetJNI.ZPDSDefineClass
 * sends it (the class items go in a buffer); NetJNI.ZPDSGetClassDef reads it back.
 */
public class NetClassDefinition {
    private int flags;
    private byte[] asn1IDData = new byte[NetAsn1ID.LENGTH];

    /** An empty record; the natives fill its fields. */
    public NetClassDefinition() {
    }

    /**
     * A NetClassDefinition of the given values.
     *
     * @param flags the flags
     * @param asn1ID the asn1 ID
     */
    public NetClassDefinition(int flags, NetAsn1ID asn1ID) {
        this.flags = flags;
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
