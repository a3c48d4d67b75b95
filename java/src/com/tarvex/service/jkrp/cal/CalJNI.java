package com.tarvex.service.jkrp.cal;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * Natives for the bindery, files, volumes, extended attributes, trustees, salvage, semaphores,
 * server extensions, queues and the server.
 *
 * <p>Each native returns the completion code of the client call it makes ({@link
 * com.tarvex.zephra.Codes#SUCCESS} is 0; {@link com.tarvex.zephra.Codes#describe(int)} says what
 * any other means), or one of the bridge's own codes that its comment names. Outputs go into the
 * holders, records and arrays passed, and only after a 0 code unless the comment says otherwise. A
 * null required argument throws {@link NullPointerException}, an int that names no live native
 * object of the kind expected {@link IllegalArgumentException}, an array too short for what the
 * client may write {@link ArrayIndexOutOfBoundsException}; the native then returns at once, with
 * {@link com.tarvex.zephra.Codes#JAVA_FAILURE} (-1) where it returns a code. A holder or record
 * whose class lacks a method or field the native uses gives that code too, with the VM's {@link
 * NoSuchMethodError} or {@link NoSuchFieldError} pending. A String converted to the client's code
 * page that holds a character with no local form gives the text library's {@link
 * com.tarvex.zephra.Codes#UNMAPPABLE_CHAR} before the client call, unless the native's comment
 * names another code for it; local text from the client that cannot be converted back gives the
 * conversion's code. A native that calls the client while the library is not attached to it (its
 * initialisation failed, or the library was detached) throws {@link IllegalStateException} and
 * returns -1 (false or null where it returns no code). A native that steps through a scan, a
 * listing, an iteration or a reply names the code that ends it in its "End code" paragraph. Each
 * comment names the client functions the native calls: the names a test double such as the
 * simulated world's {@code World.failNext} takes.
 */
public final class CalJNI {
    static {
        NativeLibrary.load();
    }

    private CalJNI() {
    }

    /**
     * Always true: the service-location calls are available.
     *
     * @return always true
     */
    public static native boolean areSLPCallsAvailable();

    // Bindery objects, properties and sets
    //
    // Names are cut to 48 bytes of local text. Holders are objects with setValue(int)
    // (com.tarvex.java.lang.IntegerBuffer); an optional holder may be null. Property values move
    // one 128-byte segment at a time, segments numbered from 1.

    /**
     * Opens the server's bindery again after ZPCloseBindery.
     *
     * <p>Client call: {@code ZPOpenBindery}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPOpenBindery(int conn);

    /**
     * Closes the server's bindery (supervisor only).
     *
     * <p>Client call: {@code ZPCloseBindery}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCloseBindery(int conn);

    /**
     * The caller's access level (read in the low, write in the high nibble) and object ID; optional holders.
     *
     * <p>Client call: {@code ZPGetBinderyAccessLevel}.
     *
     * @param conn the connection handle
     * @param accessLevel an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the access level, or null to skip it
     * @param objectId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object ID, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPGetBinderyAccessLevel(int conn, Object accessLevel, Object objectId);

    /**
     * Creates an object; flags 0 static, 1 dynamic; security read in the low, write in the high nibble.
     *
     * <p>Client call: {@code ZPCreateObject}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param objectFlags 0 for a static object, 1 for a dynamic one
     * @param objectSecurity the security byte: read access in the low nibble, write access in the high nibble
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCreateObject(int conn, String objectName, int objectType, int objectFlags,
            int objectSecurity);

    /**
     * Deletes an object with its properties.
     *
     * <p>Client call: {@code ZPDeleteObject}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDeleteObject(int conn, String objectName, int objectType);

    /**
     * Renames an object.
     *
     * <p>Client call: {@code ZPRenameObject}.
     *
     * @param conn the connection handle
     * @param oldName the old name, converted to local text of at most 48 bytes
     * @param newName the new name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code oldName} or {@code newName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPRenameObject(int conn, String oldName, String newName, int objectType);

    /**
     * Changes an object's security.
     *
     * <p>Client call: {@code ZPChangeObjectSecurity}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param security the security byte: read access in the low nibble, write access in the high nibble
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPChangeObjectSecurity(int conn, String objectName, int objectType, int security);

    /**
     * Refuses the password as the object's future password.
     *
     * <p>Client call: {@code ZPDisallowObjectPassword}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param password the password, converted to local text of at most 128 bytes; its local copy is wiped after
     *     the call
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code password} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDisallowObjectPassword(int conn, String objectName, int objectType, String password);

    /**
     * The ID of an object.
     *
     * <p>Client call: {@code ZPGetObjectID}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param objectId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code objectId} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetObjectID(int conn, String objectName, int objectType, Object objectId);

    /**
     * The name (appended) and type of an object; optional buffer and holder.
     *
     * <p>Client call: {@code ZPGetObjectName}.
     *
     * @param conn the connection handle
     * @param objectId the object ID
     * @param objectName receives the object name, appended, or null to skip it
     * @param objectType an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object type, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetObjectName(int conn, int objectId, StringBuffer objectName, Object objectType);

    /**
     * Disk space of an object: blocks left, blocks in use, 255 when a limit applies; optional holders.
     *
     * <p>Client call: {@code ZPGetObjectDiskSpaceLeft}.
     *
     * @param conn the connection handle
     * @param objectId the object ID
     * @param blocksLeft an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the blocks left, or null to skip it
     * @param blocksInUse an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the blocks in use, or null to skip it
     * @param restricted an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives 255 when a limit applies, else 0, or null to skip
     *     it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPGetObjectDiskSpaceLeft(int conn, int objectId, Object blocksLeft, Object blocksInUse,
            Object restricted);

    /**
     * The next object matching a name pattern (* and ?) and type (0xFFFF any) after the ID in the
     * holder (null or -1: from the start); all outputs optional.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_BINDERY_ENTRIES} once no further object matches; no
     * holder is written then.
     *
     * <p>Client call: {@code ZPScanObject}.
     *
     * @param conn the connection handle
     * @param searchName the name pattern ({@code *} and {@code ?} match), converted to local text of at most 48
     *     bytes
     * @param searchType the object type to match, one of {@link com.tarvex.zephra.ObjectType} (0xFFFF: any)
     * @param objectId an in/out integer holder (such as {@link com.tarvex.java.lang.IntegerBuffer}) of the
     *     object ID: read through {@code intValue()}, -1 (or a null holder) to start; the object ID found is
     *     stored back on success
     * @param objectName receives the object name, appended, or null to skip it
     * @param objectType an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object type, or null to skip it
     * @param objectFlags an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object's flags (0 static, 1 dynamic), or null
     *     to skip it
     * @param objectSecurity an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object's security byte, or null to skip it
     * @param hasProperties an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the flag telling whether the object has
     *     properties, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code searchName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanObject(int conn, String searchName, int searchType, Object objectId,
            StringBuffer objectName, Object objectType, Object objectFlags, Object objectSecurity,
            Object hasProperties);

    /**
     * Starts an enumeration of the object names of the bindery.
     *
     * <p>Client call: {@code ZPGetObjectNamesBeginA}.
     *
     * @param conn the connection handle
     * @param handle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the enumeration's handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code handle} is null
     */
    public static native int ZPGetObjectNamesBeginA(int conn, Object handle);

