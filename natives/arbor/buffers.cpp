// Directory buffers: allocating, initialising and freeing them, putting request items in,
// reading values and counts out, closing an iteration; and the procedures every directory
// native shares (names, buffer ints, the iteration-handle exchange, the reply copy).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <new>

#include "arbor.h"
#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_buffers.h"
#include "frame.h"
#include "handles.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace jkrp::arbor {

// Zero and failure are different results: 0 gives an engaged optional that holds null, while a
// dead int gives an empty optional. Callers therefore test the optional for failure and its
// content for null.
std::optional<void*> addressArg(JNIEnv* env, jint handle, HandleKind kind) {
    if (handle == 0) return nullptr;
    void* address = addressOf(env, handle, kind);
    if (address == nullptr) return std::nullopt;
    return address;
}

// An int of 0 passes as a null buffer, so a native that tests only the optional goes on to call
// the client with null and returns the client's code.
std::optional<ZPDSBUF> bufferArg(JNIEnv* env, jint handle) {
    std::optional<void*> address = addressArg(env, handle, HandleKind::DirectoryBuffer);
    if (!address) return std::nullopt;
    return static_cast<ZPDSBUF>(*address);
}

namespace {

// The latest reply-address ints, oldest overwritten first.
constexpr size_t kReplyAddresses = 4096;

// One slot of the table. A handle of 0 marks the slot as empty, and the scans below skip such
// slots before trusting the other two fields.
struct ReplyAddress {
    jint handle = 0;
    ZPDSBUF owner = nullptr;
    const void* address = nullptr;
};

// A ring of slots under one mutex, which guards both the entries and `next`, the slot that the
// next new address will take.
struct ReplyAddresses {
    std::mutex mutex;
    ReplyAddress entries[kReplyAddresses];
    size_t next = 0;
};

// Built in static storage and never destroyed (it lives as long as the handles it names), so
// making it allocates nothing that could fail.
ReplyAddresses& replyAddresses() {
    alignas(ReplyAddresses) static unsigned char storage[sizeof(ReplyAddresses)];
    // The initialiser of a function-local static runs once even when several threads make the
    // first call together, so they all get the same table.
    static ReplyAddresses* r = ::new (storage) ReplyAddresses();
    return *r;
}

}  // namespace

// Scans the whole table for the same owner and address first, so repeated calls give one int. Only
// a new pair takes a slot. The lock is held throughout, so two threads asking for the same new
// address cannot register it twice.
jint replyAddressFor(ZPDSBUF owner, const void* address) {
    if (address == nullptr) return 0;
    ReplyAddresses& r = replyAddresses();
    std::lock_guard guard(r.mutex);
    for (const ReplyAddress& e : r.entries)
        if (e.handle != 0 && e.owner == owner && e.address == address) return e.handle;
    ReplyAddress& slot = r.entries[r.next];
    // The index wraps: after slot 4095, (4095 + 1) % 4096 is 0, so the 4097th new address evicts
    // the first. Slots emptied by forgetReplyAddresses are not sought out; they are refilled when
    // the index comes round to them.
    r.next = (r.next + 1) % kReplyAddresses;
    if (slot.handle != 0) releaseHandle(slot.handle, HandleKind::ReplyAddress);
    jint handle = handleFor(address, HandleKind::ReplyAddress);
    // The slot's former int is already released here, so when no new handle could be made the slot
    // has to be emptied. Left as it was, a later scan would match it and hand out a dead int.
    slot = handle == -1 ? ReplyAddress{} : ReplyAddress{handle, owner, address};
    return handle;
}

// Has to run before the buffer is freed. A later buffer may be allocated at the same address, and
// entries left behind would then match it as owner and return ints made for the old reply.
void forgetReplyAddresses(ZPDSBUF owner) {
    ReplyAddresses& r = replyAddresses();
    std::lock_guard guard(r.mutex);
    for (ReplyAddress& e : r.entries)
        if (e.handle != 0 && e.owner == owner) {
            releaseHandle(e.handle, HandleKind::ReplyAddress);
            e = ReplyAddress{};
        }
}

