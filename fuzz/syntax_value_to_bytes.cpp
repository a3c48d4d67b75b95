// syntaxValueToBytes over value records of every syntax, in the area the client wrote them into.
// Two kinds of area, each one heap block exactly as large as the size given, so any read past
// it is caught:
// - a record built by syntaxValueFromBytes from a packed form, with a size up to its block's:
//   a record that lies within its area packs to a form that reads back as a record packing to
//   the same bytes; one that does not packs to nothing;
// - arbitrary bytes, where each pointer-aligned word holding a number below the area's size is
//   made the address of that offset: records whose pointers, lengths, chains and terminators
//   land anywhere inside or outside the area. Whatever they hold, a packed form comes out
//   exactly when valueRecordWithin accepts the record.
//
// Input: one byte (bits 0-4: syntax 0 to 31; bit 5: arbitrary area), then for a built record
// two bytes of the size (little-endian) and the packed form, for an arbitrary area its bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "arbor.h"
#include "dir_values.h"
#include "jvm_host.h"

using namespace jkrp::arbor;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// The packed form of the record in an area of `size` bytes; null exactly when the record
// reaches outside it.
jbyteArray packed(JNIEnv* e, const void* value, uint32_t syntax, uint32_t size) {
    bool within = valueRecordWithin(value, syntax, size);
    jbyteArray out = syntaxValueToBytes(e, value, syntax, size);
    if (e->ExceptionCheck()) fail("exception from syntaxValueToBytes");
    if (syntax >= ZP_SYNTAX_COUNT ? out != nullptr : (out != nullptr) != within)
        fail("a packed form disagrees with valueRecordWithin");
    if (out == nullptr) return nullptr;
    jsize n = e->GetArrayLength(out);
    if (syntax == ZP_SYNTAX_BOOLEAN ? n != 4 : static_cast<uint32_t>(n) < size)
        fail("packed form shorter than the client's size");
    return out;
}

// The same packed form in two arrays of possibly different sizes: the longer one's extra bytes
// come after the form and are zero.
bool sameForm(JNIEnv* e, jbyteArray a, jbyteArray b) {
    jsize n = e->GetArrayLength(a), m = e->GetArrayLength(b);
    if (n > m) return sameForm(e, b, a);
    jbyte* x = e->GetByteArrayElements(a, nullptr);
    jbyte* y = e->GetByteArrayElements(b, nullptr);
    bool same = std::memcmp(x, y, static_cast<size_t>(n)) == 0;
    for (jsize i = n; same && i < m; ++i) same = y[i] == 0;
    e->ReleaseByteArrayElements(b, y, JNI_ABORT);
    e->ReleaseByteArrayElements(a, x, JNI_ABORT);
    return same;
}

// A record from a packed form and the size of its block, or null when the bytes are no packed
// form of the syntax.
void* record(JNIEnv* e, jbyteArray bytes, uint32_t syntax, size_t* blockSize) {
    void* r = syntaxValueFromBytes(e, bytes, static_cast<int32_t>(syntax), blockSize);
    fuzzhost::expectDocumented(e);
    return r;
}

void builtRecord(JNIEnv* e, uint32_t syntax, const uint8_t* data, size_t size) {
    if (size < 2 || syntax >= ZP_SYNTAX_COUNT) return;
    auto claimed = static_cast<uint32_t>(data[0] | data[1] << 8);
    jbyteArray form = e->NewByteArray(static_cast<jsize>(size - 2));
    e->SetByteArrayRegion(form, 0, static_cast<jsize>(size - 2), reinterpret_cast<const jbyte*>(data + 2));
    size_t block = 0;
    void* value = record(e, form, syntax, &block);
    if (value == nullptr) return;
    auto area = static_cast<uint32_t>(claimed < block ? claimed : block);
    jbyteArray first = packed(e, value, syntax, area);
    freeValueRecord(value);
    if (area == block && first == nullptr) fail("a record in its own block reaches outside it");
    if (first == nullptr) return;
    void* again = record(e, first, syntax, &block);
    if (again == nullptr) fail("packed form does not read back");
    jbyteArray second = packed(e, again, syntax, static_cast<uint32_t>(block));
    freeValueRecord(again);
    if (second == nullptr || !sameForm(e, first, second)) fail("packed form changes on the way back");
}

void arbitraryArea(JNIEnv* e, uint32_t syntax, const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> area(new uint8_t[size > 0 ? size : 1]);
    if (size > 0) std::memcpy(area.get(), data, size);
    for (size_t at = 0; at + sizeof(uintptr_t) <= size; at += alignof(uintptr_t)) {
        uintptr_t word;
        std::memcpy(&word, area.get() + at, sizeof word);
        if (word < size) {
            word += reinterpret_cast<uintptr_t>(area.get());
            std::memcpy(area.get() + at, &word, sizeof word);
        }
    }
    packed(e, area.get(), syntax, static_cast<uint32_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    JNIEnv* e = fuzzhost::env();
    uint32_t syntax = data[0] & 0x1F;
    e->PushLocalFrame(8);
    if (data[0] & 0x20) arbitraryArea(e, syntax, data + 1, size - 1);
    else builtRecord(e, syntax, data + 1, size - 1);
    e->PopLocalFrame(nullptr);
    return 0;
}
