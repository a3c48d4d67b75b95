// The JDS natives: a whole entry list, all attributes of an object or one object's entry
// information in one call, as arrays of Java records; single values and filter values as
// packed byte arrays. The collecting natives give every client call a new reply buffer, keep
// all of them in a collector until the reply is complete, and free them before returning.
#include "arbor.h"
#include "dir_context.h"
#include "dir_objects.h"
#include "frame.h"
#include "handles.h"
#include "jkrpWire.h"
#include "native.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

// Stores the value into element 0; a value that could not be made (null with its exception
// pending) stores nothing.
jint store(JNIEnv* env, jobjectArray result, jobject value) {
    if (value == nullptr && env->ExceptionCheck()) return kJavaFailure;
    env->SetObjectArrayElement(result, 0, value);  // an array of another element type raises
    if (value != nullptr) env->DeleteLocalRef(value);
    return env->ExceptionCheck() ? kJavaFailure : 0;
}

class Collector {
public:
    explicit Collector(ReplyCollector* collector) : collector_(collector) {}
    ~Collector() {
        if (collector_ != nullptr) collector_->releaseCollector(&collector_);
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    ReplyCollector* operator->() const { return collector_; }
    explicit operator bool() const { return collector_ != nullptr; }

private:
    ReplyCollector* collector_;
};

// Calls the client with a new buffer until the iteration handle is -1 again, keeping every
// buffer; then stores the array of all records. `mapEmpty`: the client's code that means
// "no records", stored as an empty array with 0. `close` ends the iteration the client left
// open whenever the collection stops before the reply is complete, a failed continued call
// included: Java never sees the handle, so nobody else could end it.
template <class Call, class Close>
jint collect(JNIEnv* env, ReplyCollector* made, jint replySize, jobjectArray result, jint mapEmpty, Call call,
             Close close) {
    Collector collector(made);
    if (!collector) {
        throwOutOfMemory(env, "reply collector");
        return kJavaFailure;
    }
    ZPITERATION iteration = -1;
    auto stop = [&](jint rc) {
        if (iteration != -1) close(iteration);
        return rc;
    };
    for (;;) {
        ZPDSBUF reply = nullptr;
        if (jint rc = ZPDSAllocBuf(static_cast<uint32_t>(replySize), &reply)) return stop(rc);
        jint rc = call(&iteration, reply);
        if (!collector->addReply(collector.operator->(), reply)) return stop(kJavaFailure);
        if (rc != 0) {
            if (rc != mapEmpty) return stop(rc);
            stop(rc);
            return store(env, result, collector->emptyArray(collector.operator->()));
        }
        if (iteration == -1) break;
    }
    jobjectArray array = nullptr;
    if (jint rc = collector->buildArray(collector.operator->(), &array)) return rc;
    return store(env, result, array);
}

}  // namespace

JKRP_NATIVE(jint, NetJNI, JDSReadObjectAttributes)(JNIEnv* env, jclass, jint, jint context, jint cache,
                                                   jstring objectName, jint infoType, jint attrNames, jint replySize,
                                                   jobjectArray result) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setFirstObject(result).result()) return rc;
    if (objectName == nullptr) return throwNullArgument(env, "String objectName");
    const AttrRecordCache* records = attrRecordCacheOf(env, cache);
    if (records == nullptr) return kJavaFailure;
    std::optional<ZPDSBUF> names = bufferArg(env, attrNames);
    if (!names) return kJavaFailure;
    ObjectName name(env, objectName);
    uint32_t allAttrs = attrNames == 0 ? 1 : 0;
    auto type = static_cast<uint32_t>(infoType);
    return collect(
        env, newAttrRecordCollector(env, records, type), replySize, result, ZP_ERR_DS_NO_SUCH_ATTRIBUTE,
        [&](ZPITERATION* iteration, ZPDSBUF reply) {
            return ZPDSRead(contextOf(context), name, type, allAttrs, *names, iteration, reply);
        },
        [&](ZPITERATION open) { ZPDSCloseIteration(contextOf(context), open, ZP_DS_OP_READ); });
}

JKRP_NATIVE(jint, NetJNI, JDSListObjectEntries)(JNIEnv* env, jclass, jint, jint context, jint cache, jstring objectName,
                                                jint replySize, jobjectArray result) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setFirstObject(result).result()) return rc;
    if (objectName == nullptr) return throwNullArgument(env, "String objectName");
    const EntryInfoCache* entries = entryInfoCacheOf(env, cache);
    if (entries == nullptr) return kJavaFailure;
    ObjectName name(env, objectName);
    return collect(
        env, newEntryListCollector(env, entries), replySize, result, 0,
        [&](ZPITERATION* iteration, ZPDSBUF reply) { return ZPDSList(contextOf(context), name, iteration, reply); },
        [&](ZPITERATION open) { ZPDSCloseIteration(contextOf(context), open, ZP_DS_OP_LIST); });
}

