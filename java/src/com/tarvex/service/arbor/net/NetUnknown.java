package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Unknown syntax (0). The natives fill the fields of objects they allocate. */
public class NetUnknown extends NetAttributeValue {
    private String attributeName;
    private int syntaxId;
    private byte[] value;

    public NetUnknown() {
    }

    public NetUnknown(String attributeName, int syntaxId, byte[] value) {
        this.attributeName = attributeName;
        this.syntaxId = syntaxId;
        this.value = value;
    }

    public String getAttributeName() {
        return attributeName;
    }

    public int getValueSyntaxId() {
        return syntaxId;
    }

    public byte[] getValue() {
        return value;
    }

    @Override
    public int syntax() {
        return 0;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetUnknown)) {
            return false;
        }
        NetUnknown o = (NetUnknown) other;
        return Objects.deepEquals(attributeName, o.attributeName)
                && syntaxId == o.syntaxId
                && Objects.deepEquals(value, o.value);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {attributeName, syntaxId, value});
    }

    @Override
    public String toString() {
        return "NetUnknown{" + "attributeName=" + attributeName + ", syntaxId=" + syntaxId + ", value=" + Arrays.toString(value) + "}";
    }
}
