package com.tarvex.service.jkrp.clx;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * Natives for connections, the requester, login, passwords and directory contexts.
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
public final class ClxJNI {
    static {
        NativeLibrary.load();
    }

    private ClxJNI() {
    }

    // ---- Connection handles, connection and requester information ----
    //
    // Holders are objects with setValue(int) (com.tarvex.java.lang.IntegerBuffer); string
    // results are appended to the StringBuffer given; a connection is named by its handle, or
    // by its reference where the handle given is 0.

    /**
     * Opens a connection to the server at an address (getType, getAddress: see TransportAddress).
     *
     * <p>Client call: {@code ZPCOpenConnByAddress}.
     *
     * @param openState the client's open state, passed as it is
     * @param address the address: an object with {@code getType()} and {@code getAddress()}, such as {@link
     *     TransportAddress}
     * @param handle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the new connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code address} or {@code handle} is null
     */
    public static native int ZPCOpenConnByAddress(int openState, Object address, Object handle);

    /**
     * Opens a connection to a server by name.
     *
     * <p>Client call: {@code ZPCOpenConnByName}.
     *
     * @param startConn the connection handle the client starts from, passed as it is
     * @param name the server or tree name, converted to local text of at most 48 bytes
     * @param nameFormat the client's name format, passed as it is
     * @param openState the client's open state, passed as it is
     * @param handle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the new connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link
     *     com.tarvex.zephra.Codes#CONNECTION_NAME_UNCONVERTIBLE} for a connection name that cannot be converted
     *     to the code page
     * @throws NullPointerException if {@code name} or {@code handle} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCOpenConnByName(int startConn, String name, int nameFormat, int openState,
            Object handle);

    /**
     * Opens a connection to the requester's preferred server or tree.
     *
     * <p>Client call: {@code ZPCOpenConnByPref}.
     *
     * @param openState the client's open state, passed as it is
     * @param prefType the client's preference type, passed as it is
     * @param handle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the new connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code handle} is null
     */
    public static native int ZPCOpenConnByPref(int openState, int prefType, Object handle);

    /**
     * Opens a handle on the connection of a reference.
     *
     * <p>Client call: {@code ZPCOpenConnByReference}.
     *
     * @param reference the connection reference
     * @param openState the client's open state, passed as it is
     * @param handle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the new connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code handle} is null
     */
    public static native int ZPCOpenConnByReference(int reference, int openState, Object handle);

    /**
     * The handle of the default connection.
     *
     * <p>Client call: {@code ZPGetDefaultConnectionID}.
     *
     * @param handle an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the default connection's handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code handle} is null
     */
    public static native int ZPCOpenConnDefault(Object handle);

    /**
     * The reference of the primary connection.
     *
     * <p>Client call: {@code ZPCGetPrimConnRef}.
     *
     * @param reference an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the primary connection's reference
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code reference} is null
     */
    public static native int ZPCGetPrimConnRef(Object reference);

    /**
     * Makes the connection primary.
     *
     * <p>Client call: {@code ZPCSetPrimConn}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCSetPrimConn(int conn);

    /**
     * Closes a connection handle.
     *
     * <p>Client call: {@code ZPCCloseConn}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCCloseConn(int conn);

    /**
     * Closes the connection of a reference, permanent or not.
     *
     * <p>Client call: {@code ZPCSysCloseConnRef}.
     *
     * @param reference the connection reference
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCSysCloseConnRef(int reference);

    /**
     * Keeps the connection open after its last handle is closed.
     *
     * <p>Client call: {@code ZPCMakeConnPermanent}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCMakeConnPermanent(int conn);

    /**
     * Licenses the connection.
     *
     * <p>Client call: {@code ZPCLicenseConn}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCLicenseConn(int conn);

    /**
     * Licenses the connection (the same as ZPCLicenseConn).
     *
     * <p>Client call: {@code ZPCLicenseConn}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCSpecialLicenseConn(int conn);

    /**
     * Removes the connection's license.
     *
     * <p>Client call: {@code ZPCUnlicenseConn}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCUnlicenseConn(int conn);

    /**
     * Changes the connection's security level.
     *
     * <p>Client call: {@code ZPCRenegotiateSecurityLevel}.
     *
     * @param conn the connection handle
     * @param level the security level asked for
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCRenegotiateSecurityLevel(int conn, int level);

    /**
     * Sets 32-bit connection information; only type 2 (broadcast mode, value from getIntValue).
     *
     * <p>Client call: {@code ZPSetBroadcastMode}.
     *
     * @param conn the connection handle
     * @param infoType the information type, one of {@link com.tarvex.zephra.ConnInfo}
     * @param value an object whose {@code getIntValue()} gives the value; read only for type 2
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle
     * @throws NullPointerException if {@code value} is null
     */
    public static native int ZPCSetConnInfoLong(int conn, int infoType, Object value);