    /**
     * The next object name, replacing the buffer's contents. 34830: the size given (intValue) is
     * too small, the holder now holds the size needed.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_BINDERY_ENTRIES} once every name was given; end the
     * enumeration with {@link #ZPGetObjectNamesEndA} either way.
     *
     * <p>Client call: {@code ZPGetObjectNamesNextA}.
     *
     * @param handle an object whose {@code intValue()} gives the enumeration's handle
     * @param size an in/out integer holder (such as {@link com.tarvex.java.lang.IntegerBuffer}): its {@code
     *     intValue()} gives the size offered for the name; on {@link
     *     com.tarvex.zephra.Codes#NAMES_BUFFER_TOO_SMALL} it receives the size needed
     * @param name receives the next name, replacing its contents
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code handle} or {@code size} or {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetObjectNamesNextA(Object handle, Object size, StringBuffer name);

    /**
     * Ends an enumeration of object names.
     *
     * <p>Client call: {@code ZPGetObjectNamesEndA}.
     *
     * @param handle an object whose {@code intValue()} gives the enumeration's handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code handle} is null
     */
    public static native int ZPGetObjectNamesEndA(Object handle);

    /**
     * Creates a property; flags bit 0 dynamic, bit 1 set.
     *
     * <p>Client call: {@code ZPCreateProperty}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param propertyFlags the property flags (static or dynamic, item or set)
     * @param propertySecurity the security byte: read access in the low nibble, write access in the high nibble
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCreateProperty(int conn, String objectName, int objectType, String propertyName,
            int propertyFlags, int propertySecurity);

    /**
     * Deletes a property.
     *
     * <p>Client call: {@code ZPDeleteProperty}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDeleteProperty(int conn, String objectName, int objectType, String propertyName);

    /**
     * Changes a property's security.
     *
     * <p>Client call: {@code ZPChangePropertySecurity}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param security the security byte: read access in the low nibble, write access in the high nibble
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPChangePropertySecurity(int conn, String objectName, int objectType,
            String propertyName, int security);

    /**
     * The next property matching a pattern after the position in the iteration holder (null or -1:
     * from the start). The more-properties holder is required and written also on failure.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_BINDERY_ENTRIES} once no further property matches; of
     * the holders only the more-properties flag is written then. A property found with 0 in that flag is the last.
     *
     * <p>Client call: {@code ZPScanProperty}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param searchPattern the property name pattern ({@code *} and {@code ?} match), converted to local text
     *     of at most 48 bytes
     * @param iterHandle an in/out integer holder (such as {@link com.tarvex.java.lang.IntegerBuffer}) of the
     *     iteration handle: read through {@code intValue()}, -1 (or a null holder) to start; the iteration
     *     handle found is stored back on success
     * @param propertyName receives the property name, appended, or null to skip it
     * @param propertyFlags an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the property flags, or null to skip it
     * @param propertySecurity an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the property security, or null to skip it
     * @param valueAvailable an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the flag telling whether the property has a value,
     *     or null to skip it
     * @param moreProperties an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the flag telling whether more properties follow;
     *     written also on failure
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code searchPattern} or {@code moreProperties} is
     *     null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanProperty(int conn, String objectName, int objectType, String searchPattern,
            Object iterHandle, StringBuffer propertyName, Object propertyFlags, Object propertySecurity,
            Object valueAvailable, Object moreProperties);

    /**
     * Reads one segment into the array (up to 128 bytes, copied back whatever the code), the
     * more-segments flag and the property flags (optional).
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with 0 in the more-segments holder for the last
     * segment; a segment number past the last gives {@link com.tarvex.zephra.Codes#NO_SUCH_SEGMENT}.
     *
     * <p>Client call: {@code ZPReadPropertyValue}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param segmentNumber the 128-byte segment, numbered from 1
     * @param segmentData the array that receives the segment (up to 128 bytes), copied back whatever the code
     * @param moreSegments an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the flag telling whether more segments follow
     * @param propertyFlags an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the property flags, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} or {@code segmentData} or
     *     {@code moreSegments} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPReadPropertyValue(int conn, String objectName, int objectType, String propertyName,
            int segmentNumber, byte[] segmentData, Object moreSegments, Object propertyFlags);

    /**
     * Writes one segment from the array (up to 128 bytes, the rest zero).
     *
     * <p>Client call: {@code ZPWritePropertyValue}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param segmentNumber the 128-byte segment, numbered from 1
     * @param segmentData the segment (up to 128 bytes; the rest of the 128 is zero)
     * @param moreSegments true when more segments follow (passed to the client as 255)
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} or {@code segmentData} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPWritePropertyValue(int conn, String objectName, int objectType, String propertyName,
            int segmentNumber, byte[] segmentData, boolean moreSegments);

    /**
     * Adds an object to a set property.
     *
     * <p>Client call: {@code ZPAddObjectToSet}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param memberName the member name, converted to local text of at most 48 bytes
     * @param memberType the member type, one of {@link com.tarvex.zephra.ObjectType}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} or {@code memberName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPAddObjectToSet(int conn, String objectName, int objectType, String propertyName,
            String memberName, int memberType);

    /**
     * Removes an object from a set property.
     *
     * <p>Client call: {@code ZPDeleteObjectFromSet}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param memberName the member name, converted to local text of at most 48 bytes
     * @param memberType the member type, one of {@link com.tarvex.zephra.ObjectType}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} or {@code memberName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDeleteObjectFromSet(int conn, String objectName, int objectType,
            String propertyName, String memberName, int memberType);

    /**
     * 0 when the object is in the set property, 0x89D3 when it is not.
     *
     * <p>Client call: {@code ZPIsObjectInSet}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param propertyName the property name, converted to local text of at most 48 bytes
     * @param memberName the member name, converted to local text of at most 48 bytes
     * @param memberType the member type, one of {@link com.tarvex.zephra.ObjectType}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code propertyName} or {@code memberName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPIsObjectInSet(int conn, String objectName, int objectType, String propertyName,
            String memberName, int memberType);

    // Name-space entries
    /**
     * Fills entryInfo (a record with the 26 entry fields, e.g. NSEntryInfo) with the entry's information.
     *
     * <p>Client call: {@code ZPGetNSEntryInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param srcNameSpace the source name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dstNameSpace the destination name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param searchAttributes the search attributes: which kinds of entries match
     * @param infoMask the information mask, one of {@link com.tarvex.zephra.EntryInfo}
     * @param entryInfo a {@link com.tarvex.service.file.zp.NSEntryInfo} record whose fields are written on
     *     success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code entryInfo} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetNSEntryInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int searchAttributes, int infoMask, Object entryInfo);

    /**
     * One step of a scan; path is the directory, a separator and the pattern; -1 in searchDirNumber starts it.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_ENTRIES} once no further entry matches.
     *
     * <p>Client call: {@code ZPScanNSEntryInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param searchAttributes the search attributes: which kinds of entries match
     * @param volNumber an array whose element 0 receives the volume number
     * @param dirNumber an array whose element 0 receives the directory number
     * @param searchDirNumber a one-element array of the scan's position: -1 to start; the next position is
     *     stored there on success
     * @param path the directory, a separator and the name pattern, as local path text of at most 259 bytes
     * @param infoMask the information mask, one of {@link com.tarvex.zephra.EntryInfo}
     * @param entryInfo a {@link com.tarvex.service.file.zp.NSEntryInfo} record whose fields are written on
     *     success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#PATH_NOT_SPLITTABLE} for
     *     a path without a separator after its first character, checked on every call
     * @throws NullPointerException if {@code volNumber} or {@code dirNumber} or {@code searchDirNumber} or
     *     {@code path} or {@code entryInfo} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanNSEntryInfo(int conn, int dirHandle, int nameSpace, int searchAttributes,
            int[] volNumber, int[] dirNumber, int[] searchDirNumber, String path, int infoMask, Object entryInfo);

    /**
     * The name spaces loaded on a volume; element 0 receives a new array of their numbers.
     *
     * <p>Client call: {@code ZPGetNSLoadedList}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param nameSpaces an array whose element 0 receives the name spaces
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code nameSpaces} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetNSLoadedList(int conn, int volume, int[][] nameSpaces);

    /**
     * Opens or creates a file or directory in a name space; element 0 of {@code fileHandle} receives the file
     * handle.
     *
     * <p>Client call: {@code ZPOpenCreateNSEntry}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param openCreateMode the open create mode, one of {@link com.tarvex.zephra.OpenCreate}
     * @param searchAttributes the search attributes: which kinds of entries match
     * @param createAttributes the create attributes
     * @param accessRights the access rights
     * @param fileHandle an array whose element 0 receives the file handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code fileHandle} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPOpenCreateNSEntry(int conn, int dirHandle, String path, int nameSpace,
            int openCreateMode, int searchAttributes, int createAttributes, int accessRights, int[] fileHandle);

    /**
     * Opens or creates a file or directory, or one of its data streams, in a name space; element 0 of {@code
     * fileHandle} receives the file handle.
     *
     * <p>Client call: {@code ZPOpenNSEntry}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dataStream the data stream
     * @param path the path, converted to local text of at most 256 bytes
     * @param openCreateMode the open create mode, one of {@link com.tarvex.zephra.OpenCreate}
     * @param searchAttributes the search attributes: which kinds of entries match
     * @param createAttributes the create attributes
     * @param accessRights the access rights
     * @param fileHandle an array whose element 0 receives the file handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code fileHandle} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPOpenNSEntry(int conn, int dirHandle, int nameSpace, int dataStream, String path,
            int openCreateMode, int searchAttributes, int createAttributes, int accessRights, int[] fileHandle);

    /**
     * Deletes a file or directory in a name space.
     *
     * <p>Client call: {@code ZPDeleteNSEntry}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param searchAttributes the search attributes: which kinds of entries match
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDeleteNSEntry(int conn, int dirHandle, String path, int nameSpace,
            int searchAttributes);

    /**
     * Renames a file or directory within its directory in a name space.
     *
     * <p>Client call: {@code ZPNSRename}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the names are relative to; with 0 the old name is split into its
     *     directory and name
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param oldName the old name, as local path text of at most 256 bytes
     * @param oldIsFile true when the old name is a file, false for a directory
     * @param newName the new name, as local path text of at most 256 bytes
     * @param convertName whether the client is to convert the new name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#PATH_NOT_SPLITTABLE} for
     *     an old name without a separator after its first character when {@code dirHandle} is 0
     * @throws NullPointerException if {@code oldName} or {@code newName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPNSRename(int conn, int dirHandle, int nameSpace, String oldName, boolean oldIsFile,
            String newName, boolean convertName);

    /**
     * Not available: always -1.
     *
     * @param conn not read
     * @param volume not read
     * @param nameSpace not read
     * @return always -1, with no exception
     */
    public static native int ZPGetNSInfo(int conn, int volume, int nameSpace);

