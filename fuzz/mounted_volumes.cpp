// The mounted-volume reply parser, through CalJNI.ZPScanMountedVolumes: every request the
// native makes is answered with the next 538 input bytes (the 8-byte head, then the 530 item
// bytes); once the input is spent, an empty last reply.
#include <cstdint>
#include <cstring>

#include "jvm_host.h"
#include "svc_volumes.h"
#include "zpsim.h"

namespace {

const uint8_t* gData = nullptr;
size_t gLeft = 0;

void answer(ZPFragment& fragment) {
    size_t n = gLeft < fragment.length ? gLeft : fragment.length;
    std::memset(fragment.data, 0, fragment.length);
    if (n > 0) std::memcpy(fragment.data, gData, n);
    gData += n;
    gLeft -= n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzhost::Static scan = [] {
        zpsim::always(ZPKRPRequest, [](ZPCONN, uint32_t, uint32_t, const ZPFragment*, uint32_t count, ZPFragment* r) {
            for (uint32_t i = 0; i < count; ++i) answer(r[i]);
            return 0;
        });
        return fuzzhost::method("com/tarvex/service/jkrp/cal/CalJNI", "ZPScanMountedVolumes",
                                "(II[[I[[Ljava/lang/String;[I)I");
    }();
    if (size < 4) return 0;
    JNIEnv* e = fuzzhost::env();
    e->PushLocalFrame(16);
    uint32_t start;
    std::memcpy(&start, data, 4);
    gData = data + 4;
    gLeft = size - 4;
    jclass intArray = e->FindClass("[I"), stringArray = e->FindClass("[Ljava/lang/String;");
    jobjectArray numbers = e->NewObjectArray(1, intArray, nullptr);
    jobjectArray names = e->NewObjectArray(1, stringArray, nullptr);
    jintArray next = e->NewIntArray(1);
    jint rc = e->CallStaticIntMethod(scan.cls, scan.id, 1, static_cast<jint>(start), numbers, names, next);
    fuzzhost::expectDocumented(e);
    if (rc == 0) {
        auto n = static_cast<jintArray>(e->GetObjectArrayElement(numbers, 0));
        auto s = static_cast<jobjectArray>(e->GetObjectArrayElement(names, 0));
        if (n == nullptr || s == nullptr || e->GetArrayLength(n) != e->GetArrayLength(s) || e->GetArrayLength(n) > 15)
            std::abort();  // up to 15 volumes, a name for each number
    }
    e->PopLocalFrame(nullptr);
    return 0;
}
