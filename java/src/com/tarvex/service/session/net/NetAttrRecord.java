package com.tarvex.service.session.net;

import com.tarvex.service.arbor.net.NetAttributeValue;
import java.util.Arrays;

/** One attribute of a directory object as a read returned it: name, syntax and values. */
public class NetAttrRecord {
    private String name;
    private int syntaxId;
    private NetAttributeValue[] values;

    /** An empty record; the natives fill its fields. */
    public NetAttrRecord() {
    }

    /**
     * A NetAttrRecord of the given values.
     *
     * @param name the name
     * @param syntaxId the syntax ID
     * @param values the values
     */
    public NetAttrRecord(String name, int syntaxId, NetAttributeValue[] values) {
        this.name = name;
        this.syntaxId = syntaxId;
        this.values = values;
    }

    /**
     * The name.
     *
     * @return the name
     */
    public String getName() {
        return name;
    }

    /**
     * The syntax ID.
     *
     * @return the syntax ID
     */
    public int getSyntaxId() {
        return syntaxId;
    }

    /**
     * The values.
     *
     * @return the values
     */
    public NetAttributeValue[] getValues() {
        return values;
    }

    @Override
    public String toString() {
        return "NetAttrRecord{name=" + name + ", syntaxId=" + syntaxId + ", values=" + Arrays.toString(values) + "}";
    }
}