    /**
     * data: at least 256 bytes.
     *
     * <p>Client call: {@code ZPReadNSInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param srcNameSpace the source name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dstNameSpace the destination name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param infoMask the information mask, one of {@link com.tarvex.zephra.EntryInfo}
     * @param data the array (at least 256 bytes) that receives the information
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code data} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPReadNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int infoMask, byte[] data);

    /**
     * data: at least 256 bytes.
     *
     * <p>Client call: {@code ZPWriteNSInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param srcNameSpace the source name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dstNameSpace the destination name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param infoMask the information mask, one of {@link com.tarvex.zephra.EntryInfo}
     * @param data the information to write (at least 256 bytes)
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code data} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPWriteNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int infoMask, byte[] data);

    /**
     * state: 16 bytes; data: at least 256 bytes.
     *
     * <p>Client call: {@code ZPReadExtendedNSInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param srcNameSpace the source name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dstNameSpace the destination name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param extendedMask the extended mask
     * @param state the 16 bytes of the scan state
     * @param dataLength an array whose element 0 receives the data length
     * @param data the array (at least 256 bytes) that receives the information
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code state} or {@code dataLength} or {@code data} is
     *     null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPReadExtendedNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int extendedMask, byte[] state, int[] dataLength, byte[] data);

    /**
     * state: 16 bytes; dataLength[0] bytes of data from offset are written.
     *
     * <p>Client call: {@code ZPWriteExtendedNSInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param srcNameSpace the source name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dstNameSpace the destination name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param extendedMask the extended mask
     * @param state the 16 bytes of the scan state
     * @param dataLength an array whose element 0 gives how many bytes of {@code data} to write
     * @param data the bytes to write, from {@code offset}
     * @param offset the index in {@code data} of the first byte to write
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code state} or {@code dataLength} or {@code data} is
     *     null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPWriteExtendedNSInfo(int conn, int dirHandle, String path, int srcNameSpace,
            int dstNameSpace, int extendedMask, byte[] state, int[] dataLength, byte[] data, int offset);

    /**
     * Sets the DOS information of a file or directory, the fields the modify mask selects.
     *
     * <p>Client call: {@code ZPSetNSEntryDOSInfo}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param searchAttributes the search attributes: which kinds of entries match
     * @param modifyMask the mask of the fields to set
     * @param dosInfo a {@link com.tarvex.service.file.zp.DosInfo} record whose fields are read
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code dosInfo} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPSetNSEntryDOSInfo(int conn, int dirHandle, String path, int nameSpace,
            int searchAttributes, int modifyMask, Object dosInfo);

    /**
     * Allocates a temporary directory handle on a path; element 0 of {@code handle} receives it.
     *
     * <p>Client calls: {@code ZPAllocTempNSDirHandle}, and {@code ZPDeallocateDirectoryHandle} to give the
     * handle back when the array cannot take it.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param newHandleNameSpace the new handle name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param handle an array whose element 0 receives the handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code handle} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPAllocTempNSDirHandle(int conn, int dirHandle, String path, int nameSpace,
            int newHandleNameSpace, int[] handle);

    /**
     * Gives a directory handle back to the server.
     *
     * <p>Client call: {@code ZPDeallocateDirectoryHandle}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDeallocateDirectoryHandle(int conn, int dirHandle);

    // Extended attributes
    /**
     * A 280-byte attribute handle block; 0 when it cannot be had. Free it with freePtr.
     *
     * @return the int of the block, or 0 when it cannot be had
     */
    public static native int allocEAHandle();

