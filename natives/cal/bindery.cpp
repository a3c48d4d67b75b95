// Bindery objects, properties, property values and sets, and the enumeration of object names.
#include <algorithm>
#include <cstring>

#include "cal.h"
#include "frame.h"
#include "native.h"
#include "svc_bindery.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

using Name = BinderyName;

// All bits set. A Java holder that contains -1 carries the same bits, so a caller with a holder
// starts a scan by setting it to -1.
constexpr uint32_t kScanStart = 0xFFFFFFFF;
// Largest name buffer handed to the client; a bigger size from Java is cut to it (the client
// reports the size it needs when that is not enough).
constexpr jint kMaxNamesBuffer = 0x10000;

// The start value of a scan: the holder's intValue, or kScanStart without a holder.
std::optional<uint32_t> scanPosition(JNIEnv* env, jobject holder) {
    // Without a holder the new position is not kept between calls, so each such call scans from
    // the start again.
    if (holder == nullptr) return kScanStart;
    // Every 32-bit value is a possible position, so a failed read is reported as nullopt rather
    // than as a special number. Callers must test for it before they use the position.
    std::optional<jint> value = getInt(env, holder, "intValue");
    if (!value) return std::nullopt;
    return u32(*value);
}

// Calls with (conn, name, type, property, ...rest) after both names converted.
template <class Client, class... Rest>
jint callWithPropertyNames(JNIEnv* env, Client client, jint conn, jstring jname, jint type, jstring jproperty,
                           Rest... rest) {
    // The converted text lives in these two locals, so the pointers handed to the client stay
    // valid until its call has returned.
    Name name(env, jname);
    Name property(env, jproperty);
    // A conversion's nonzero code becomes the native's result, and the client is then not called
    // at all.
    if (jint rc = convertAll(name, property)) return rc;
    // Only conn and type are cast here. The values in rest go on exactly as given, in order, so
    // callers apply u32 to flags and security first and list them in the order of the client's own
    // parameters.
    return client(static_cast<ZPCONN>(conn), name, u32(type), property, rest...);
}

// The set natives: (conn, name, type, property, member name, member type).
template <class Client>
jint callWithMemberNames(JNIEnv* env, Client client, jint conn, jstring jname, jint type, jstring jproperty,
                         jstring jmember, jint memberType) {
    // Two types travel through this call: type belongs to the object that owns the property,
    // memberType to the member. Both are plain jints, so the compiler does not notice if they are
    // swapped.
    Name name(env, jname);
    Name property(env, jproperty);
    Name member(env, jmember);
    if (jint rc = convertAll(name, property, member)) return rc;
    return client(static_cast<ZPCONN>(conn), name, u32(type), property, member, u32(memberType));
}

}  // namespace

// The bindery as a whole ------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPOpenBindery)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPOpenBindery(static_cast<ZPCONN>(conn));
}

JKRP_NATIVE(jint, CalJNI, ZPCloseBindery)(JNIEnv* env, jclass, jint conn) {
    CLIENT_GATE_OR_RETURN(env);
    return ZPCloseBindery(static_cast<ZPCONN>(conn));
}

// Both holders are optional, so a caller can ask for the level or the object ID alone.
JKRP_NATIVE(jint, CalJNI, ZPGetBinderyAccessLevel)(JNIEnv* env, jclass, jint conn, jobject accessLevel,
                                                   jobject objectId) {
    CLIENT_GATE_OR_RETURN(env);
    uint8_t level = 0;
    uint32_t id = 0;
    // The client writes into locals, and the Java holders are touched only once the code is 0. A
    // failed call therefore leaves them as they were.
    jint rc = ZPGetBinderyAccessLevel(static_cast<ZPCONN>(conn), &level, &id);
    if (rc != 0) return rc;
    // IDs are unsigned in the client and signed in Java, with the same bits. ID 0x80000001 shows
    // up in Java as -2147483647, and u32 turns it back when it is passed to a later call.
    return Outputs(env).setOptionalInt(accessLevel, level).setOptionalInt(objectId, static_cast<jint>(id)).result();
}

// Objects -----------------------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPCreateObject)(JNIEnv* env, jclass, jint conn, jstring jname, jint type, jint flags,
                                          jint security) {
    CLIENT_GATE_OR_RETURN(env);
    Name name(env, jname);
    if (jint rc = name.convert()) return rc;
    return ZPCreateObject(static_cast<ZPCONN>(conn), name, u32(type), u32(flags), u32(security));
}

// The type is part of what identifies the object, so name and type go to the client together.
JKRP_NATIVE(jint, CalJNI, ZPDeleteObject)(JNIEnv* env, jclass, jint conn, jstring jname, jint type) {
    CLIENT_GATE_OR_RETURN(env);
    Name name(env, jname);
    if (jint rc = name.convert()) return rc;
    return ZPDeleteObject(static_cast<ZPCONN>(conn), name, u32(type));
}

