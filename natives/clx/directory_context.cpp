// Directory contexts and their keys, directory login and logout, object passwords and
// authentication state. Every native but ZPDSCreateContextHandle, ZPDSGetDSVerInfo and
// shutDownThreadGroup receives an int before the context that it does not read.
// Passwords live only in wiped stack buffers for the length of one client call.
#include <cstdio>

#include "clx.h"
#include "dir_context.h"
#include "directory.h"
#include "frame.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::clx;

namespace {

using Password = SecretText<ZP_DS_PASSWORD_SIZE>;

// Decides which buffer a context value needs. The client's context calls take no size, so the kind
// chosen here is what keeps buffer and key in step.
enum class KeyKind { Integer, String, Unhandled };

// A new key must go into the list that fits its value. A text key listed as Integer would let the
// client write text into a four-byte number. A key in neither list is refused with
// kUnhandledContextKey before the client is called.
KeyKind kindOf(jint key) {
    switch (static_cast<uint32_t>(key)) {
    case ZP_DCK_FLAGS:
    case ZP_DCK_CONFIDENCE:
    case ZP_DCK_TRANSPORT_TYPE:
    case ZP_DCK_REFERENCE_TYPE:
    case ZP_DCK_LAST_CONNECTION:
    case ZP_DCK_INFO_FLAGS:
    case ZP_DCK_CACHE_DEPTH: return KeyKind::Integer;
    case ZP_DCK_NAME_CONTEXT:
    case ZP_DCK_TREE_NAME: return KeyKind::String;
    default: return KeyKind::Unhandled;
    }
}

// The class of a context value; null, a missing class, or an object of another class gives -1
// with an exception pending.
jint requireValueOf(JNIEnv* env, jobject value, const LocalRef<jclass>& cls, const char* what) {
    if (!cls) return kJavaFailure;
    if (value == nullptr) return throwNullArgument(env, "context value");
    if (!env->IsInstanceOf(value, cls.get())) {
        return throwClassCast(env, "context value is not a %s", what);
    }
    return 0;
}

// (context) natives.
template <auto Client>
jint callWithContext(jint context) {
    // The client function is a template argument, so this suits calls that take a context and
    // nothing else. Their code is returned unchanged.
    return Client(contextOf(context));
}

}  // namespace

// Contexts ---------------------------------------------------------------------------------------

JKRP_NATIVE(jint, ClxJNI, ZPDSCreateContextHandle)(JNIEnv* env, jclass, jintArray first, jintArray context) {
    CLIENT_GATE_OR_RETURN(env);
    // Both arrays are checked before the client creates anything, so no handle is made that Java
    // could not receive and later free.
    if (jint rc = OutputsReady(env).setFirstInt(first).setFirstInt(context).result()) return rc;
    ZPCONTEXT handle = 0;
    jint rc = ZPDSCreateContextHandle(&handle);
    if (rc != 0) return rc;
    // The client gives nothing for the first array: it receives 0.
    return Outputs(env).setFirstInt(first, 0).setFirstInt(context, static_cast<jint>(handle)).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPDSDuplicateContextHandle)(JNIEnv* env, jclass, jint, jint context, jintArray duplicate) {
    CLIENT_GATE_OR_RETURN(env);
    // Checked before duplicating, for the same reason as when a context is created: a handle that
    // cannot be stored could not be freed.
    if (jint rc = OutputsReady(env).setFirstInt(duplicate).result()) return rc;
    ZPCONTEXT handle = 0;
    jint rc = ZPDSDuplicateContextHandle(contextOf(context), &handle);
    if (rc != 0) return rc;
    // The duplicate is a handle of its own, to be given to ZPDSFreeContext separately from the
    // source context.
    return Outputs(env).setFirstInt(duplicate, static_cast<jint>(handle)).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPDSFreeContext)(JNIEnv* env, jclass, jint, jint context) {
    CLIENT_GATE_OR_RETURN(env);
    // Takes the handle by value, so Java's copy of the number remains and must not be used again
    // after success.
    return callWithContext<ZPDSFreeContext>(context);
}

JKRP_NATIVE(jint, ClxJNI, ZPDSGetContext)(JNIEnv* env, jclass, jint, jint context, jint key, jobject value) {
    CLIENT_GATE_OR_RETURN(env);
    switch (kindOf(key)) {
    case KeyKind::Integer: {
        uint32_t number = 0;
        jint rc = ZPDSGetContext(contextOf(context), static_cast<uint32_t>(key), &number);
        if (rc != 0) return rc;
        return Outputs(env).setInteger(value, static_cast<jint>(number)).result();
    }
    case KeyKind::String: {
        zpunicode text[ZP_DS_CONTEXT_VALUE_UNITS] = {};
        jint rc = ZPDSGetContext(contextOf(context), static_cast<uint32_t>(key), text);
        if (rc != 0) return rc;
        LocalRef<jstring> string(env, newUnicodeString(env, text, ZP_DS_CONTEXT_VALUE_UNITS));
        if (!string) return kJavaFailure;
        return Outputs(env).setObject(value, string.get()).result();
    }
    case KeyKind::Unhandled: break;
    }
    return kUnhandledContextKey;
}

