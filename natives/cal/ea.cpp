// Extended attributes: the native blocks Java holds as ints, open and close, reads and writes
// in pieces at a Java offset, and the enumeration of an entry's attribute names.
#include "cal.h"
#include "frame.h"
#include "handles.h"
#include "heap.h"
#include "native.h"
#include "paths.h"
#include "svc_ea.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

// Both kinds of block are made the size of the larger, so a handle block passed where a find
// block belongs cannot be written past its end.
constexpr size_t kBlockSize = sizeof(ZPEAFindBlock) > sizeof(ZPEAHandleBlock) ? sizeof(ZPEAFindBlock)
                                                                              : sizeof(ZPEAHandleBlock);

// Returns the int Java keeps for a new block, or 0 when there is no memory or no handle to be had.
// No exception is raised here. A 0 passed on by mistake is refused by blockOf and ignored by
// freePtr.
jint allocBlock() {
    void* block = platform::heapAlloc(kBlockSize);
    if (block == nullptr) return 0;
    jint handle = handleFor(block, HandleKind::EaBlock);
    // handleFor answers -1 when it cannot register the block. No int would then lead back to the
    // memory, so it is freed here and the failure becomes the same 0 as a failed allocation.
    if (handle == -1) {
        platform::heapFree(block);
        return 0;
    }
    return handle;
}

// The block an int names: null with NullPointerException (0) or IllegalArgumentException
// (no live block) pending.
template <class Block>
Block* blockOf(JNIEnv* env, jint handle, const char* what) {
    // Zero is tested apart from the lookup because it is what a failed allocation returned, and it
    // gets its own exception naming the argument.
    if (handle == 0) {
        throwNullArgument(env, what);
        return nullptr;
    }
    // Find blocks and handle blocks are registered under the same kind, so the lookup proves that
    // the block is live but not which of the two it was meant to be. The template argument decides
    // how it is read.
    return static_cast<Block*>(addressOf(env, handle, HandleKind::EaBlock));
}

jint appendName(JNIEnv* env, jobject buffer, const char (&name)[ZP_EA_NAME_SIZE]) {
    return Outputs(env).appendLocal(buffer, name, ZP_EA_NAME_SIZE).result();
}

}  // namespace

// Neither allocator passes the client gate, since they touch the heap and the handle table but
// make no client call.
JKRP_NATIVE(jint, CalJNI, allocEAHandle)(JNIEnv*, jclass) { return allocBlock(); }

JKRP_NATIVE(jint, CalJNI, allocEAFFStruct)(JNIEnv*, jclass) { return allocBlock(); }

JKRP_NATIVE(void, CalJNI, freePtr)(JNIEnv* env, jclass, jint block) {
    if (block == 0) return;
    // The address has to be fetched before releaseHandle, because the int no longer leads to it
    // once it is unregistered.
    void* address = addressOf(env, block, HandleKind::EaBlock);
    // Only the call that unregisters the block frees it.
    if (address != nullptr && releaseHandle(block, HandleKind::EaBlock)) platform::heapFree(address);
}

JKRP_NATIVE(jint, CalJNI, ZPOpenEA)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path, jstring name,
                                    jint nameSpace, jint eaHandle) {
    CLIENT_GATE_OR_RETURN(env);
    auto* handle = blockOf<ZPEAHandleBlock>(env, eaHandle, "attribute handle block");
    if (handle == nullptr) return kJavaFailure;
    PathText<ZP_PATH_SIZE> pathText(env, path);
    LocalText<ZP_PATH_SIZE> nameText(env, name);
    if (jint rc = convertAll(pathText, nameText)) return rc;
    return ZPOpenEA(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), pathText, nameText,
                    static_cast<uint8_t>(nameSpace), handle);
}

// Closes the attribute but leaves the block registered and allocated. Java still has to pass the
// int to freePtr.
JKRP_NATIVE(jint, CalJNI, ZPCloseEA)(JNIEnv* env, jclass, jint eaHandle) {
    CLIENT_GATE_OR_RETURN(env);
    auto* handle = blockOf<ZPEAHandleBlock>(env, eaHandle, "attribute handle block");
    if (handle == nullptr) return kJavaFailure;
    return ZPCloseEA(handle);
}

