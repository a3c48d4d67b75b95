// Directory names: the four transformations, resolving a name, attribute syntaxes, the
// directory client's version and a file server's time.
#include "arbor.h"
#include "dir_context.h"
#include "dir_names.h"
#include "frame.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

// A name in, the same capacity out, the result appended to the StringBuffer.
template <size_t Units, class Call>
jint transformName(JNIEnv* env, Call* call, jint context, jstring name, jobject result) {
    // A null name ends the call here, before anything is converted and before the client is
    // reached.
    if (jint rc = requireStrings(env, {name})) return rc;
    DirName<Units> input(env, name);
    // Zeroed, so the buffer reads as an empty name if the client reports 0 without writing to it.
    // Units sizes the input and this buffer alike, so a caller picks one capacity for both
    // directions.
    zpunicode output[Units] = {};
    jint rc = call(contextOf(context), input, output);
    if (rc != 0) return rc;
    // Units also bounds the append. A failure to reach the StringBuffer comes back through
    // result() in place of the client's 0.
    return Outputs(env).appendUnicode(result, output, Units).result();
}

}  // namespace

JKRP_NATIVE(jint, NetJNI, ZPDSAbbreviateName)(JNIEnv* env, jclass, jint, jint context, jstring name,
                                              jobject abbreviated) {
    CLIENT_GATE_OR_RETURN(env);
    return transformName<ZP_DS_RELATIVE_NAME_UNITS>(env, ZPDSAbbreviateName, context, name, abbreviated);
}

JKRP_NATIVE(jint, NetJNI, ZPDSCanonicalizeName)(JNIEnv* env, jclass, jint, jint context, jstring name,
                                                jobject canonical) {
    CLIENT_GATE_OR_RETURN(env);
    return transformName<ZP_DS_NAME_UNITS>(env, ZPDSCanonicalizeName, context, name, canonical);
}

JKRP_NATIVE(jint, NetJNI, ZPDSRemoveAllTypes)(JNIEnv* env, jclass, jint, jint context, jstring name, jobject typeless) {
    CLIENT_GATE_OR_RETURN(env);
    return transformName<ZP_DS_NAME_UNITS>(env, ZPDSRemoveAllTypes, context, name, typeless);
}

JKRP_NATIVE(jint, NetJNI, ZPDSReplaceAttrNameAbbrev)(JNIEnv* env, jclass, jint, jint context, jstring text,
                                                     jobject replaced) {
    CLIENT_GATE_OR_RETURN(env);
    return transformName<ZP_DS_RELATIVE_NAME_UNITS>(env, ZPDSReplaceAttrNameAbbrev, context, text, replaced);
}

// Both outputs are always the client's to write; each reaches Java only through a holder given.
// The client may open a connection to the server that holds the object: the holders are checked
// before it can.
JKRP_NATIVE(jint, NetJNI, ZPDSResolveName)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                           jobject connection, jobject objectId) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {objectName})) return rc;
    // This chain mirrors the Outputs chain at the end. An output added there needs its check here
    // as well, or the call could open a connection and then fail to report it.
    if (jint rc = OutputsReady(env).setOptionalInt(connection).setOptionalInt(objectId).result()) return rc;
    RelativeName name(env, objectName);
    ZPCONN conn = 0;
    uint32_t id = 0;
    jint rc = ZPDSResolveName(contextOf(context), name, &conn, &id);
    // On failure both holders keep what Java put in them.
    if (rc != 0) return rc;
    return Outputs(env)
        .setOptionalInt(connection, static_cast<jint>(conn))
        .setOptionalInt(objectId, static_cast<jint>(id))
        .result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetSyntaxID)(JNIEnv* env, jclass, jint, jint context, jstring attrName,
                                           jobject syntaxId) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {attrName})) return rc;
    SchemaName name(env, attrName);
    uint32_t syntax = 0;
    jint rc = ZPDSGetSyntaxID(contextOf(context), name, &syntax);
    if (rc != 0) return rc;
    // Here the holder is required, and it is first used after the client has answered. That order
    // costs nothing, because the lookup hands back a plain number and no handle that Java would
    // have to close.
    return Outputs(env).setInt(syntaxId, static_cast<jint>(syntax)).result();
}

// The client's result is not examined: the bytes start at 0, so a failed call reports 0.0.0.0.
JKRP_NATIVE(jint, NetJNI, ZPGetZPNetVersion)(JNIEnv* env, jclass, jobject major, jobject minor, jobject revision,
                                             jobject fourth) {
    CLIENT_GATE_OR_RETURN(env);
    uint8_t v[4] = {};
    ZPGetZPNetVersion(&v[0], &v[1], &v[2], &v[3]);
    // Each byte widens to an int from 0 to 255, so a version part of 200 arrives as 200 and not as
    // a negative number.
    return Outputs(env).setInt(major, v[0]).setInt(minor, v[1]).setInt(revision, v[2]).setInt(fourth, v[3]).result();
}

JKRP_NATIVE(jint, NetJNI, ZPGetFileServerUTCTime)(JNIEnv* env, jclass, jint connection, jobject time) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t seconds = 0;
    jint rc = ZPGetFileServerUTCTime(static_cast<ZPCONN>(connection), &seconds);
    if (rc != 0) return rc;
    // The unsigned seconds keep their bits in a signed int: 2147483648 reaches Java as
    // -2147483648, so Java has to read the value as unsigned.
    return Outputs(env).setInt(time, static_cast<jint>(seconds)).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSReadSyntaxes)(JNIEnv* env, jclass, jint, jint context, jint infoType, jint allSyntaxes,
                                            jint syntaxNames, jobject iterationHandle, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    // The holder is read before the buffers are resolved, so a bad holder ends the call before the
    // client sees anything.
    IterationHolder iteration(env, iterationHandle);
    if (!iteration.ok()) return kJavaFailure;
    std::optional<ZPDSBUF> names = bufferArg(env, syntaxNames);
    if (!names) return kJavaFailure;
    std::optional<ZPDSBUF> out = bufferArg(env, reply);
    if (!out) return kJavaFailure;
    jint rc = ZPDSReadSyntaxes(contextOf(context), static_cast<uint32_t>(infoType), static_cast<uint32_t>(allSyntaxes),
                               *names, iteration.get(), *out);
    // finish runs for a failed call too, since it needs the result to settle what the holder
    // receives. If the holder cannot be written, that failure replaces the client's result.
    return iteration.finish(rc) ? rc : kJavaFailure;
}
