// Directory iterators: cursors over listings and searches, through the optional functions
// bound at load. Where they are absent every native throws APINotPresentException naming its
// function.
#include "arbor.h"
#include "dir_iterators.h"
#include "frame.h"
#include "lifecycle.h"
#include "native.h"
#include "text.h"

using namespace jkrp;
using namespace jkrp::arbor;

namespace {

// The bound entry, or null with APINotPresentException naming the function.
template <class Fn>
Fn* entry(JNIEnv* env, OptionalDirectoryFunction which) {
    if (!optionalDirectoryFunctionsPresent()) {
        throwApiNotPresent(env, ZP_DS_ITERATOR_FUNCTION_NAMES[which]);
        return nullptr;
    }
    return optionalDirectoryFunction<Fn>(which);
}
#define ITERATOR_ENTRY(env, name) entry<decltype(ZPDS##name)>(env, kZPDS##name)

// What a creator checks before anything else: the name's limit (-353, nothing else done),
// then the result array. 0 when both pass.
jint creatorChecks(JNIEnv* env, jstring name, jintArray result) {
    // This comes first because GetStringLength must not be given a null string.
    if (jint rc = requireStrings(env, {name})) return rc;
    // The length is counted in UTF-16 units, and a name of exactly kMaxTestedNameUnits still
    // passes.
    if (static_cast<size_t>(env->GetStringLength(name)) > kMaxTestedNameUnits) return kNameTooLong;
    // The array is checked before the client is called, since an iterator that could not be handed
    // to Java could not be destroyed by it either.
    return OutputsReady(env).setFirstInt(result).result();
}

// Stores the new iterator (or the preset -1) and then raises what the call left to raise.
jint createdIterator(JNIEnv* env, jintArray result, ZPDSITERATOR iterator, bool present,
                     OptionalDirectoryFunction which, jint rc) {
    // The array is written while no exception from this call is pending, because JNI does not
    // allow array writes with one pending. If the write itself fails, its code is returned and the
    // absent table is not reported.
    if (jint written = Outputs(env).setFirstInt(result, iterator).result()) return written;
    if (!present) {
        throwApiNotPresent(env, ZP_DS_ITERATOR_FUNCTION_NAMES[which]);
        return kJavaFailure;
    }
    return rc;
}

// The iteration-handle exchange and the reply buffer of the three fetch natives.
template <class Call>
jint fetch(JNIEnv* env, jobject iterationHandle, jint reply, Call call) {
    // The handle is taken from the Java object here, changed in place by the call through the
    // pointer it gets, and put back by store().
    IterationField handle(env, iterationHandle);
    if (!handle.ok()) return kJavaFailure;
    std::optional<ZPDSBUF> buffer = bufferArg(env, reply);
    if (!buffer) return kJavaFailure;
    jint rc = call(handle.get(), *buffer);
    // The result code alone cannot tell an absent table from a client error, so the pending
    // exception is tested. Leaving here skips store(), and the Java handle keeps its old value.
    if (env->ExceptionCheck()) return kJavaFailure;  // the table was absent
    // The handle is stored whatever rc is, so Java also sees the change that a failing client call
    // made to it.
    handle.store();
    return rc;
}

}  // namespace

JKRP_NATIVE(jint, NetJNI, ZPDSItrCreateSearch)(JNIEnv* env, jclass, jint, jint context, jstring baseObjectName,
                                               jint value1, jint value2, jint value3, jint value4, jint value5,
                                               jint value6, jint value7, jstring firstName, jstring secondName,
                                               jint value8, jint value9, jintArray iterator) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = creatorChecks(env, baseObjectName, iterator)) return rc;
    ObjectName base(env, baseObjectName);
    SchemaName first(env, firstName);
    DirName<ZP_DS_SECOND_NAME_UNITS> second(env, secondName);
    ZPDSITERATOR created = -1;
    jint rc = kJavaFailure;
    bool present = optionalDirectoryFunctionsPresent();
    if (present)
        rc = optionalDirectoryFunction<decltype(ZPDSItrCreateSearch)>(kZPDSItrCreateSearch)(
            static_cast<ZPCONTEXT>(context), base, static_cast<uint32_t>(value1), static_cast<uint32_t>(value2),
            static_cast<uint32_t>(value3), static_cast<uint32_t>(value4), static_cast<uint32_t>(value5),
            static_cast<uint32_t>(value6), static_cast<uint32_t>(value7), first.orNull(), second.orNull(),
            static_cast<uint32_t>(value8), static_cast<uint32_t>(value9), &created);
    return createdIterator(env, iterator, created, present, kZPDSItrCreateSearch, rc);
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrCreateList)(JNIEnv* env, jclass, jint, jint context, jstring objectName,
                                             jstring className, jstring subordinateName, jint value1, jint value2,
                                             jintArray iterator) {
    CLIENT_GATE_OR_RETURN(env);
    if (jint rc = creatorChecks(env, objectName, iterator)) return rc;
    ObjectName object(env, objectName);
    SchemaName cls(env, className);
    ObjectName subordinate(env, subordinateName);
    ZPDSITERATOR created = -1;
    jint rc = kJavaFailure;
    bool present = optionalDirectoryFunctionsPresent();
    if (present)
        rc = optionalDirectoryFunction<decltype(ZPDSItrCreateList)>(kZPDSItrCreateList)(
            static_cast<ZPCONTEXT>(context), object, cls.orNull(), subordinate.orNull(), static_cast<uint32_t>(value1),
            static_cast<uint32_t>(value2), &created);
    return createdIterator(env, iterator, created, present, kZPDSItrCreateList, rc);
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrDestroy)(JNIEnv* env, jclass, jint iterator) {
    CLIENT_GATE_OR_RETURN(env);
    auto* destroy = ITERATOR_ENTRY(env, ItrDestroy);
    // A null entry means entry() has already raised the exception, so the returned code only
    // accompanies it.
    return destroy ? destroy(iterator) : kJavaFailure;
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrClone)(JNIEnv* env, jclass, jint iterator, jintArray newIterator) {
    CLIENT_GATE_OR_RETURN(env);
    auto* clone = ITERATOR_ENTRY(env, ItrClone);
    if (clone == nullptr) return kJavaFailure;
    // The array is checked before the clone is made, because a clone whose number never reached
    // Java could not be destroyed from there.
    if (jint rc = OutputsReady(env).setFirstInt(newIterator).result()) return rc;
    ZPDSITERATOR created = -1;
    jint rc = clone(iterator, &created);
    // The array is written after a failed clone too, and it then holds -1 unless the client set
    // something else.
    return Outputs(env).setFirstInt(newIterator, created).result(rc);
}

