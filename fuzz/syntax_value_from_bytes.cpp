// syntaxValueFromBytes over arbitrary packed forms of every syntax, through
// NetJNI.JDSAddFilterToken: the value token's bytes become a value record, which the client
// refuses (no cursor) and the native frees.
//
// Input: one byte of syntax (0 to 27, and beyond), then the packed form.
#include <cstdint>

#include "dir_buffers.h"
#include "jvm_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzhost::Static add =
        fuzzhost::method("com/tarvex/service/session/net/NetJNI", "JDSAddFilterToken", "(II[BI)I");
    if (size < 1) return 0;
    JNIEnv* e = fuzzhost::env();
    e->PushLocalFrame(8);
    auto syntax = static_cast<jint>(data[0] < 32 ? data[0] : data[0] * 0x01010101u);
    jbyteArray bytes = e->NewByteArray(static_cast<jsize>(size - 1));
    e->SetByteArrayRegion(bytes, 0, static_cast<jsize>(size - 1), reinterpret_cast<const jbyte*>(data + 1));
    e->CallStaticIntMethod(add.cls, add.id, 0, static_cast<jint>(ZP_DS_FILTER_TOKEN_VALUE), bytes, syntax);
    fuzzhost::expectDocumented(e);
    e->PopLocalFrame(nullptr);
    return 0;
}
