// The attribute value road: a whole read reply turned into NetAttrRecord[] by
// JDSReadObjectAttributes, against a minimal hand-written builder of the same objects from the
// same bytes (no checks, IDs looked up once), and single values read by readSyntaxValueAt.
// Compare the ratios within one run, never the absolute times.
#include <benchmark/benchmark.h>

#include <jni.h>

#include <cstring>
#include <string>
#include <vector>

#include "arbor/arbor.h"
#include "attr_bench.h"
#include "dir_buffers.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "handles.h"
#include "zpsim.h"

namespace {

JNIEnv* env = nullptr;

using attrbench::Wire;

// A read reply of `records` attributes of syntax Integer, one value each.
std::vector<uint8_t> integerReply(uint32_t records) { return attrbench::readReply(records, ZP_SYNTAX_INTEGER); }

// The client hands the prepared reply out in one buffer, without copying it.
struct OneReply {
    std::vector<uint8_t> data;
    ZPDSBuffer buffer{};
    explicit OneReply(std::vector<uint8_t> bytes) : data(std::move(bytes)) {
        zpsim::always(ZPDSAllocBuf, [this](uint32_t, ZPDSBUF* out) {
            *out = &buffer;
            return 0;
        });
        zpsim::always(ZPDSFreeBuf, [](ZPDSBUF) { return 0; });
        zpsim::always(ZPDSRead, [this](ZPCONTEXT, const zpunicode*, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it,
                                       ZPDSBUF reply) {
            reply->data = data.data();
            reply->readPosition = data.data();
            reply->dataLength = static_cast<uint32_t>(data.size());
            *it = -1;
            return 0;
        });
    }
    ~OneReply() { zpsim::reset(); }
};

void BM_ReadObjectAttributes(benchmark::State& state) {
    auto records = static_cast<uint32_t>(state.range(0));
    OneReply reply(integerReply(records));
    jclass net = env->FindClass("com/tarvex/service/session/net/NetJNI");
    jmethodID read = env->GetStaticMethodID(net, "JDSReadObjectAttributes", "(IIILjava/lang/String;III[Ljava/lang/Object;)I");
    jint cache = jkrp::arbor::attrRecordCacheHandle(env);
    jstring name = env->NewStringUTF("CN=Admin.O=Zephra");
    jobjectArray result = env->NewObjectArray(1, env->FindClass("java/lang/Object"), nullptr);
    for (auto _ : state) {
        jint rc = env->CallStaticIntMethod(net, read, 0, 1, cache, name, 1, 0, 65536, result);
        if (rc != 0) state.SkipWithError("read failed");
        env->SetObjectArrayElement(result, 0, nullptr);
        state.PauseTiming();
        zpsim::clearCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_ReadObjectAttributes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same objects from the same bytes, built by hand: the floor for this road.
struct HandBuilt : attrbench::AttrClasses {
    HandBuilt() : AttrClasses(env) {}
    static uint32_t u32(const uint8_t*& p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    static void align(const uint8_t*& p, const uint8_t* base) { p += (4 - ((p - base) & 3)) & 3; }
    jobjectArray build(const std::vector<uint8_t>& data) {
        const uint8_t* base = data.data();
        const uint8_t* p = base;
        uint32_t count = u32(p);
        jobjectArray out = env->NewObjectArray(static_cast<jsize>(count), record, nullptr);
        for (uint32_t i = 0; i < count; ++i) {
            align(p, base);
            jobject r = env->AllocObject(record);
            env->SetIntField(r, syntaxId, static_cast<jint>(u32(p)));
            uint32_t length = u32(p);
            jstring n = env->NewString(reinterpret_cast<const jchar*>(p), static_cast<jsize>(length / 2 - 1));
            p += length;
            env->SetObjectField(r, name, n);
            env->DeleteLocalRef(n);
            align(p, base);
            uint32_t valueCount = u32(p);
            jobjectArray vs = env->NewObjectArray(static_cast<jsize>(valueCount), value, nullptr);
            for (uint32_t k = 0; k < valueCount; ++k) {
                align(p, base);
                u32(p);
                jobject v = env->AllocObject(integer);
                env->SetIntField(v, integerValue, static_cast<jint>(u32(p)));
                env->SetObjectArrayElement(vs, static_cast<jsize>(k), v);
                env->DeleteLocalRef(v);
            }
            env->SetObjectField(r, values, vs);
            env->DeleteLocalRef(vs);
            env->SetObjectArrayElement(out, static_cast<jsize>(count - 1 - i), r);
            env->DeleteLocalRef(r);
        }
        return out;
    }
};

void BM_HandWrittenBuilder(benchmark::State& state) {
    auto records = static_cast<uint32_t>(state.range(0));
    std::vector<uint8_t> data = integerReply(records);
    HandBuilt builder;
    for (auto _ : state) {
        jobjectArray array = builder.build(data);
        benchmark::DoNotOptimize(array);
        env->DeleteLocalRef(array);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_HandWrittenBuilder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One value of a syntax, read over and over from a reply of many.
void readValues(benchmark::State& state, uint32_t syntax, const Wire& one) {
    Wire w;
    for (int i = 0; i < 1024; ++i) w.align().raw(one.bytes.data(), one.bytes.size());
    auto* cache = static_cast<const jkrp::arbor::AttrRecordCache*>(
        jkrp::lookupHandle(jkrp::arbor::attrRecordCacheHandle(env), jkrp::HandleKind::Cache));
    for (auto _ : state) {
        const uint8_t* cur = w.bytes.data();
        const uint8_t* limit = cur + w.bytes.size();
        for (int i = 0; i < 1024; ++i) {
            jobject v = jkrp::arbor::readSyntaxValueAt(env, *cache->syntaxes, cur, limit, syntax);
            env->DeleteLocalRef(v);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}

void BM_ReadSyntaxValue_Integer(benchmark::State& state) { readValues(state, ZP_SYNTAX_INTEGER, Wire().u32(4).u32(7)); }
BENCHMARK(BM_ReadSyntaxValue_Integer);
void BM_ReadSyntaxValue_String(benchmark::State& state) {
    readValues(state, ZP_SYNTAX_CASE_IGNORE_STRING, Wire().str(u"Staff member"));
}
BENCHMARK(BM_ReadSyntaxValue_String);
void BM_ReadSyntaxValue_ReplicaPointer(benchmark::State& state) {
    Wire inner;
    inner.str(u"CN=ZEPHRA1.O=Zephra").align().u32(0).u32(1).u32(1).align().u32(9).u32(4).u32(0x0100000A);
    readValues(state, ZP_SYNTAX_REPLICA_POINTER, Wire().u32(static_cast<uint32_t>(inner.bytes.size())).raw(inner.bytes.data(), inner.bytes.size()));
}
BENCHMARK(BM_ReadSyntaxValue_ReplicaPointer);

// The floor of one Integer value: AllocObject and SetIntField, nothing else.
void BM_HandWrittenInteger(benchmark::State& state) {
    HandBuilt b;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) {
            jobject v = env->AllocObject(b.integer);
            env->SetIntField(v, b.integerValue, i);
            env->DeleteLocalRef(v);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_HandWrittenInteger);

}  // namespace

int main(int argc, char** argv) {
    std::string classPath = std::string("-Djava.class.path=") + JKRP_BENCH_CLASS_PATH;
    std::string libraryPath = std::string("-Djava.library.path=") + JKRP_BENCH_LIBRARY_PATH;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>(libraryPath.c_str()), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{JNI_VERSION_10, 3, options, JNI_FALSE};
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return 1;
    // Loads the library through the Java class, as an application does.
    jclass enumerator = env->FindClass("com/tarvex/service/session/net/NetAttrRecordEnumerator");
    if (enumerator == nullptr) return 1;
    env->PushLocalFrame(64);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