    /**
     * A 536-byte find block; 0 when it cannot be had. Free it with freePtr.
     *
     * @return the int of the block, or 0 when it cannot be had
     */
    public static native int allocEAFFStruct();

    /**
     * Frees a block of allocEAHandle or allocEAFFStruct; 0 does nothing. A block freed already,
     * or an int that names none, is never freed: IllegalArgumentException.
     *
     * @param block the block, an int from {@link #allocEAHandle()} or {@link #allocEAFFStruct()}, or 0
     * @throws IllegalArgumentException if {@code block} names no live block of {@link #allocEAHandle()} or
     *     {@link #allocEAFFStruct()}
     */
    public static native void freePtr(int block);

    /**
     * Opens an extended attribute of a file or directory into an attribute handle block.
     *
     * <p>Client call: {@code ZPOpenEA}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param name the extended attribute's name, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param eaHandle the extended-attribute handle block, an int from {@link CalJNI#allocEAHandle()}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code name} is null, or {@code eaHandle} is 0
     * @throws IllegalArgumentException if {@code eaHandle} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPOpenEA(int conn, int dirHandle, String path, String name, int nameSpace,
            int eaHandle);

    /**
     * Closes the extended attribute of an attribute handle block.
     *
     * <p>Client call: {@code ZPCloseEA}.
     *
     * @param eaHandle the extended-attribute handle block, an int from {@link CalJNI#allocEAHandle()}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code eaHandle} is 0
     * @throws IllegalArgumentException if {@code eaHandle} names no live native object of its kind
     */
    public static native int ZPCloseEA(int eaHandle);

    /**
     * Reads up to size bytes into buffer from offset; 1 means more follows.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} for the piece that completes the value; {@link
     * com.tarvex.zephra.Codes#EA_MORE_DATA} (1) for each piece before it.
     *
     * <p>Client call: {@code ZPReadEA}.
     *
     * @param eaHandle the extended-attribute handle block, an int from {@link CalJNI#allocEAHandle()}
     * @param buffer the array that receives the piece, from index {@code offset}
     * @param offset the index in {@code buffer} where the piece goes
     * @param size how many bytes to read at most
     * @param totalSize an array whose element 0 receives the size of the whole value
     * @param amountRead an array whose element 0 receives how many bytes were read
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the value is complete, {@link
     *     com.tarvex.zephra.Codes#EA_MORE_DATA} (1) when more of it follows (both write the two arrays), else the
     *     client's code
     * @throws NullPointerException if {@code buffer} or {@code totalSize} or {@code amountRead} is null, or
     *     {@code eaHandle} is 0
     * @throws IllegalArgumentException if {@code eaHandle} names no live native object of its kind
     */
    public static native int ZPReadEA(int eaHandle, byte[] buffer, int offset, int size, int[] totalSize,
            int[] amountRead);

    /**
     * Writes size bytes from buffer at offset as the next piece of a totalSize-byte value.
     *
     * <p>Client call: {@code ZPWriteEA}.
     *
     * @param eaHandle the extended-attribute handle block, an int from {@link CalJNI#allocEAHandle()}
     * @param totalSize the size of the whole value
     * @param buffer the bytes of the piece, from index {@code offset}
     * @param offset the index in {@code buffer} of the piece's first byte
     * @param size how many bytes to write
     * @param amountWritten an array whose element 0 receives the amount written
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the value is complete, {@link
     *     com.tarvex.zephra.Codes#EA_MORE_DATA} (1) when the total announced is not reached yet (both write the
     *     array), else the client's code
     * @throws NullPointerException if {@code buffer} or {@code amountWritten} is null, or {@code eaHandle} is 0
     * @throws IllegalArgumentException if {@code eaHandle} names no live native object of its kind
     */
    public static native int ZPWriteEA(int eaHandle, int totalSize, byte[] buffer, int offset, int size,
            int[] amountWritten);

