package com.tarvex.service.arbor.net;

import java.util.Objects;

/** A value of the Path syntax (15). The natives fill the fields of objects they allocate. */
public class NetPath extends NetAttributeValue {
    private int nameSpaceType;
    private String volumeName;
    private String path;

    public NetPath() {
    }

    public NetPath(int nameSpaceType, String volumeName, String path) {
        this.nameSpaceType = nameSpaceType;
        this.volumeName = volumeName;
        this.path = path;
    }

    public int getNameSpaceType() {
        return nameSpaceType;
    }

    public String getVolumeName() {
        return volumeName;
    }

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
