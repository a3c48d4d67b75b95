#include "text.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "frame.h"
#include "zptext.h"

namespace jkrp {
namespace {

struct TextState;
using ToLocalFn = jint (*)(const TextState&, char*, uint32_t, const zpunicode*, jsize);
using FromLocalFn = jint (*)(const TextState&, zpunicode*, uint32_t, const char*, uint32_t*);

// One back end's conversions, each returning 0 or the client's code. convert and convertInPlace
// pick a slot by member pointer, so the cutting and terminating is written once for both back
// ends.
struct TextOps {
    ToLocalFn toLocal;
    ToLocalFn toLocalPath;
    FromLocalFn fromLocal;  // length out: units without the terminator
};

// The handles matter to the table functions alone; the standard functions ignore the state they
// are given.
struct TextState {
    TextBackEnd backEnd;
    const TextOps* ops;
    ZPTEXTHANDLE unicodeToLocal;
    ZPTEXTHANDLE localToUnicode;
};

// The source is passed without a count, so its terminator must already be in place; convert and
// convertInPlace see to that.
jint standardToLocal(const TextState&, char* dest, uint32_t destSize, const zpunicode* source, jsize) {
    uint32_t length = 0;
    return ZPUSUnicodeToByte(dest, destSize, source, &length);
}
jint standardToLocalPath(const TextState&, char* dest, uint32_t destSize, const zpunicode* source, jsize) {
    uint32_t length = 0;
    return ZPUSUnicodeToBytePath(dest, destSize, source, &length);
}
jint standardFromLocal(const TextState&, zpunicode* work, uint32_t capacity, const char* local, uint32_t* length) {
    return ZPUSByteToUnicode(work, capacity, local, length);
}

// The reported length includes the terminator. Five units that become five bytes report 6, and 6 -
// 1 equals count, so nothing more is done; five units that become seven bytes report 8, and the
// end of dest is checked. count is the caller's full count, not the number of units left after the
// cut.
jint tablesToLocal(const TextState& state, char* dest, uint32_t destSize, const zpunicode* source, jsize count) {
    // If this stays 0, the signed 64-bit subtraction below gives -1 instead of wrapping to
    // 4294967295.
    uint32_t length = 0;
    jint rc = ZPTextUnicodeToLocal(state.unicodeToLocal, dest, destSize, source, 0, &length);
    if (rc != 0) return rc;
    // A local form longer than the source, or one that was cut, may end inside a character.
    if (static_cast<int64_t>(length) - 1 != count) ZPTextFitString(dest, destSize);
    return 0;
}
jint tablesFromLocal(const TextState& state, zpunicode* work, uint32_t capacity, const char* local, uint32_t* length) {
    uint32_t withTerminator = 0;
    jint rc = ZPTextLocalToUnicode(state.localToUnicode, work, capacity, local, 0, &withTerminator);
    // newJavaStringFromLocal expects a length without the terminator, so a reported 6 becomes 5,
    // and 0 stays 0 rather than wrapping.
    if (rc == 0) *length = withTerminator > 0 ? withTerminator - 1 : 0;
    return rc;
}

constexpr TextOps standardOps{standardToLocal, standardToLocalPath, standardFromLocal};
// The tables make no difference between text and paths: both slots hold the same function.
constexpr TextOps tableOps{tablesToLocal, tablesToLocal, tablesFromLocal};

constexpr TextState standardState{TextBackEnd::Standard, &standardOps, nullptr, nullptr};
TextState tablesState{TextBackEnd::Tables, &tableOps, nullptr, nullptr};  // handles set before publishing

// The state conversions use: null until attach succeeds, and again from detach. Conversions run
// inside a native's client gate, and detach releases the client's text service only after every
// native has left the gate, so a conversion that took the state finishes with it intact.
// On a line of its own: read by every conversion, written only at attach and detach.
alignas(64) std::atomic<const TextState*> published{nullptr};

// A character beyond U+FFFF takes two units, one from D800-DBFF followed by one from DC00-DFFF.
bool isHighSurrogate(jchar u) { return u >= 0xD800 && u < 0xDC00; }
bool isLowSurrogate(jchar u) { return u >= 0xDC00 && u < 0xE000; }

// The count units as a terminated string, without touching the Java string's characters.
class TerminatedSource {
public:
    // If the scratch memory could not be had, the object tests false and holds no text; convert
    // checks this before it calls get().
    TerminatedSource(const jchar* chars, size_t units) : units_(units), data_(units + 1) {
        if (!data_) return;
        // An empty source may come with a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (units > 0) std::memcpy(data_.get(), chars, units * sizeof(zpunicode));
        data_.get()[units] = 0;
    }
    // The source may be a password: no copy of it outlives the conversion.
    ~TerminatedSource() {
        if (data_) secureWipe(data_.get(), (units_ + 1) * sizeof(zpunicode));
    }
    // Not copyable, so a single object holds the text and wipes it.
    TerminatedSource(const TerminatedSource&) = delete;
    TerminatedSource& operator=(const TerminatedSource&) = delete;
    explicit operator bool() const { return static_cast<bool>(data_); }
    const zpunicode* get() const { return data_.get(); }

private:
    size_t units_;
    Scratch<zpunicode, 1024> data_;
};

// env may be null, for callers with no Java environment to throw in; they then see a lack of
// scratch memory as a plain -1, the same value as for an unpublished state.
jint convert(JNIEnv* env, ToLocalFn TextOps::*slot, char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    // The acquire load pairs with the store in initTextConversion: whoever sees tablesState here
    // also sees the handles written before it was published.
    const TextState* state = published.load(std::memory_order_acquire);
    if (state == nullptr) return -1;
    // A negative count is treated as an empty source, which also keeps it from turning into a huge
    // size_t.
    size_t available = count > 0 ? static_cast<size_t>(count) : 0;
    // With destSize 8 and 20 units, eight units are copied, or seven if the eighth and ninth form
    // a surrogate pair. That test is why one unit beyond destSize may be read.
    TerminatedSource source(chars, cutAtWholeCharacter(chars, available, destSize));
    if (!source) return env ? throwOutOfMemory(env, "text conversion") : -1;
    return (state->ops->*slot)(*state, dest, destSize, source.get(), count);
}

// Works like convert but on the caller's own buffer, so it cannot run out of scratch memory.
// Nothing is wiped here: the text is still in units afterwards, and clearing it is up to the
// caller.
jint convertInPlace(ToLocalFn TextOps::*slot, char* dest, uint32_t destSize, jchar* units, jsize count) {
    const TextState* state = published.load(std::memory_order_acquire);
    if (state == nullptr) return -1;
    size_t available = count > 0 ? static_cast<size_t>(count) : 0;
    // The index is at most min(count, destSize), which is why units needs room for one more than
    // it holds. This overwrites whatever unit stood at the cut.
    units[cutAtWholeCharacter(units, available, destSize)] = 0;
    return (state->ops->*slot)(*state, dest, destSize, reinterpret_cast<const zpunicode*>(units), count);
}

}  // namespace

jint toLocalTextInPlace(char* dest, uint32_t destSize, jchar* units, jsize count) {
    return convertInPlace(&TextOps::toLocal, dest, destSize, units, count);
}

jint toLocalPathTextInPlace(char* dest, uint32_t destSize, jchar* units, jsize count) {
    return convertInPlace(&TextOps::toLocalPath, dest, destSize, units, count);
}

// With limit 4 and the units D83D DE00 at indexes 3 and 4, the answer is 3; without such a pair it
// is 4. A surrogate without its partner is kept like any other unit.
size_t cutAtWholeCharacter(const jchar* units, size_t count, size_t limit) {
    if (count <= limit) return count;
    // count is above limit here, so units[limit] can be read; the test for 0 keeps limit - 1 from
    // wrapping.
    if (limit > 0 && isHighSurrogate(units[limit - 1]) && isLowSurrogate(units[limit])) return limit - 1;
    return limit;
}

jint initTextConversion() {
    // Starts from null, so each failing return below leaves conversions answering -1.
    published.store(nullptr, std::memory_order_seq_cst);
    jint standard = ZPUSStandardUnicodeInit();
    if (standard == 0) {
        published.store(&standardState, std::memory_order_seq_cst);
        return 0;
    }
    // This call and the next report failure by a null pointer, not a code, so the code from the
    // standard initialisation is returned instead.
    if (ZPTextSetLocale(0, "") == nullptr) return standard;
    ZPLocaleInfo locale{};
    if (ZPTextLocaleInfo(&locale) == nullptr) return standard;
    // From here the tables have a code of their own, and that one is returned.
    if (jint rc = ZPTextInitTables(locale.codePage, locale.country)) return rc;
    ZPTEXTHANDLE unicodeToLocal = nullptr, localToUnicode = nullptr;
    ZPTextUnicodeToLocalHandle(&unicodeToLocal);
    ZPTextLocalToUnicodeHandle(&localToUnicode);
    // The handles are filled in while published is still null and made visible by the store that
    // follows. Publishing first would let a conversion run with null handles.
    tablesState.unicodeToLocal = unicodeToLocal;
    tablesState.localToUnicode = localToUnicode;
    published.store(&tablesState, std::memory_order_seq_cst);
    return 0;
}

void releaseTextConversion() {
    // Taking the state and clearing it is one step, so a second call finds null and releases
    // nothing twice. The pointer is gone before the back end is freed, so no new conversion can
    // pick it up.
    const TextState* state = published.exchange(nullptr, std::memory_order_seq_cst);
    if (state == nullptr) return;
    // Only the back end that initTextConversion set up is released.
    if (state->backEnd == TextBackEnd::Standard) ZPUSStandardUnicodeRelease();
    else ZPTextFreeTables();
}

TextBackEnd textBackEnd() {
    const TextState* state = published.load(std::memory_order_acquire);
    return state ? state->backEnd : TextBackEnd::None;
}

jint toLocalText(char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    return convert(nullptr, &TextOps::toLocal, dest, destSize, chars, count);
}

jint toLocalPathText(char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    return convert(nullptr, &TextOps::toLocalPath, dest, destSize, chars, count);
}

jint toLocalText(JNIEnv* env, char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    return convert(env, &TextOps::toLocal, dest, destSize, chars, count);
}

jint toLocalPathText(JNIEnv* env, char* dest, uint32_t destSize, const jchar* chars, jsize count) {
    return convert(env, &TextOps::toLocalPath, dest, destSize, chars, count);
}

// *result is written only once the conversion has succeeded; on an earlier return it keeps the
// caller's value.
jint newJavaStringFromLocal(JNIEnv* env, jstring* result, zpunicode* work, size_t workUnits, const char* local) {
    uint32_t length = 0;
    {
        const TextState* state = published.load(std::memory_order_acquire);
        if (state == nullptr) return -1;
        // With no units at all, capacity would be 0 and capacity - 1 would wrap.
        if (workUnits == 0) return -1;
        size_t n = ZPTextLength(local);
        // Room for the text and its terminator, capped by the work area: a length of 5 with 100
        // work units gives 6, while a length of 200 gives 100, of which at most 99 become the
        // String.
        auto capacity = static_cast<uint32_t>(std::min(n + 1, workUnits));
        if (jint rc = state->ops->fromLocal(*state, work, capacity, local, &length)) return rc;
        // A length beyond the work area is the client's mistake: keep what fits, whole.
        if (length > capacity - 1)
            length = static_cast<uint32_t>(
                cutAtWholeCharacter(reinterpret_cast<const jchar*>(work), capacity, capacity - 1));
    }
    *result = env->NewString(reinterpret_cast<const jchar*>(work), static_cast<jsize>(length));
    // Whatever exception NewString left pending is replaced by the one with the message "JNI".
    if (*result == nullptr) {
        throwJniOutOfMemory(env);
        return -1;
    }
    return 0;
}

zpunicode* copyJavaStringToUnicode(JNIEnv* env, jstring string, zpunicode* dest, size_t destSize) {
    // destSize is in bytes and a unit takes two, so an odd last byte goes unused: 9 bytes hold 4
    // units.
    size_t capacity = destSize / 2;
    if (dest == nullptr) return dest;
    if (capacity == 0) return dest;  // no room even for the terminator
    if (string == nullptr || capacity == 1) {
        dest[0] = 0;
        return dest;
    }
    jsize length = env->GetStringLength(string);
    // A region copy leaves nothing to release. It reads one unit more than is kept, where there
    // is one (dest has room for it), to see whether the cut would split a surrogate pair.
    size_t read = std::min<size_t>(static_cast<size_t>(length), capacity);
    env->GetStringRegion(string, 0, static_cast<jsize>(read), reinterpret_cast<jchar*>(dest));
    // For 8 bytes and a string of six units, four are read and three kept, or two when the third
    // and fourth form a pair. The terminator therefore lands inside dest.
    size_t units = cutAtWholeCharacter(reinterpret_cast<const jchar*>(dest), read, capacity - 1);
    dest[units] = 0;
    return dest;
}

}  // namespace jkrp