    /**
     * The name of the first extended attribute of a file or directory, with a find block to go on from.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_EAS} when the entry has no extended attribute.
     *
     * <p>Client call: {@code ZPFindFirstEA}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param findBlock the find block, an int from {@link CalJNI#allocEAFFStruct()}
     * @param eaHandle the extended-attribute handle block, an int from {@link CalJNI#allocEAHandle()}
     * @param name receives the first attribute's name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code name} is null, or {@code findBlock} or {@code
     *     eaHandle} is 0
     * @throws IllegalArgumentException if {@code findBlock} or {@code eaHandle} names no live native object of
     *     its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPFindFirstEA(int conn, int dirHandle, String path, int nameSpace, int findBlock,
            int eaHandle, StringBuffer name);

    /**
     * The name of the next extended attribute of a find block.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_EAS} once every attribute's name was given.
     *
     * <p>Client call: {@code ZPFindNextEA}.
     *
     * @param findBlock the find block, an int from {@link CalJNI#allocEAFFStruct()}, as {@code ZPFindFirstEA}
     *     left it
     * @param eaHandle the extended-attribute handle block, an int from {@link CalJNI#allocEAHandle()}
     * @param name receives the next attribute's name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null, or {@code findBlock} or {@code eaHandle} is 0
     * @throws IllegalArgumentException if {@code findBlock} or {@code eaHandle} names no live native object of
     *     its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPFindNextEA(int findBlock, int eaHandle, StringBuffer name);

    // Trustees and effective rights
    /**
     * One page of the path's trustees into scan (a TrusteeScan); the path is resolved from handle 0.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_TRUSTEES} once every trustee was given: a page is never
     * empty.
     *
     * <p>Client call: {@code ZPScanForTrustees}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param scan a {@link com.tarvex.service.file.zp.TrusteeScan} record whose fields are read, then written
     *     back on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code scan} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanForTrustees(int conn, int dirHandle, String path, int nameSpace, Object scan);

    /**
     * Adds an object as a trustee of a file or directory, with its rights.
     *
     * <p>Client call: {@code ZPAddTrustee}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param objectId the object ID
     * @param rights the trustee's rights mask
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPAddTrustee(int conn, int dirHandle, String path, int nameSpace, int objectId,
            int rights);

    /**
     * Removes an object as a trustee of a file or directory.
     *
     * <p>Client call: {@code ZPDeleteTrustee}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param objectId the object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDeleteTrustee(int conn, int dirHandle, String path, int nameSpace, int objectId);

    /**
     * The caller's effective rights to a file or directory; element 0 of {@code rights} receives them.
     *
     * <p>Client call: {@code ZPGetEffectiveRights}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param rights an array whose element 0 receives the rights
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code rights} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetEffectiveRights(int conn, int dirHandle, String path, int nameSpace,
            int[] rights);

    /**
     * An object's effective rights to a file or directory; element 0 of {@code rights} receives them.
     *
     * <p>Client calls: {@code ZPGetObjectEffectiveRights}, {@code ZPGetNSEntryInfo} and {@code
     * ZPAllocTempNSDirHandle}.
     *
     * @param conn the connection handle
     * @param objectId the object ID
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param rights an array whose element 0 receives the rights
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#PATH_NOT_SPLITTABLE} for
     *     the path of a file that cannot be split into its parent and name
     * @throws NullPointerException if {@code path} or {@code rights} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetObjectEffectiveRights(int conn, int objectId, int dirHandle, String path,
            int nameSpace, int[] rights);

    /**
     * One path where the object is a trustee, spelled in nameSpace; rights may be null.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_TRUSTEES} once every path was given.
     *
     * <p>Client calls: {@code ZPScanObjectTrusteePaths} and {@code ZPGetNSEntryInfo}.
     *
     * @param conn the connection handle
     * @param objectId the object ID
     * @param volume the volume number
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param iterHandle a one-element array of the scan's position: element 0 is read, and the next position is
     *     stored there on success
     * @param rights an array whose element 0 receives the object's rights on the path, or null to skip it
     * @param path an array whose element 0 receives the path, spelled in the name space asked for
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#JOINED_PATH_TOO_LONG}
     *     for a joined trustee path longer than its 259-byte buffer
     * @throws NullPointerException if {@code iterHandle} or {@code path} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanObjectTrusteePaths(int conn, int objectId, int volume, int nameSpace,
            int[] iterHandle, int[] rights, String[] path);

    // Volumes, disk space and restrictions
    /**
     * The name of a volume by number; element 0 of {@code name} receives it.
     *
     * <p>Client call: {@code ZPGetVolumeName}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param name an array whose element 0 receives the volume's name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetVolumeName(int conn, int volume, String[] name);

    /**
     * The number of a volume by name; element 0 of {@code volume} receives it.
     *
     * <p>Client call: {@code ZPGetVolumeNumber}.
     *
     * @param conn the connection handle
     * @param volumeName the volume name, converted to local text of at most 16 bytes
     * @param volume an array whose element 0 receives the volume's number
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code volumeName} or {@code volume} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetVolumeNumber(int conn, String volumeName, int[] volume);

    /**
     * Information on a volume by number, into a {@link com.tarvex.service.file.zp.VolumeInfo}.
     *
     * <p>Client call: {@code ZPGetVolumeInfoWithNumber}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param volumeInfo a {@link com.tarvex.service.file.zp.VolumeInfo} record whose fields are written on
     *     success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code volumeInfo} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetVolumeInfoWithNumber(int conn, int volume, Object volumeInfo);

    /**
     * Extended information on a volume by number, into an {@link
     * com.tarvex.service.file.zp.ExtendedVolumeInfo}.
     *
     * <p>Client call: {@code ZPGetExtendedVolumeInfo}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param extendedVolumeInfo a {@link com.tarvex.service.file.zp.ExtendedVolumeInfo} record whose fields are
     *     written on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code extendedVolumeInfo} is null
     */
    public static native int ZPGetExtendedVolumeInfo(int conn, int volume, Object extendedVolumeInfo);

    /**
     * The usage statistics of a volume, into a {@link com.tarvex.service.file.zp.VolumeStats}.
     *
     * <p>Client call: {@code ZPGetVolumeStats}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param volumeStats a {@link com.tarvex.service.file.zp.VolumeStats} record whose fields are written on
     *     success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code volumeStats} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetVolumeStats(int conn, int volume, Object volumeStats);

    /**
     * path may be null: the volume itself.
     *
     * <p>Client call: {@code ZPGetDirSpaceInfo}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param path the directory's path, or null for the volume itself
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param dirSpaceInfo a {@link com.tarvex.service.file.zp.DirSpaceInfo} record whose fields are written on
     *     success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code dirSpaceInfo} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetDirSpaceInfo(int conn, int volume, String path, int nameSpace, Object dirSpaceInfo);

    /**
     * The space limits on a directory and its parents: the lowest limit and the first level's value.
     *
     * <p>Client call: {@code ZPGetDirSpaceLimitList}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param lowestLimit an array whose element 0 receives the lowest limit
     * @param firstLevelValue an array whose element 0 receives the first level value
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} or {@code lowestLimit} or {@code firstLevelValue} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetDirSpaceLimitList(int conn, int dirHandle, String path, int nameSpace,
            int[] lowestLimit, int[] firstLevelValue);

    /**
     * Sets the space limit of a directory.
     *
     * <p>Client call: {@code ZPSetDirSpaceLimit}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 256 bytes
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param limit the new limit
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code path} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPSetDirSpaceLimit(int conn, int dirHandle, String path, int nameSpace, int limit);

    /**
     * Asks for a compressed file's size; element 0 of {@code resultingSize} receives the size given.
     *
     * <p>Client call: {@code ZPSetCompressedFileSize}.
     *
     * @param conn the connection handle
     * @param fileHandle the file's handle on the server
     * @param requestedSize the size asked for
     * @param resultingSize an array whose element 0 receives the size the server set
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code resultingSize} is null
     */
    public static native int ZPSetCompressedFileSize(int conn, int fileHandle, int requestedSize, int[] resultingSize);

