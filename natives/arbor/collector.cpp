// Entry and attribute records: the caches the enumerator classes obtain, the two record
// readers, and the collector that keeps the reply buffers of one call and builds one Java array
// of all their records.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "arbor.h"
#include "com_tarvex_service_session_net_NetAttrRecordEnumerator.h"
#include "com_tarvex_service_session_net_NetEntryInfoEnumerator.h"
#include "dir_buffers.h"
#include "dir_values.h"
#include "frame.h"
#include "handles.h"
#include "jkrpWire.h"
#include "native.h"

namespace jkrp::arbor {

namespace {

constexpr const char* kUnit = "natives/arbor/collector";

// Weak: a cache must not keep its classes' loader alive (see buildSyntaxClassTable).
jclass globalClass(JNIEnv* env, const char* name) {
    LocalRef<jclass> local(env, env->FindClass(name));
    if (!local) return nullptr;
    return static_cast<jclass>(env->NewWeakGlobalRef(local.get()));
}

void dropClass(JNIEnv* env, jclass cls) {
    if (cls != nullptr) env->DeleteWeakGlobalRef(cls);
}

void freeCache(JNIEnv* env, AttrRecordCache* cache);
void freeCache(JNIEnv* env, EntryInfoCache* cache);

// The text of the location a class was loaded from, with its loader; null (and no exception
// pending) when it has none or cannot be asked.
struct Origin {
    LocalRef<jobject> loader;
    LocalRef<jstring> location;
};
std::optional<Origin> originOf(JNIEnv* env, jclass cls) {
    auto call = [env](jobject target, const char* cls, const char* name, const char* signature) -> jobject {
        if (target == nullptr) return nullptr;
        LocalRef<jclass> type(env, env->FindClass(cls));
        jmethodID method = type ? env->GetMethodID(type.get(), name, signature) : nullptr;
        jobject result = method != nullptr ? env->CallObjectMethod(target, method) : nullptr;
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // a security manager may refuse: the class is then not trusted
            return nullptr;
        }
        return result;
    };
    LocalRef<jobject> loader(env, call(cls, "java/lang/Class", "getClassLoader", "()Ljava/lang/ClassLoader;"));
    LocalRef<jobject> domain(env,
                             call(cls, "java/lang/Class", "getProtectionDomain", "()Ljava/security/ProtectionDomain;"));
    LocalRef<jobject> source(
        env, call(domain.get(), "java/security/ProtectionDomain", "getCodeSource", "()Ljava/security/CodeSource;"));
    LocalRef<jobject> url(env, call(source.get(), "java/security/CodeSource", "getLocation", "()Ljava/net/URL;"));
    LocalRef<jstring> location(
        env, static_cast<jstring>(call(url.get(), "java/net/URL", "toExternalForm", "()Ljava/lang/String;")));
    if (!location) return std::nullopt;
    return Origin{std::move(loader), std::move(location)};
}

// Whether both classes come from one jar through one loader.
bool sameJar(JNIEnv* env, jclass a, jclass b) {
    std::optional<Origin> first = originOf(env, a), second = originOf(env, b);
    if (!first || !second || !env->IsSameObject(first->loader.get(), second->loader.get())) return false;
    const char* x = env->GetStringUTFChars(first->location.get(), nullptr);
    const char* y = x != nullptr ? env->GetStringUTFChars(second->location.get(), nullptr) : nullptr;
    bool same = x != nullptr && y != nullptr && std::strcmp(x, y) == 0;
    if (y != nullptr) env->ReleaseStringUTFChars(second->location.get(), y);
    if (x != nullptr) env->ReleaseStringUTFChars(first->location.get(), x);
    if (env->ExceptionCheck()) env->ExceptionClear();
    return same;
}

// The Java reader of replies, only from the jar of the record class: it is handed buffers that
// live for one call. Null (the native readers then read every reply) for any other.
jclass replyReaderOf(JNIEnv* env, jclass record) {
    jclass reader = globalClass(env, "com/tarvex/service/arbor/net/AttrReplyReader");
    if (reader == nullptr) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return nullptr;
    }
    if (sameJar(env, reader, record)) return reader;
    dropClass(env, reader);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Caches

AttrRecordCache* buildAttrRecordCache(JNIEnv* env) {
    auto* cache = new (std::nothrow) AttrRecordCache();
    if (cache == nullptr) {
        throwOutOfMemory(env, "attribute record cache");
        return nullptr;
    }
    bool ok = (cache->record = globalClass(env, "com/tarvex/service/session/net/NetAttrRecord")) != nullptr &&
              (cache->value = globalClass(env, "com/tarvex/service/arbor/net/NetAttributeValue")) != nullptr &&
              (cache->syntaxes = buildSyntaxClassTable(env)) != nullptr &&
              (cache->name = env->GetFieldID(cache->record, "name", "Ljava/lang/String;")) != nullptr &&
              (cache->syntaxId = env->GetFieldID(cache->record, "syntaxId", "I")) != nullptr &&
              (cache->values = env->GetFieldID(cache->record, "values",
                                               "[Lcom/tarvex/service/arbor/net/NetAttributeValue;")) != nullptr &&
              ((cache->reader = replyReaderOf(env, cache->record)) == nullptr ||
               ((cache->newReader = env->GetMethodID(cache->reader, "<init>", "(I[Ljava/lang/Object;)V")) != nullptr &&
                (cache->read = env->GetMethodID(cache->reader, "read", "(Ljava/nio/ByteBuffer;IIII)I")) != nullptr));
    if (ok) return cache;
    freeCache(env, cache);
    return nullptr;
}

void freeCache(JNIEnv* env, AttrRecordCache* cache) {
    dropClass(env, cache->record);
    dropClass(env, cache->value);
    dropClass(env, cache->reader);
    freeSyntaxClassTable(env, cache->syntaxes);
    delete cache;
}

// NetEntryInfo's fields in cache order.
constexpr struct {
    const char* name;
    const char* signature;
} kEntryFields[kEntryInfoFields] = {
    {"dereference", "Z"},
    {"outputFlags", "I"},
    {"entryId", "I"},
    {"entryFlags", "I"},
    {"subordinateCount", "I"},
    {"modificationTime", "I"},
    {"modificationTimestamp", "I"},
    {"creationTimestamp", "I"},
    {"partitionRootId", "I"},
    {"parentId", "I"},
    {"revisionCount", "I"},
    {"replicaType", "I"},
    {"baseClass", "Ljava/lang/String;"},
    {"entryRDN", "Ljava/lang/String;"},
    {"entryDN", "Ljava/lang/String;"},
    {"partitionRootDN", "Ljava/lang/String;"},
    {"parentDN", "Ljava/lang/String;"},
    {"purgeTime", "I"},
    {"dereferenceBaseClass", "Ljava/lang/String;"},
    {"replicaNumber", "I"},
    {"replicaState", "I"},
};
enum EntryField { OutputFlags = 1 };

EntryInfoCache* buildEntryInfoCache(JNIEnv* env) {
    auto* cache = new (std::nothrow) EntryInfoCache();
    if (cache == nullptr) {
        throwOutOfMemory(env, "entry information cache");
        return nullptr;
    }
    bool ok = (cache->record = globalClass(env, "com/tarvex/service/session/net/NetEntryInfo")) != nullptr;
    for (int i = 0; ok && i < kEntryInfoFields; ++i)
        ok = (cache->fields[i] = env->GetFieldID(cache->record, kEntryFields[i].name, kEntryFields[i].signature)) !=
             nullptr;
    if (ok) return cache;
    freeCache(env, cache);
    return nullptr;
}

void freeCache(JNIEnv* env, EntryInfoCache* cache) {
    dropClass(env, cache->record);
    delete cache;
}

// The process's one cache of a kind: built by the first caller, kept while its classes live. A
// cache whose classes were collected with their loader (this library loaded again by a later
// loader) is freed and built anew. Callers take the lock: they are the enumerators' first uses
// and the struct natives, not the reads.
template <class Cache, Cache* (*Build)(JNIEnv*)>
jint sharedCache(JNIEnv* env) {
    static std::mutex building;
    static jint shared = 0;
    std::lock_guard hold(building);
    if (shared != 0) {
        auto* cache = static_cast<Cache*>(lookupHandle(shared, HandleKind::Cache));
        if (!env->IsSameObject(cache->record, nullptr)) return shared;
        releaseHandle(shared, HandleKind::Cache);
        freeCache(env, cache);
        shared = 0;
    }
    Cache* cache = Build(env);
    if (cache == nullptr) return 0;
    jint handle = handleFor(cache, HandleKind::Cache);
    if (handle == -1) {
        freeCache(env, cache);
        throwOutOfMemory(env, "handle table is full");
        return 0;
    }
    shared = handle;
    return handle;
}

template <class Cache>
const Cache* cacheOf(JNIEnv* env, jint handle, CacheKind kind) {
    auto* cache = static_cast<const Cache*>(addressOf(env, handle, HandleKind::Cache));
    if (cache == nullptr) {
        if (!env->ExceptionCheck()) throwIllegalArgument(env, "cache handle is 0");
        return nullptr;
    }
    if (cache->kind != kind) {
        throwIllegalArgument(env, "handle names a cache of another kind");
        return nullptr;
    }
    return cache;
}

// Stores the cache's handle in the enumerator class's static int field.
void initializeEnumerator(JNIEnv* env, jclass enumerator, const char* field, jint (*cacheHandle)(JNIEnv*)) {
    jint handle = cacheHandle(env);
    if (handle == 0) return;
    jfieldID id = env->GetStaticFieldID(enumerator, field, "I");
    if (id == nullptr) return;
    env->SetStaticIntField(enumerator, id, handle);
}

// ---------------------------------------------------------------------------------------------
// Collectors

struct ReplyNode {
    uint32_t count;
    ZPDSBUF reply;
    ReplyNode* next;
};

struct EntryListState {
    uint32_t total;
    ReplyNode* head;
    JNIEnv* env;
    const EntryInfoCache* cache;
    bool shortRead;
};

struct AttrRecordState {
    uint32_t total;
    ReplyNode* head;
    uint32_t infoType;
    JNIEnv* env;
    const AttrRecordCache* cache;
    bool shortRead;
};

const uint8_t* limitOf(const ZPDSBuffer* reply) { return reply->data + reply->dataLength; }

// The least number of bytes one record takes, so that no count promises more records than
// the reply can hold (records of the other info types take none).
size_t leastRecordSize(const EntryListState&) { return 4; }
size_t leastRecordSize(const AttrRecordState& state) { return state.infoType == 0 ? 4 : state.infoType == 1 ? 12 : 0; }

template <class State>
bool addReply(ReplyCollector* collector, ZPDSBUF reply) {
    auto& state = *static_cast<State*>(collector->state);
    auto* node = new (std::nothrow) ReplyNode{0, reply, state.head};
    if (node == nullptr) {
        ZPDSFreeBuf(reply);
        throwOutOfMemory(state.env, "reply node");
        return false;
    }
    state.head = node;
    if (reply == nullptr || reply->dataLength == 0) return true;
    const uint8_t* cur = reply->readPosition;
    const uint8_t* limit = limitOf(reply);
    if (cur < reply->data || cur > limit) {
        wireDiagnostic("reply->data <= cur && cur <= limit", kUnit, __LINE__);
        state.shortRead = true;
        return true;
    }
    // A reply too short for its count is short as any other, not empty.
    unsigned faults = wireFaults();
    node->count = wireReadUint32(cur, limit);
    reply->readPosition = const_cast<uint8_t*>(cur);
    if (wireFaults() != faults) {
        state.shortRead = true;
        return true;
    }
    // Records that take no bytes still cost an object each: at most one per byte of the reply,
    // so what a reply makes stays bounded by its size whatever count it claims.
    bool bounded = leastRecordSize(state) > 0 || node->count <= reply->dataLength;
    if (!bounded) wireDiagnostic("count <= reply->dataLength", kUnit, __LINE__);
    if (!bounded || !wireCheckCount(cur, limit, node->count, leastRecordSize(state), kUnit, __LINE__) ||
        node->count > static_cast<uint32_t>(INT32_MAX) - state.total) {
        node->count = 0;
        state.shortRead = true;
    }
    state.total += node->count;
    return true;
}

template <class State>
void releaseCollector(ReplyCollector** collector) {
    if (*collector == nullptr) return;
    auto* state = static_cast<State*>((*collector)->state);
    while (state->head != nullptr) {
        ReplyNode* node = state->head;
        state->head = node->next;
        if (node->reply != nullptr) ZPDSFreeBuf(node->reply);
        delete node;
    }
    delete state;
    delete *collector;
    *collector = nullptr;
}

jclass recordClass(const EntryListState& state) { return state.cache->record; }
jclass recordClass(const AttrRecordState& state) { return state.cache->record; }

template <class State>
jobjectArray emptyArray(ReplyCollector* collector) {
    auto& state = *static_cast<State*>(collector->state);
    return state.env->NewObjectArray(0, recordClass(state), nullptr);
}

// Local references made while an array is built are not deleted one by one: they live in a
// frame of kFrameRefs, renewed between two records when the next might not fit (every record is
// stored in the array by then), and the values of a record that outgrow the frame go into
// frames of their own, renewed between two values.
constexpr jint kFrameRefs = 1024;
// Room that starts a record in the frame: the record, its name and its values array, and four
// values.
constexpr jint kRecordRoom = 3 + 4 * kValuePeakRefs;

// The Strings of the attribute names of one read: each distinct name is made once and shared by
// all its records. Up to kNames names are kept as global references, deleted when the read
// ends; later ones are made per record. Names are keyed by their units in the reply, which
// stays until the read ends.
class NameStrings {
public:
    explicit NameStrings(JNIEnv* env) : env_(env) {}
    ~NameStrings() {
        for (const Slot& slot : slots_)
            if (slot.string != nullptr) env_->DeleteGlobalRef(slot.string);
    }
    NameStrings(const NameStrings&) = delete;
    NameStrings& operator=(const NameStrings&) = delete;

