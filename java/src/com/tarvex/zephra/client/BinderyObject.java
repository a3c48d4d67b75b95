package com.tarvex.zephra.client;

/**
 * A bindery object as a scan finds it.
 *
 * @param name the object's name
 * @param id the object's ID
 * @param type the object's type, one of {@link com.tarvex.zephra.ObjectType}
 * @param flags 0 for a static object, 1 for a dynamic one
 * @param security the object's security byte (read level in the low nibble, write level above)
 * @param hasProperties whether the object has properties
 */
public record BinderyObject(String name, int id, int type, int flags, int security, boolean hasProperties) {
}