    /**
     * Connection limit, open connections, 0 and 0, into the holders given (each may be null).
     *
     * <p>Client calls: {@code ZPGetMaxConns}, then {@code ZPCScanConnRefs} until it reports no more
     * connections.
     *
     * @param maxConns an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the requester's connection limit (0 to 65535), or
     *     null to skip it
     * @param openConns an integer holder that receives the number of open connections, or null to skip it
     * @param reserved1 an integer holder that receives 0, or null to skip it
     * @param reserved2 an integer holder that receives 0, or null to skip it
     * @return {@link com.tarvex.zephra.Codes#SUCCESS} when the scan ran to its end (its {@link
     *     com.tarvex.zephra.Codes#NO_MORE_CONNECTIONS} is not returned), else the first other code of {@code
     *     ZPCScanConnRefs}, with no holder written
     */
    public static native int ZPCGetNumConns(Object maxConns, Object openConns, Object reserved1,
            Object reserved2);

    /**
     * The requester's version, through setMajor, setMinor, setRevision (see Version).
     *
     * <p>Client call: {@code ZPCGetRequesterVersion}.
     *
     * @param version a setter record (such as {@link com.tarvex.service.jkrp.clx.Version}) given {@code
     *     setMajor}, {@code setMinor}, {@code setRevision} on success
     * @return {@link com.tarvex.zephra.Codes#SUCCESS}, the three setters called, whatever the client reports
     * @throws NullPointerException if {@code version} is null
     */
    public static native int ZPCGetRequesterVersion(Object version);

    /**
     * The directory client's version, through setMajor, setMinor, setRevision (see Version).
     *
     * <p>Client call: {@code ZPGetZPNetVersion}.
     *
     * @param version a setter record (such as {@link com.tarvex.service.jkrp.clx.Version}) given {@code
     *     setMajor}, {@code setMinor}, {@code setRevision} on success
     * @return {@link com.tarvex.zephra.Codes#SUCCESS}, the three setters called, whatever the client reports
     * @throws NullPointerException if {@code version} is null
     */
    public static native int ZPGetZPNetVersion(Object version);

