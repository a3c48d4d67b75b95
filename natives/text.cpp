#include "text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "frame.h"
#include "zptext.h"

namespace jkrp {
namespace {

using ToLocalFn = jint (*)(char*, uint32_t, const zpunicode*, jsize);
using FromLocalFn = jint (*)(zpunicode*, uint32_t, const char*, uint32_t*);

struct TextOps {
    ToLocalFn toLocal;
    ToLocalFn toLocalPath;
    FromLocalFn fromLocal;  // length out: units without the terminator
};

struct TextState {
    bool initialised = false;
    TextBackEnd backEnd = TextBackEnd::None;
    const TextOps* ops = nullptr;
    ZPTEXTHANDLE unicodeToLocal = nullptr;
    ZPTEXTHANDLE localToUnicode = nullptr;
} state;  // written only at attach and detach

jint standardToLocal(char* dest, uint32_t destSize, const zpunicode* source, jsize) {
    uint32_t length = 0;
    return ZPUSUnicodeToByte(dest, destSize, source, &length);
}
jint standardToLocalPath(char* dest, uint32_t destSize, const zpunicode* source, jsize) {
    uint32_t length = 0;
    return ZPUSUnicodeToBytePath(dest, destSize, source, &length);
}
jint standardFromLocal(zpunicode* work, uint32_t capacity, const char* local, uint32_t* length) {
    return ZPUSByteToUnicode(work, capacity, local, length);
}

jint tablesToLocal(char* dest, uint32_t destSize, const zpunicode* source, jsize count) {
    uint32_t length = 0;
    jint rc = ZPTextUnicodeToLocal(state.unicodeToLocal, dest, destSize, source, 0, &length);
    if (rc != 0) return rc;
    // A local form longer than the source, or one that was cut, may end inside a character.
    if (static_cast<int64_t>(length) - 1 != count) ZPTextFitString(dest, destSize);
    return 0;
}
jint tablesFromLocal(zpunicode* work, uint32_t capacity, const char* local, uint32_t* length) {
    uint32_t withTerminator = 0;
    jint rc = ZPTextLocalToUnicode(state.localToUnicode, work, capacity, local, 0, &withTerminator);
    if (rc == 0) *length = withTerminator > 0 ? withTerminator - 1 : 0;
    return rc;
}

constexpr TextOps standardOps{standardToLocal, standardToLocalPath, standardFromLocal};
constexpr TextOps tableOps{tablesToLocal, tablesToLocal, tablesFromLocal};

// The count units as a terminated string, without touching the Java string's characters.
class TerminatedSource {
public:
    TerminatedSource(const jchar* chars, size_t units) : units_(units) {
        zpunicode* to = units < kInline ? inline_ : (heap_ = std::make_unique<zpunicode[]>(units + 1)).get();
        if (units > 0) std::memcpy(to, chars, units * sizeof(zpunicode));
        to[units] = 0;
        data_ = to;
    }
    // The source may be a password: no copy of it outlives the conversion.
    ~TerminatedSource() { secureWipe(const_cast<zpunicode*>(data_), (units_ + 1) * sizeof(zpunicode)); }
    TerminatedSource(const TerminatedSource&) = delete;
    TerminatedSource& operator=(const TerminatedSource&) = delete;
    const zpunicode* get() const { return data_; }

private:
    static constexpr size_t kInline = 1024;
    size_t units_;
    zpunicode inline_[kInline];
    std::unique_ptr<zpunicode[]> heap_;
    const zpunicode* data_;
};

jint convert(ToLocalFn TextOps::*slot, char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    if (!state.initialised) return -1;
    size_t shown = std::min<size_t>(count > 0 ? static_cast<size_t>(count) : 0, destSize);
    TerminatedSource source(chars, shown);
    return (state.ops->*slot)(dest, destSize, source.get(), count);
}

}  // namespace

jint initTextConversion() {
    state = TextState{};
    jint standard = ZPUSStandardUnicodeInit();
    if (standard == 0) {
        state.ops = &standardOps;
        state.backEnd = TextBackEnd::Standard;
        state.initialised = true;
        return 0;
    }
    if (ZPTextSetLocale(0, "") == nullptr) return standard;
    ZPLocaleInfo locale{};
    if (ZPTextLocaleInfo(&locale) == nullptr) return standard;
    if (jint rc = ZPTextInitTables(locale.codePage, locale.country)) return rc;
    ZPTextUnicodeToLocalHandle(&state.unicodeToLocal);
    ZPTextLocalToUnicodeHandle(&state.localToUnicode);
    state.ops = &tableOps;
    state.backEnd = TextBackEnd::Tables;
    state.initialised = true;
    return 0;
}

void releaseTextConversion() {
    if (state.initialised) {
        if (state.backEnd == TextBackEnd::Standard) ZPUSStandardUnicodeRelease();
        else ZPTextFreeTables();
    }
    state = TextState{};
}

TextBackEnd textBackEnd() { return state.backEnd; }

jint toLocalText(char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    return convert(&TextOps::toLocal, dest, destSize, chars, count);
}

jint toLocalPathText(char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    return convert(&TextOps::toLocalPath, dest, destSize, chars, count);
}

jint newJavaStringFromLocal(JNIEnv* env, jstring* result, zpunicode* work, size_t workUnits, const char* local) {
    if (!state.initialised) return -1;
    if (workUnits == 0) return -1;
    size_t n = ZPTextLength(local);
    auto capacity = static_cast<uint32_t>(std::min(n + 1, workUnits));
    uint32_t length = 0;
    if (jint rc = state.ops->fromLocal(work, capacity, local, &length)) return rc;
    length = std::min<uint32_t>(length, capacity - 1);
    *result = env->NewString(reinterpret_cast<const jchar*>(work), static_cast<jsize>(length));
    if (*result == nullptr) {
        throwJavaException(env, "java/lang/OutOfMemoryError", "JNI");
        return -1;
    }
    return 0;
}

zpunicode* copyJavaStringToUnicode(JNIEnv* env, jstring string, zpunicode* dest, size_t destSize) {
    size_t capacity = destSize / 2;
    if (dest == nullptr) return dest;
    if (capacity == 0) return dest;  // no room even for the terminator
    if (string == nullptr || capacity == 1) {
        dest[0] = 0;
        return dest;
    }
    jsize length = env->GetStringLength(string);
    size_t units = std::min<size_t>(static_cast<size_t>(length), capacity - 1);
    // A region copy reads only the units kept and leaves nothing to release.
    env->GetStringRegion(string, 0, static_cast<jsize>(units), reinterpret_cast<jchar*>(dest));
    dest[units] = 0;
    return dest;
}

void throwJavaException(JNIEnv* env, const char* className, const char* message) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass cls = env->FindClass(className);
    if (cls == nullptr) return;  // NoClassDefFoundError is pending
    env->ThrowNew(cls, message);
    env->DeleteLocalRef(cls);
}

void throwApiNotPresent(JNIEnv* env, const char* functionName) {
    jclass cls = env->FindClass("com/tarvex/service/jkrp/APINotPresentException");
    if (cls == nullptr) {
        throwJavaException(env, "java/lang/ClassNotFoundException", functionName);
        return;
    }
    env->ThrowNew(cls, functionName);
    env->DeleteLocalRef(cls);
}

}  // namespace jkrp