    /**
     * An object's use of a volume, into a {@link com.tarvex.service.file.zp.DiskUtilization}.
     *
     * <p>Client call: {@code ZPGetDiskUtilization}.
     *
     * @param conn the connection handle
     * @param objectId the object ID
     * @param volume the volume number
     * @param diskUtilization a {@link com.tarvex.service.file.zp.DiskUtilization} record whose fields are
     *     written on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code diskUtilization} is null
     */
    public static native int ZPGetDiskUtilization(int conn, int objectId, int volume, Object diskUtilization);

    /**
     * An object's disk restriction on a volume, into an {@link com.tarvex.service.file.zp.ObjectRestriction}.
     *
     * <p>Client call: {@code ZPGetObjDiskRestrictions}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param objectId the object ID
     * @param objectRestriction a {@link com.tarvex.service.file.zp.ObjectRestriction} record whose fields are
     *     written on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectRestriction} is null
     */
    public static native int ZPGetObjDiskRestrictions(int conn, int volume, int objectId, Object objectRestriction);

    /**
     * One page of the volume's restrictions into the scan object's vRestrictions.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with an {@code entryCount} of 0: the page after the
     * last restriction is empty.
     *
     * <p>Client call: {@code ZPScanVolDiskRestrictions2}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param restrictionScan a {@link com.tarvex.service.file.zp.VolumeRestrictionScan} record whose fields are
     *     read, then written back on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code restrictionScan} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     */
    public static native int ZPScanVolDiskRestrictions2(int conn, int volume, Object restrictionScan);

    /**
     * Removes an object's disk restriction on a volume.
     *
     * <p>Client call: {@code ZPRemoveObjectDiskRestrictions}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param objectId the object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPRemoveObjectDiskRestrictions(int conn, int volume, int objectId);

    /**
     * Sets an object's space limit on a volume.
     *
     * <p>Client call: {@code ZPSetObjectVolSpaceLimit}.
     *
     * @param conn the connection handle
     * @param volume the volume number
     * @param objectId the object ID
     * @param limit the new limit
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPSetObjectVolSpaceLimit(int conn, int volume, int objectId, int limit);

    /**
     * volume may be null.
     *
     * <p>Client call: {@code ZPSMMountVolume}.
     *
     * @param conn the connection handle
     * @param volumeName the volume name, converted to local text of at most 16 bytes
     * @param volume an array whose element 0 receives the volume's number, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code volumeName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPSMMountVolume(int conn, String volumeName, int[] volume);

    /**
     * Dismounts a volume by name.
     *
     * <p>Client call: {@code ZPSMDismountVolumeByName}.
     *
     * @param conn the connection handle
     * @param volumeName the volume name, converted to local text of at most 16 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code volumeName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPSMDismountVolumeByName(int conn, String volumeName);

    /**
     * Up to 15 mounted volumes from start on: their numbers and names, and in next[0] where the
     * next call starts (0 when there are no more).
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with 0 in {@code next[0]} for the last page.
     *
     * <p>Client call: {@code ZPKRPRequest}.
     *
     * @param conn the connection handle
     * @param start the volume number to start from
     * @param numbers an array whose element 0 receives a new array of the volume numbers found (at most 15 a
     *     call)
     * @param names an array whose element 0 receives a new array of their names
     * @param next an array whose element 0 receives the volume number to continue from, 0 at the end
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code numbers} or {@code names} or {@code next} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanMountedVolumes(int conn, int start, int[][] numbers, String[][] names, int[] next);

    // Deleted-file salvage
    /**
     * One deleted file of the directory per call; -1 in iterHandle starts a scan.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_DELETED_FILES} once every deleted file was given; the
     * arrays keep the last file's numbers then.
     *
     * <p>Client call: {@code ZPScanForDeletedFiles}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param iterHandle a one-element array of the scan's position: element 0 is read, and the next position is
     *     stored there on success
     * @param volume an array whose element 0 receives the volume number of the file found
     * @param dirBase an array whose element 0 receives the directory base of the file found
     * @param deletedFile a {@link com.tarvex.service.file.zp.DeletedFileInfo} record whose fields are written
     *     on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code iterHandle} or {@code volume} or {@code dirBase} or {@code
     *     deletedFile} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanForDeletedFiles(int conn, int dirHandle, int[] iterHandle, int[] volume,
            int[] dirBase, Object deletedFile);

    /**
     * Purges a deleted file, found by a salvage scan, for good.
     *
     * <p>Client call: {@code ZPPurgeDeletedFile}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param iterHandle the scan position {@code ZPScanForDeletedFiles} gave for the file
     * @param volume the volume number {@code ZPScanForDeletedFiles} gave for the file
     * @param dirBase the directory base {@code ZPScanForDeletedFiles} gave for the file
     * @param name the name, converted to local text of at most 256 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPPurgeDeletedFile(int conn, int dirHandle, int iterHandle, int volume, int dirBase,
            String name);

    /**
     * Recovers a deleted file, found by a salvage scan, under a new name.
     *
     * <p>Client call: {@code ZPRecoverDeletedFile}.
     *
     * @param conn the connection handle
     * @param dirHandle the directory handle the path is relative to
     * @param iterHandle the scan position {@code ZPScanForDeletedFiles} gave for the file
     * @param volume the volume number {@code ZPScanForDeletedFiles} gave for the file
     * @param dirBase the directory base {@code ZPScanForDeletedFiles} gave for the file
     * @param deletedName the deleted file's name, converted to local text of at most 256 bytes
     * @param newName the new name, converted to local text of at most 256 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code deletedName} or {@code newName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPRecoverDeletedFile(int conn, int dirHandle, int iterHandle, int volume,
            int dirBase, String deletedName, String newName);

    // Semaphores and server extensions
    /**
     * handle and openCount may be null.
     *
     * <p>Client call: {@code ZPOpenSemaphore}.
     *
     * @param conn the connection handle
     * @param name the semaphore's name, converted to local text of at most 127 bytes
     * @param initialValue the value of a semaphore that does not exist yet
     * @param handle an array whose element 0 receives the semaphore handle, or null to skip it
     * @param openCount an array whose element 0 receives the number of openers, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPOpenSemaphore(int conn, String name, int initialValue, int[] handle, int[] openCount);

    /**
     * value and openCount may be null.
     *
     * <p>Client call: {@code ZPExamineSemaphore}.
     *
     * @param conn the connection handle
     * @param handle the semaphore handle
     * @param value an array whose element 0 receives the semaphore's value (signed), or null to skip it
     * @param openCount an array whose element 0 receives the number of openers (0 to 65535), or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPExamineSemaphore(int conn, int handle, int[] value, int[] openCount);

    /**
     * Waits on a semaphore, at most the timeout.
     *
     * <p>Client call: {@code ZPWaitOnSemaphore}.
     *
     * @param conn the connection handle
     * @param handle the semaphore handle
     * @param timeout how long to wait, passed to the client as it is
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPWaitOnSemaphore(int conn, int handle, int timeout);

    /**
     * Signals a semaphore.
     *
     * <p>Client call: {@code ZPSignalSemaphore}.
     *
     * @param conn the connection handle
     * @param handle the semaphore handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPSignalSemaphore(int conn, int handle);

    /**
     * Closes a semaphore handle.
     *
     * <p>Client call: {@code ZPCloseSemaphore}.
     *
     * @param conn the connection handle
     * @param handle the semaphore handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCloseSemaphore(int conn, int handle);

    /**
     * The ID and information of a server extension by the name held in the record.
     *
     * <p>Client call: {@code ZPGetKRPExtensionInfoByName}.
     *
     * @param conn the connection handle
     * @param extension a setter record (such as {@link com.tarvex.service.jkrp.cal.KRPExtension}) given {@code
     *     setExtensionID}, {@code setMajorVersion}, {@code setMinorVersion}, {@code setRevision} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code extension} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetKRPExtensionInfoByName(int conn, Object extension);

    /**
     * The extension after extension.getExtensionID(), into the same object.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_KRP_EXTENSIONS} once every extension was given.
     *
     * <p>Client call: {@code ZPScanKRPExtensions}.
     *
     * @param conn the connection handle
     * @param extension a setter record (such as {@link com.tarvex.service.jkrp.cal.KRPExtension}) read through
     *     {@code getExtensionID()} and given {@code setExtensionID}, {@code setMajorVersion}, {@code
     *     setMinorVersion}, {@code setRevision} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code extension} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPScanKRPExtensions(int conn, Object extension);

    /**
     * reply[0] receives the extension's reply, at most replySize bytes.
     *
     * <p>Client call: {@code ZPKRPExtensionRequest}.
     *
     * @param conn the connection handle
     * @param extensionId the extension ID
     * @param request the request bytes
     * @param replySize the size in bytes of the reply buffer: the most the reply can hold
     * @param reply an array whose element 0 receives a new array of the reply bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link
     *     com.tarvex.zephra.Codes#NO_EXTENSION_REPLY_BUFFER} for no reply buffer could be made for a server
     *     extension request
     * @throws NullPointerException if {@code request} or {@code reply} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPKRPExtensionRequest(int conn, int extensionId, byte[] request, int replySize,
            byte[][] reply);

    // Server information and management
    /**
     * The server's description strings: company, revision, revision date and copyright.
     *
     * <p>Client call: {@code ZPGetFileServerDescription}.
     *
     * @param conn the connection handle
     * @param company receives the company, appended
     * @param revision receives the revision, appended
     * @param revisionDate receives the revision date, appended
     * @param copyright receives the copyright, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code company} or {@code revision} or {@code revisionDate} or {@code
     *     copyright} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetFileServerDescription(int conn, StringBuffer company, StringBuffer revision,
            StringBuffer revisionDate, StringBuffer copyright);

    /**
     * Whether the server lets users log in; the holder receives 1 or 0.
     *
     * <p>Client call: {@code ZPGetFileServerLoginStatus}.
     *
     * @param conn the connection handle
     * @param status an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives 1 when logins are allowed, else 0
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code status} is null
     */
    public static native int ZPGetFileServerLoginStatus(int conn, Object status);