JKRP_NATIVE(jint, CalJNI, ZPReadEA)(JNIEnv* env, jclass, jint eaHandle, jbyteArray buffer, jint offset, jint size,
                                    jintArray totalSize, jintArray amountRead) {
    CLIENT_GATE_OR_RETURN(env);
    auto* handle = blockOf<ZPEAHandleBlock>(env, eaHandle, "attribute handle block");
    if (handle == nullptr) return kJavaFailure;
    // The output arrays are tested before the read, because after it there would be no place to
    // report how much was moved.
    if (jint rc = OutputsReady(env).setFirstInt(totalSize).setFirstInt(amountRead).result()) return rc;
    uint32_t total = 0, read = 0;
    jint rc;
    {
        // The inner scope gives the Java array back before Outputs makes further JNI calls.
        ByteElements bytes(env, buffer, Release::CopyBack);
        // Must come before the offset is added to the pointer. With a 100-byte array, offset 90
        // and size 20 would end at 110, beyond the array.
        if (jint bad = checkRange(env, bytes, offset, size, "byte[] buffer")) return bad;
        rc = ZPReadEA(handle, static_cast<uint32_t>(size), bytes.bytes() + offset, &total, &read);
    }
    // ZP_EA_MORE_DATA is a success with more to fetch: the two counts are still stored, and
    // result(rc) hands the code on so that Java knows to read again.
    if (rc != 0 && rc != ZP_EA_MORE_DATA) return rc;
    return Outputs(env)
        .setFirstInt(totalSize, static_cast<jint>(total))
        .setFirstInt(amountRead, static_cast<jint>(read))
        .result(rc);
}

// Writes one piece of a value. totalSize describes the whole value and size the piece taken from
// buffer at offset, and amountWritten reports what the client took.
JKRP_NATIVE(jint, CalJNI, ZPWriteEA)(JNIEnv* env, jclass, jint eaHandle, jint totalSize, jbyteArray buffer, jint offset,
                                     jint size, jintArray amountWritten) {
    CLIENT_GATE_OR_RETURN(env);
    auto* handle = blockOf<ZPEAHandleBlock>(env, eaHandle, "attribute handle block");
    if (handle == nullptr) return kJavaFailure;
    if (jint rc = OutputsReady(env).setFirstInt(amountWritten).result()) return rc;
    uint32_t written = 0;
    jint rc;
    {
        ByteElements bytes(env, buffer, Release::CopyBack);
        if (jint bad = checkRange(env, bytes, offset, size, "byte[] buffer")) return bad;
        rc = ZPWriteEA(handle, static_cast<uint32_t>(totalSize), static_cast<uint32_t>(size), bytes.bytes() + offset,
                       &written);
    }
    // As in ZPReadEA, ZP_EA_MORE_DATA counts as progress, so the written amount is stored before
    // the code is returned.
    if (rc != 0 && rc != ZP_EA_MORE_DATA) return rc;
    return Outputs(env).setFirstInt(amountWritten, static_cast<jint>(written)).result(rc);
}

JKRP_NATIVE(jint, CalJNI, ZPFindFirstEA)(JNIEnv* env, jclass, jint conn, jint dirHandle, jstring path, jint nameSpace,
                                         jint findBlock, jint eaHandle, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    auto* find = blockOf<ZPEAFindBlock>(env, findBlock, "find block");
    if (find == nullptr) return kJavaFailure;
    auto* handle = blockOf<ZPEAHandleBlock>(env, eaHandle, "attribute handle block");
    if (handle == nullptr) return kJavaFailure;
    if (jint rc = OutputsReady(env).appendLocal(name).result()) return rc;
    PathText<ZP_PATH_SIZE> text(env, path);
    if (jint rc = text.convert()) return rc;
    auto ns = static_cast<uint8_t>(nameSpace);
    ZPEntryIndex index{};
    if (jint rc = getEntryIndex(static_cast<ZPCONN>(conn), static_cast<ZPDIRHANDLE>(dirHandle), text, ns, ns, &index))
        return rc;
    char first[ZP_EA_NAME_SIZE] = {};
    if (jint rc = ZPFindFirstEA(static_cast<ZPCONN>(conn), &index, find, handle, first)) return rc;
    // An exception from append stays pending for the caller; the native itself succeeded.
    jint rc = appendName(env, name, first);
    return rc == kJavaFailure && env->ExceptionCheck() ? 0 : rc;
}

JKRP_NATIVE(jint, CalJNI, ZPFindNextEA)(JNIEnv* env, jclass, jint findBlock, jint eaHandle, jobject name) {
    CLIENT_GATE_OR_RETURN(env);
    auto* find = blockOf<ZPEAFindBlock>(env, findBlock, "find block");
    if (find == nullptr) return kJavaFailure;
    auto* handle = blockOf<ZPEAHandleBlock>(env, eaHandle, "attribute handle block");
    if (handle == nullptr) return kJavaFailure;
    if (jint rc = OutputsReady(env).appendLocal(name).result()) return rc;
    char next[ZP_EA_NAME_SIZE] = {};
    if (jint rc = ZPFindNextEA(find, handle, next)) return rc;
    return appendName(env, name, next);
}