// The low byte of the entry's result is the answer; any non-zero byte is true.
JKRP_NATIVE(jboolean, NetJNI, ZPDSItrAtFirst)(JNIEnv* env, jclass, jint iterator) {
    CLIENT_GATE_OR_RETURN(env);
    auto* atFirst = ITERATOR_ENTRY(env, ItrAtFirst);
    // The mask drops the upper bits: a result of 0x100 is false and 0x101 is true. When the table
    // is absent the false returned here is not an answer, as the exception is already pending.
    return atFirst != nullptr && (atFirst(iterator) & 0xFF) != 0 ? JNI_TRUE : JNI_FALSE;
}

JKRP_NATIVE(jboolean, NetJNI, ZPDSItrAtEOF)(JNIEnv* env, jclass, jint iterator) {
    CLIENT_GATE_OR_RETURN(env);
    auto* atEof = ITERATOR_ENTRY(env, ItrAtEOF);
    // The same masking applies as in ZPDSItrAtFirst, and false with an exception pending again
    // means that the table is absent.
    return atEof != nullptr && (atEof(iterator) & 0xFF) != 0 ? JNI_TRUE : JNI_FALSE;
}

// Each flag reaches Java as a proper boolean: any non-zero byte is true.
JKRP_NATIVE(jint, NetJNI, ZPDSItrGetInfo)(JNIEnv* env, jclass, jint iterator, jbooleanArray firstFlag,
                                          jbooleanArray secondFlag) {
    CLIENT_GATE_OR_RETURN(env);
    auto* getInfo = ITERATOR_ENTRY(env, ItrGetInfo);
    if (getInfo == nullptr) return kJavaFailure;
    uint8_t first = 0, second = 0;
    jint rc = getInfo(iterator, &first, &second);
    // On a client error both arrays stay untouched, and they are not even checked for null.
    if (rc != 0) return rc;
    // The flags are stored one after the other, so when the second array is null or empty the
    // first one has already been written.
    for (auto [array, flag] : {std::pair{firstFlag, first}, std::pair{secondFlag, second}}) {
        if (array == nullptr) return throwNullArgument(env, "boolean[] result");
        jboolean value = flag != 0 ? JNI_TRUE : JNI_FALSE;
        env->SetBooleanArrayRegion(array, 0, 1, &value);
        // An array of length 0 makes the region write raise, and the loop must stop before it
        // makes another JNI call with that exception pending.
        if (env->ExceptionCheck()) return kJavaFailure;
    }
    return 0;
}

