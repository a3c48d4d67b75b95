// The value classes of the 28 syntaxes and the reader that turns one value of a reply into an
// object of its class. Classes and field IDs are looked up once, when the table is built;
// reading a value makes objects and sets fields, and deletes every local reference it stored.
#include <cstdio>
#include <iterator>
#include <new>

#include "arbor.h"
#include "dir_values.h"
#include "frame.h"
#include "jkrpWire.h"

namespace jkrp::arbor {

namespace {

constexpr const char* kPackage = "com/tarvex/service/arbor/net/";
constexpr const char* S = "Ljava/lang/String;";

struct FieldName {
    const char* name;
    const char* signature;
};

struct ValueClass {
    uint32_t id;
    const char* name;
    const char* element;  // element class of the list syntaxes
    FieldName fields[4];
};

// In the order the table is built.
constexpr ValueClass kClasses[] = {
    {0, "NetUnknown", nullptr, {{"attributeName", S}, {"syntaxId", "I"}, {"value", "[B"}}},
    {1, "NetDistinguishedName", nullptr, {{"value", S}}},
    {2, "NetCaseExactString", nullptr, {{"value", S}}},
    {3, "NetCaseIgnoreString", nullptr, {{"value", S}}},
    {20, "NetClassName", nullptr, {{"value", S}}},
    {5, "NetNumericString", nullptr, {{"value", S}}},
    {4, "NetPrintableString", nullptr, {{"value", S}}},
    {10, "NetTelephoneNumber", nullptr, {{"value", S}}},
    {14, "NetEMailAddress", nullptr, {{"type", "I"}, {"address", S}}},
    {23, "NetBackLink", nullptr, {{"remoteId", "I"}, {"objectName", S}}},
    {7, "NetBoolean", nullptr, {{"value", "Z"}}},
    {11, "NetFAXNumber", nullptr, {{"telephoneNumber", S}, {"bitCount", "I"}, {"parameters", "[B"}}},
    {22, "NetCounter", nullptr, {{"value", "I"}}},
    {8, "NetInteger", nullptr, {{"value", "I"}}},
    {27, "NetInterval", nullptr, {{"value", "I"}}},
    {24, "NetTime", nullptr, {{"value", "I"}}},
    {12, "NetNetAddress", nullptr, {{"type", "I"}, {"address", "[B"}}},
    {25, "NetTypedName", nullptr, {{"objectName", S}, {"level", "I"}, {"interval", "I"}}},
    {17, "NetObjectACL", nullptr, {{"protectedAttrName", S}, {"subjectName", S}, {"privileges", "I"}}},
    {21, "NetStream", nullptr, {}},
    {9, "NetOctetString", nullptr, {{"value", "[B"}}},
    {15, "NetPath", nullptr, {{"nameSpaceType", "I"}, {"volumeName", S}, {"path", S}}},
    {18, "NetPostalAddress", "java/lang/String", {{"value", "[Ljava/lang/String;"}}},
    {26, "NetHold", nullptr, {{"objectName", S}, {"amount", "I"}}},
    {16,
     "NetReplicaPointer",
     nullptr,
     {{"serverName", S},
      {"replicaType", "I"},
      {"replicaNumber", "I"},
      {"replicaAddressHint", "[Lcom/tarvex/service/arbor/ArborNetAddress;"}}},
    {19, "NetTimestamp", nullptr, {{"wholeSeconds", "J"}, {"replicaNumber", "I"}, {"eventId", "I"}}},
    {6, "NetCaseIgnoreList", "java/lang/String", {{"values", "[Ljava/lang/String;"}}},
    {13, "NetOctetList", "[B", {{"values", "[[B"}}},
};
static_assert(std::size(kClasses) == 28);

constexpr ValueClass kNetAddress = {12, "NetNetAddress", nullptr, {{"type", "I"}, {"address", "[B"}}};

// A global reference to the class of that name; null with the VM's exception pending.
jclass globalClass(JNIEnv* env, const char* name) {
    LocalRef<jclass> local(env, env->FindClass(name));
    if (!local) return nullptr;
    return static_cast<jclass>(env->NewGlobalRef(local.get()));
}

bool buildEntry(JNIEnv* env, SyntaxClassEntry& entry, const ValueClass& shape) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%s", kPackage, shape.name);
    if ((entry.cls = globalClass(env, name)) == nullptr) return false;
    if (shape.element != nullptr && (entry.element = globalClass(env, shape.element)) == nullptr) return false;
    for (size_t i = 0; i < std::size(shape.fields) && shape.fields[i].name != nullptr; ++i) {
        entry.fields[i] = env->GetFieldID(entry.cls, shape.fields[i].name, shape.fields[i].signature);
        if (entry.fields[i] == nullptr) return false;
    }
    return true;
}

void dropGlobal(JNIEnv* env, jclass cls) {
    if (cls != nullptr) env->DeleteGlobalRef(cls);
}

// ---------------------------------------------------------------------------------------------
// Readers. Each syntax is a short program over its entry's fields, run after the alignment
// step and AllocObject; the list syntaxes and the Replica Pointer have one step of their own.

enum Op : uint8_t {
    End,
    Length,  // the value's 32-bit length, read and ignored
    Align,
    String,       // string -> String field
    Int32,        // 32-bit -> int field
    Int16,        // 16-bit -> int field, zero fill
    Long32,       // 32-bit -> long field, zero fill
    Bool8,        // 8-bit -> boolean field, any non-zero byte true
    Block,        // block -> byte[] field
    StringList,   // count, then count times (align; string) -> String[] field
    BlockList,    // count, then count times (align; block) -> byte[][] field
    AddressList,  // count, then count times (align; 32-bit type; block) -> NetNetAddress[] field
    Stream,       // the length, which must be 0
};

struct Step {
    Op op;
    uint8_t field;
};

using Program = Step[8];

constexpr Step L{Length, 0}, A{Align, 0}, E{End, 0};
constexpr Step str(uint8_t f) { return {String, f}; }
constexpr Step i32(uint8_t f) { return {Int32, f}; }

constexpr Program kPrograms[28] = {
    /* 0 Unknown */ {L, str(0), A, i32(1), {Block, 2}, E},
    /* 1 */ {str(0), E},
    /* 2 */ {str(0), E},
    /* 3 */ {str(0), E},
    /* 4 */ {str(0), E},
    /* 5 */ {str(0), E},
    /* 6 Case Ignore List */ {L, {StringList, 0}, E},
    /* 7 Boolean */ {L, {Bool8, 0}, E},
    /* 8 Integer */ {L, i32(0), E},
    /* 9 Octet String */ {{Block, 0}, E},
    /* 10 */ {str(0), E},
    /* 11 Fax */ {L, str(0), A, i32(1), {Block, 2}, E},
    /* 12 Net Address */ {L, i32(0), {Block, 1}, E},
    /* 13 Octet List */ {L, {BlockList, 0}, E},
    /* 14 E-mail */ {L, i32(0), str(1), E},
    /* 15 Path */ {L, i32(0), str(1), A, str(2), E},
    /* 16 Replica Pointer */ {L, str(0), A, i32(1), i32(2), {AddressList, 3}, E},
    /* 17 Object ACL */ {L, str(0), A, str(1), A, i32(2), E},
    /* 18 Postal Address */ {L, {StringList, 0}, E},
    /* 19 Timestamp */ {L, {Long32, 0}, {Int16, 1}, {Int16, 2}, E},
    /* 20 */ {str(0), E},
    /* 21 Stream */ {{Stream, 0}, E},
    /* 22 Counter */ {L, i32(0), E},
    /* 23 Back Link */ {L, i32(0), str(1), E},
    /* 24 Time */ {L, i32(0), E},
    /* 25 Typed Name */ {L, i32(1), i32(2), str(0), E},
    /* 26 Hold */ {L, i32(1), str(0), E},
    /* 27 Interval */ {L, i32(0), E},
};

// Reads one value. With `kept`, the references of the object and of what is stored in its fields
// stay in the caller's frame and are counted there; without, each field's is deleted once stored.
// Array elements are deleted once stored either way.
class ValueReader {
public:
    ValueReader(JNIEnv* env, const uint8_t*& cur, const uint8_t* limit, jint* kept)
        : env_(env), cur_(cur), limit_(limit), kept_(kept) {}

