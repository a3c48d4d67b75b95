// The wire reader and the record readers over arbitrary reply bytes, through
// NetJNI.JDSReadObjectAttributes (attribute records and their values of every syntax) and
// NetJNI.JDSListObjectEntries (entry records). Every buffer is exactly as large as asked, so a
// read past a reply's end is caught. Each attribute read runs twice, its records made in Java
// and by the native readers alone: code, exception, diagnostics and records must be the same.
//
// Input: one control byte (bits 0-1: the information type; bit 2: list entries instead), then
// the reply's bytes, cut to the reply buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "dir_buffers.h"
#include "dir_objects.h"
#include "jkrpWire.h"
#include "jvm_host.h"
#include "zpsim.h"

namespace {

constexpr jint kReplySize = 4096;
const uint8_t* gData = nullptr;
size_t gSize = 0;
bool gAnswered = false;

struct Buffer {
    ZPDSBuffer head;
    uint32_t capacity;
};

ZPRESULT answer(ZPITERATION* iteration, ZPDSBUF reply) {
    if (gAnswered) return ZP_ERR_DS_BUFFER_EMPTY;
    gAnswered = true;
    auto* b = reinterpret_cast<Buffer*>(reply);
    size_t n = gSize < b->capacity ? gSize : b->capacity;
    if (n > 0) std::memcpy(reply->data, gData, n);
    reply->dataLength = static_cast<uint32_t>(n);
    reply->readPosition = reply->data;
    *iteration = -1;
    return 0;
}

void script() {
    zpsim::always(ZPDSAllocBuf, [](uint32_t size, ZPDSBUF* out) {
        auto* b = new (std::nothrow) Buffer{};
        uint8_t* data = new (std::nothrow) uint8_t[size > 0 ? size : 1]();
        if (b == nullptr || data == nullptr) return ZPRESULT{-150};
        b->capacity = size;
        b->head.data = data;
        b->head.readPosition = data;
        *out = &b->head;
        return ZPRESULT{0};
    });
    zpsim::always(ZPDSFreeBuf, [](ZPDSBUF buffer) {
        auto* b = reinterpret_cast<Buffer*>(buffer);
        delete[] b->head.data;
        delete b;
        return ZPRESULT{0};
    });
    zpsim::always(ZPDSRead, [](ZPCONTEXT, const zpunicode*, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it,
                               ZPDSBUF reply) { return answer(it, reply); });
    zpsim::always(ZPDSList,
                  [](ZPCONTEXT, const zpunicode*, ZPITERATION* it, ZPDSBUF reply) { return answer(it, reply); });
}

// The cache an enumerator class keeps in its static int field.
jint cache(const char* enumerator, const char* field) {
    JNIEnv* e = fuzzhost::env();
    fuzzhost::Static init = fuzzhost::method(enumerator, "initialize", "()V");
    e->CallStaticVoidMethod(init.cls, init.id);
    if (e->ExceptionCheck()) std::abort();
    return e->GetStaticIntField(init.cls, e->GetStaticFieldID(init.cls, field, "I"));
}

// Bad replies are what the target feeds, so their diagnostics are expected: each must still name
// its check, its unit and its line, but none is printed.
// Each diagnostic is also folded into gDiagnostics, so that two reads can be compared.
uint64_t gDiagnostics = 0;
void quietDiagnostic(const char* expression, const char* unit, int line) {
    if (expression == nullptr || *expression == 0 || unit == nullptr || *unit == 0 || line <= 0) std::abort();
    gDiagnostics = gDiagnostics * 1000003 + std::hash<std::string_view>{}(unit) + static_cast<uint64_t>(line);
}

std::string text(JNIEnv* e, jstring s) {
    const char* chars = e->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) std::abort();
    std::string out(chars);
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

// One attribute read, its records made in Java or by the native readers alone: its code, its
// diagnostics, and the class of the exception it left pending (left pending) or its result.
std::string readAttributes(JNIEnv* e, fuzzhost::Static read, jint cache, jint infoType, bool javaRoad) {
    static jclass reader =
        static_cast<jclass>(e->NewGlobalRef(e->FindClass("com/tarvex/service/arbor/net/AttrReplyReader")));
    static jfieldID enabled = e->GetStaticFieldID(reader, "enabled", "Z");
    static fuzzhost::Static deepToString =
        fuzzhost::method("java/util/Arrays", "deepToString", "([Ljava/lang/Object;)Ljava/lang/String;");
    static jmethodID getName = e->GetMethodID(e->FindClass("java/lang/Class"), "getName", "()Ljava/lang/String;");
    if (enabled == nullptr || getName == nullptr) std::abort();
    e->SetStaticBooleanField(reader, enabled, javaRoad ? JNI_TRUE : JNI_FALSE);
    gAnswered = false;
    gDiagnostics = 0;
    jobjectArray result = e->NewObjectArray(1, e->FindClass("java/lang/Object"), nullptr);
    jint rc = e->CallStaticIntMethod(read.cls, read.id, 0, 0x5001, cache, e->NewStringUTF("CN=Admin.O=Zephra"),
                                     infoType, 0, kReplySize, result);
    std::string out = std::to_string(rc) + " " + std::to_string(gDiagnostics) + " ";
    if (jthrowable thrown = e->ExceptionOccurred()) {
        e->ExceptionClear();
        out += text(e, static_cast<jstring>(e->CallObjectMethod(e->GetObjectClass(thrown), getName)));
        e->Throw(thrown);
        return out;
    }
    return out + text(e, static_cast<jstring>(e->CallStaticObjectMethod(deepToString.cls, deepToString.id, result)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr const char* kNet = "com/tarvex/service/session/net/NetJNI";
    static fuzzhost::Static read =
        fuzzhost::method(kNet, "JDSReadObjectAttributes", "(IIILjava/lang/String;III[Ljava/lang/Object;)I");
    static fuzzhost::Static list =
        fuzzhost::method(kNet, "JDSListObjectEntries", "(IIILjava/lang/String;I[Ljava/lang/Object;)I");
    static jint attrCache = cache("com/tarvex/service/session/net/NetAttrRecordEnumerator", "sNetAttrRecord");
    static jint entryCache = cache("com/tarvex/service/session/net/NetEntryInfoEnumerator", "sNetEntryInfo");
    static bool scripted = (script(), jkrp::setWireDiagnosticHandler(quietDiagnostic), true);
    (void)scripted;
    if (size < 1) return 0;
    gData = data + 1;
    gSize = size - 1;
    gAnswered = false;
    JNIEnv* e = fuzzhost::env();
    e->PushLocalFrame(32);
    if (data[0] & 4) {
        jobjectArray result = e->NewObjectArray(1, e->FindClass("java/lang/Object"), nullptr);
        e->CallStaticIntMethod(list.cls, list.id, 0, 0x5001, entryCache, e->NewStringUTF("O=Zephra"), kReplySize,
                               result);
        fuzzhost::expectDocumented(e);
    } else {
        auto infoType = static_cast<jint>(data[0] & 3);
        std::string native = readAttributes(e, read, attrCache, infoType, false);
        fuzzhost::expectDocumented(e);
        std::string java = readAttributes(e, read, attrCache, infoType, true);
        fuzzhost::expectDocumented(e);
        if (java != native) {
            std::fprintf(stderr, "fuzz: the Java reader gave\n%s\nthe native readers\n%s\n", java.c_str(),
                         native.c_str());
            std::abort();
        }
    }
    e->PopLocalFrame(nullptr);
    return 0;
}