    /**
     * Appends the default name context.
     *
     * <p>Client call: {@code ZPCGetDefNameContext}.
     *
     * @param name receives the default name context, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCGetDefNameContext(StringBuffer name);

    /**
     * Sets the default name context.
     *
     * <p>Client call: {@code ZPCSetDefNameContext}.
     *
     * @param name the new default name context
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCSetDefNameContext(String name);

    /**
     * Appends the preferred server's name.
     *
     * <p>Client call: {@code ZPCGetPrefServerName}.
     *
     * @param name receives the preferred server's name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCGetPrefServerName(StringBuffer name);

    /**
     * Sets the preferred server.
     *
     * <p>Client call: {@code ZPCSetPrefServerName}.
     *
     * @param name the server's name, converted to local text of at most 48 bytes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCSetPrefServerName(String name);

    /**
     * Appends the preferred tree's name; 34905 when none is set.
     *
     * <p>Client call: {@code ZPCGetPrefDsTreeName}.
     *
     * @param name receives the preferred tree's name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#NO_PREFERRED_TREE} for
     *     no preferred tree is set
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCGetPrefDsTreeName(StringBuffer name);

    /**
     * Sets the preferred tree.
     *
     * <p>Client call: {@code ZPCSetPrefDsTreeName}.
     *
     * @param name the tree's name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCSetPrefDsTreeName(String name);

    /**
     * Enabled, preferred and required security flags, into the holders given (each may be null).
     *
     * <p>Client call: {@code ZPCGetSecurityFlags}.
     *
     * @param enabled an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the enabled security flags, or null to skip it
     * @param preferred an integer holder that receives the preferred security flags, or null to skip it
     * @param required an integer holder that receives the required security flags, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCGetSecurityFlags(Object enabled, Object preferred, Object required);

    /**
     * Sets the enabled and preferred security flags.
     *
     * <p>Client call: {@code ZPCSetSecurityFlags}.
     *
     * @param enabled the security flags to enable
     * @param preferred the security flags to prefer
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCSetSecurityFlags(int enabled, int preferred);

    /**
     * 0 when the requester offers the feature.
     *
     * <p>Client call: {@code ZPCQueryFeature}.
     *
     * @param feature the feature number
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPCQueryFeature(int feature);

    /**
     * 32-bit connection information (types 1-3, 5, 6, 8-11).
     *
     * <p>Client calls: {@code ZPCGetConnInfo} on the handle, or {@code ZPCGetConnRefInfo} on the reference when
     * the handle is 0.
     *
     * @param conn the connection handle, or 0 to name the connection by its reference
     * @param reference the connection reference; read only when {@code conn} is 0
     * @param infoType the information type, one of {@link com.tarvex.zephra.ConnInfo} that holds 32 bits
     * @param value an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the value
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle
     * @throws NullPointerException if {@code value} is null
     */
    public static native int ZPCGetConnInfoLong(int conn, int reference, int infoType, Object value);

    /**
     * String connection information (types 4 and 7), appended.
     *
     * <p>Client calls: {@code ZPCGetConnInfo} on the handle, or {@code ZPCGetConnRefInfo} on the reference when
     * the handle is 0.
     *
     * @param conn the connection handle, or 0 to name the connection by its reference
     * @param reference the connection reference; read only when {@code conn} is 0
     * @param infoType the information type: {@link com.tarvex.zephra.ConnInfo} 4 or 7
     * @param value receives the value, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle
     * @throws NullPointerException if {@code value} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCGetConnInfoString(int conn, int reference, int infoType, StringBuffer value);

    /**
     * String connection information (types 4 and 7) of a handle, appended.
     *
     * <p>Client call: {@code ZPCGetConnInfo}.
     *
     * @param conn the connection handle
     * @param infoType the information type: {@link com.tarvex.zephra.ConnInfo} 4 or 7
     * @param value receives the value, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle
     * @throws NullPointerException if {@code value} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCGetInfoString(int conn, int infoType, StringBuffer value);

    /**
     * The server version (type 12), through setMajor, setMinor, setRevision (see Version).
     *
     * <p>Client calls: {@code ZPCGetConnInfo} on the handle, or {@code ZPCGetConnRefInfo} on the reference when
     * the handle is 0.
     *
     * @param conn the connection handle, or 0 to name the connection by its reference
     * @param reference the connection reference; read only when {@code conn} is 0
     * @param infoType the information type: {@link com.tarvex.zephra.ConnInfo} 12
     * @param version a setter record (such as {@link com.tarvex.service.jkrp.clx.Version}) given {@code
     *     setMajor}, {@code setMinor}, {@code setRevision} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle
     * @throws NullPointerException if {@code version} is null
     */
    public static native int ZPCGetConnInfoVersion(int conn, int reference, int infoType, Object version);

