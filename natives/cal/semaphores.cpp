// The server's named counting semaphores: open (create), examine, wait, signal, close.
// Values are 16-bit signed (negative values stay negative), open counts 16-bit unsigned.
#include "cal.h"
#include "native.h"
#include "svc_semaphores.h"

using namespace jkrp;
using namespace jkrp::cal;

JKRP_NATIVE(jint, CalJNI, ZPOpenSemaphore)(JNIEnv* env, jclass, jint conn, jstring name, jint initialValue,
                                           jintArray handle, jintArray openCount) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setOptionalFirstInt(handle).setOptionalFirstInt(openCount).result()) return rc;
    LocalText<ZP_SEMAPHORE_NAME_SIZE> text(env, name);
    if (jint rc = text.convert()) return rc;
    ZPSEMHANDLE semaphore = 0;
    uint16_t count = 0;
    jint rc = ZPOpenSemaphore(static_cast<ZPCONN>(conn), text, initialValue, &semaphore, &count);
    if (rc != 0) return rc;
    return Outputs(env)
        .setOptionalFirstInt(handle, static_cast<jint>(semaphore))
        .setOptionalFirstInt(openCount, count)
        .result();
}

JKRP_NATIVE(jint, CalJNI, ZPExamineSemaphore)(JNIEnv* env, jclass, jint conn, jint handle, jintArray value,
                                              jintArray openCount) {
    CLIENT_GATE_OR_RETURN(env);
    int16_t current = 0;
    uint16_t count = 0;
    jint rc = ZPExamineSemaphore(static_cast<ZPCONN>(conn), static_cast<ZPSEMHANDLE>(handle), &current, &count);
    if (rc != 0) return rc;
    return Outputs(env).setOptionalFirstInt(value, current).setOptionalFirstInt(openCount, count).result();
}

JKRP_NATIVE(jint, CalJNI, ZPWaitOnSemaphore)(JNIEnv* env, jclass, jint conn, jint handle, jint timeout) {
    CLIENT_GATE_OR_RETURN(env);
    // The timeout is handed on as unsigned, so a negative value turns into a very long one: -1
    // becomes 4294967295.
    return ZPWaitOnSemaphore(static_cast<ZPCONN>(conn), static_cast<ZPSEMHANDLE>(handle),
                             static_cast<uint32_t>(timeout));
}

JKRP_NATIVE(jint, CalJNI, ZPSignalSemaphore)(JNIEnv* env, jclass, jint conn, jint handle) {
    CLIENT_GATE_OR_RETURN(env);
    // The handle is the int that ZPOpenSemaphore stored. The cast restores the client's type, so a
    // handle that looks negative in Java still works.
    return ZPSignalSemaphore(static_cast<ZPCONN>(conn), static_cast<ZPSEMHANDLE>(handle));
}

JKRP_NATIVE(jint, CalJNI, ZPCloseSemaphore)(JNIEnv* env, jclass, jint conn, jint handle) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPCloseSemaphore(static_cast<ZPCONN>(conn), static_cast<ZPSEMHANDLE>(handle));
}