    // The String of the units: a shared one, or a new local reference (made set). Null with an
    // exception pending when it cannot be made.
    jstring get(const uint8_t* units, jsize count, bool& made) {
        auto size = static_cast<size_t>(count) * 2;
        uint32_t i = hash(units, size) & (kSlots - 1);
        for (;; i = (i + 1) & (kSlots - 1)) {
            const Slot& slot = slots_[i];
            if (slot.string == nullptr) break;
            if (slot.count == count && std::memcmp(slot.units, units, size) == 0) return slot.string;
        }
        jstring string = wireNewString(env_, units, count);
        if (string == nullptr) return nullptr;
        made = true;
        if (names_ < kNames) {
            auto shared = static_cast<jstring>(env_->NewGlobalRef(string));
            if (shared != nullptr) {
                slots_[i] = {units, count, shared};
                ++names_;
            }
        }
        return string;
    }

private:
    static constexpr uint32_t kSlots = 128, kNames = kSlots / 2;  // at least half the slots stay empty
    struct Slot {
        const uint8_t* units;
        jsize count;
        jstring string;
    };
    static uint32_t hash(const uint8_t* p, size_t n) {
        uint64_t h = n * 0x9E3779B97F4A7C15ull;
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        }
        for (; n > 0; ++p, --n) h = (h ^ *p) * 0x100000001B3ull;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }

