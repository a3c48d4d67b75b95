// File-server login and logout, and bindery object passwords. Passwords live only in wiped
// stack buffers for the length of one client call.
#include "bindery.h"
#include "clx.h"
#include "frame.h"
#include "native.h"
#include "svc_connection.h"

using namespace jkrp;
using namespace jkrp::clx;

namespace {

using Name = BinderyName;
using Password = SecretText<ZP_BINDERY_PASSWORD_SIZE>;

// Login and verify: (conn, name, type, password).
template <auto Client>
jint withPassword(JNIEnv* env, jint conn, jstring jname, jint type, jstring jpassword) {
    // Both owners copy the Java characters here; nothing is converted until convertAll runs.
    Name name(env, jname);
    Password password(env, jpassword);
    // The name converts first, so if both texts are bad the caller gets the name's code. A null
    // password stops here with -1 and NullPointerException pending, before the client is called;
    // the SecretText destructor wipes on this return.
    if (jint rc = convertAll(name, password)) return rc;
    jint rc = Client(static_cast<ZPCONN>(conn), name, static_cast<uint16_t>(type), password);
    // Clears the converted buffer and the copied Java characters as soon as the client is done
    // with them.
    password.wipe();
    return rc;
}

}  // namespace

JKRP_NATIVE(jint, ClxJNI, ZPLoginToFileServer)(JNIEnv* env, jclass, jint conn, jstring name, jint type,
                                               jstring password) {
    CLIENT_GATE_OR_RETURN(env);
    return withPassword<ZPLoginToFileServer>(env, conn, name, type, password);
}

JKRP_NATIVE(jint, ClxJNI, ZPVerifyObjectPassword)(JNIEnv* env, jclass, jint conn, jstring name, jint type,
                                                  jstring password) {
    CLIENT_GATE_OR_RETURN(env);
    return withPassword<ZPVerifyObjectPassword>(env, conn, name, type, password);
}

JKRP_NATIVE(jint, ClxJNI, ZPChangeObjectPassword)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                                  jstring jold, jstring jnew) {
    CLIENT_GATE_OR_RETURN(env);
    Name name(env, jname);
    Password oldPassword(env, jold);
    Password newPassword(env, jnew);
    // Converts in parameter order, so the client sees a change request only when the name and both
    // passwords converted. An early return leaves the wiping to the two destructors.
    if (jint rc = convertAll(name, oldPassword, newPassword)) return rc;
    jint rc =
        ZPChangeObjectPassword(static_cast<ZPCONN>(conn), name, static_cast<uint16_t>(type), oldPassword, newPassword);
    // rc is held in a local so that both passwords can be wiped between the client call and the
    // return.
    oldPassword.wipe();
    newPassword.wipe();
    return rc;
}

JKRP_NATIVE(jint, ClxJNI, ZPLogoutFromFileServer)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPLogoutFromFileServer(static_cast<ZPCONN>(conn));
}