JKRP_NATIVE(jint, ClxJNI, ZPDSSetContext)(JNIEnv* env, jclass, jint, jint context, jint key, jobject value) {
    CLIENT_GATE_OR_RETURN(env);
    switch (kindOf(key)) {
    case KeyKind::Integer: {
        LocalRef<jclass> integerClass(env, env->FindClass("java/lang/Integer"));
        // The method is looked up only if the class was found, since GetMethodID may not be called
        // with a null class. Either failure ends in the same test below.
        jmethodID intValue = integerClass ? env->GetMethodID(integerClass.get(), "intValue", "()I") : nullptr;
        if (intValue == nullptr) return kJavaFailure;
        // Must come before CallIntMethod: calling intValue on null or on an object of another
        // class is undefined in JNI.
        if (jint rc = requireValueOf(env, value, integerClass, "java.lang.Integer")) return rc;
        // The bits are kept, so an Integer of -1 is set as 4294967295.
        uint32_t number = static_cast<uint32_t>(env->CallIntMethod(value, intValue));
        if (env->ExceptionCheck()) return kJavaFailure;
        return ZPDSSetContext(contextOf(context), static_cast<uint32_t>(key), &number);
    }
    case KeyKind::String: {
        LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
        // A failed class lookup is caught inside this check, so it needs no test of its own. Only
        // after it passes is the cast to jstring valid.
        if (jint rc = requireValueOf(env, value, stringClass, "java.lang.String")) return rc;
        ObjectName text(env, static_cast<jstring>(value));
        return ZPDSSetContext(contextOf(context), static_cast<uint32_t>(key), text.get());
    }
    case KeyKind::Unhandled: break;
    }
    return kUnhandledContextKey;
}

// Login, logout, passwords -------------------------------------------------------------------

JKRP_NATIVE(jint, ClxJNI, ZPDSLogin)(JNIEnv* env, jclass, jint, jint context, jint optionsFlag, jstring jname,
                                     jstring jpassword, jint validityPeriod) {
    CLIENT_GATE_OR_RETURN(env);
    // The password first, its characters given back as soon as it is converted.
    Password password(env, jpassword);
    // A conversion failure ends the login before the name is looked at, so with a bad password and
    // a bad name the password's code is the one returned.
    jint rc = password.convert();
    password.releaseChars();
    if (rc != 0) return rc;
    // The name must pass this check before ObjectName copies it.
    if (jint nameRc = requireStrings(env, {jname})) return nameRc;
    ObjectName objectName(env, jname);
    rc = ZPDSLogin(contextOf(context), static_cast<uint32_t>(optionsFlag), objectName, password,
                   static_cast<uint32_t>(validityPeriod));
    // The code is kept in rc so that the wipe runs after success and failure alike.
    password.wipe();
    return rc;
}

// Service login is not offered: the name is copied as any directory name, then refused.
JKRP_NATIVE(jint, ClxJNI, ZPDSLoginAsService)(JNIEnv* env, jclass, jint, jint, jint, jstring serviceName, jint) {
    // There is no client gate and no client call here, and the other arguments are not read. The
    // result is kServiceLoginRefused whatever the name is.
    ObjectName name(env, serviceName);
    (void)name;
    return kServiceLoginRefused;
}

JKRP_NATIVE(jint, ClxJNI, ZPDSLogout)(JNIEnv* env, jclass, jint, jint context) {
    CLIENT_GATE_OR_RETURN(env);
    // Ends the login of the given context, but the context itself stays allocated until
    // ZPDSFreeContext.
    return callWithContext<ZPDSLogout>(context);
}

JKRP_NATIVE(jint, ClxJNI, ZPDSWhoami)(JNIEnv* env, jclass, jint, jint context, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    zpunicode objectName[ZP_DS_NAME_UNITS] = {};
    jint rc = ZPDSWhoami(contextOf(context), objectName);
    if (rc != 0 || name == nullptr) return rc;
    return Outputs(env).appendUnicode(name, objectName, ZP_DS_NAME_UNITS).result();
}