JKRP_NATIVE(jint, NetJNI, JDSReadObjectEntry)(JNIEnv* env, jclass, jint, jint context, jint cache, jstring objectName,
                                              jint areaSize, jobjectArray result) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = OutputsReady(env).setFirstObject(result).result()) return rc;
    if (objectName == nullptr) return throwNullArgument(env, "String objectName");
    const EntryInfoCache* entries = entryInfoCacheOf(env, cache);
    if (entries == nullptr) return kJavaFailure;
    if (areaSize < 0) return throwIllegalArgument(env, "area size is negative");
    ObjectName name(env, objectName);
    HeapBuffer area(static_cast<size_t>(areaSize));
    if (!area) {
        throwOutOfMemory(env, "entry information area");
        return kJavaFailure;
    }
    jint rc;
    {
        InfoFlagsChange flags(contextOf(context));
        if ((rc = flags.change([](uint32_t) { return kAllEntryInformation; }))) return rc;
        rc = ZPDSReadObjectDSIInfo(contextOf(context), name, static_cast<uint32_t>(areaSize), area.get());
    }
    if (rc != 0) return rc;
    const uint8_t* cur = area.get();
    unsigned faults = wireFaults();
    jobject entry = readEntryInfo(env, *entries, cur, area.get() + areaSize);
    if (entry == nullptr) return env->ExceptionCheck() ? kJavaFailure : kShortRead;
    if (wireFaults() != faults) {
        env->DeleteLocalRef(entry);
        return kShortRead;
    }
    return store(env, result, entry);
}

JKRP_NATIVE(jint, NetJNI, JDSGetAttributeValue)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint syntaxId,
                                                jobjectArray result) {
    CLIENT_GATE_OR_RETURN(env);
    if (result != nullptr && env->GetArrayLength(result) < 1) return OutputsReady(env).setFirstObject(result).result();
    std::optional<ZPDSBUF> reply = bufferArg(env, buffer);
    if (!reply) return kJavaFailure;
    auto syntax = static_cast<uint32_t>(syntaxId);
    uint32_t size = 0;
    if (jint rc = ZPDSComputeAttrValSize(contextOf(context), *reply, syntax, &size)) return rc;
    // A value that cannot become a Java array is refused before its area is made.
    HeapBuffer area(result != nullptr && size <= static_cast<uint32_t>(INT32_MAX) ? size : 0);
    if (result != nullptr && !(area && size <= static_cast<uint32_t>(INT32_MAX))) {
        throwOutOfMemory(env, "attribute value area");
        return kJavaFailure;
    }
    jint rc = ZPDSGetAttrVal(contextOf(context), *reply, syntax, result != nullptr ? area.get() : nullptr);
    if (rc != 0 || result == nullptr) return rc;
    if (!valueRecordWithin(area.get(), syntax, size)) return kShortRead;
    jbyteArray bytes = syntaxValueToBytes(env, area.get(), syntax, size);
    if (bytes == nullptr && env->ExceptionCheck()) return kJavaFailure;
    return store(env, result, bytes);
}

JKRP_NATIVE(jint, NetJNI, JDSPutAttributeValue)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint syntaxId,
                                                jbyteArray value) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> request = bufferArg(env, buffer);
    if (!request) return kJavaFailure;
    void* record = nullptr;
    if (value != nullptr && (record = syntaxValueFromBytes(env, value, syntaxId)) == nullptr) return kJavaFailure;
    jint rc = ZPDSPutAttrVal(contextOf(context), *request, static_cast<uint32_t>(syntaxId), record);
    freeValueRecord(record);
    return rc;
}

JKRP_NATIVE(jint, NetJNI, JDSAddFilterToken)(JNIEnv* env, jclass, jint cursor, jint token, jbyteArray value,
                                             jint syntaxId) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<void*> filter = addressArg(env, cursor, HandleKind::FilterCursor);
    if (!filter) return kJavaFailure;
    void* record = nullptr;
    auto kind = static_cast<uint32_t>(token);
    if (kind == ZP_DS_FILTER_TOKEN_VALUE || kind == ZP_DS_FILTER_TOKEN_ATTR_NAME) {
        // An attribute name token carries its name as a string whatever the syntax given.
        record = syntaxValueFromBytes(env, value, kind == ZP_DS_FILTER_TOKEN_VALUE ? syntaxId : -1);
        if (record == nullptr) return kJavaFailure;
    }
    jint rc = ZPDSAddFilterToken(*filter, kind, record, static_cast<uint32_t>(syntaxId));
    // The filter owns the record only when it took it.
    if (rc != 0) freeValueRecord(record);
    return rc;
}

JKRP_NATIVE(jint, NetJNI, JDSPutFilter)(JNIEnv* env, jclass, jint, jint context, jint buffer, jint cursor) {
    CLIENT_GATE_OR_RETURN(env);
    std::optional<ZPDSBUF> request = bufferArg(env, buffer);
    if (!request) return kJavaFailure;
    std::optional<void*> filter = addressArg(env, cursor, HandleKind::FilterCursor);
    if (!filter) return kJavaFailure;
    // The client takes the cursor over when it takes the filter: its int names nothing after.
    jint rc = ZPDSPutFilter(contextOf(context), *request, *filter, freeFilterValue);
    if (rc == 0) releaseHandle(cursor, HandleKind::FilterCursor);
    return rc;
}

JKRP_NATIVE(jint, NetJNI, JDSGetAttrRecordStruct)(JNIEnv* env, jclass) { return attrRecordCacheHandle(env); }

JKRP_NATIVE(jint, NetJNI, JDSGetEntryInfoStruct)(JNIEnv* env, jclass) { return entryInfoCacheHandle(env); }