    /**
     * The connection's transport address, through setAddress(int, byte[]) (see TransportAddress).
     *
     * <p>Client calls: {@code ZPCGetConnAddressLength} and {@code ZPCGetConnAddress} on the handle, or {@code
     * ZPCGetConnRefAddressLength} and {@code ZPCGetConnRefAddress} on the reference when the handle is 0.
     *
     * @param conn the connection handle, or 0 to name the connection by its reference
     * @param reference the connection reference; read only when {@code conn} is 0
     * @param address a {@link TransportAddress} (or any object with {@code setAddress(int, byte[])}) given the
     *     transport type and address bytes on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code address} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCGetConnInfoAddress(int conn, int reference, Object address);

    /**
     * Finds the next connection whose 32-bit information equals value.getIntValue() (a null value
     * matches any); scanIndex is read with getIntValue and advanced with setValue.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_CONNECTIONS} once no further connection matches; nothing
     * is written then.
     *
     * <p>Client calls: {@code ZPCScanConnRefs} for each step, and {@code ZPCGetConnRefInfo} on each connection
     * found (not for a null value).
     *
     * @param scanIndex an in/out integer holder (such as {@link com.tarvex.java.lang.IntegerBuffer}) of the
     *     scan index: read through {@code getIntValue()}, 0 to start; the index after the match is stored back
     *     on success
     * @param infoType the information type, one of {@link com.tarvex.zephra.ConnInfo}
     * @param value an object whose {@code getIntValue()} gives the value to match, or null to match any
     *     connection
     * @param unused not read; any value
     * @param reference an integer holder that receives the matching connection's reference
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when a connection matched (outputs
     *     are written only then), else the client's code, such as {@link
     *     com.tarvex.zephra.Codes#NO_MORE_CONNECTIONS} past the last connection, or {@link
     *     com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE} for an information type that does not hold 32 bits
     * @throws NullPointerException if {@code scanIndex} or {@code reference} is null
     */
    public static native int ZPCScanConnInfoLong(Object scanIndex, int infoType, Object value, int unused,
            Object reference);

    /**
     * Finds the next connection whose string information equals value (null matches any).
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_CONNECTIONS} once no further connection matches; nothing
     * is written then. The same number, {@link com.tarvex.zephra.Codes#SCAN_VALUE_UNCONVERTIBLE}, answers a value
     * that cannot be converted, which no connection can match.
     *
     * <p>Client calls: {@code ZPCScanConnRefs} for each step, and {@code ZPCGetConnRefInfo} on each connection
     * found.
     *
     * @param scanIndex an in/out integer holder (such as {@link com.tarvex.java.lang.IntegerBuffer}) of the
     *     scan index: read through {@code getIntValue()}, 0 to start; the index after the match is stored back
     *     on success
     * @param infoType the information type, one of {@link com.tarvex.zephra.ConnInfo}
     * @param value the value to match, or null to match any connection
     * @param unused not read; any value
     * @param reference an integer holder that receives the matching connection's reference
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle, or {@link
     *     com.tarvex.zephra.Codes#SCAN_VALUE_UNCONVERTIBLE} for a scan string that cannot be converted: no
     *     connection can match
     * @throws NullPointerException if {@code scanIndex} or {@code reference} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPCScanConnInfoString(Object scanIndex, int infoType, String value, int unused,
            Object reference);

    /**
     * Finds the next connection whose server version equals version (getMajor, getMinor,
     * getRevision; null matches any); scanIndex and reference are written with setIntValue.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#NO_MORE_CONNECTIONS} once no further connection matches; nothing
     * is written then.
     *
     * <p>Client calls: {@code ZPCScanConnRefs} for each step, and {@code ZPCGetConnRefInfo} on each connection
     * found (not for a null version).
     *
     * @param scanIndex an in/out integer holder (such as {@link com.tarvex.java.lang.IntegerBuffer}) of the
     *     scan index: read through {@code getIntValue()}, 0 to start; the index after the match is stored back
     *     through {@code setIntValue} on success
     * @param infoType the information type, one of {@link com.tarvex.zephra.ConnInfo}
     * @param version the version to match, read through {@code getMajor()}, {@code getMinor()} and {@code
     *     getRevision()} (such as a {@link Version}), or null to match any connection
     * @param unused not read; any value
     * @param reference an integer holder ({@code setIntValue(int)}) that receives the matching connection's
     *     reference
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNSUPPORTED_INFO_TYPE}
     *     for a connection information type the bridge does not handle
     * @throws NullPointerException if {@code scanIndex} or {@code reference} is null
     */
    public static native int ZPCScanConnInfoVersion(Object scanIndex, int infoType, Object version, int unused,
            Object reference);

