package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Object ACL syntax (17). The natives fill the fields of objects they allocate. */
public class NetObjectACL extends NetAttributeValue {
    private String protectedAttrName;
    private String subjectName;
    private int privileges;

    public NetObjectACL() {
    }

    public NetObjectACL(String protectedAttrName, String subjectName, int privileges) {
        this.protectedAttrName = protectedAttrName;
        this.subjectName = subjectName;
        this.privileges = privileges;
    }

    public String getProtectedAttrName() {
        return protectedAttrName;
    }

    public String getSubjectName() {
        return subjectName;
    }

    public int getPrivileges() {
        return privileges;
    }

    @Override
    public int syntax() {
        return 17;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetObjectACL)) {
            return false;
        }
        NetObjectACL o = (NetObjectACL) other;
        return Objects.deepEquals(protectedAttrName, o.protectedAttrName)
                && Objects.deepEquals(subjectName, o.subjectName)
                && privileges == o.privileges;
    }

    @Override
    public int hashCode() {
        return Objects.hash(protectedAttrName, subjectName, privileges);
    }

    @Override
    public String toString() {
        return "NetObjectACL{" + "protectedAttrName=" + protectedAttrName + ", subjectName=" + subjectName + ", privileges=" + privileges + "}";
    }
}
