// What the NetJNI natives share: their export and the codes the bridge makes itself.
// Each subject adds what it shares with the others below its own heading.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "directory.h"
#include "frame.h"
#include "handles.h"

namespace jkrp::arbor {

// Buffers, request items, filters, reading buffers, object operations
// (names, their sizes and contextOf are in directory.h)

// Longest name, in units, a native hands the client; a longer one is kNameTooLong.
inline constexpr size_t kMaxTestedNameUnits = ZP_DS_NAME_UNITS - 1;

// The address an int argument names: a client buffer, a filter cursor, a native memory block
// or an address inside a reply. 0 names null; an int that names nothing live of that kind
// gives nullopt with IllegalArgumentException pending.
std::optional<void*> addressArg(JNIEnv* env, jint handle, HandleKind kind);
std::optional<ZPDSBUF> bufferArg(JNIEnv* env, jint handle);

// Native memory blocks (NetMemory, made by memory.cpp). The client is handed a block only for
// what fits the size recorded when the block was made, whatever a Java object says its size is.
struct NativeBlock {
    void* data = nullptr;  // null for the int 0
    size_t size = 0;       // the recorded size, or the size a memory object claims within it
};
// The block an int names; 0 names no block (null, 0 bytes). nullopt with
// IllegalArgumentException pending when it names no live block.
std::optional<NativeBlock> blockArg(JNIEnv* env, jint handle);
// The block a native memory object names (getHandle) and the size it claims (getSize, a negative
// claim as 0). nullopt with an exception pending: the VM's when a method is missing or throws,
// IllegalArgumentException when the int names no live block or the claim exceeds the block.
std::optional<NativeBlock> memoryObjectArg(JNIEnv* env, jobject memory);
// Whether the block holds `needed` bytes; false with IllegalArgumentException pending when not.
bool blockHolds(JNIEnv* env, const NativeBlock& block, uint64_t needed);
// The address of the block an int names when it holds `needed` bytes (the int 0 holds none).
std::optional<void*> blockWithRoom(JNIEnv* env, jint handle, uint64_t needed);
// The same where 0 stands for no block at all: it gives null, whatever is needed of a block.
std::optional<void*> optionalBlockWithRoom(JNIEnv* env, jint handle, uint64_t needed);
// The address of a block holding a value record of the syntax, all of it (every string, chain
// node and area it points to) inside the block; 0 gives null (IllegalArgumentException when it
// reaches outside).
std::optional<void*> valueBlockArg(JNIEnv* env, jint handle, uint32_t syntaxId);

// The int for an address inside a buffer's reply. The same address of the same buffer gives
// the same int; the ints of a buffer die with ZPDSFreeBuf, and only the latest few thousand
// live at once, so that no number of calls can fill the handle table. -1 when none is free.
jint replyAddressFor(ZPDSBUF owner, const void* address);
// Forgets every reply address of the buffer.
void forgetReplyAddresses(ZPDSBUF owner);
// The addresses a pair of reply-address ints names: both 0 (two nulls), or both inside the data
// of the one live buffer that gave them out, the first not past the second. Any other pair gives
// nullopt with IllegalArgumentException pending.
struct ReplyRange {
    const void* start = nullptr;
    const void* end = nullptr;
};
std::optional<ReplyRange> replyRangeArg(JNIEnv* env, jint start, jint end);

// The iteration-handle exchange through the int field "handle" of an object: read before the
// call, stored back after it whatever the call returned.
class IterationField {
public:
    IterationField(JNIEnv* env, jobject object);
    // False when the object is null or has no such field (exception pending).
    bool ok() const { return field_ != nullptr; }
    ZPITERATION* get() { return &value_; }
    void store();

private:
    JNIEnv* env_;
    jobject object_;
    jfieldID field_ = nullptr;
    ZPITERATION value_ = -1;
};

// The in-out iteration holder: getValue before the call; setValue after it with the updated
// handle on 0, -1 on failure.
class IterationHolder {
public:
    IterationHolder(JNIEnv* env, jobject holder);
    bool ok() const { return ok_; }
    ZPITERATION* get() { return &value_; }
    // Writes the handle for the call's code; false when setValue failed (exception pending).
    bool finish(jint rc);

private:
    JNIEnv* env_;
    jobject holder_;
    bool ok_ = false;
    ZPITERATION value_ = -1;
};

// A client buffer for the length of one native call, freed on every path.
class TemporaryBuffer {
public:
    explicit TemporaryBuffer(uint32_t size) : rc_(ZPDSAllocBuf(size, &buffer_)) {}
    ~TemporaryBuffer() {
        if (rc_ == 0) ZPDSFreeBuf(buffer_);
    }
    TemporaryBuffer(const TemporaryBuffer&) = delete;
    TemporaryBuffer& operator=(const TemporaryBuffer&) = delete;
    jint allocation() const { return rc_; }
    ZPDSBUF get() const { return buffer_; }

private:
    ZPDSBUF buffer_ = nullptr;
    jint rc_;
};

// The reply copy: a temporary buffer of the array's length, the operation's call with it, and
// on 0 the reply bytes copied into the array from index 0, bounded by the array and by the
// buffer. The buffer is freed on every path; the call's code is returned.
template <class Call>
jint replyIntoArray(JNIEnv* env, jbyteArray reply, Call&& call);
// Copies what is left of the buffer's reply (from the read position to the end of its data
// bytes) into the array.
void copyReply(JNIEnv* env, jbyteArray reply, ZPDSBUF buffer, size_t bufferSize);

template <class Call>
jint replyIntoArray(JNIEnv* env, jbyteArray reply, Call&& call) {
    if (reply == nullptr) return throwNullArgument(env, "byte[] reply");
    jsize length = env->GetArrayLength(reply);
    TemporaryBuffer buffer(static_cast<uint32_t>(length));
    if (jint rc = buffer.allocation()) return rc;
    jint rc = call(buffer.get());
    if (rc == 0) copyReply(env, reply, buffer.get(), static_cast<size_t>(length));
    return rc;
}

// Context key ZP_DCK_INFO_FLAGS, changed for one call and put back (result not looked at) when the owner
// goes. change() reads the old value and stores the new one; a failure of either is its code,
// and the context is then unchanged.
class InfoFlagsChange {
public:
    explicit InfoFlagsChange(ZPCONTEXT context) : context_(context) {}
    ~InfoFlagsChange();
    InfoFlagsChange(const InfoFlagsChange&) = delete;
    InfoFlagsChange& operator=(const InfoFlagsChange&) = delete;
    template <class Compute>
    jint change(Compute&& compute) {
        if (jint rc = ZPDSGetContext(context_, ZP_DCK_INFO_FLAGS, &old_)) return rc;
        uint32_t value = compute(old_);
        if (jint rc = ZPDSSetContext(context_, ZP_DCK_INFO_FLAGS, &value)) return rc;
        changed_ = true;
        return 0;
    }

private:
    ZPCONTEXT context_;
    uint32_t old_ = 0;
    bool changed_ = false;
};

// (context, buffer, out count) natives: the count into the holder on 0.
template <auto Client>
jint countNative(JNIEnv* env, jint context, jint buffer, jobject holder) {
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    if (jint rc = OutputsReady(env).setInt(holder).result()) return rc;  // the read position moves
    uint32_t count = 0;
    jint rc = Client(contextOf(context), *b, &count);
    if (rc != 0) return rc;
    return Outputs(env).setInt(holder, static_cast<jint>(count)).result();
}

// A Unicode string result handed to a "(Ljava/lang/String;)V" setter.
Outputs& callWithText(JNIEnv* env, Outputs& out, jobject record, const char* setter, const zpunicode* text,
                      size_t capacity);
// The object information record through its four setters, in order; and the check, before a
// call that moves a reply's read position, that the receiver has them.
Outputs& writeObjectInfo(JNIEnv* env, Outputs& out, jobject receiver, const ZPDSObjectInfo& info);
OutputsReady& objectInfoReady(OutputsReady& ready, jobject receiver);

// Attribute values

// The class of one syntax and the field IDs its reader sets, in the order of the value
// class's field table. The list syntaxes also hold their element class; the Replica Pointer
// holds an entry of its own for its NetNetAddress elements.
struct SyntaxClassEntry {
    jclass cls = nullptr;
    jclass element = nullptr;
    const SyntaxClassEntry* address = nullptr;
    jfieldID fields[4] = {};
};

// Weak global class references and field IDs of the 28 value classes, built once; `entries` is
// indexed by syntax id.
struct SyntaxClassTable {
    jclass factory = nullptr;
    jclass base = nullptr;  // NetAttributeValue, the value of an unknown syntax id
    SyntaxClassEntry entries[28];
    SyntaxClassEntry replicaAddress;
};

// Null with the VM's exception pending when a class or field is missing (nothing is kept).
SyntaxClassTable* buildSyntaxClassTable(JNIEnv* env);
void freeSyntaxClassTable(JNIEnv* env, SyntaxClassTable* table);

// One value of the syntax at cur (advanced past it). Null on failure: a short read (a
// diagnostic was raised) or a Java failure (an exception is pending). Without `kept`, every
// reference but the value's own is deleted once stored. With it, the references of the value
// and of what its fields hold stay in the caller's local frame, and their number is added to
// *kept: at most kValuePeakRefs live at once while one value is read.
jobject readSyntaxValueAt(JNIEnv* env, const SyntaxClassTable& table, const uint8_t*& cur, const uint8_t* limit,
                          uint32_t syntaxId, jint* kept = nullptr);
inline constexpr jint kValuePeakRefs = 6;

// Stream values carry no bytes: false (after a diagnostic of this unit) when the length is not 0.
bool checkStreamLength(uint32_t length);

// The caches the enumerators obtain once; they live until the process ends. `kind` tells
// them apart behind their int handles.
enum class CacheKind : uint32_t { AttrRecord = 0x41545452, EntryInfo = 0x454E5452 };

struct AttrRecordCache {
    CacheKind kind = CacheKind::AttrRecord;
    jclass record = nullptr;  // NetAttrRecord
    jclass value = nullptr;   // NetAttributeValue
    SyntaxClassTable* syntaxes = nullptr;
    jfieldID name = nullptr, syntaxId = nullptr, values = nullptr;
    jclass reader = nullptr;  // AttrReplyReader: the records of a reply made in Java
    jmethodID newReader = nullptr, read = nullptr;
};

inline constexpr int kEntryInfoFields = 21;
struct EntryInfoCache {
    CacheKind kind = CacheKind::EntryInfo;
    jclass record = nullptr;  // NetEntryInfo
    jfieldID fields[kEntryInfoFields] = {};
};

// The process's caches, built on first use and shared by every caller; their int handles.
// 0 with the VM's exception pending when a class or field is missing. They hold their classes
// weakly: a class loader that loaded this library can be collected, and a cache whose classes
// went with it is built anew for the next loader's classes.
jint attrRecordCacheHandle(JNIEnv* env);
jint entryInfoCacheHandle(JNIEnv* env);
// The cache an int names; null with IllegalArgumentException pending when it names none of
// that kind.
const AttrRecordCache* attrRecordCacheOf(JNIEnv* env, jint handle);
const EntryInfoCache* entryInfoCacheOf(JNIEnv* env, jint handle);

// The entry information record at cur: a new local reference, or null on a short read or a
// Java failure.
jobject readEntryInfo(JNIEnv* env, const EntryInfoCache& cache, const uint8_t*& cur, const uint8_t* limit);

// Owns the reply buffers of one native call and builds one Java array of their records.
// A collector is a copy of one of two templates (entry list, attribute records); the natives
// use only its slots.
struct ReplyCollector {
    void* state;
    // 0 and *array set, kShortRead after a diagnostic, or -1 with an exception pending.
    jint (*buildArray)(ReplyCollector* collector, jobjectArray* array);
    jobjectArray (*emptyArray)(ReplyCollector* collector);
    // Takes the buffer (freed by releaseCollector, or at once when false: out of memory).
    bool (*addReply)(ReplyCollector* collector, ZPDSBUF reply);
    void (*releaseCollector)(ReplyCollector** collector);
};

// Null when memory is short.
ReplyCollector* newEntryListCollector(JNIEnv* env, const EntryInfoCache* cache);
ReplyCollector* newAttrRecordCollector(JNIEnv* env, const AttrRecordCache* cache, uint32_t infoType);

// Packed byte-array form of single values. `value` is the area of `size` bytes the client wrote
// the record into: valueRecordWithin tells whether the record and everything it points to lie
// inside it. syntaxValueToBytes: a new byte array of the record's packed form, at least size
// bytes; null when the syntax is unknown, the record reaches outside its area or memory is
// short (no exception), or with an exception pending when the array cannot be made.
bool valueRecordWithin(const void* value, uint32_t syntaxId, uint32_t size);
jbyteArray syntaxValueToBytes(JNIEnv* env, const void* value, uint32_t syntaxId, uint32_t size);
// A new value record (one heap block of *blockSize bytes; free it with freeValueRecord). Null
// with an exception pending: IllegalArgumentException for a form that runs past the array,
// OutOfMemoryError.
void* syntaxValueFromBytes(JNIEnv* env, jbyteArray bytes, int32_t syntaxId, size_t* blockSize = nullptr);
void freeValueRecord(void* record);
// The value-release routine handed to the client's filters.
void freeFilterValue(uint32_t syntaxId, void* value);

}  // namespace jkrp::arbor
