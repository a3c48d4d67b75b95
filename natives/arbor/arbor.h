// What the NetJNI natives share: their export and the codes the bridge makes itself.
// Each subject adds what it shares with the others below its own heading.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "com_tarvex_service_session_net_NetJNI.h"
#include "dir_buffers.h"

// A NetJNI native returning a code: NET_NATIVE(ZPDSAllocBuf)(JNIEnv* env, jclass, ...) { ... }
#define NET_NATIVE(name) extern "C" JNIEXPORT jint JNICALL Java_com_tarvex_service_session_net_NetJNI_##name

namespace jkrp::arbor {

// Buffers, request items, filters, reading buffers, object operations

// Names, syntaxes, partitions, schema, iterators

// Attribute values

// A reply that ends before its items do: the collecting natives return this and store nothing.
inline constexpr jint kShortRead = -307;

// The class of one syntax and the field IDs its reader sets, in the order of the value
// class's field table. The list syntaxes also hold their element class; the Replica Pointer
// holds an entry of its own for its NetNetAddress elements.
struct SyntaxClassEntry {
    jclass cls = nullptr;
    jclass element = nullptr;
    const SyntaxClassEntry* address = nullptr;
    jfieldID fields[4] = {};
};

// Global class references and field IDs of the 28 value classes, built once; `entries` is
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
// diagnostic was raised) or a Java failure (an exception is pending).
jobject readSyntaxValueAt(JNIEnv* env, const SyntaxClassTable& table, const uint8_t*& cur, const uint8_t* limit,
                          uint32_t syntaxId);
// The same at a reply buffer's read position, which it advances.
jobject readSyntaxValue(JNIEnv* env, const SyntaxClassTable& table, ZPDSBuffer* reply, uint32_t syntaxId);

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
};

inline constexpr int kEntryInfoFields = 21;
struct EntryInfoCache {
    CacheKind kind = CacheKind::EntryInfo;
    jclass record = nullptr;  // NetEntryInfo
    jfieldID fields[kEntryInfoFields] = {};
};

// The process's caches, built on first use and shared by every caller; their int handles.
// 0 with the VM's exception pending when a class or field is missing.
jint attrRecordCacheHandle(JNIEnv* env);
jint entryInfoCacheHandle(JNIEnv* env);
// The cache an int names; null with IllegalArgumentException pending when it names none of
// that kind.
const AttrRecordCache* attrRecordCacheOf(JNIEnv* env, jint handle);
const EntryInfoCache* entryInfoCacheOf(JNIEnv* env, jint handle);

// Record readers: a new local reference, or null on a short read or a Java failure.
jobject readAttrRecord(JNIEnv* env, const AttrRecordCache& cache, uint32_t infoType, const uint8_t*& cur,
                       const uint8_t* limit);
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

// Packed byte-array form of single values. syntaxValueToBytes: a new byte array of the
// record's packed form, at least size bytes; null when the syntax is unknown or memory is
// short (no exception), or with an exception pending when the array cannot be made.
jbyteArray syntaxValueToBytes(JNIEnv* env, const void* value, uint32_t syntaxId, uint32_t size);
// A new value record (one heap block; free it with freeValueRecord). Null with an exception
// pending: IllegalArgumentException for a form that runs past the array, OutOfMemoryError.
void* syntaxValueFromBytes(JNIEnv* env, jbyteArray bytes, int32_t syntaxId);
void freeValueRecord(void* record);
// The value-release routine handed to the client's filters.
void freeFilterValue(uint32_t syntaxId, void* value);

}  // namespace jkrp::arbor
