package com.tarvex.zephra.client;

import java.util.List;

/**
 * An object of the directory as a search finds it.
 *
 * @param name the object's name, as the context's settings give it
 * @param baseClass the object's base class, such as {@code "User"}
 * @param flags the object's flags
 * @param subordinateCount how many objects are immediately below it
 * @param modificationTime when it was last changed, in seconds since 1970
 * @param attributeNames the names of its attributes the search returned
 */
public record DirectoryObject(String name, String baseClass, int flags, int subordinateCount, int modificationTime,
        List<String> attributeNames) {
    /**
     * The object with a copy of the names.
     *
     * @param name the object's name
     * @param baseClass the object's base class
     * @param flags the object's flags
     * @param subordinateCount how many objects are immediately below it
     * @param modificationTime when it was last changed
     * @param attributeNames the names of its attributes
     */
    public DirectoryObject {
        attributeNames = List.copyOf(attributeNames);
    }
}
