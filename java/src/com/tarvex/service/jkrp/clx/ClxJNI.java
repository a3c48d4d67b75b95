package com.tarvex.service.jkrp.clx;

import com.tarvex.service.jkrp.NativeLibrary;

/** Natives for connections, the requester, login, passwords and directory contexts. */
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

    /** Opens a connection to the server at an address (getType, getAddress: see TransportAddress). */
    public static native int ZPCOpenConnByAddress(int openState, Object address, Object handle);

    /** Opens a connection to a server by name. */
    public static native int ZPCOpenConnByName(int startConn, String name, int nameFormat, int openState,
            Object handle);

    /** Opens a connection to the requester's preferred server or tree. */
    public static native int ZPCOpenConnByPref(int openState, int prefType, Object handle);

    /** Opens a handle on the connection of a reference. */
    public static native int ZPCOpenConnByReference(int reference, int openState, Object handle);

    /** The handle of the default connection. */
    public static native int ZPCOpenConnDefault(Object handle);

    /** The reference of the primary connection. */
    public static native int ZPCGetPrimConnRef(Object reference);

    /** Makes the connection primary. */
    public static native int ZPCSetPrimConn(int conn);

    /** Closes a connection handle. */
    public static native int ZPCCloseConn(int conn);

    /** Closes the connection of a reference, permanent or not. */
    public static native int ZPCSysCloseConnRef(int reference);

    /** Keeps the connection open after its last handle is closed. */
    public static native int ZPCMakeConnPermanent(int conn);

    /** Licenses the connection. */
    public static native int ZPCLicenseConn(int conn);

    /** Licenses the connection (the same as ZPCLicenseConn). */
    public static native int ZPCSpecialLicenseConn(int conn);

    /** Removes the connection's license. */
    public static native int ZPCUnlicenseConn(int conn);

    /** Changes the connection's security level. */
    public static native int ZPCRenegotiateSecurityLevel(int conn, int level);

    /** Sets 32-bit connection information; only type 2 (broadcast mode, value from getIntValue). */
    public static native int ZPCSetConnInfoLong(int conn, int infoType, Object value);

    /** Connection limit, open connections, 0 and 0, into the holders given (each may be null). */
    public static native int ZPCGetNumConns(Object maxConns, Object openConns, Object reserved1,
            Object reserved2);

    /** The requester's version, through setMajor, setMinor, setRevision (see Version). */
    public static native int ZPCGetRequesterVersion(Object version);

    /** The directory client's version, through setMajor, setMinor, setRevision (see Version). */
    public static native int ZPGetZPNetVersion(Object version);

    /** Appends the default name context. */
    public static native int ZPCGetDefNameContext(StringBuffer name);

    /** Sets the default name context. */
    public static native int ZPCSetDefNameContext(String name);

    /** Appends the preferred server's name. */
    public static native int ZPCGetPrefServerName(StringBuffer name);

    /** Sets the preferred server. */
    public static native int ZPCSetPrefServerName(String name);

    /** Appends the preferred tree's name; 34905 when none is set. */
    public static native int ZPCGetPrefDsTreeName(StringBuffer name);

    /** Sets the preferred tree. */
    public static native int ZPCSetPrefDsTreeName(String name);

    /** Enabled, preferred and required security flags, into the holders given (each may be null). */
    public static native int ZPCGetSecurityFlags(Object enabled, Object preferred, Object required);

    /** Sets the enabled and preferred security flags. */
    public static native int ZPCSetSecurityFlags(int enabled, int preferred);

    /** 0 when the requester offers the feature. */
    public static native int ZPCQueryFeature(int feature);

    /** 32-bit connection information (types 1-3, 5, 6, 8-11). */
    public static native int ZPCGetConnInfoLong(int conn, int reference, int infoType, Object value);

    /** String connection information (types 4 and 7), appended. */
    public static native int ZPCGetConnInfoString(int conn, int reference, int infoType, StringBuffer value);

    /** String connection information (types 4 and 7) of a handle, appended. */
    public static native int ZPCGetInfoString(int conn, int infoType, StringBuffer value);

    /** The server version (type 12), through setMajor, setMinor, setRevision (see Version). */
    public static native int ZPCGetConnInfoVersion(int conn, int reference, int infoType, Object version);

    /** The connection's transport address, through setAddress(int, byte[]) (see TransportAddress). */
    public static native int ZPCGetConnInfoAddress(int conn, int reference, Object address);

    /**
     * Finds the next connection whose 32-bit information equals value.getIntValue() (a null value
     * matches any); scanIndex is read with getIntValue and advanced with setValue.
     */
    public static native int ZPCScanConnInfoLong(Object scanIndex, int infoType, Object value, int unused,
            Object reference);

    /** Finds the next connection whose string information equals value (null matches any). */
    public static native int ZPCScanConnInfoString(Object scanIndex, int infoType, String value, int unused,
            Object reference);

    /**
     * Finds the next connection whose server version equals version (getMajor, getMinor,
     * getRevision; null matches any); scanIndex and reference are written with setIntValue.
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

    /** Logs in to the connection's file server as a bindery object. */
    public static native int ZPLoginToFileServer(int conn, String objectName, int objectType, String password);

    /** Changes a bindery object's password from oldPassword to newPassword. */
    public static native int ZPChangeObjectPassword(int conn, String objectName, int objectType, String oldPassword,
            String newPassword);

    /** 0 when the password is the bindery object's. */
    public static native int ZPVerifyObjectPassword(int conn, String objectName, int objectType, String password);

    /** Logs out of the connection's file server. */
    public static native int ZPLogoutFromFileServer(int conn);

    /** A new directory context into context[0]; first[0] receives 0. */
    public static native int ZPDSCreateContextHandle(int[] first, int[] context);

    /** A copy of the context, with its settings, into duplicate[0]. */
    public static native int ZPDSDuplicateContextHandle(int unused, int context, int[] duplicate);

    /** Frees the context. */
    public static native int ZPDSFreeContext(int unused, int context);

    /** Logs in to the context's tree as the object. */
    public static native int ZPDSLogin(int unused, int context, int optionsFlag, String objectName, String password,
            int validityPeriod);

    /** Service login is not offered: always -753. */
    public static native int ZPDSLoginAsService(int unused, int context, int optionsFlag, String serviceName,
            int reserved);

    /** Logs out of the directory. */
    public static native int ZPDSLogout(int unused, int context);

    /** Appends the name of the object logged in as (the buffer may be null). */
    public static native int ZPDSWhoami(int unused, int context, StringBuffer objectName);

    /** Changes a directory object's password from oldPassword to newPassword. */
    public static native int ZPDSChangeObjectPassword(int unused, int context, int optionsFlag, String objectName,
            String oldPassword, String newPassword);

    /** Gives a directory object new keys under the password. */
    public static native int ZPDSGenerateObjectKeyPair(int unused, int context, String objectName, String password,
            int optionsFlag);

    /** 0 when the password is the directory object's. */
    public static native int ZPDSVerifyObjectPassword(int unused, int context, int optionsFlag, String objectName,
            String password);

    /** A context setting into the holder: an Integer (keys 1, 2, 4, 5, 8, 12, 15) or a String (3, 11); else -302. */
    public static native int ZPDSGetContext(int unused, int context, int key, Object value);

    /** Sets a context setting: an Integer (keys 1, 2, 4, 5, 8, 12, 15) or a String (3, 11); else -302. */
    public static native int ZPDSSetContext(int unused, int context, int key, Object value);

    /** 0 when the workstation can authenticate to the directory. */
    public static native int ZPDSCanDSAuthenticate(int unused, int context);

    /** The same as ZPDSCanDSAuthenticate. */
    public static native int ZPDSSpecialIsDSAuthenticated(int unused, int context);

    /** Authenticates the connection to the directory. */
    public static native int ZPDSAuthenticateConn(int unused, int context, int conn);

    /** Appends the directory name of the connection's server. */
    public static native int ZPDSGetServerDN(int unused, int context, int conn, StringBuffer serverName);

    /** The server's directory version values into the holders given (each may be null). */
    public static native int ZPDSGetDSVerInfo(int conn, Object first, Object second, Object third);

    /** Does nothing; 0. */
    public static native int shutDownThreadGroup(int unused);

    // ---- end of login and context natives ----
}