JKRP_NATIVE(jint, ClxJNI, ZPDSChangeObjectPassword)(JNIEnv* env, jclass, jint, jint context, jint optionsFlag,
                                                    jstring jname, jstring jold, jstring jnew) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {jname})) return rc;
    ObjectName objectName(env, jname);
    Password oldPassword(env, jold);
    Password newPassword(env, jnew);
    // Both passwords are converted before the client is called, so a failure in either one leaves
    // the object's password unchanged.
    if (jint rc = convertAll(oldPassword, newPassword)) return rc;
    jint rc = ZPDSChangeObjectPassword(contextOf(context), static_cast<uint32_t>(optionsFlag), objectName, oldPassword,
                                       newPassword);
    // Both wipes come before the return and do not depend on rc, so a refused change clears the
    // buffers too.
    oldPassword.wipe();
    newPassword.wipe();
    return rc;
}

JKRP_NATIVE(jint, ClxJNI, ZPDSGenerateObjectKeyPair)(JNIEnv* env, jclass, jint, jint context, jstring jname,
                                                     jstring jpassword, jint optionsFlag) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {jname})) return rc;
    ObjectName objectName(env, jname);
    Password password(env, jpassword);
    if (jint rc = convertAll(password)) return rc;
    // The options come last here, in Java and in the client call, while the verify and change
    // calls take them right after the context.
    jint rc = ZPDSGenerateObjectKeyPair(contextOf(context), objectName, password, static_cast<uint32_t>(optionsFlag));
    password.wipe();
    return rc;
}

JKRP_NATIVE(jint, ClxJNI, ZPDSVerifyObjectPassword)(JNIEnv* env, jclass, jint, jint context, jint optionsFlag,
                                                    jstring jname, jstring jpassword) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {jname})) return rc;
    ObjectName objectName(env, jname);
    Password password(env, jpassword);
    // A password that cannot be converted gives the conversion's code, which a caller must not
    // take for the directory's answer about the password.
    if (jint rc = convertAll(password)) return rc;
    // The client's code is the answer: 0 means the password was accepted.
    jint rc = ZPDSVerifyObjectPassword(contextOf(context), static_cast<uint32_t>(optionsFlag), objectName, password);
    password.wipe();
    return rc;
}

// Authentication state ---------------------------------------------------------------------------

JKRP_NATIVE(jint, ClxJNI, ZPDSCanDSAuthenticate)(JNIEnv* env, jclass, jint, jint context) {
    CLIENT_GATE_OR_RETURN(env);
    // The answer is the client's code itself, not a Java boolean, so 0 is the positive result.
    return callWithContext<ZPDSCanDSAuthenticate>(context);
}

JKRP_NATIVE(jint, ClxJNI, ZPDSSpecialIsDSAuthenticated)(JNIEnv* env, jclass, jint, jint context) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithContext<ZPDSCanDSAuthenticate>(context);
}

JKRP_NATIVE(jint, ClxJNI, ZPDSAuthenticateConn)(JNIEnv* env, jclass, jint, jint context, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    // Ties the two handle kinds together: the context goes through contextOf, the connection is a
    // plain cast. Swapping the two Java ints would still compile.
    return ZPDSAuthenticateConn(contextOf(context), static_cast<ZPCONN>(conn));
}

JKRP_NATIVE(jint, ClxJNI, ZPDSGetServerDN)(JNIEnv* env, jclass, jint, jint context, jint conn, jobject serverName) {
    CLIENT_GATE_OR_RETURN(env);
    zpunicode serverDN[ZP_DS_NAME_UNITS] = {};
    jint rc = ZPDSGetServerDN(contextOf(context), static_cast<ZPCONN>(conn), serverDN);
    if (rc != 0) return rc;
    return Outputs(env).appendUnicode(serverName, serverDN, ZP_DS_NAME_UNITS).result();
}

// The client's first value goes to the second holder and its second to the first.
JKRP_NATIVE(jint, ClxJNI, ZPDSGetDSVerInfo)(JNIEnv* env, jclass, jint conn, jobject first, jobject second,
                                            jobject third) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t value1 = 0, value2 = 0, value3 = 0;
    // The two null pointers are values not asked for. The third value is therefore the client's
    // fourth output, not its third.
    jint rc = ZPDSGetDSVerInfo(static_cast<ZPCONN>(conn), &value1, &value2, nullptr, &value3, nullptr);
    if (rc != 0) return rc;
    // If the client gives 10, 20 and 30, first receives 20, second 10 and third 30.
    return Outputs(env)
        .setOptionalInt(second, static_cast<jint>(value1))
        .setOptionalInt(first, static_cast<jint>(value2))
        .setOptionalInt(third, static_cast<jint>(value3))
        .result();
}

// Makes no client call and reads none of its arguments, so calling it has no effect beyond
// returning 0.
JKRP_NATIVE(jint, ClxJNI, shutDownThreadGroup)(JNIEnv*, jclass, jint) { return 0; }