    // ---- end of connection natives ----

    // ---- Login, passwords and directory contexts ----
    //
    // Passwords are handed to the client and never kept. Directory natives take an int before
    // the context handle that they do not read. Holders are objects with setValue(int)
    // (com.tarvex.java.lang.IntegerBuffer) or setValue(Object) (com.tarvex.java.lang.ObjectBuffer);
    // string results are appended to the StringBuffer given.

    /**
     * Logs in to the connection's file server as a bindery object.
     *
     * <p>Client call: {@code ZPLoginToFileServer}.
     *
     * @param conn the connection handle
     * @param objectName the bindery object's name
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param password the password, converted to local text of at most 128 bytes; its local copy is wiped after
     *     the call
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code password} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPLoginToFileServer(int conn, String objectName, int objectType, String password);

    /**
     * Changes a bindery object's password from oldPassword to newPassword.
     *
     * <p>Client call: {@code ZPChangeObjectPassword}.
     *
     * @param conn the connection handle
     * @param objectName the object name, converted to local text of at most 48 bytes
     * @param objectType the object type, one of {@link com.tarvex.zephra.ObjectType}
     * @param oldPassword the old password; its local copy is wiped after the call
     * @param newPassword the new password; its local copy is wiped after the call
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code oldPassword} or {@code newPassword} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPChangeObjectPassword(int conn, String objectName, int objectType, String oldPassword,
            String newPassword);

    /**
     * 0 when the password is the bindery object's.
     *
     * <p>Client call: {@code ZPVerifyObjectPassword}.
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
    public static native int ZPVerifyObjectPassword(int conn, String objectName, int objectType, String password);

    /**
     * Logs out of the connection's file server.
     *
     * <p>Client call: {@code ZPLogoutFromFileServer}.
     *
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPLogoutFromFileServer(int conn);

    /**
     * A new directory context into context[0]; first[0] receives 0.
     *
     * <p>Client call: {@code ZPDSCreateContextHandle}.
     *
     * @param first an array whose element 0 receives 0
     * @param context an array whose element 0 receives the new context handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code first} or {@code context} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     */
    public static native int ZPDSCreateContextHandle(int[] first, int[] context);

    /**
     * A copy of the context, with its settings, into duplicate[0].
     *
     * <p>Client call: {@code ZPDSDuplicateContextHandle}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param duplicate an array whose element 0 receives the new context handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code duplicate} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     */
    public static native int ZPDSDuplicateContextHandle(int unused, int context, int[] duplicate);

    /**
     * Frees the context.
     *
     * <p>Client call: {@code ZPDSFreeContext}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSFreeContext(int unused, int context);

    /**
     * Logs in to the context's tree as the object.
     *
     * <p>Client call: {@code ZPDSLogin}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param optionsFlag the client's login options
     * @param objectName the distinguished name to log in as
     * @param password the password, converted to local text of at most 514 bytes; its local copy is wiped after
     *     the call
     * @param validityPeriod how long the login stays valid, in seconds (0: the client's default)
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code password} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSLogin(int unused, int context, int optionsFlag, String objectName, String password,
            int validityPeriod);

    /**
     * Service login is not offered: always -753.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param optionsFlag not used
     * @param serviceName the service's name; not used
     * @param reserved not used
     * @return always {@link com.tarvex.zephra.Codes#SERVICE_LOGIN_REFUSED}
     */
    public static native int ZPDSLoginAsService(int unused, int context, int optionsFlag, String serviceName,
            int reserved);