    JNIEnv* env_;
    Slot slots_[kSlots] = {};
    uint32_t names_ = 0;
};

// Reads the records of one kind into the frame it is given, counting what it leaves there.
class EntryReader {
public:
    explicit EntryReader(const EntryListState& state) : state_(state) {}
    jobject read(LocalFrame& frame, const uint8_t*& cur, const uint8_t* limit) {
        jobject record = readEntryInfo(state_.env, *state_.cache, cur, limit);
        if (record != nullptr) frame.add(1);
        return record;
    }

private:
    const EntryListState& state_;
};

class AttrReader {
public:
    explicit AttrReader(const AttrRecordState& state)
        : env_(state.env), cache_(*state.cache), infoType_(state.infoType), names_(state.env) {}

    // Info type 0: the name; 1: syntax id, name and values; any other: nothing read.
    jobject read(LocalFrame& frame, const uint8_t*& cur, const uint8_t* limit) {
        const uint8_t* start = cur;
        jobject record = env_->AllocObject(cache_.record);
        if (record == nullptr) return nullptr;
        frame.add(1);
        if (infoType_ > 1) return record;
        wireAlign4(cur);
        uint32_t syntaxId = infoType_ == 1 ? wireReadUint32(cur, limit) : 0;
        if (syntaxId != 0) env_->SetIntField(record, cache_.syntaxId, static_cast<jint>(syntaxId));
        jsize units = 0;
        const uint8_t* text = wireReadStringUnits(cur, limit, units);
        if (text == nullptr) return nullptr;
        bool made = false;
        jstring name = names_.get(text, units, made);
        if (name == nullptr) return nullptr;
        if (made) frame.add(1);
        env_->SetObjectField(record, cache_.name, name);
        if (infoType_ == 0) return record;

        wireAlign4(cur);
        uint32_t count = wireReadUint32(cur, limit);
        if (!wireCheckCount(cur, limit, count, syntaxId < ZP_SYNTAX_COUNT ? 4 : 0, kUnit, __LINE__)) return nullptr;
        // Values of an unknown syntax read nothing but cost an object each: at most one per byte
        // from the record's start to the reply's end.
        if (syntaxId >= ZP_SYNTAX_COUNT && count > wireRoom(start, limit)) {
            wireDiagnostic("count <= (nuint) (limit - record)", kUnit, __LINE__);
            return nullptr;
        }
        jobjectArray values = count == 1 ? single(frame, cur, limit, syntaxId) : newValues(frame, count);
        if (values == nullptr) return nullptr;
        if (count == 1) {
            env_->SetObjectField(record, cache_.values, values);
            return record;
        }
        LocalFrame* into = &frame;
        std::optional<LocalFrame> own;  // for the values that do not fit the record's frame
        for (uint32_t i = 0; i < count; ++i) {
            if (!into->room(kValuePeakRefs)) {
                if (!own) into = &own.emplace(env_, kFrameRefs);
                else own->renew();
                if (!*own) return nullptr;
            }
            wireAlign4(cur);
            jint kept = 0;
            jobject value = readSyntaxValueAt(env_, *cache_.syntaxes, cur, limit, syntaxId, &kept);
            into->add(kept);
            if (value == nullptr) return nullptr;
            env_->SetObjectArrayElement(values, static_cast<jsize>(i), value);
        }
        env_->SetObjectField(record, cache_.values, values);
        return record;
    }

private:
    jobjectArray newValues(LocalFrame& frame, uint32_t count) {
        jobjectArray values = env_->NewObjectArray(static_cast<jsize>(count), cache_.value, nullptr);
        if (values != nullptr) frame.add(1);
        return values;
    }
    // The one value of an attribute, read first, becomes its array's initial element.
    jobjectArray single(LocalFrame& frame, const uint8_t*& cur, const uint8_t* limit, uint32_t syntaxId) {
        wireAlign4(cur);
        jint kept = 0;
        jobject value = readSyntaxValueAt(env_, *cache_.syntaxes, cur, limit, syntaxId, &kept);
        frame.add(kept);
        if (value == nullptr) return nullptr;
        jobjectArray values = env_->NewObjectArray(1, cache_.value, value);
        if (values != nullptr) frame.add(1);
        return values;
    }