    jobject read(const SyntaxClassEntry& entry, const Program& program) {
        wireAlign4(cur_);
        jobject object = env_->AllocObject(entry.cls);
        if (object == nullptr) return nullptr;
        if (kept_ != nullptr) ++*kept_;
        for (const Step* step = program; step->op != End; ++step) {
            if (!run(*step, entry, object)) {
                if (kept_ == nullptr) env_->DeleteLocalRef(object);
                return nullptr;
            }
        }
        return object;
    }

private:
    // Stores a new local reference in the field (kept or deleted, as the reader does); false
    // when it is null.
    bool store(jobject object, jfieldID field, jobject value) {
        if (value == nullptr) return false;
        env_->SetObjectField(object, field, value);
        if (kept_ != nullptr) ++*kept_;
        else env_->DeleteLocalRef(value);
        return true;
    }
    bool storeAndDelete(jobject object, jfieldID field, jobject value) {
        if (value == nullptr) return false;
        env_->SetObjectField(object, field, value);
        env_->DeleteLocalRef(value);
        return true;
    }

    jbyteArray block() {
        uint32_t size = 0;
        const uint8_t* data = wireReadBlock(cur_, limit_, size);
        if (data == nullptr) return nullptr;
        return newByteArray(env_, data, static_cast<jsize>(size));
    }

    // count (checked against the room), then a new array of that many elements.
    jobjectArray array(jclass element, size_t itemSize, uint32_t* count) {
        *count = wireReadUint32(cur_, limit_);
        if (!wireCheckCount(cur_, limit_, *count, itemSize, "natives/arbor/syntax", __LINE__)) return nullptr;
        return env_->NewObjectArray(static_cast<jsize>(*count), element, nullptr);
    }

