package com.tarvex.zephra.client;

/**
 * A property of a bindery object as a scan finds it.
 *
 * @param name the property's name
 * @param flags the property's flags: bit 0 dynamic, bit 1 a set rather than an item
 * @param security the property's security byte
 * @param hasValue whether the property has a value
 */
public record Property(String name, int flags, int security, boolean hasValue) {
    /** The flag bit of a set property. */
    public static final int SET = 2;

    /**
     * Whether the property is a set of objects rather than an item.
     *
     * @return true for a set
     */
    public boolean isSet() {
        return (flags & SET) != 0;
    }
}
