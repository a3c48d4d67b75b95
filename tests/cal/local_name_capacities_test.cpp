// Every CalJNI and ClxJNI native that converts a name or password into a fixed local buffer,
// probed at its size: capacity - 1 characters arrive whole, capacity characters lose the last,
// and a double-byte character that would end past the buffer is left out whole. Directory names
// of the connection natives go into Unicode buffers and are probed by units.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "conn_connections.h"
#include "dir_context.h"
#include "jvm.h"
#include "svc_bindery.h"
#include "svc_connection.h"
#include "svc_ea.h"
#include "svc_entries.h"
#include "svc_paths.h"
#include "svc_queues.h"
#include "svc_salvage.h"
#include "svc_semaphores.h"
#include "svc_server.h"
#include "svc_trustees.h"
#include "svc_volumes.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

using Names = std::array<jstring, 3>;

// Sends names of chosen lengths through the JNI natives and checks how much of each reaches the
// simulated client past the native's local buffer. probes() builds the table, one Probe for one
// String argument of a native, and the test runs three texts through every entry. A round clears
// the recorded calls, scripts the client with answer, runs call and then reads the received name
// with got or gotUnits. The order matters: the script must be in place before the native runs, and
// the name read back must come from the same round.
struct Probe {
    const char* native;
    // An index into Names, not a position in either argument list. For ZPAddObjectToSet the
    // Strings 0, 1 and 2 arrive as client arguments 1, 3 and 4.
    int name;         // which String of the Java call
    // A capacity of 49 leaves room for 48 bytes of text. A double-byte character uses two of those
    // bytes, and a surrogate pair uses two units of a Unicode buffer.
    size_t capacity;  // bytes of a local buffer (terminator included), or units of a Unicode one
    // Selects the reader the test calls, so it must agree with the one that is set: got when
    // false, gotUnits when true. Calling the empty std::function would throw
    // std::bad_function_call.
    bool unicode;
    // Run again in every round, because several probes share one client function and may script it
    // differently.
    std::function<void()> answer;      // the client answers without the world
    // Meaningful only after call has run, since it returns what the client was handed during that
    // call.
    std::function<std::string()> got;  // local bytes the client received
    std::function<std::u16string()> gotUnits;
    // Creates its holders, arrays and records when it is invoked, not when the table is built, so
    // each round passes new objects.
    std::function<jint(const Names&)> call;
};

// The result every probed client is scripted to give. A native that returns it has reached the
// client and passed its code on unchanged; one that stopped earlier with a code of its own fails
// the comparison.
constexpr ZPRESULT kAnswer = -9;

// Builds a probe for a buffer of code page bytes. clientArg counts the client's arguments from 0:
// a name that follows the connection is 1, while ZPCSetPrefServerName takes its name as argument
// 0. The client may be another function than the one the native is named after, as with
// ZPGetDirSpaceInfo, which is watched at ZPAllocTempNSDirHandle.
template <class F>
Probe local(const char* native, F* client, int name, size_t clientArg, size_t capacity,
            std::function<jint(const Names&)> call) {
    // The values follow the member order of Probe, so a member added there must be added here too.
    // The lambdas copy the function pointer and the index because they run after this function has
    // returned.
    return {native,
            name,
            capacity,
            false,
            [client] { zpsim::returns(client, kAnswer); },
            [client, clientArg] { return zpsim::lastCall(client).s(clientArg); },
            nullptr,
            std::move(call)};
}

// Builds a probe for a buffer of UTF-16 units. It reads the argument with u() instead of s() and
// leaves got empty, so a capacity of 257 here means 256 units of text, whatever the code page.
template <class F>
Probe units(const char* native, F* client, int name, size_t clientArg, size_t capacity,
            std::function<jint(const Names&)> call) {
    return {native,
            name,
            capacity,
            true,
            [client] { zpsim::returns(client, kAnswer); },
            nullptr,
            [client, clientArg] { return zpsim::lastCall(client).u(clientArg); },
            std::move(call)};
}