    JNIEnv* env_;
    const AttrRecordCache& cache_;
    uint32_t infoType_;
    NameStrings names_;
};

EntryReader readerOf(const EntryListState& state) { return EntryReader(state); }
AttrReader readerOf(const AttrRecordState& state) { return AttrReader(state); }

// Entry lists keep the order within a reply; attribute records are stored in exact reverse.
constexpr bool reversed(const EntryListState*) { return false; }
constexpr bool reversed(const AttrRecordState*) { return true; }

// Entry lists are read by the native reader alone.
constexpr jint kNativeRoad = 1;
jint readInJava(const EntryListState&, jobjectArray) { return kNativeRoad; }

// The attribute records of every reply made in Java, each reply handed over once as a direct
// buffer: 0 when every record is stored, kNativeRoad when a reply is left to the native readers
// (nothing is moved, they read it all again), kJavaFailure with an exception pending.
jint readInJava(const AttrRecordState& state, jobjectArray array) {
    JNIEnv* env = state.env;
    const AttrRecordCache& cache = *state.cache;
    if (cache.reader == nullptr) return kNativeRoad;
    LocalRef<jobject> reader(env,
                             env->NewObject(cache.reader, cache.newReader, static_cast<jint>(state.infoType), array));
    if (!reader) return kJavaFailure;
    jsize stored = 0;
    for (ReplyNode* node = state.head; node != nullptr; node = node->next) {
        if (node->count == 0) continue;
        ZPDSBuffer* reply = node->reply;
        if (reply->dataLength > static_cast<uint32_t>(INT32_MAX) - 8) return kNativeRoad;
        LocalRef<jobject> bytes(env, env->NewDirectByteBuffer(reply->data, static_cast<jlong>(reply->dataLength)));
        if (!bytes) return env->ExceptionCheck() ? kJavaFailure : kNativeRoad;
        auto skew = static_cast<jint>(reinterpret_cast<uintptr_t>(reply->data) & 3);
        auto position = static_cast<jint>(reply->readPosition - reply->data);
        jint end = env->CallIntMethod(reader.get(), cache.read, bytes.get(), skew, position,
                                      static_cast<jint>(node->count), stored);
        if (env->ExceptionCheck()) return kJavaFailure;
        if (end < 0) return kNativeRoad;
        stored += static_cast<jsize>(node->count);
    }
    return 0;
}