// The position starts at 0, so a call that fails without setting it never shows stack contents.
JKRP_NATIVE(jint, NetJNI, ZPDSItrGetPosition)(JNIEnv* env, jclass, jint iterator, jintArray position, jint value) {
    CLIENT_GATE_OR_RETURN(env);
    auto* getPosition = ITERATOR_ENTRY(env, ItrGetPosition);
    if (getPosition == nullptr) return kJavaFailure;
    uint32_t at = 0;
    jint rc = getPosition(iterator, &at, static_cast<uint32_t>(value));
    // The position is written whatever rc is. The array is not checked ahead of the call, unlike
    // in ZPDSItrSkip, where the call moves the iterator.
    return Outputs(env).setFirstInt(position, static_cast<jint>(at)).result(rc);
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrSetPosition)(JNIEnv* env, jclass, jint iterator, jint position, jint value) {
    CLIENT_GATE_OR_RETURN(env);
    auto* setPosition = ITERATOR_ENTRY(env, ItrSetPosition);
    // The casts keep the bits, so a position of -1 from Java reaches the client as 4294967295.
    return setPosition ? setPosition(iterator, static_cast<uint32_t>(position), static_cast<uint32_t>(value))
                       : kJavaFailure;
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrSetPositionFromIterator)(JNIEnv* env, jclass, jint iterator, jint source, jint value) {
    CLIENT_GATE_OR_RETURN(env);
    auto* setFrom = ITERATOR_ENTRY(env, ItrSetPositionFromIterator);
    // Both iterators are passed as the plain numbers Java holds, with no lookup or check on this
    // side.
    return setFrom ? setFrom(iterator, source, static_cast<uint32_t>(value)) : kJavaFailure;
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrTypeDown)(JNIEnv* env, jclass, jint iterator, jstring attrName, jstring value,
                                           jint option) {
    CLIENT_GATE_OR_RETURN(env);
    // Both strings are required, and they are checked before the table is looked up. A missing
    // string is therefore reported even where the iterator functions are absent.
    if (jint rc = requireStrings(env, {attrName, value})) return rc;
    SchemaName attr(env, attrName);
    ObjectName text(env, value);
    auto* typeDown = ITERATOR_ENTRY(env, ItrTypeDown);
    return typeDown ? typeDown(iterator, attr, text, 0, static_cast<uint32_t>(option)) : kJavaFailure;
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrSkip)(JNIEnv* env, jclass, jint iterator, jint count, jint value, jintArray skipped) {
    CLIENT_GATE_OR_RETURN(env);
    auto* skip = ITERATOR_ENTRY(env, ItrSkip);
    if (skip == nullptr) return kJavaFailure;
    // Once the iterator has moved, a skip count that could not be stored would leave the caller
    // unaware of how far it went, so the array is checked first.
    if (jint rc = OutputsReady(env).setFirstInt(skipped).result()) return rc;  // the iterator moves
    int32_t done = 0;
    // The count stays signed here, unlike in the fetch natives, so a negative one reaches the
    // client as it is.
    jint rc = skip(iterator, count, static_cast<uint32_t>(value), &done);
    return Outputs(env).setFirstInt(skipped, done).result(rc);
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrGetNext)(JNIEnv* env, jclass, jint iterator, jint count, jint value,
                                          jobject iterationHandle, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    // The entry is looked up inside the callback, so a bad handle object or reply buffer is
    // reported before an absent table. If the table is absent, the exception raised here is what
    // fetch tests for after the call.
    return fetch(env, iterationHandle, reply, [&](ZPITERATION* handle, ZPDSBUF buffer) {
        auto* next = ITERATOR_ENTRY(env, ItrGetNext);
        return next ? next(iterator, static_cast<uint32_t>(count), static_cast<uint32_t>(value), handle, buffer)
                    : kJavaFailure;
    });
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrGetPrev)(JNIEnv* env, jclass, jint iterator, jint count, jint value,
                                          jobject iterationHandle, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    // The order of checks is the one in ZPDSItrGetNext, and only the client entry differs.
    return fetch(env, iterationHandle, reply, [&](ZPITERATION* handle, ZPDSBUF buffer) {
        auto* prev = ITERATOR_ENTRY(env, ItrGetPrev);
        return prev ? prev(iterator, static_cast<uint32_t>(count), static_cast<uint32_t>(value), handle, buffer)
                    : kJavaFailure;
    });
}

JKRP_NATIVE(jint, NetJNI, ZPDSItrGetCurrent)(JNIEnv* env, jclass, jint iterator, jobject iterationHandle, jint reply) {
    CLIENT_GATE_OR_RETURN(env);
    // This entry takes no count and no further value, but it shares the handle exchange and the
    // buffer check through fetch.
    return fetch(env, iterationHandle, reply, [&](ZPITERATION* handle, ZPDSBUF buffer) {
        auto* current = ITERATOR_ENTRY(env, ItrGetCurrent);
        return current ? current(iterator, handle, buffer) : kJavaFailure;
    });
}

// The count starts at 0 and is written whatever the result, also when the table is absent.
JKRP_NATIVE(jint, NetJNI, ZPDSItrCount)(JNIEnv* env, jclass, jint iterator, jint value1, jint value2, jint value3,
                                        jintArray count) {
    CLIENT_GATE_OR_RETURN(env);
    uint32_t counted = 0;
    jint rc = kJavaFailure;
    bool present = optionalDirectoryFunctionsPresent();
    if (present)
        rc = optionalDirectoryFunction<decltype(ZPDSItrCount)>(kZPDSItrCount)(iterator, static_cast<uint32_t>(value1),
                                                                              static_cast<uint32_t>(value2),
                                                                              static_cast<uint32_t>(value3), &counted);
    if (jint written = Outputs(env).setFirstInt(count, static_cast<jint>(counted)).result()) return written;
    if (!present) {
        throwApiNotPresent(env, ZP_DS_ITERATOR_FUNCTION_NAMES[kZPDSItrCount]);
        return kJavaFailure;
    }
    return rc;
}