    /**
     * The server's version information, into a {@link ServerVersionInfo}.
     *
     * <p>Client call: {@code ZPGetFileServerVersionInfo}.
     *
     * @param conn the connection handle
     * @param versionInfo a {@link com.tarvex.service.jkrp.cal.ServerVersionInfo} record whose fields are
     *     written on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code versionInfo} is null
     */
    public static native int ZPGetFileServerVersionInfo(int conn, Object versionInfo);

    /**
     * Loads a server module with its command line.
     *
     * <p>Client call: {@code ZPSMLoadKMOD}.
     *
     * @param conn the connection handle
     * @param moduleText the module's name with its command line, converted to local text of at most 482 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code moduleText} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPSMLoadKMOD(int conn, String moduleText);

    /**
     * Unloads a server module.
     *
     * <p>Client call: {@code ZPSMUnloadKMOD}.
     *
     * @param conn the connection handle
     * @param moduleText the module's name, converted to local text of at most 482 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code moduleText} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPSMUnloadKMOD(int conn, String moduleText);

    /**
     * dateTime[0] receives 7 bytes: year (since 1900), month, day, hour, minute, second, day of week (0
     * Sunday).
     *
     * <p>Client call: {@code ZPGetFileServerDateAndTime}.
     *
     * @param conn the connection handle
     * @param dateTime an array whose element 0 receives a new array of the 7 bytes of the server's date and
     *     time, as the client gives them
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code dateTime} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPGetFileServerDateAndTime(int conn, byte[][] dateTime);

    /**
     * year: since 1900.
     *
     * <p>Client call: {@code ZPSetFileServerDateAndTime}.
     *
     * @param conn the connection handle
     * @param year the year, counted from 1900
     * @param month the month
     * @param day the day
     * @param hour the hour
     * @param minute the minute
     * @param second the second
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPSetFileServerDateAndTime(int conn, int year, int month, int day, int hour,
            int minute, int second);

    /**
     * Information on the server, into a {@link ServerInfo}.
     *
     * <p>Client call: {@code ZPGetFileServerInfo}.
     *
     * @param conn the connection handle
     * @param serverInfo a {@link com.tarvex.service.jkrp.cal.ServerInfo} record whose fields are written on
     *     success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code serverInfo} is null
     */
    public static native int ZPGetFileServerInfo(int conn, Object serverInfo);

    // Queue jobs and queue operations
    //
    // Jobs travel as com.tarvex.service.file.zp.QueueJob (any object with its getters and
    // setters), job lists as com.tarvex.service.file.zp.QueueJobList.