template <class State>
jint buildArray(ReplyCollector* collector, jobjectArray* out) {
    auto& state = *static_cast<State*>(collector->state);
    JNIEnv* env = state.env;
    if (state.shortRead) return kShortRead;
    LocalRef<jobjectArray> array(env,
                                 env->NewObjectArray(static_cast<jsize>(state.total), recordClass(state), nullptr));
    if (!array) return kJavaFailure;
    if (jint rc = readInJava(state, array.get()); rc != kNativeRoad) {
        if (rc != 0) return rc;
        *out = array.release();
        return 0;
    }
    auto reader = readerOf(state);
    LocalFrame frame(env, kFrameRefs);
    if (!frame) return kJavaFailure;
    unsigned faults = wireFaults();
    jsize stored = 0;
    for (ReplyNode* node = state.head; node != nullptr; node = node->next) {
        if (node->count == 0) continue;
        const uint8_t* cur = node->reply->readPosition;
        const uint8_t* limit = limitOf(node->reply);
        for (uint32_t i = 0; i < node->count; ++i) {
            if (!frame.room(kRecordRoom) && !frame.renew()) return kJavaFailure;
            jobject record = reader.read(frame, cur, limit);
            if (record == nullptr || wireFaults() != faults) {
                node->reply->readPosition = const_cast<uint8_t*>(cur);
                return env->ExceptionCheck() ? kJavaFailure : kShortRead;
            }
            jsize index =
                reversed(&state) ? stored + static_cast<jsize>(node->count - 1 - i) : stored + static_cast<jsize>(i);
            env->SetObjectArrayElement(array.get(), index, record);
        }
        node->reply->readPosition = const_cast<uint8_t*>(cur);
        stored += static_cast<jsize>(node->count);
    }
    *out = array.release();
    return 0;
}

