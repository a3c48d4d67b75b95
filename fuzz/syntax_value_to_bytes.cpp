// syntaxValueToBytes over value records of every syntax, with the size the client gives for the
// value's area. The records are built from arbitrary packed forms by syntaxValueFromBytes: one
// heap block exactly as large as the record and what it points to, so a read past any string,
// byte run or chain is caught. A packed form that comes out must read back as a record that
// packs to the same bytes.
//
// Input: one byte of syntax (0 to 31), two bytes of the client's size (little-endian), then the
// packed form the record is built from.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "arbor.h"
#include "dir_values.h"
#include "jvm_host.h"

using namespace jkrp::arbor;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// A record from the bytes, or null when the bytes are no packed form of the syntax.
void* record(JNIEnv* e, jbyteArray bytes, uint32_t syntax) {
    void* r = syntaxValueFromBytes(e, bytes, static_cast<int32_t>(syntax));
    fuzzhost::expectDocumented(e);
    return r;
}

jbyteArray packed(JNIEnv* e, const void* value, uint32_t syntax, uint32_t size) {
    jbyteArray out = syntaxValueToBytes(e, value, syntax, size);
    if (e->ExceptionCheck()) fail("exception from syntaxValueToBytes");
    if (out == nullptr) fail("no packed form of a record");
    jsize n = e->GetArrayLength(out);
    if (syntax == ZP_SYNTAX_BOOLEAN ? n != 4 : static_cast<uint32_t>(n) < size) fail("packed form shorter than the client's size");
    return out;
}

bool sameBytes(JNIEnv* e, jbyteArray a, jbyteArray b) {
    jsize n = e->GetArrayLength(a);
    if (e->GetArrayLength(b) != n) return false;
    jbyte* x = e->GetByteArrayElements(a, nullptr);
    jbyte* y = e->GetByteArrayElements(b, nullptr);
    bool same = std::memcmp(x, y, static_cast<size_t>(n)) == 0;
    e->ReleaseByteArrayElements(b, y, JNI_ABORT);
    e->ReleaseByteArrayElements(a, x, JNI_ABORT);
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    JNIEnv* e = fuzzhost::env();
    auto syntax = static_cast<uint32_t>(data[0] % 32);
    auto claimed = static_cast<uint32_t>(data[1] | data[2] << 8);
    e->PushLocalFrame(8);
    jbyteArray form = e->NewByteArray(static_cast<jsize>(size - 3));
    e->SetByteArrayRegion(form, 0, static_cast<jsize>(size - 3), reinterpret_cast<const jbyte*>(data + 3));
    if (void* value = syntax < ZP_SYNTAX_COUNT ? record(e, form, syntax) : nullptr) {
        jbyteArray first = packed(e, value, syntax, claimed);
        freeValueRecord(value);
        void* again = record(e, first, syntax);
        if (again == nullptr) fail("packed form does not read back");
        jbyteArray second = packed(e, again, syntax, claimed);
        freeValueRecord(again);
        if (!sameBytes(e, first, second)) fail("packed form changes on the way back");
    } else if (syntax >= ZP_SYNTAX_COUNT && syntaxValueToBytes(e, data, syntax, claimed) != nullptr) {
        fail("a packed form of an unknown syntax");
    }
    e->PopLocalFrame(nullptr);
    return 0;
}
