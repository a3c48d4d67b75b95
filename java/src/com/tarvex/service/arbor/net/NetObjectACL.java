package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Object ACL syntax (17). The natives fill the fields of objects they allocate. */
public class NetObjectACL extends NetAttributeValue {
    private String protectedAttrName;
    private String subjectName;
    private int privileges;

    /** An empty record; the natives fill its fields. */
    public NetObjectACL() {
    }

    /**
     * A NetObjectACL of the given values.
     *
     * @param protectedAttrName the protected attribute name
     * @param subjectName the subject name
     * @param privileges the privileges
     */
    public NetObjectACL(String protectedAttrName, String subjectName, int privileges) {
        this.protectedAttrName = protectedAttrName;
        this.subjectName = subjectName;
        this.privileges = privileges;
    }

    /**
     * The protected attribute name.
     *
     * @return the protected attribute name
     */
    public String getProtectedAttrName() {
        return protectedAttrName;
    }

    /**
     * The subject name.
     *
     * @return the subject name
     */
    public String getSubjectName() {
        return subjectName;
    }

    /**
     * The privileges.
     *
     * @return the privileges
     */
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