    /**
     * Logs out of the directory.
     *
     * <p>Client call: {@code ZPDSLogout}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSLogout(int unused, int context);

    /**
     * Appends the name of the object logged in as (the buffer may be null).
     *
     * <p>Client call: {@code ZPDSWhoami}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName receives the object name, appended, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSWhoami(int unused, int context, StringBuffer objectName);

    /**
     * Changes a directory object's password from oldPassword to newPassword.
     *
     * <p>Client call: {@code ZPDSChangeObjectPassword}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param optionsFlag the client's options
     * @param objectName the object name
     * @param oldPassword the old password; its local copy is wiped after the call
     * @param newPassword the new password; its local copy is wiped after the call
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code oldPassword} or {@code newPassword} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSChangeObjectPassword(int unused, int context, int optionsFlag, String objectName,
            String oldPassword, String newPassword);

    /**
     * Gives a directory object new keys under the password.
     *
     * <p>Client call: {@code ZPDSGenerateObjectKeyPair}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name
     * @param password the password, converted to local text of at most 514 bytes; its local copy is wiped after
     *     the call
     * @param optionsFlag the client's options
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code password} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGenerateObjectKeyPair(int unused, int context, String objectName, String password,
            int optionsFlag);

    /**
     * 0 when the password is the directory object's.
     *
     * <p>Client call: {@code ZPDSVerifyObjectPassword}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param optionsFlag the client's options
     * @param objectName the object name
     * @param password the password, converted to local text of at most 514 bytes; its local copy is wiped after
     *     the call
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code password} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSVerifyObjectPassword(int unused, int context, int optionsFlag, String objectName,
            String password);

    /**
     * A context setting into the holder: an Integer (keys 1, 2, 4, 5, 8, 12, 15) or a String (3, 11); else
     * -302.
     *
     * <p>Client call: {@code ZPDSGetContext}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param key the key, one of {@link com.tarvex.zephra.ContextKey}
     * @param value an object holder ({@code setValue(Object)}, such as {@link
     *     com.tarvex.java.lang.ObjectBuffer}) that receives a new {@code Integer} or {@code String}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNHANDLED_CONTEXT_KEY}
     *     for a context key or partition information type the bridge does not handle
     * @throws NullPointerException if {@code value} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetContext(int unused, int context, int key, Object value);

    /**
     * Sets a context setting: an Integer (keys 1, 2, 4, 5, 8, 12, 15) or a String (3, 11); else -302.
     *
     * <p>Client call: {@code ZPDSSetContext}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param key the key, one of {@link com.tarvex.zephra.ContextKey}
     * @param value an {@code Integer} or a {@code String}, as the key takes
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNHANDLED_CONTEXT_KEY}
     *     for a context key or partition information type the bridge does not handle
     * @throws NullPointerException if {@code value} is null
     */
    public static native int ZPDSSetContext(int unused, int context, int key, Object value);

    /**
     * 0 when the workstation can authenticate to the directory.
     *
     * <p>Client call: {@code ZPDSCanDSAuthenticate}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSCanDSAuthenticate(int unused, int context);

    /**
     * The same as ZPDSCanDSAuthenticate.
     *
     * <p>Client call: {@code ZPDSCanDSAuthenticate}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSSpecialIsDSAuthenticated(int unused, int context);

    /**
     * Authenticates the connection to the directory.
     *
     * <p>Client call: {@code ZPDSAuthenticateConn}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param conn the connection handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSAuthenticateConn(int unused, int context, int conn);

    /**
     * Appends the directory name of the connection's server.
     *
     * <p>Client call: {@code ZPDSGetServerDN}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param conn the connection handle
     * @param serverName receives the server name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code serverName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetServerDN(int unused, int context, int conn, StringBuffer serverName);

    /**
     * The server's directory version values into the holders given (each may be null).
     *
     * <p>Client call: {@code ZPDSGetDSVerInfo}.
     *
     * @param conn the connection handle
     * @param first an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the first version value, or null to skip it
     * @param second an integer holder that receives the second version value, or null to skip it
     * @param third an integer holder that receives the third version value, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSGetDSVerInfo(int conn, Object first, Object second, Object third);

    /**
     * Does nothing; 0.
     *
     * @param unused not read; any value
     * @return always {@link com.tarvex.zephra.Codes#SUCCESS}
     */
    public static native int shutDownThreadGroup(int unused);

    // ---- end of login and context natives ----
}
