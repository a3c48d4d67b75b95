package com.tarvex.service.arbor.net;

import java.util.Arrays;
import java.util.Objects;

/** A value of the Facsimile Telephone Number syntax (11). The natives fill the fields of objects they allocate. */
public class NetFAXNumber extends NetAttributeValue {
    private String telephoneNumber;
    private int bitCount;
    private byte[] parameters;

    /** An empty record; the natives fill its fields. */
    public NetFAXNumber() {
    }

    /**
     * A NetFAXNumber of the given values.
     *
     * @param telephoneNumber the telephone number
     * @param bitCount the bit count
     * @param parameters the parameters
     */
    public NetFAXNumber(String telephoneNumber, int bitCount, byte[] parameters) {
        this.telephoneNumber = telephoneNumber;
        this.bitCount = bitCount;
        this.parameters = parameters;
    }

    /**
     * The telephone number.
     *
     * @return the telephone number
     */
    public String getTelephoneNumber() {
        return telephoneNumber;
    }

    /**
     * The bit count.
     *
     * @return the bit count
     */
    public int getBitCount() {
        return bitCount;
    }

    /**
     * The parameters.
     *
     * @return the parameters
     */
    public byte[] getParameters() {
        return parameters;
    }

    @Override
    public int syntax() {
        return 11;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetFAXNumber)) {
            return false;
        }
        NetFAXNumber o = (NetFAXNumber) other;
        return Objects.deepEquals(telephoneNumber, o.telephoneNumber)
                && bitCount == o.bitCount
                && Objects.deepEquals(parameters, o.parameters);
    }

    @Override
    public int hashCode() {
        return Arrays.deepHashCode(new Object[] {telephoneNumber, bitCount, parameters});
    }

    @Override
    public String toString() {
        return "NetFAXNumber{" + "telephoneNumber=" + telephoneNumber + ", bitCount=" + bitCount + ", parameters=" + Arrays.toString(parameters) + "}";
    }
}