// A pair with just one 0 is refused: the 0 skips the handle lookup, matches no slot in the scan,
// and so leaves `first` or `last` null, which leads to the exception at the end.
std::optional<ReplyRange> replyRangeArg(JNIEnv* env, jint start, jint end) {
    if (start == 0 && end == 0) return ReplyRange{};
    // Both looked up, so an int that names no live address is refused as any other would be.
    for (jint handle : {start, end})
        if (handle != 0 && addressOf(env, handle, HandleKind::ReplyAddress) == nullptr) return std::nullopt;
    const ReplyAddress* first = nullptr;
    const ReplyAddress* last = nullptr;
    ReplyAddresses& r = replyAddresses();
    {
        // The handle lookups above ran without this lock, so another thread may have forgotten the
        // buffer since. Its entries are then no longer found and the pair is refused.
        std::lock_guard guard(r.mutex);
        for (const ReplyAddress& e : r.entries) {
            if (e.handle == 0) continue;
            if (e.handle == start) first = &e;
            if (e.handle == end) last = &e;
        }
        if (first != nullptr && last != nullptr && first->owner == last->owner) {
            // Reading through the owner relies on the lock still being held: the native
            // ZPDSFreeBuf must take it in forgetReplyAddresses before it frees the buffer.
            auto* data = first->owner->data;
            auto* a = static_cast<const uint8_t*>(first->address);
            auto* b = static_cast<const uint8_t*>(last->address);
            // Both ends are inclusive, so an empty range and an end just past the last byte are
            // accepted. With 100 data bytes, offsets 20 and 100 pass; 20 and 101 do not, nor do 30
            // and 20.
            if (data != nullptr && data <= a && a <= b && b <= data + first->owner->dataLength) return ReplyRange{a, b};
        }
    }
    throwJavaException(env, "java/lang/IllegalArgumentException",
                       "reply addresses not in order inside one buffer's data - NATIVE");
    return std::nullopt;
}

// Keeps the caller's reference without making its own, so the object must stay referenced until
// store(). When the field is missing, GetFieldID leaves its exception pending and `field_` stays
// null, which ok() reports.
IterationField::IterationField(JNIEnv* env, jobject object) : env_(env), object_(object) {
    if (object == nullptr) {
        throwNullArgument(env, "iteration handle object");
        return;
    }
    LocalRef<jclass> cls(env, env->GetObjectClass(object));
    field_ = env->GetFieldID(cls.get(), "handle", "I");
    if (field_ != nullptr) value_ = env->GetIntField(object, field_);
}

void IterationField::store() {
    if (field_ != nullptr) env_->SetIntField(object_, field_, value_);
}

IterationHolder::IterationHolder(JNIEnv* env, jobject holder) : env_(env), holder_(holder) {
    if (holder == nullptr) {
        throwNullArgument(env, "iteration holder");
        return;
    }
    LocalRef<jclass> cls(env, env->GetObjectClass(holder));
    jmethodID getValue = env->GetMethodID(cls.get(), "getValue", "()I");
    if (getValue == nullptr) return;
    // The setter is looked up before the call although finish() is what needs it. A holder without
    // one is refused before the iteration moves, rather than after, when the new handle would be
    // lost.
    if (env->GetMethodID(cls.get(), "setValue", "(I)V") == nullptr) return;
    value_ = env->CallIntMethod(holder, getValue);
    // A getValue that throws leaves `ok_` false with its exception pending, so the value it
    // returned is not to be used.
    ok_ = !env->ExceptionCheck();
}

bool IterationHolder::finish(jint rc) { return Outputs(env_).setInt(holder_, rc == 0 ? value_ : -1).ok(); }

void copyReply(JNIEnv* env, jbyteArray reply, ZPDSBUF buffer, size_t bufferSize) {
    // What is left to read of the reply: from the read position to the end of its data bytes,
    // and never past the end of the buffer the bridge made, whatever the length field or the
    // read position say.
    const uint8_t* start = buffer->readPosition;
    const uint8_t* data = buffer->data;
    if (start == nullptr || data == nullptr || start < data || start > data + bufferSize) return;
    // For example, with a 512-byte buffer, a data length of 600 and a read position at offset 12,
    // the end is cut to 512 and 500 bytes are copied.
    size_t end = std::min<size_t>(buffer->dataLength, bufferSize);
    size_t offset = static_cast<size_t>(start - data);
    // These are unsigned sizes: without this test, an offset past the end would make the
    // subtraction below wrap to a huge count.
    if (offset >= end) return;
    size_t n = end - offset;
    if (n > 0) env->SetByteArrayRegion(reply, 0, static_cast<jsize>(n), reinterpret_cast<const jbyte*>(start));
}

Outputs& callWithText(JNIEnv* env, Outputs& out, jobject record, const char* setter, const zpunicode* text,
                      size_t capacity) {
    // Once an earlier setter has failed, no string is made and no further Java call follows, so
    // the first failure is the one reported.
    if (!out.ok()) return out;
    LocalRef<jstring> string(env, newUnicodeString(env, text, capacity));
    // A string that could not be made is recorded as a failure in `out`, so the caller's result()
    // does not report success with the setter left uncalled.
    if (!string) return out.failUnless(false);
    return out.callObjectSetter(record, setter, "(Ljava/lang/String;)V", string.get());
}

