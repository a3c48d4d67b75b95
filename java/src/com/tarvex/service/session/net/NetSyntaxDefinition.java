package com.tarvex.service.session.net;

/** A syntax definition of the directory schema. */
public class NetSyntaxDefinition {
    private int id;
    private int flags;
    private String defStr;

    /**
     * Sets the ID.
     *
     * @param id the ID
     */
    public void setID(int id) {
        this.id = id;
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
     * Sets the definition str.
     *
     * @param defStr the definition str
     */
    public void setDefStr(String defStr) {
        this.defStr = defStr;
    }

    /**
     * The ID.
     *
     * @return the ID
     */
    public int getID() {
        return id;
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
     * The definition str.
     *
     * @return the definition str
     */
    public String getDefStr() {
        return defStr;
    }
}
