package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Back Link syntax (23). The natives fill the fields of objects they allocate. */
public class NetBackLink extends NetAttributeValue {
    private int remoteId;
    private String objectName;

    /** An empty record; the natives fill its fields. */
    public NetBackLink() {
    }

    /**
     * A NetBackLink of the given values.
     *
     * @param remoteId the remote ID
     * @param objectName the object name
     */
    public NetBackLink(int remoteId, String objectName) {
        this.remoteId = remoteId;
        this.objectName = objectName;
    }

    /**
     * The remote ID.
     *
     * @return the remote ID
     */
    public int getRemoteId() {
        return remoteId;
    }

    /**
     * The object name.
     *
     * @return the object name
     */
    public String getObjectName() {
        return objectName;
    }

    @Override
    public int syntax() {
        return 23;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetBackLink)) {
            return false;
        }
        NetBackLink o = (NetBackLink) other;
        return remoteId == o.remoteId
                && Objects.deepEquals(objectName, o.objectName);
    }

    @Override
    public int hashCode() {
        return Objects.hash(remoteId, objectName);
    }

    @Override
    public String toString() {
        return "NetBackLink{" + "remoteId=" + remoteId + ", objectName=" + objectName + "}";
    }
}