// The setters run in a fixed order and the class name goes last through callWithText, bounded by
// the size of its array. objectInfoReady must name the same setters with the same signatures, or
// its check no longer covers what is called here.
Outputs& writeObjectInfo(JNIEnv* env, Outputs& out, jobject receiver, const ZPDSObjectInfo& info) {
    out.callSetter(receiver, "setObjectFlags", static_cast<jint>(info.objectFlags))
        .callSetter(receiver, "setSubordinateCount", static_cast<jint>(info.subordinateCount))
        .callSetter(receiver, "setModificationTime", static_cast<jint>(info.modificationTime));
    return callWithText(env, out, receiver, "setBaseClass", info.baseClass, std::size(info.baseClass));
}

OutputsReady& objectInfoReady(OutputsReady& ready, jobject receiver) {
    return ready.callSetter(receiver, "setObjectFlags")
        .callSetter(receiver, "setSubordinateCount")
        .callSetter(receiver, "setModificationTime")
        .callObjectSetter(receiver, "setBaseClass", "(Ljava/lang/String;)V");
}

InfoFlagsChange::~InfoFlagsChange() {
    // `changed_` is set only after both the read and the store succeeded. Without the test, a
    // failed change() would write back an `old_` that was perhaps never read.
    if (changed_) ZPDSSetContext(context_, ZP_DCK_INFO_FLAGS, &old_);
}

}  // namespace jkrp::arbor

namespace {

// (context, buffer, name) natives: the name in 257 units.
template <auto Client>
jint putName(JNIEnv* env, jint context, jint buffer, jstring name) {
    // The string is checked before the buffer int, so when both are bad the string's error is the
    // one returned. The converted name is a local that lives until the client call returns.
    if (jint rc = requireStrings(env, {name})) return rc;
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    ObjectName text(env, name);
    return Client(contextOf(context), *b, text);
}

}  // namespace

// Buffers ---------------------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSAllocBuf)(JNIEnv* env, jclass, jint size, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    // The holder is checked before anything is allocated, so an unusable one is refused with no
    // buffer to give back.
    if (jint rc = OutputsReady(env).setInt(holder).result()) return rc;
    ZPDSBUF buffer = nullptr;
    jint rc = ZPDSAllocBuf(static_cast<uint32_t>(size), &buffer);
    if (rc != 0) return rc;
    jint handle = handleFor(buffer, HandleKind::DirectoryBuffer);
    if (handle == -1) {
        ZPDSFreeBuf(buffer);
        throwOutOfMemory(env, "NetJNI.ZPDSAllocBuf");
        return kJavaFailure;
    }
    // A buffer whose handle cannot reach Java could never be freed: it goes back at once.
    jint written = Outputs(env).setInt(holder, handle).result();
    if (written != 0) {
        // The int is released before the buffer is freed, so it never names freed memory.
        releaseHandle(handle, HandleKind::DirectoryBuffer);
        ZPDSFreeBuf(buffer);
    }
    return written;
}

JKRP_NATIVE(jint, NetJNI, ZPDSFreeBuf)(JNIEnv* env, jclass, jint buffer) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    // Its ints die first, so that no lookup on another thread finds the buffer once freed.
    if (*b != nullptr) {
        // Taking the table's mutex here also waits for any replyRangeArg that is still reading
        // this buffer's data pointer and length.
        forgetReplyAddresses(*b);
        releaseHandle(buffer, HandleKind::DirectoryBuffer);
    }
    return ZPDSFreeBuf(*b);
}

JKRP_NATIVE(jint, NetJNI, ZPDSInitBuf)(JNIEnv* env, jclass, jint, jint context, jint operation, jint buffer) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    return ZPDSInitBuf(contextOf(context), static_cast<uint32_t>(operation), *b);
}

// Request items ------------------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSPutAttrName)(JNIEnv* env, jclass, jint, jint context, jint buffer, jstring attrName) {
    CLIENT_GATE_OR_RETURN(env);
    return putName<ZPDSPutAttrName>(env, context, buffer, attrName);
}

JKRP_NATIVE(jint, NetJNI, ZPDSPutAttrVal)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint syntax,
                                          jint value) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    // The block is checked against the same syntax that is passed to the client, since the syntax
    // decides which pointers and lengths in the record are followed. A value int of 0 goes on as a
    // null value.
    std::optional<void*> v = valueBlockArg(env, value, static_cast<uint32_t>(syntax));
    if (!v) return kJavaFailure;
    return ZPDSPutAttrVal(contextOf(context), *b, static_cast<uint32_t>(syntax), *v);
}

