// Search filters: a cursor from the client, tokens added to it, and the filter put into a
// request buffer. The client takes the cursor over when the filter goes into the buffer.
#include <cstdio>

#include "arbor.h"
#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_buffers.h"
#include "dir_values.h"
#include "frame.h"
#include "handles.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

// The client has no call that frees a cursor before it goes into a buffer: the holder is checked
// before one is made.
JKRP_NATIVE(jint, NetJNI, ZPDSAllocFilter)(JNIEnv* env, jclass, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setInt(holder).result()) return rc;
    ZPDSFILTER cursor = nullptr;
    jint rc = ZPDSAllocFilter(&cursor);
    if (rc != 0) return rc;
    jint handle = handleFor(cursor, HandleKind::FilterCursor);
    if (handle == -1) {
        throwOutOfMemory(env, "NetJNI.ZPDSAllocFilter");
        return kJavaFailure;
    }
    // A handle that cannot reach Java names nothing anyone can use: it is not kept.
    jint written = Outputs(env).setInt(holder, handle).result();
    if (written != 0) releaseHandle(handle, HandleKind::FilterCursor);
    return written;
}

// The token value is a native memory block (a value record or a name) or 0. The client reads
// a value token's record and an attribute name token's string: each must lie inside its block.
JKRP_NATIVE(jint, NetJNI, ZPDSAddFilterToken)(JNIEnv* env, jclass, jint cursor, jint token, jint value, jint syntax) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<void*> c = addressArg(env, cursor, HandleKind::FilterCursor);
    if (!c) return kJavaFailure;
    auto kind = static_cast<uint32_t>(token);
    std::optional<void*> v = kind == ZP_DS_FILTER_TOKEN_VALUE ? valueBlockArg(env, value, static_cast<uint32_t>(syntax))
                             : kind == ZP_DS_FILTER_TOKEN_ATTR_NAME
                                 ? valueBlockArg(env, value, ZP_SYNTAX_CASE_IGNORE_STRING)
                                 : blockWithRoom(env, value, 0);
    if (!v) return kJavaFailure;
    return ZPDSAddFilterToken(*c, static_cast<uint32_t>(token), *v, static_cast<uint32_t>(syntax));
}

// Java cannot name a routine for the client to call: 0 passes none, and any other value is
// refused. The token values stay the caller's native memory.
JKRP_NATIVE(jint, NetJNI, ZPDSPutFilter)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint cursor,
                                         jint freeValue) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    std::optional<void*> c = addressArg(env, cursor, HandleKind::FilterCursor);
    if (!c) return kJavaFailure;
    if (freeValue != 0) {
        return throwIllegalArgument(env, "value-release routine %d is not one the library provides",
                                    static_cast<int>(freeValue));
    }
    jint rc = ZPDSPutFilter(contextOf(context), *b, *c, nullptr);
    if (rc == 0) releaseHandle(cursor, HandleKind::FilterCursor);
    return rc;
}
