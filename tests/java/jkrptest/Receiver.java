package jkrptest;

/** Records every setter call of the directory's information and definition records, in order. */
public final class Receiver {
    public final StringBuilder calls = new StringBuilder();
    public byte[] asn1;

    public void setObjectFlags(int v) {
        calls.append("objectFlags=").append(v).append(';');
    }

    public void setSubordinateCount(int v) {
        calls.append("subordinateCount=").append(v).append(';');
    }

    public void setModificationTime(int v) {
        calls.append("modificationTime=").append(v).append(';');
    }

    public void setBaseClass(String v) {
        calls.append("baseClass=").append(v).append(';');
    }

    public void setFlags(int v) {
        calls.append("flags=").append(v).append(';');
    }

    public void setSyntaxID(int v) {
        calls.append("syntaxID=").append(v).append(';');
    }

    public void setLowerLimit(int v) {
        calls.append("lowerLimit=").append(v).append(';');
    }

    public void setUpperLimit(int v) {
        calls.append("upperLimit=").append(v).append(';');
    }

    public void setAsn1IDData(byte[] v) {
        asn1 = v;
        calls.append("asn1=").append(v.length).append(';');
    }

    public void setID(int v) {
        calls.append("id=").append(v).append(';');
    }

    public void setDefStr(String v) {
        calls.append("defStr=").append(v).append(';');
    }

    @Override
    public String toString() {
        return calls.toString();
    }
}
