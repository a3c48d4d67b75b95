// Connection handles: opening, closing, the primary connection, licensing, permanence, and the
// count of open connections.
#include "clx.h"
#include "conn_connections.h"
#include "frame.h"
#include "native.h"
#include "svc_connection.h"

using namespace jkrp;
using namespace jkrp::clx;

namespace {

// A client call on one 32-bit value (a handle or a reference) that writes nothing back.
template <class Handle>
jint callWithValue(ZPRESULT(ZPAPI* call)(Handle), jint value) {
    // Handle is deduced from the client function, so the Java int is cast to whatever that
    // function takes. The caller must therefore pass the matching kind, a handle or a reference,
    // as both look the same in Java.
    return call(static_cast<Handle>(value));
}

// An open call's handle, written to the holder only on success (the holder was checked before
// the call, so the connection is never opened for a holder that cannot take it).
jint storeOpenedConn(JNIEnv* env, jint rc, ZPCONN conn, jobject holder) {
    // On failure the holder keeps its old value, and the client's code goes to Java unchanged.
    if (rc != 0) return rc;
    return Outputs(env).setInt(holder, static_cast<jint>(conn)).result();
}

}  // namespace

JKRP_NATIVE(jint, ClxJNI, ZPCOpenConnByAddress)(JNIEnv* env, jclass, jint openState, jobject address, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(handle).result()) return rc;
    std::optional<jint> type = getInt(env, address, "getType");
    if (!type) return kJavaFailure;
    std::optional<jobject> bytes = getObject(env, address, "getAddress", "()[B");
    if (!bytes) return kJavaFailure;
    LocalRef<jbyteArray> array(env, static_cast<jbyteArray>(*bytes));
    if (!array) {
        return throwNullPointer(env, "client.ZPCOpenConnByAddress calling address.getAddress()");
    }
    ByteElements elements(env, array.get(), Release::Discard);
    if (!elements.taken()) return kJavaFailure;  // OutOfMemoryError pending
    ZPTransportAddress record{static_cast<uint32_t>(*type), static_cast<uint32_t>(elements.length()), elements.bytes()};
    ZPCONN conn = 0;
    jint rc = ZPCOpenConnByAddress(&record, static_cast<uint32_t>(openState), 0, &conn);
    elements.release();
    return storeOpenedConn(env, rc, conn, handle);
}

JKRP_NATIVE(jint, ClxJNI, ZPCOpenConnByName)(JNIEnv* env, jclass, jint startConn, jstring name, jint nameFormat,
                                             jint openState, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(handle).result()) return rc;
    LocalText<ZP_BINDERY_NAME_SIZE> serverName(env, name);
    jint rc = serverName.convert();
    serverName.releaseChars();
    if (rc == ZP_ERR_UNMAPPABLE_CHAR) return kConnectionNameUnconvertible;
    if (rc != 0) return rc;
    ZPCONN conn = 0;
    rc = ZPCOpenConnByName(static_cast<ZPCONN>(startConn), serverName, static_cast<uint32_t>(nameFormat),
                           static_cast<uint32_t>(openState), 0, &conn);
    return storeOpenedConn(env, rc, conn, handle);
}

// The client takes the preference type first: the two Java ints are passed in swapped order.
JKRP_NATIVE(jint, ClxJNI, ZPCOpenConnByPref)(JNIEnv* env, jclass, jint openState, jint prefType, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(handle).result()) return rc;
    ZPCONN conn = 0;
    // Java's openState 2 and prefType 1 reach the client as 1, 2. Both are plain ints, so a mix-up
    // would compile without complaint.
    jint rc = ZPCOpenConnByPref(static_cast<uint32_t>(prefType), static_cast<uint32_t>(openState), 0, &conn);
    return storeOpenedConn(env, rc, conn, handle);
}

JKRP_NATIVE(jint, ClxJNI, ZPCOpenConnByReference)(JNIEnv* env, jclass, jint reference, jint openState, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(handle).result()) return rc;
    ZPCONN conn = 0;
    // Here the Java order is kept: the reference first, then the open state.
    jint rc = ZPCOpenConnByReference(static_cast<ZPCONNREF>(reference), static_cast<uint32_t>(openState), 0, &conn);
    return storeOpenedConn(env, rc, conn, handle);
}

JKRP_NATIVE(jint, ClxJNI, ZPCOpenConnDefault)(JNIEnv* env, jclass, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(handle).result()) return rc;
    ZPCONN conn = 0;
    // Takes no open state and no name: the client alone says which connection is the default, and
    // its handle is stored as for an opened one.
    jint rc = ZPGetDefaultConnectionID(&conn);
    return storeOpenedConn(env, rc, conn, handle);
}