// The parameters are deduced at the call site, so a nullptr or a false reaches jt::call with its
// own type instead of being turned into a jint first.
jint cal(jt::CalName native, auto... args) { return jt::call<jint>(jt::kCal, native, args...); }
jint clx(jt::ClxName native, auto... args) { return jt::call<jint>(jt::kClx, native, args...); }
// std::array is indexed by size_t, hence the cast. The index must be 0, 1 or 2, since operator[]
// does not check it.
jstring n(const Names& s, int i) { return s[static_cast<size_t>(i)]; }
// Makes a new output holder for each call, preset to -1, so that nothing written in an earlier
// round is passed in again.
jobject holder() { return jt::intHolder(-1); }

// Hands the new name from the scripted ZPRecoverDeletedFile to the probe's got without a capture
// in either lambda. The text persists between rounds, so it is current only once the client has
// been called in the running round.
std::string& recoveredName() {
    static std::string name;
    return name;
}

// A native with two or three names has one probe for each of them, and the calls differ only in
// which name is long. A new entry needs the position in the client's argument list, which may
// differ from the Java one: the path of ZPOpenCreateNSEntry is argument 2 in Java and argument 3
// at the client. eaHandle must stay allocated until the last probe has run, because the lambdas
// keep its value.
std::vector<Probe> probes(jint eaHandle) {
    // Plain numbers rather than objects opened in the simulator, which is enough because the
    // scripted clients answer for them. The lambdas below use [=] and not references, since they
    // run after this function has returned.
    const jint conn = 5, ctx = 6, user = 1;
    // A lambda rather than one shared array, so that each property value call creates its own 128
    // bytes in the round that uses them.
    auto segment = [] { return jt::byteArray(std::vector<uint8_t>(128)); };
    return {
        // The bindery: every name 49 bytes, the password to disallow 129.
        local("ZPCreateObject", ZPCreateObject, 0, 1, 49,
              [=](const Names& s) { return cal("ZPCreateObject", conn, n(s, 0), user, 0, 0x31); }),
        local("ZPDeleteObject", ZPDeleteObject, 0, 1, 49,
              [=](const Names& s) { return cal("ZPDeleteObject", conn, n(s, 0), user); }),
        local("ZPRenameObject", ZPRenameObject, 0, 1, 49,
              [=](const Names& s) { return cal("ZPRenameObject", conn, n(s, 0), n(s, 1), user); }),
        local("ZPRenameObject", ZPRenameObject, 1, 2, 49,
              [=](const Names& s) { return cal("ZPRenameObject", conn, n(s, 0), n(s, 1), user); }),
        local("ZPChangeObjectSecurity", ZPChangeObjectSecurity, 0, 1, 49,
              [=](const Names& s) { return cal("ZPChangeObjectSecurity", conn, n(s, 0), user, 0x33); }),
        local("ZPDisallowObjectPassword", ZPDisallowObjectPassword, 0, 1, 49,
              [=](const Names& s) { return cal("ZPDisallowObjectPassword", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPDisallowObjectPassword", ZPDisallowObjectPassword, 1, 3, 129,
              [=](const Names& s) { return cal("ZPDisallowObjectPassword", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPGetObjectID", ZPGetObjectID, 0, 1, 49,
              [=](const Names& s) { return cal("ZPGetObjectID", conn, n(s, 0), user, holder()); }),
        local("ZPScanObject", ZPScanObject, 0, 1, 49,
              [=](const Names& s) {
                  // The null outputs must neither raise an exception nor keep the native from
                  // calling the client: the test expects kAnswer and no pending exception.
                  return cal("ZPScanObject", conn, n(s, 0), user, holder(), jt::stringBuffer(), nullptr, nullptr,
                             nullptr, nullptr);
              }),
        local("ZPCreateProperty", ZPCreateProperty, 0, 1, 49,
              [=](const Names& s) { return cal("ZPCreateProperty", conn, n(s, 0), user, n(s, 1), 0, 0x31); }),
        local("ZPCreateProperty", ZPCreateProperty, 1, 3, 49,
              [=](const Names& s) { return cal("ZPCreateProperty", conn, n(s, 0), user, n(s, 1), 0, 0x31); }),
        local("ZPDeleteProperty", ZPDeleteProperty, 0, 1, 49,
              [=](const Names& s) { return cal("ZPDeleteProperty", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPDeleteProperty", ZPDeleteProperty, 1, 3, 49,
              [=](const Names& s) { return cal("ZPDeleteProperty", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPChangePropertySecurity", ZPChangePropertySecurity, 0, 1, 49,
              [=](const Names& s) { return cal("ZPChangePropertySecurity", conn, n(s, 0), user, n(s, 1), 0x22); }),
        local("ZPChangePropertySecurity", ZPChangePropertySecurity, 1, 3, 49,
              [=](const Names& s) { return cal("ZPChangePropertySecurity", conn, n(s, 0), user, n(s, 1), 0x22); }),
        local("ZPScanProperty", ZPScanProperty, 0, 1, 49,
              [=](const Names& s) {
                  // Both names travel in the same call, but only one is long at a time. This probe
                  // watches the first name at client argument 1; the next one watches the second
                  // name at argument 3.
                  return cal("ZPScanProperty", conn, n(s, 0), user, n(s, 1), holder(), jt::stringBuffer(), nullptr,
                             nullptr, nullptr, holder());
              }),
        local("ZPScanProperty", ZPScanProperty, 1, 3, 49,
              [=](const Names& s) {
                  return cal("ZPScanProperty", conn, n(s, 0), user, n(s, 1), holder(), jt::stringBuffer(), nullptr,
                             nullptr, nullptr, holder());
              }),
        local("ZPReadPropertyValue", ZPReadPropertyValue, 0, 1, 49,
              [=](const Names& s) {
                  return cal("ZPReadPropertyValue", conn, n(s, 0), user, n(s, 1), 1, segment(), holder(), nullptr);
              }),
        local("ZPReadPropertyValue", ZPReadPropertyValue, 1, 3, 49,
              [=](const Names& s) {
                  return cal("ZPReadPropertyValue", conn, n(s, 0), user, n(s, 1), 1, segment(), holder(), nullptr);
              }),
        local("ZPWritePropertyValue", ZPWritePropertyValue, 0, 1, 49,
              [=](const Names& s) {
                  return cal("ZPWritePropertyValue", conn, n(s, 0), user, n(s, 1), 1, segment(), false);
              }),
        local("ZPWritePropertyValue", ZPWritePropertyValue, 1, 3, 49,
              [=](const Names& s) {
                  return cal("ZPWritePropertyValue", conn, n(s, 0), user, n(s, 1), 1, segment(), false);
              }),
        local("ZPAddObjectToSet", ZPAddObjectToSet, 0, 1, 49,
              [=](const Names& s) { return cal("ZPAddObjectToSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPAddObjectToSet", ZPAddObjectToSet, 1, 3, 49,
              [=](const Names& s) { return cal("ZPAddObjectToSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPAddObjectToSet", ZPAddObjectToSet, 2, 4, 49,
              [=](const Names& s) { return cal("ZPAddObjectToSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPDeleteObjectFromSet", ZPDeleteObjectFromSet, 0, 1, 49,
              [=](const Names& s) { return cal("ZPDeleteObjectFromSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPDeleteObjectFromSet", ZPDeleteObjectFromSet, 1, 3, 49,
              [=](const Names& s) { return cal("ZPDeleteObjectFromSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPDeleteObjectFromSet", ZPDeleteObjectFromSet, 2, 4, 49,
              [=](const Names& s) { return cal("ZPDeleteObjectFromSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPIsObjectInSet", ZPIsObjectInSet, 0, 1, 49,
              [=](const Names& s) { return cal("ZPIsObjectInSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPIsObjectInSet", ZPIsObjectInSet, 1, 3, 49,
              [=](const Names& s) { return cal("ZPIsObjectInSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        local("ZPIsObjectInSet", ZPIsObjectInSet, 2, 4, 49,
              [=](const Names& s) { return cal("ZPIsObjectInSet", conn, n(s, 0), 2, n(s, 1), n(s, 2), user); }),
        // Volume names: 17 bytes.
        local("ZPGetVolumeNumber", ZPGetVolumeNumber, 0, 1, 17,
              [=](const Names& s) { return cal("ZPGetVolumeNumber", conn, n(s, 0), jt::intArray({0})); }),
        local("ZPSMMountVolume", ZPSMMountVolume, 0, 1, 17,
              [=](const Names& s) { return cal("ZPSMMountVolume", conn, n(s, 0), jt::intArray({0})); }),
        local("ZPSMDismountVolumeByName", ZPSMDismountVolumeByName, 0, 1, 17,
              [=](const Names& s) { return cal("ZPSMDismountVolumeByName", conn, n(s, 0)); }),
        // Paths (257 bytes) given straight to the client, or to the temporary handle made for them.
        local("ZPGetNSEntryInfo", ZPGetNSEntryInfo, 0, 2, 257,
              [=](const Names& s) {
                  return cal("ZPGetNSEntryInfo", conn, 0, n(s, 0), 0, 4, 6, 0xFFF,
                             jt::make("com/tarvex/service/file/zp/NSEntryInfo"));
              }),
        local("ZPOpenCreateNSEntry", ZPOpenCreateNSEntry, 0, 3, 257,
              [=](const Names& s) {
                  // The client takes the path as argument 3 here but as argument 4 in
                  // ZPOpenNSEntry, so the index cannot be copied from one entry to the other.
                  return cal("ZPOpenCreateNSEntry", conn, 0, n(s, 0), 4, 1, 6, 0, 3, jt::intArray({0}));
              }),
        local("ZPOpenNSEntry", ZPOpenNSEntry, 0, 4, 257,
              [=](const Names& s) {
                  return cal("ZPOpenNSEntry", conn, 0, 4, 0, n(s, 0), 1, 6, 0, 3, jt::intArray({0}));
              }),
        local("ZPSetNSEntryDOSInfo", ZPSetNSEntryDOSInfo, 0, 2, 257,
              [=](const Names& s) {
                  return cal("ZPSetNSEntryDOSInfo", conn, 0, n(s, 0), 4, 6, 2,
                             jt::make("com/tarvex/service/file/zp/DosInfo"));
              }),
        local("ZPDeleteNSEntry", ZPDeleteNSEntry, 0, 2, 257,
              [=](const Names& s) { return cal("ZPDeleteNSEntry", conn, 0, n(s, 0), 4, 6); }),
        local("ZPAllocTempNSDirHandle", ZPAllocTempNSDirHandle, 0, 2, 257,
              [=](const Names& s) { return cal("ZPAllocTempNSDirHandle", conn, 0, n(s, 0), 4, 0, jt::intArray({0})); }),
        local("ZPGetDirSpaceInfo", ZPAllocTempNSDirHandle, 0, 2, 257,
              [=](const Names& s) {
                  // The path is checked where the native asks for a temporary handle. That request
                  // is scripted to fail, so the native has to return the allocation's code as its
                  // own result.
                  return cal("ZPGetDirSpaceInfo", conn, 1, n(s, 0), 4,
                             jt::make("com/tarvex/service/file/zp/DirSpaceInfo"));
              }),
        local("ZPGetDirSpaceLimitList", ZPAllocTempNSDirHandle, 0, 2, 257,
              [=](const Names& s) {
                  return cal("ZPGetDirSpaceLimitList", conn, 0, n(s, 0), 4, jt::intArray({0}), jt::intArray({0}));
              }),
        local("ZPSetDirSpaceLimit", ZPAllocTempNSDirHandle, 0, 2, 257,
              [=](const Names& s) { return cal("ZPSetDirSpaceLimit", conn, 0, n(s, 0), 4, 100); }),
        // Trustee paths in name space 0 reach the client as they were converted.
        local("ZPAddTrustee", ZPAddTrustee, 0, 2, 257,
              [=](const Names& s) { return cal("ZPAddTrustee", conn, 0, n(s, 0), 0, 9, 3); }),
        local("ZPDeleteTrustee", ZPDeleteTrustee, 0, 2, 257,
              [=](const Names& s) { return cal("ZPDeleteTrustee", conn, 0, n(s, 0), 0, 9); }),
        local("ZPGetEffectiveRights", ZPGetEffectiveRights, 0, 2, 257,
              [=](const Names& s) { return cal("ZPGetEffectiveRights", conn, 0, n(s, 0), 0, jt::intArray({0})); }),
        // Extended attributes: the path and the attribute's name, 257 bytes each.
        local("ZPOpenEA", ZPOpenEA, 0, 2, 257,
              [=](const Names& s) { return cal("ZPOpenEA", conn, 0, n(s, 0), n(s, 1), 4, eaHandle); }),
        local("ZPOpenEA", ZPOpenEA, 1, 3, 257,
              [=](const Names& s) { return cal("ZPOpenEA", conn, 0, n(s, 0), n(s, 1), 4, eaHandle); }),
        // Salvage: file names of 257 bytes.
        local("ZPPurgeDeletedFile", ZPPurgeDeletedFile, 0, 5, 257,
              [=](const Names& s) { return cal("ZPPurgeDeletedFile", conn, 0, 7, 1, 9, n(s, 0)); }),
        local("ZPRecoverDeletedFile", ZPRecoverDeletedFile, 0, 5, 257,
              [=](const Names& s) { return cal("ZPRecoverDeletedFile", conn, 0, 7, 1, 9, n(s, 0), n(s, 1)); }),
        // The new name is a buffer the client may write back into: read at call time.
        Probe{"ZPRecoverDeletedFile", 1, 257, false,
              [] {
                  // Replaces the script that the preceding probe set for the same client. The name
                  // is taken while the client runs, because got is called after the native has
                  // returned, when a pointer to its local buffer would no longer be valid.
                  zpsim::on(ZPRecoverDeletedFile,
                            [](ZPCONN, ZPDIRHANDLE, uint32_t, uint32_t, uint32_t, const char*, char* newName) {
                                // The assignment copies the bytes up to the terminator, so the
                                // text outlives the buffer it came from.
                                recoveredName() = newName;
                                return kAnswer;
                            });
              },
              [] { return recoveredName(); }, nullptr,
              [=](const Names& s) { return cal("ZPRecoverDeletedFile", conn, 0, 7, 1, 9, n(s, 0), n(s, 1)); }},
        // Semaphores (128 bytes), server modules (483), queues (a 49-byte name and a 255-byte path).
        local("ZPOpenSemaphore", ZPOpenSemaphore, 0, 1, 128,
              [=](const Names& s) {
                  // With 128 bytes the three texts are 127 characters that arrive whole, 128 that
                  // are cut to 127, and 126 followed by a double-byte character that is dropped.
                  return cal("ZPOpenSemaphore", conn, n(s, 0), 2, jt::intArray({0}), jt::intArray({0}));
              }),
        local("ZPSMLoadKMOD", ZPSMLoadKMOD, 0, 1, 483,
              [=](const Names& s) { return cal("ZPSMLoadKMOD", conn, n(s, 0)); }),
        local("ZPSMUnloadKMOD", ZPSMUnloadKMOD, 0, 1, 483,
              [=](const Names& s) { return cal("ZPSMUnloadKMOD", conn, n(s, 0)); }),
        local("ZPCreateQueue", ZPCreateQueue, 0, 1, 49,
              [=](const Names& s) { return cal("ZPCreateQueue", conn, n(s, 0), 3, 0, n(s, 1), holder()); }),
        local("ZPCreateQueue", ZPCreateQueue, 1, 4, 255,
              [=](const Names& s) { return cal("ZPCreateQueue", conn, n(s, 0), 3, 0, n(s, 1), holder()); }),
        // Connections and the requester: server names 49 bytes, name contexts 257, trees 33.
        local("ZPCOpenConnByName", ZPCOpenConnByName, 0, 1, 49,
              [=](const Names& s) { return clx("ZPCOpenConnByName", 0, n(s, 0), 0, 0, holder()); }),
        local("ZPCSetPrefServerName", ZPCSetPrefServerName, 0, 0, 49,
              [=](const Names& s) { return clx("ZPCSetPrefServerName", n(s, 0)); }),
        local("ZPCSetDefNameContext", ZPCSetDefNameContext, 0, 1, 257,
              [=](const Names& s) { return clx("ZPCSetDefNameContext", n(s, 0)); }),
        local("ZPCSetPrefDsTreeName", ZPCSetPrefDsTreeName, 0, 1, 33,
              [=](const Names& s) { return clx("ZPCSetPrefDsTreeName", n(s, 0)); }),
        // File-server login: names 49 bytes, passwords 129.
        local("ZPLoginToFileServer", ZPLoginToFileServer, 0, 1, 49,
              [=](const Names& s) { return clx("ZPLoginToFileServer", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPLoginToFileServer", ZPLoginToFileServer, 1, 3, 129,
              [=](const Names& s) { return clx("ZPLoginToFileServer", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPVerifyObjectPassword", ZPVerifyObjectPassword, 0, 1, 49,
              [=](const Names& s) { return clx("ZPVerifyObjectPassword", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPVerifyObjectPassword", ZPVerifyObjectPassword, 1, 3, 129,
              [=](const Names& s) { return clx("ZPVerifyObjectPassword", conn, n(s, 0), user, n(s, 1)); }),
        local("ZPChangeObjectPassword", ZPChangeObjectPassword, 0, 1, 49,
              [=](const Names& s) { return clx("ZPChangeObjectPassword", conn, n(s, 0), user, n(s, 1), n(s, 2)); }),
        local("ZPChangeObjectPassword", ZPChangeObjectPassword, 1, 3, 129,
              [=](const Names& s) { return clx("ZPChangeObjectPassword", conn, n(s, 0), user, n(s, 1), n(s, 2)); }),
        local("ZPChangeObjectPassword", ZPChangeObjectPassword, 2, 4, 129,
              [=](const Names& s) { return clx("ZPChangeObjectPassword", conn, n(s, 0), user, n(s, 1), n(s, 2)); }),
        // Directory login: object names 257 units, passwords 515 bytes.
        units("ZPDSLogin", ZPDSLogin, 0, 2, 257,
              [=](const Names& s) { return clx("ZPDSLogin", 0, ctx, 0, n(s, 0), n(s, 1), 0); }),
        local("ZPDSLogin", ZPDSLogin, 1, 3, 515,
              [=](const Names& s) { return clx("ZPDSLogin", 0, ctx, 0, n(s, 0), n(s, 1), 0); }),
        units("ZPDSChangeObjectPassword", ZPDSChangeObjectPassword, 0, 2, 257,
              [=](const Names& s) { return clx("ZPDSChangeObjectPassword", 0, ctx, 0, n(s, 0), n(s, 1), n(s, 2)); }),
        local("ZPDSChangeObjectPassword", ZPDSChangeObjectPassword, 1, 3, 515,
              [=](const Names& s) { return clx("ZPDSChangeObjectPassword", 0, ctx, 0, n(s, 0), n(s, 1), n(s, 2)); }),
        local("ZPDSChangeObjectPassword", ZPDSChangeObjectPassword, 2, 4, 515,
              [=](const Names& s) { return clx("ZPDSChangeObjectPassword", 0, ctx, 0, n(s, 0), n(s, 1), n(s, 2)); }),
        units("ZPDSGenerateObjectKeyPair", ZPDSGenerateObjectKeyPair, 0, 1, 257,
              [=](const Names& s) { return clx("ZPDSGenerateObjectKeyPair", 0, ctx, n(s, 0), n(s, 1), 0); }),
        local("ZPDSGenerateObjectKeyPair", ZPDSGenerateObjectKeyPair, 1, 2, 515,
              [=](const Names& s) { return clx("ZPDSGenerateObjectKeyPair", 0, ctx, n(s, 0), n(s, 1), 0); }),
        units("ZPDSVerifyObjectPassword", ZPDSVerifyObjectPassword, 0, 2, 257,
              [=](const Names& s) { return clx("ZPDSVerifyObjectPassword", 0, ctx, 0, n(s, 0), n(s, 1)); }),
        local("ZPDSVerifyObjectPassword", ZPDSVerifyObjectPassword, 1, 3, 515,
              [=](const Names& s) { return clx("ZPDSVerifyObjectPassword", 0, ctx, 0, n(s, 0), n(s, 1)); }),
    };
}

// Resets the simulator before and after the test, so its scripts start from a known state and are
// not left to a later test. Unlike FsTest it opens no connection, as the probes only pass numbers
// to scripted clients.
class LocalNameCapacities : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

// Checks every probe with three texts and compares both the result code and the received name. The
// checks inside the loops are EXPECTs, so one wrong buffer size is reported and the remaining
// probes still run.
TEST_F(LocalNameCapacities, EachNameIsCutToItsBufferAtAWholeCharacter) {
    // ZPOpenEA takes this handle as its last argument, so it is obtained from the native that
    // makes them instead of being an invented number like the connection.
    jint eaHandle = cal("allocEAHandle");
    // Stops before the table is built when there is no handle; nothing has to be released at that
    // point.
    ASSERT_NE(eaHandle, 0);
    for (const Probe& p : probes(eaHandle)) {
        // The terminator takes one place, so 49 becomes 48, 129 becomes 128 and 515 becomes 514.
        // Every capacity in the table is far above 2, so keep - 1 below cannot wrap around.
        const size_t keep = p.capacity - 1;
        // One text to send, with what must be left of it. Only sent varies in its characters;
        // expected is plain ASCII in all three rows, which is what allows it to be widened for
        // Unicode buffers.
        struct Text {
            const char* what;
            const char* codePage;
            std::u16string sent;
            std::string expected;  // the local bytes; for a Unicode buffer the same characters
        };
        // In CP932 the last character is two bytes, one more than the buffer has room for; in
        // UTF-16 it is a surrogate pair.
        const std::u16string wide = p.unicode ? u"\U0001F600" : u"\u3042";
        // For 49 bytes: 48 w arrive whole; 48 c and an X lose the X; 47 p and a two-byte character
        // would need 49 bytes before the terminator, so 47 p are left and not half a character.
        // For 257 units the last row sends 255 p and a surrogate pair, again 257 before the
        // terminator, and keeps 255.
        const std::vector<Text> texts = {
            {"capacity - 1, whole", "CP850", std::u16string(keep, u'w'), std::string(keep, 'w')},
            {"capacity, cut by one", "CP850", std::u16string(keep, u'c') + u"X", std::string(keep, 'c')},
            {"a wide character across the end", "CP932", std::u16string(keep - 1, u'p') + wide,
             std::string(keep - 1, 'p')},
        };
        for (const Text& t : texts) {
            // Names the native, the String and the text in each failure. Without it all failures
            // would point at the same few lines of this loop.
            SCOPED_TRACE(testing::Message()
                         << p.native << " name " << p.name << " of " << p.capacity << ": " << t.what);
            // Comes before the Java strings are made, so the local references of one round belong
            // to this frame and do not pile up over the whole table.
            jt::LocalFrame frame;
            // Set before the native runs, because the native converts the Java string to local
            // bytes under the current code page. U+3042 takes two bytes only under CP932, so the
            // third text depends on it.
            zpsim::text::setCodePage(t.codePage);
            // The short names differ from each other, so a native that passed the wrong String to
            // the watched argument would be noticed.
            Names names = {jt::str("OTHER0"), jt::str("OTHER1"), jt::str("OTHER2")};
            names[static_cast<size_t>(p.name)] = jt::str(t.sent);
            // Probes share clients, for example the three of ZPAddObjectToSet. Clearing the record
            // keeps lastCall from returning the call of an earlier round when the native does not
            // reach the client in this one.
            zpsim::clearCalls();
            p.answer();
            // Runs the native before either reader below, which depend on the call it makes.
            EXPECT_EQ(p.call(names), kAnswer);
            // Takes the exception as well as testing for it, so one left pending by this native
            // cannot disturb the JNI calls of the next round.
            EXPECT_FALSE(jt::takeException());
            if (p.unicode) {
                // Copies each char into one UTF-16 unit. That is correct only because the expected
                // text consists of ASCII letters.
                EXPECT_EQ(p.gotUnits(), std::u16string(t.expected.begin(), t.expected.end()));
            } else {
                // Compares the whole string, so a stray lead byte of the cut character, such as
                // the first half of U+3042, would also fail.
                EXPECT_EQ(p.got(), t.expected);
            }
        }
    }
    // Released only here because the ZPOpenEA probes keep the number and pass it in every one of
    // their rounds.
    jt::call<void>(jt::kCal, "freePtr", eaHandle);
}

}  // namespace