JKRP_NATIVE(jint, CalJNI, ZPRenameObject)(JNIEnv* env, jclass, jint conn, jstring joldName, jstring jnewName,
                                          jint type) {
    CLIENT_GATE_OR_RETURN(env);
    Name oldName(env, joldName);
    Name newName(env, jnewName);
    if (jint rc = convertAll(oldName, newName)) return rc;
    // One type serves both names, so this call changes the name only and cannot move an object to
    // another type.
    return ZPRenameObject(static_cast<ZPCONN>(conn), oldName, newName, u32(type));
}

JKRP_NATIVE(jint, CalJNI, ZPChangeObjectSecurity)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                                  jint security) {
    CLIENT_GATE_OR_RETURN(env);
    Name name(env, jname);
    if (jint rc = name.convert()) return rc;
    return ZPChangeObjectSecurity(static_cast<ZPCONN>(conn), name, u32(type), u32(security));
}

// The password converts as general text into a 129-byte buffer, wiped when the call returns.
JKRP_NATIVE(jint, CalJNI, ZPDisallowObjectPassword)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                                    jstring jpassword) {
    CLIENT_GATE_OR_RETURN(env);
    Name name(env, jname);
    LocalText<ZP_BINDERY_PASSWORD_SIZE, TextKind::GeneralSecret> password(env, jpassword);
    if (jint rc = convertAll(name, password)) return rc;
    return ZPDisallowObjectPassword(static_cast<ZPCONN>(conn), name, u32(type), password);
}

JKRP_NATIVE(jint, CalJNI, ZPGetObjectID)(JNIEnv* env, jclass, jint conn, jstring jname, jint type, jobject objectId) {
    CLIENT_GATE_OR_RETURN(env);
    // The ID is the only thing this native produces, so its holder is required and is checked
    // before any conversion or client call.
    if (jint rc = requireObject(env, objectId, "object ID holder")) return rc;
    Name name(env, jname);
    if (jint rc = name.convert()) return rc;
    uint32_t id = 0;
    jint rc = ZPGetObjectID(static_cast<ZPCONN>(conn), name, u32(type), &id);
    // The client has finished with the name by now. It is released before the code is tested, so
    // the failure path and the success path both pass through here.
    name.releaseChars();
    if (rc != 0) return rc;
    return Outputs(env).setInt(objectId, static_cast<jint>(id)).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetObjectName)(JNIEnv* env, jclass, jint conn, jint objectId, jobject objectName,
                                           jobject objectType) {
    CLIENT_GATE_OR_RETURN(env);
    char name[ZP_BINDERY_NAME_SIZE] = {};
    uint16_t type = 0;
    jint rc = ZPGetObjectName(static_cast<ZPCONN>(conn), u32(objectId), name, &type);
    if (rc != 0) return rc;
    Outputs out(env);
    if (objectName != nullptr) out.appendLocal(objectName, name, sizeof name);
    return out.setOptionalInt(objectType, type).result();
}

JKRP_NATIVE(jint, CalJNI, ZPGetObjectDiskSpaceLeft)(JNIEnv* env, jclass, jint conn, jint objectId, jobject blocksLeft,
                                                    jobject blocksInUse, jobject restricted) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t left = 0, inUse = 0;
    uint8_t limited = 0;
    jint rc = ZPGetObjectDiskSpaceLeft(static_cast<ZPCONN>(conn), u32(objectId), &left, &inUse, &limited);
    if (rc != 0) return rc;
    // The restricted holder gets the client's byte as it is, not reduced to 0 or 1, so Java should
    // compare it with 0.
    return Outputs(env)
        .setOptionalInt(blocksLeft, static_cast<jint>(left))
        .setOptionalInt(blocksInUse, static_cast<jint>(inUse))
        .setOptionalInt(restricted, limited)
        .result();
}

// The object ID is read before the name converts.
JKRP_NATIVE(jint, CalJNI, ZPScanObject)(JNIEnv* env, jclass, jint conn, jstring jsearchName, jint searchType,
                                        jobject objectId, jobject objectName, jobject objectType, jobject objectFlags,
                                        jobject objectSecurity, jobject hasProperties) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<uint32_t> id = scanPosition(env, objectId);
    if (!id) return kJavaFailure;
    Name searchName(env, jsearchName);
    if (jint rc = searchName.convert()) return rc;
    char name[ZP_BINDERY_NAME_SIZE] = {};
    uint16_t type = 0;
    uint8_t flags = 0, security = 0, properties = 0;
    jint rc = ZPScanObject(static_cast<ZPCONN>(conn), searchName, u32(searchType), &*id, name, &type, &flags, &security,
                           &properties);
    searchName.releaseChars();
    if (rc != 0) return rc;
    Outputs out(env);
    out.setOptionalInt(objectId, static_cast<jint>(*id));
    if (objectName != nullptr) out.appendLocal(objectName, name, sizeof name);
    return out.setOptionalInt(objectType, type)
        .setOptionalInt(objectFlags, flags)
        .setOptionalInt(objectSecurity, security)
        .setOptionalInt(hasProperties, properties)
        .result();
}

