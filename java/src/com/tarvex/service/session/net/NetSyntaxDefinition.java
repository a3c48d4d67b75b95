package com.tarvex.service.session.net;

/** A syntax definition of the directory schema. */
public class NetSyntaxDefinition {
    private int id;
    private int flags;
    private String defStr;

    public void setID(int id) {
        this.id = id;
    }

    public void setFlags(int flags) {
        this.flags = flags;
    }

    public void setDefStr(String defStr) {
        this.defStr = defStr;
    }

    public int getID() {
        return id;
    }

    public int getFlags() {
        return flags;
    }

    public String getDefStr() {
        return defStr;
    }
}