template <class State>
constexpr ReplyCollector kTemplate = {nullptr, buildArray<State>, emptyArray<State>, addReply<State>,
                                      releaseCollector<State>};

template <class State>
ReplyCollector* newCollector(State* state) {
    if (state == nullptr) return nullptr;
    auto* collector = new (std::nothrow) ReplyCollector(kTemplate<State>);
    if (collector == nullptr) {
        delete state;
        return nullptr;
    }
    collector->state = state;
    return collector;
}

}  // namespace

jint attrRecordCacheHandle(JNIEnv* env) { return sharedCache<AttrRecordCache, buildAttrRecordCache>(env); }
jint entryInfoCacheHandle(JNIEnv* env) { return sharedCache<EntryInfoCache, buildEntryInfoCache>(env); }

const AttrRecordCache* attrRecordCacheOf(JNIEnv* env, jint handle) {
    return cacheOf<AttrRecordCache>(env, handle, CacheKind::AttrRecord);
}
const EntryInfoCache* entryInfoCacheOf(JNIEnv* env, jint handle) {
    return cacheOf<EntryInfoCache>(env, handle, CacheKind::EntryInfo);
}

ReplyCollector* newEntryListCollector(JNIEnv* env, const EntryInfoCache* cache) {
    return newCollector(new (std::nothrow) EntryListState{0, nullptr, env, cache, false});
}