JKRP_NATIVE(jint, NetJNI, ZPDSPutChange)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint changeType,
                                         jstring attrName) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = requireStrings(env, {attrName})) return rc;
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    ObjectName name(env, attrName);
    return ZPDSPutChange(contextOf(context), *b, static_cast<uint32_t>(changeType), name);
}

JKRP_NATIVE(jint, NetJNI, ZPDSBeginClassItem)(JNIEnv* env, jclass, jint, jint context, jint buffer) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    return ZPDSBeginClassItem(contextOf(context), *b);
}

// Class items, class names and syntax names are all class items to the client.
JKRP_NATIVE(jint, NetJNI, ZPDSPutClassItem)(JNIEnv* env, jclass, jint, jint context, jint buffer, jstring itemName) {
    CLIENT_GATE_OR_RETURN(env);
    return putName<ZPDSPutClassItem>(env, context, buffer, itemName);
}

JKRP_NATIVE(jint, NetJNI, ZPDSPutClassName)(JNIEnv* env, jclass, jint, jint context, jint buffer, jstring className) {
    CLIENT_GATE_OR_RETURN(env);
    return putName<ZPDSPutClassItem>(env, context, buffer, className);
}

JKRP_NATIVE(jint, NetJNI, ZPDSPutSyntaxName)(JNIEnv* env, jclass, jint, jint context, jint buffer, jstring syntaxName) {
    CLIENT_GATE_OR_RETURN(env);
    return putName<ZPDSPutClassItem>(env, context, buffer, syntaxName);
}

// Sizes, counts and values of a reply ---------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSComputeAttrValSize)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint syntax,
                                                  jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    uint32_t size = 0;
    jint rc = ZPDSComputeAttrValSize(contextOf(context), *b, static_cast<uint32_t>(syntax), &size);
    if (rc != 0) return rc;
    // This is the size a memory block needs for the value: the native ZPDSGetAttrVal asks the
    // client the same question and refuses a block that holds less.
    return Outputs(env).setInt(holder, static_cast<jint>(size)).result();
}

JKRP_NATIVE(jint, NetJNI, ZPDSGetAttrCount)(JNIEnv* env, jclass, jint, jint context, jint buffer, jobject holder) {
    CLIENT_GATE_OR_RETURN(env);
    // countNative checks the holder before the client call because that call moves the read
    // position; a holder refused afterwards would leave the count consumed but not delivered.
    return countNative<ZPDSGetAttrCount>(env, context, buffer, holder);
}

// The value goes into the memory block the object names (getHandle), or to address 0.
JKRP_NATIVE(jint, NetJNI, ZPDSGetAttrVal)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint syntax,
                                          jobject memory) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> b = bufferArg(env, buffer);
    if (!b) return kJavaFailure;
    void* value = nullptr;
    std::optional<NativeBlock> block;
    // A null object leaves `block` empty, an object whose handle is 0 gives a block with null
    // data, and a failed lookup returns here with its exception pending.
    if (memory != nullptr && !(block = memoryObjectArg(env, memory))) return kJavaFailure;
    // Handle 0 names no block, as a null object does: the client gets address 0.
    if (block && block->data != nullptr) {
        // The client writes the whole value record: a block too small for it is refused.
        uint32_t needed = 0;
        if (jint rc = ZPDSComputeAttrValSize(contextOf(context), *b, static_cast<uint32_t>(syntax), &needed)) return rc;
        // The size the object claims is what counts, not the larger block behind it: a 40-byte
        // record is refused when the object claims 32 bytes of a 64-byte block.
        if (!blockHolds(env, *block, needed)) return kJavaFailure;
        value = block->data;
    }
    return ZPDSGetAttrVal(contextOf(context), *b, static_cast<uint32_t>(syntax), value);
}

// Iterations -------------------------------------------------------------------------------------------

JKRP_NATIVE(jint, NetJNI, ZPDSCloseIteration)(JNIEnv* env, jclass, jint, jint context, jint iterationHandle,
                                              jint operation) {
    CLIENT_GATE_OR_RETURN(env);
    // The iteration handle is the client's own number, not an int from the bridge's handle table,
    // so it is passed on without a lookup.
    return ZPDSCloseIteration(contextOf(context), static_cast<ZPITERATION>(iterationHandle),
                              static_cast<uint32_t>(operation));
}