    jobject list(const SyntaxClassEntry& entry, Op op) {
        uint32_t count = 0;
        jclass element = op == AddressList ? entry.address->cls : entry.element;
        jobjectArray items = array(element, op == AddressList ? 8 : 4, &count);
        if (items == nullptr) return nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            wireAlign4(cur_);
            jobject item;
            if (op == StringList) {
                item = wireReadString(env_, cur_, limit_);
            } else if (op == BlockList) {
                item = block();
            } else {
                item = env_->AllocObject(element);
                if (item != nullptr) {
                    env_->SetIntField(item, entry.address->fields[0], static_cast<jint>(wireReadUint32(cur_, limit_)));
                    if (!storeAndDelete(item, entry.address->fields[1], block())) {
                        env_->DeleteLocalRef(item);
                        item = nullptr;
                    }
                }
            }
            if (item == nullptr) {
                env_->DeleteLocalRef(items);
                return nullptr;
            }
            env_->SetObjectArrayElement(items, static_cast<jsize>(i), item);
            env_->DeleteLocalRef(item);
        }
        return items;
    }

    bool run(Step step, const SyntaxClassEntry& entry, jobject object) {
        jfieldID field = entry.fields[step.field];
        switch (step.op) {
        case Length: wireReadUint32(cur_, limit_); return true;
        case Align: wireAlign4(cur_); return true;
        case String: return store(object, field, wireReadString(env_, cur_, limit_));
        case Int32: env_->SetIntField(object, field, static_cast<jint>(wireReadUint32(cur_, limit_))); return true;
        case Int16: env_->SetIntField(object, field, static_cast<jint>(wireReadUint16(cur_, limit_))); return true;
        case Long32: env_->SetLongField(object, field, static_cast<jlong>(wireReadUint32(cur_, limit_))); return true;
        case Bool8:
            env_->SetBooleanField(object, field, wireReadUint8(cur_, limit_) != 0 ? JNI_TRUE : JNI_FALSE);
            return true;
        case Block: return store(object, field, block());
        case StringList:
        case BlockList:
        case AddressList: return store(object, field, list(entry, step.op));
        case Stream: {
            uint32_t length = wireReadUint32(cur_, limit_);
            // Bytes a stream value should not carry are passed over, so that the next value is
            // read from its own start.
            if (!checkStreamLength(length)) {
                if (wireRoom(cur_, limit_) >= length) cur_ += length;
                else
                    wireDiagnostic("!((nuint) (limit - *cur) < (nuint) length)", "natives/arbor/NetStreamJNI",
                                   __LINE__);
            }
            return true;
        }
        case End: break;
        }
        return true;
    }

    JNIEnv* env_;
    const uint8_t*& cur_;
    const uint8_t* limit_;
    jint* kept_;
};

}  // namespace

SyntaxClassTable* buildSyntaxClassTable(JNIEnv* env) {
    auto* table = new (std::nothrow) SyntaxClassTable();
    if (table == nullptr) {
        throwOutOfMemory(env, "syntax class table");
        return nullptr;
    }
    bool ok = (table->factory = globalClass(env, "com/tarvex/service/arbor/net/NetAttributeValueFactory")) != nullptr &&
              (table->base = globalClass(env, "com/tarvex/service/arbor/net/NetAttributeValue")) != nullptr;
    for (const ValueClass& shape : kClasses) {
        if (!ok) break;
        SyntaxClassEntry& entry = table->entries[shape.id];
        if (shape.id == ZP_SYNTAX_REPLICA_POINTER) {
            ok = buildEntry(env, table->replicaAddress, kNetAddress);
            entry.address = &table->replicaAddress;
        }
        ok = ok && buildEntry(env, entry, shape);
    }
    if (!ok) {
        freeSyntaxClassTable(env, table);
        return nullptr;
    }
    return table;
}

void freeSyntaxClassTable(JNIEnv* env, SyntaxClassTable* table) {
    if (table == nullptr) return;
    dropGlobal(env, table->factory);
    dropGlobal(env, table->base);
    for (SyntaxClassEntry& entry : table->entries) {
        dropGlobal(env, entry.cls);
        dropGlobal(env, entry.element);
    }
    dropGlobal(env, table->replicaAddress.cls);
    delete table;
}

jobject readSyntaxValueAt(JNIEnv* env, const SyntaxClassTable& table, const uint8_t*& cur, const uint8_t* limit,
                          uint32_t syntaxId, jint* kept) {
    if (syntaxId >= std::size(kPrograms)) {
        jobject bare = env->AllocObject(table.base);
        if (bare != nullptr && kept != nullptr) ++*kept;
        return bare;
    }
    return ValueReader(env, cur, limit, kept).read(table.entries[syntaxId], kPrograms[syntaxId]);
}

}  // namespace jkrp::arbor
