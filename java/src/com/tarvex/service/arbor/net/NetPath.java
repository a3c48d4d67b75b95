package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Path syntax (15). The natives fill the fields of objects they allocate. */
public class NetPath extends NetAttributeValue {
    private int nameSpaceType;
    private String volumeName;
    private String path;

    /** An empty record; the natives fill its fields. */
    public NetPath() {
    }

    /**
     * A NetPath of the given values.
     *
     * @param nameSpaceType the name space type
     * @param volumeName the volume name
     * @param path the path
     */
    public NetPath(int nameSpaceType, String volumeName, String path) {
        this.nameSpaceType = nameSpaceType;
        this.volumeName = volumeName;
        this.path = path;
    }

    /**
     * The name space type.
     *
     * @return the name space type
     */
    public int getNameSpaceType() {
        return nameSpaceType;
    }

    /**
     * The volume name.
     *
     * @return the volume name
     */
    public String getVolumeName() {
        return volumeName;
    }

    /**
     * The path.
     *
     * @return the path
     */
    public String getPath() {
        return path;
    }

    @Override
    public int syntax() {
        return 15;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof NetPath)) {
            return false;
        }
        NetPath o = (NetPath) other;
        return nameSpaceType == o.nameSpaceType
                && Objects.deepEquals(volumeName, o.volumeName)
                && Objects.deepEquals(path, o.path);
    }

    @Override
    public int hashCode() {
        return Objects.hash(nameSpaceType, volumeName, path);
    }

    @Override
    public String toString() {
        return "NetPath{" + "nameSpaceType=" + nameSpaceType + ", volumeName=" + volumeName + ", path=" + path + "}";
    }
}