// Object name enumeration ---------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPGetObjectNamesBeginA)(JNIEnv* env, jclass, jint conn, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    // The holder is tried out before the enumeration is opened. If the handle could not be stored
    // afterwards, Java would have nothing to pass to ZPGetObjectNamesEndA and the enumeration
    // would stay open.
    if (jint rc = OutputsReady(env).setInt(handle).result()) return rc;
    ZPOBJNAMESHANDLE names = 0;
    jint rc = ZPGetObjectNamesBeginA(static_cast<ZPCONN>(conn), &names);
    if (rc != 0) return rc;
    return Outputs(env).setInt(handle, static_cast<jint>(names)).result();
}

// The size from Java is kept within 0 and kMaxNamesBuffer; the buffer has one byte more than the
// client is told, so its reply is always terminated. The name converts from the code page like
// every other local string.
JKRP_NATIVE(jint, CalJNI, ZPGetObjectNamesNextA)(JNIEnv* env, jclass, jobject handle, jobject size, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<jint> names = getInt(env, handle, "intValue");
    if (!names) return kJavaFailure;
    std::optional<jint> requested = getInt(env, size, "intValue");
    if (!requested) return kJavaFailure;
    if (jint rc = requireObject(env, name, "name buffer")) return rc;
    uint32_t given = u32(std::clamp<jint>(*requested, 0, kMaxNamesBuffer));
    HeapBuffer buffer(size_t{given} + 1);
    if (!buffer) {
        throwOutOfMemory(env, "ZPGetObjectNamesNextA name buffer");
        return kJavaFailure;
    }
    char* text = reinterpret_cast<char*>(buffer.get());
    uint32_t inOut = given;
    jint rc = ZPGetObjectNamesNextA(u32(*names), &inOut, text);
    if (rc == ZP_ERR_NAMES_BUFFER_TOO_SMALL) return Outputs(env).setInt(size, static_cast<jint>(inOut)).result(rc);
    if (rc != 0) return rc;
    return Outputs(env).replaceLocal(name, text, size_t{given} + 1).result();
}

// The holder is not reset. It still contains the old handle afterwards, and the caller must not
// use that for another ZPGetObjectNamesNextA.
JKRP_NATIVE(jint, CalJNI, ZPGetObjectNamesEndA)(JNIEnv* env, jclass, jobject handle) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<jint> names = getInt(env, handle, "intValue");
    if (!names) return kJavaFailure;
    return ZPGetObjectNamesEndA(u32(*names));
}

// Properties --------------------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPCreateProperty)(JNIEnv* env, jclass, jint conn, jstring jname, jint type, jstring jproperty,
                                            jint flags, jint security) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithPropertyNames(env, ZPCreateProperty, conn, jname, type, jproperty, u32(flags), u32(security));
}

JKRP_NATIVE(jint, CalJNI, ZPDeleteProperty)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                            jstring jproperty) {
    CLIENT_GATE_OR_RETURN(env);
    // Nothing follows the property name here, so the helper's rest is empty and the client gets
    // just the four leading arguments.
    return callWithPropertyNames(env, ZPDeleteProperty, conn, jname, type, jproperty);
}

JKRP_NATIVE(jint, CalJNI, ZPChangePropertySecurity)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                                    jstring jproperty, jint security) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithPropertyNames(env, ZPChangePropertySecurity, conn, jname, type, jproperty, u32(security));
}

// The names convert before the iteration handle is read; the more-properties flag reaches its
// holder whatever the code.
JKRP_NATIVE(jint, CalJNI, ZPScanProperty)(JNIEnv* env, jclass, jint conn, jstring jname, jint type, jstring jpattern,
                                          jobject iterHandle, jobject propertyName, jobject propertyFlags,
                                          jobject propertySecurity, jobject valueAvailable, jobject moreProperties) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireObject(env, moreProperties, "more-properties holder")) return rc;
    Name name(env, jname);
    Name pattern(env, jpattern);
    if (jint rc = convertAll(name, pattern)) return rc;
    std::optional<uint32_t> position = scanPosition(env, iterHandle);
    if (!position) return kJavaFailure;
    char found[ZP_BINDERY_NAME_SIZE] = {};
    uint8_t flags = 0, security = 0, available = 0, more = 0;
    jint rc = ZPScanProperty(static_cast<ZPCONN>(conn), name, u32(type), pattern, &*position, found, &flags, &security,
                             &available, &more);
    name.releaseChars();
    pattern.releaseChars();
    Outputs out(env);
    out.setInt(moreProperties, more);
    if (rc != 0) return out.result(rc);
    out.setOptionalInt(iterHandle, static_cast<jint>(*position));
    if (propertyName != nullptr) out.appendLocal(propertyName, found, sizeof found);
    return out.setOptionalInt(propertyFlags, flags)
        .setOptionalInt(propertySecurity, security)
        .setOptionalInt(valueAvailable, available)
        .result();
}

