package com.tarvex.service.session.net;

import com.tarvex.service.arbor.net.NetAttributeValue;
import java.util.Arrays;

/** One attribute of a directory object as a read returned it: name, syntax and values. */
public class NetAttrRecord {
    private String name;
    private int syntaxId;
    private NetAttributeValue[] values;

    public NetAttrRecord() {
    }

    public NetAttrRecord(String name, int syntaxId, NetAttributeValue[] values) {
        this.name = name;
        this.syntaxId = syntaxId;
        this.values = values;
    }

    public String getName() {
        return name;
    }

    public int getSyntaxId() {
        return syntaxId;
    }

    public NetAttributeValue[] getValues() {
        return values;
    }

    @Override
    public String toString() {
        return "NetAttrRecord{name=" + name + ", syntaxId=" + syntaxId + ", values=" + Arrays.toString(values) + "}";
    }
}