    /**
     * Creates a job and its file; the job record is filled in and the file handle returned.
     *
     * <p>Client call: {@code ZPCreateQueueFile2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param job a {@link com.tarvex.service.file.zp.QueueJob} whose fields describe the new job; filled in
     *     from the server's record on success
     * @param fileHandle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the file handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code job} or {@code fileHandle} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCreateQueueFile2(int conn, int queueId, Object job, Object fileHandle);

    /**
     * Changes a job from the record (found by its job number); the record is filled in again.
     *
     * <p>Client call: {@code ZPChangeQueueJobEntry2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param job a {@link com.tarvex.service.file.zp.QueueJob} whose fields (found by its job number) are sent;
     *     filled in again on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code job} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPChangeQueueJobEntry2(int conn, int queueId, Object job);

    /**
     * Reads a job's record.
     *
     * <p>Client call: {@code ZPReadQueueJobEntry2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param job a {@link com.tarvex.service.file.zp.QueueJob} filled in from the server's record on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code job} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPReadQueueJobEntry2(int conn, int queueId, int jobNumber, Object job);

    /**
     * Closes the job's file and makes the job ready for service.
     *
     * <p>Client call: {@code ZPCloseFileAndStartQueueJob2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param fileHandle the job file's handle, as {@code ZPCreateQueueFile2} gave it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCloseFileAndStartQueueJob2(int conn, int queueId, int jobNumber, int fileHandle);

    /**
     * Closes the job's file and drops the job.
     *
     * <p>Client call: {@code ZPCloseFileAndAbortQueueJob2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param fileHandle the job file's handle, as {@code ZPCreateQueueFile2} gave it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCloseFileAndAbortQueueJob2(int conn, int queueId, int jobNumber, int fileHandle);

    /**
     * Removes a job from the queue.
     *
     * <p>Client call: {@code ZPRemoveJobFromQueue2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPRemoveJobFromQueue2(int conn, int queueId, int jobNumber);

    /**
     * Moves a job to a position (from 1).
     *
     * <p>Client call: {@code ZPChangeQueueJobPosition2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param position the new position, from 1
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPChangeQueueJobPosition2(int conn, int queueId, int jobNumber, int position);

    /**
     * The size of a job's file.
     *
     * <p>Client call: {@code ZPGetQueueJobFileSize2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param size an integer holder ({@code setValue(int)}, such as {@link com.tarvex.java.lang.IntegerBuffer})
     *     that receives the size
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code size} is null
     */
    public static native int ZPGetQueueJobFileSize2(int conn, int queueId, int jobNumber, Object size);

    /**
     * The job numbers from a position (from 1), at most 250.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS}: a list whose job numbers, counted on from the start
     * position, reach the total count ({@code getTotalQueueJobs()}) is the last; a start past the last job gives
     * an empty list.
     *
     * <p>Client call: {@code ZPGetQueueJobList2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param startPosition the position to start from, 1 for the first job
     * @param jobList a setter record (such as {@link com.tarvex.service.file.zp.QueueJobList}) read through
     *     {@code getTotalQueueJobs()}, {@code getReplyQueueJobNumbers()} and given {@code setTotalQueueJobs},
     *     {@code setReplyQueueJobNumbers} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code jobList} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     */
    public static native int ZPGetQueueJobList2(int conn, int queueId, int startPosition, Object jobList);

    /**
     * Attaches the caller to the queue as a queue server.
     *
     * <p>Client call: {@code ZPAttachQueueServerToQueue}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPAttachQueueServerToQueue(int conn, int queueId);

    /**
     * Detaches the caller from the queue.
     *
     * <p>Client call: {@code ZPDetachQueueServerFromQueue}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDetachQueueServerFromQueue(int conn, int queueId);

    /**
     * Takes the first ready job of the type (0xFFFF any) for service; its record and file handle.
     *
     * <p>Client call: {@code ZPServiceQueueJob2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobType the job type to take (0xFFFF: any)
     * @param job a {@link com.tarvex.service.file.zp.QueueJob} filled in from the job's record on success
     * @param fileHandle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the file handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code job} or {@code fileHandle} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPServiceQueueJob2(int conn, int queueId, int jobType, Object job, Object fileHandle);

    /**
     * Takes on the rights of the client of the job in service.
     *
     * <p>Client call: {@code ZPChangeToClientRights2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPChangeToClientRights2(int conn, int queueId, int jobNumber);

    /**
     * Ends the service of a job and removes it from the queue.
     *
     * <p>Client call: {@code ZPFinishServicingQueueJob2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param charge the charge
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPFinishServicingQueueJob2(int conn, int queueId, int jobNumber, int charge);

    /**
     * Gives a job in service back to the queue.
     *
     * <p>Client call: {@code ZPAbortServicingQueueJob2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param jobNumber the job number
     * @param fileHandle the file handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPAbortServicingQueueJob2(int conn, int queueId, int jobNumber, int fileHandle);

    /**
     * Creates a queue (a bindery object of the type) with its directory.
     *
     * <p>Client call: {@code ZPCreateQueue}.
     *
     * @param conn the connection handle
     * @param queueName the queue name, converted to local text of at most 48 bytes
     * @param queueType the queue type, one of {@link com.tarvex.zephra.ObjectType}
     * @param dirHandle the directory handle the path is relative to
     * @param path the path, converted to local text of at most 254 bytes
     * @param queueId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the queue ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code queueName} or {@code path} or {@code queueId} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCreateQueue(int conn, String queueName, int queueType, int dirHandle, String path,
            Object queueId);

    /**
     * Destroys a queue with its jobs.
     *
     * <p>Client call: {@code ZPDestroyQueue}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDestroyQueue(int conn, int queueId);

    /**
     * Sets the queue's status flags.
     *
     * <p>Client call: {@code ZPSetQueueCurrentStatus2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param status the queue's new status
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPSetQueueCurrentStatus2(int conn, int queueId, int status);

    /**
     * The IDs of the attached queue servers and their connection numbers: up to 25 of each into
     * the arrays. The three ints are not read.
     *
     * <p>Client call: {@code ZPReadQueueCurrentStatus2}.
     *
     * @param conn the connection handle
     * @param queueId the queue's object ID
     * @param status not read; the client's status is not given back
     * @param entryCount not read; the client's entry count is not given back
     * @param serverCount not read; the client's server count is not given back
     * @param serverIds the array that receives the IDs of the attached queue servers, from index 0, as many of
     *     the 25 as it holds
     * @param serverConnections the array that receives their connection numbers, from index 0, as many of the
     *     25 as it holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code serverIds} or {@code serverConnections} is null
     */
    public static native int ZPReadQueueCurrentStatus2(int conn, int queueId, int status, int entryCount,
            int serverCount, int[] serverIds, int[] serverConnections);
}
