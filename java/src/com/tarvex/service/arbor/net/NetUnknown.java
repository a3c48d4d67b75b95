package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Unknown syntax (0). The natives fill the fields of objects they allocate. */
public class NetUnknown extends NetAttributeValue {
    private String attributeName;
    private int syntaxId;
    private byte[] value;

    /** An empty record; the natives fill its fields. */
    public NetUnknown() {
    }

    /**
     * A NetUnknown of the given values.
     *
     * @param attributeName the attribute name
     * @param syntaxId the syntax ID
     * @param value the value
     */
    public NetUnknown(String attributeName, int syntaxId, byte[] value) {
        this.attributeName = attributeName;
        this.syntaxId = syntaxId;
        this.value = value;
    }

    /**
     * The attribute name.
     *
     * @return the attribute name
     */
    public String getAttributeName() {
        return attributeName;
    }

    /**
     * The value syntax ID.
     *
     * @return the value syntax ID
     */
    public int getValueSyntaxId() {
        return syntaxId;
    }

    /**
     * The value.
     *
     * @return the value
     */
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