JKRP_NATIVE(jint, ClxJNI, ZPCGetPrimConnRef)(JNIEnv* env, jclass, jobject reference) {
    CLIENT_GATE_OR_RETURN(env);
    ZPCONNREF primary = 0;
    // A reference names a connection that is open already: nothing is made, so the holder is
    // not checked before the call.
    jint rc = ZPCGetPrimConnRef(&primary);
    if (rc != 0) return rc;
    return Outputs(env).setInt(reference, static_cast<jint>(primary)).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPCSetPrimConn)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithValue(ZPCSetPrimConn, conn);
}
JKRP_NATIVE(jint, ClxJNI, ZPCCloseConn)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithValue(ZPCCloseConn, conn);
}
JKRP_NATIVE(jint, ClxJNI, ZPCSysCloseConnRef)(JNIEnv* env, jclass, jint reference) {
    CLIENT_GATE_OR_RETURN(env);
    // Takes a reference, unlike ZPCCloseConn, which takes a handle.
    return callWithValue(ZPCSysCloseConnRef, reference);
}
JKRP_NATIVE(jint, ClxJNI, ZPCMakeConnPermanent)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithValue(ZPCMakeConnPermanent, conn);
}
JKRP_NATIVE(jint, ClxJNI, ZPCLicenseConn)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithValue(ZPCLicenseConn, conn);
}
JKRP_NATIVE(jint, ClxJNI, ZPCSpecialLicenseConn)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    // Makes the same client call as ZPCLicenseConn, so a change to one does not reach the other
    // unless both are edited.
    return callWithValue(ZPCLicenseConn, conn);
}
JKRP_NATIVE(jint, ClxJNI, ZPCUnlicenseConn)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithValue(ZPCUnlicenseConn, conn);
}

JKRP_NATIVE(jint, ClxJNI, ZPCRenegotiateSecurityLevel)(JNIEnv* env, jclass, jint conn, jint level) {
    CLIENT_GATE_OR_RETURN(env);
    // Changes the connection behind the given handle. Nothing is written to Java, and the client's
    // code is the whole result.
    return ZPCRenegotiateSecurityLevel(static_cast<ZPCONN>(conn), static_cast<uint32_t>(level));
}

// Only the broadcast mode can be set; any other type is refused before the value is read.
JKRP_NATIVE(jint, ClxJNI, ZPCSetConnInfoLong)(JNIEnv* env, jclass, jint conn, jint infoType, jobject value) {
    CLIENT_GATE_OR_RETURN(env);
    if (infoType != static_cast<jint>(ZP_CONN_INFO_BROADCAST_STATE)) return kUnsupportedInfoType;
    std::optional<jint> mode = getInt(env, value, "getIntValue");
    if (!mode) return kJavaFailure;
    // The mode is taken from the holder as it stands. Its range is not checked here, so a bad mode
    // is left to the client.
    return ZPSetBroadcastMode(static_cast<ZPCONN>(conn), static_cast<uint32_t>(*mode));
}

// Counts the open connections by stepping through them; the scan ends normally with
// ZP_ERR_NO_MORE_CONNECTIONS. The connection limit's own result is not examined.
JKRP_NATIVE(jint, ClxJNI, ZPCGetNumConns)(JNIEnv* env, jclass, jobject maxConns, jobject openConns, jobject reserved1,
                                          jobject reserved2) {
    CLIENT_GATE_OR_RETURN(env);
    // Starts at 0, so that is the limit reported if the client leaves it untouched.
    uint16_t limit = 0;
    ZPGetMaxConns(&limit);
    // A local index from 0, so each call counts from the beginning and disturbs no scan held by
    // Java.
    uint32_t scanIndex = 0;
    jint count = 0;
    jint rc;
    for (;;) {
        ZPCONNREF reference = 0;
        rc = ZPCScanConnRefs(&scanIndex, &reference);
        // The failing step is not counted: with three connections, three calls succeed, the fourth
        // ends the loop and count is 3.
        if (rc != 0) break;
        ++count;
    }
    // Any other ending means the count is incomplete, so its code is returned and no holder is
    // written.
    if (rc != ZP_ERR_NO_MORE_CONNECTIONS) return rc;
    return Outputs(env)
        .setOptionalInt(maxConns, limit)
        .setOptionalInt(openConns, count)
        .setOptionalInt(reserved1, 0)
        .setOptionalInt(reserved2, 0)
        .result();
}