ReplyCollector* newAttrRecordCollector(JNIEnv* env, const AttrRecordCache* cache, uint32_t infoType) {
    return newCollector(new (std::nothrow) AttrRecordState{0, nullptr, infoType, env, cache, false});
}

// ---------------------------------------------------------------------------------------------
// Record readers

jobject readEntryInfo(JNIEnv* env, const EntryInfoCache& cache, const uint8_t*& cur, const uint8_t* limit) {
    // Per flag bit from 0x2 up: what the item is and the field it sets.
    enum Item : uint8_t { None, Int, Skip, String, AlignedString, AlignedInt };
    static constexpr struct {
        Item item;
        uint8_t field;
    } kItems[19] = {
        {Int, 2},
        {Int, 3},
        {Int, 4},
        {Int, 5},  // 0x2 .. 0x10
        {Skip, 0},
        {Skip, 0},  // 0x20, 0x40
        {Int, 8},
        {Int, 9},
        {Int, 10},
        {Int, 11},     // 0x80 .. 0x400
        {String, 12},  // 0x800
        {AlignedString, 13},
        {AlignedString, 14},
        {AlignedString, 15},
        {AlignedString, 16},  // 0x1000 .. 0x8000
        {AlignedInt, 17},
        {AlignedString, 18},
        {AlignedInt, 19},
        {AlignedInt, 20},  // 0x10000 .. 0x80000
    };
    jobject record = env->AllocObject(cache.record);
    if (record == nullptr) return nullptr;
    wireAlign4(cur);
    uint32_t flags = wireReadUint32(cur, limit);
    env->SetIntField(record, cache.fields[OutputFlags], static_cast<jint>(flags));
    for (unsigned bit = 0; bit < std::size(kItems); ++bit) {
        if ((flags & (2u << bit)) == 0) continue;
        jfieldID field = cache.fields[kItems[bit].field];
        switch (kItems[bit].item) {
        case Skip:
            wireSkipUint32(cur, limit);
            wireSkipUint16(cur, limit);
            wireSkipUint16(cur, limit);
            break;
        case AlignedInt: wireAlign4(cur); [[fallthrough]];
        case Int: env->SetIntField(record, field, static_cast<jint>(wireReadUint32(cur, limit))); break;
        case AlignedString: wireAlign4(cur); [[fallthrough]];
        case String: {
            jstring text = wireReadString(env, cur, limit);
            if (text == nullptr) {
                env->DeleteLocalRef(record);
                return nullptr;
            }
            env->SetObjectField(record, field, text);
            env->DeleteLocalRef(text);
            break;
        }
        case None: break;
        }
    }
    return record;
}

}  // namespace jkrp::arbor

using namespace jkrp::arbor;

JKRP_NATIVE(void, NetAttrRecordEnumerator, initialize)(JNIEnv* env, jclass cls) {
    initializeEnumerator(env, cls, "sNetAttrRecord", attrRecordCacheHandle);
}

JKRP_NATIVE(void, NetEntryInfoEnumerator, initialize)(JNIEnv* env, jclass cls) {
    initializeEnumerator(env, cls, "sNetEntryInfo", entryInfoCacheHandle);
}