// Property values: one segment per call ------------------------------------------------------

// The names converted and a copy of the array with room for one whole segment (the client reads
// or writes exactly ZP_PROPERTY_SEGMENT_SIZE bytes, whatever the array's length; zero beyond a
// shorter array); `call` gets (name, property, segment). With copyBack the array's bytes of the
// copy return to it whatever the code.
namespace {

// The pointers given to call belong to locals of this function. They are valid only while call
// runs and must not be kept.
template <class Call>
jint callWithSegment(JNIEnv* env, jstring jname, jstring jproperty, jbyteArray data, bool copyBack, Call call) {
    if (jint rc = requireObject(env, data, "segment data")) return rc;
    Name name(env, jname);
    Name property(env, jproperty);
    if (jint rc = convertAll(name, property)) return rc;
    // Reading copies back, so the client's bytes reach Java. Writing discards the copy, so the
    // caller's array is not rewritten by a call that only reads it.
    ByteElements segment(env, data, copyBack ? Release::CopyBack : Release::Discard, ZP_PROPERTY_SEGMENT_SIZE);
    if (!segment.taken()) return kJavaFailure;
    return call(name.get(), property.get(), segment.bytes());
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPReadPropertyValue)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                               jstring jproperty, jint segmentNumber, jbyteArray segmentData,
                                               jobject moreSegments, jobject propertyFlags) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireObject(env, moreSegments, "more-segments holder")) return rc;
    uint8_t more = 0, flags = 0;
    // The lambda captures by reference and runs before the helper returns, so more and flags are
    // filled in when the next line tests the code.
    jint rc =
        callWithSegment(env, jname, jproperty, segmentData, true, [&](char* name, char* property, uint8_t* segment) {
            return ZPReadPropertyValue(static_cast<ZPCONN>(conn), name, u32(type), property, u32(segmentNumber),
                                       segment, &more, &flags);
        });
    // The array may already have new bytes in it at this point even though the call failed. The
    // two holders are still unchanged, so Java should go by the code and not by the array.
    if (rc != 0) return rc;
    return Outputs(env).setInt(moreSegments, more).setOptionalInt(propertyFlags, flags).result();
}

// The more flag goes to the client as 255 or 0.
JKRP_NATIVE(jint, CalJNI, ZPWritePropertyValue)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                                jstring jproperty, jint segmentNumber, jbyteArray segmentData,
                                                jboolean moreSegments) {
    CLIENT_GATE_OR_RETURN(env);
    uint8_t more = moreSegments != 0 ? 255 : 0;
    // An array shorter than a segment is written with zeros after its end, so the client's whole
    // segment is replaced and not just its first bytes.
    return callWithSegment(env, jname, jproperty, segmentData, false,
                           [&](char* name, char* property, uint8_t* segment) {
                               return ZPWritePropertyValue(static_cast<ZPCONN>(conn), name, u32(type), property,
                                                           u32(segmentNumber), segment, more);
                           });
}

// Sets --------------------------------------------------------------------------------------------

JKRP_NATIVE(jint, CalJNI, ZPAddObjectToSet)(JNIEnv* env, jclass, jint conn, jstring jname, jint type, jstring jproperty,
                                            jstring jmember, jint memberType) {
    // The gate comes first here as in the other natives, because the helper does not enter it and
    // goes straight on to conversions and the client call.
    CLIENT_GATE_OR_RETURN(env);
    return callWithMemberNames(env, ZPAddObjectToSet, conn, jname, type, jproperty, jmember, memberType);
}

JKRP_NATIVE(jint, CalJNI, ZPDeleteObjectFromSet)(JNIEnv* env, jclass, jint conn, jstring jname, jint type,
                                                 jstring jproperty, jstring jmember, jint memberType) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithMemberNames(env, ZPDeleteObjectFromSet, conn, jname, type, jproperty, jmember, memberType);
}

// There is no holder for the answer. The client's code is the whole result, so Java has to tell
// from it whether the object is a member.
JKRP_NATIVE(jint, CalJNI, ZPIsObjectInSet)(JNIEnv* env, jclass, jint conn, jstring jname, jint type, jstring jproperty,
                                           jstring jmember, jint memberType) {
    CLIENT_GATE_OR_RETURN(env);
    return callWithMemberNames(env, ZPIsObjectInSet, conn, jname, type, jproperty, jmember, memberType);
}
