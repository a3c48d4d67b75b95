// The attribute value road in C++, timed only where nothing else runs: a whole read reply of
// Integer records turned into NetAttrRecord[] by JDSReadObjectAttributes against the cheapest
// JNI calls that make the same objects from the same bytes (no checks, IDs looked up once, local
// frames, one String per name); and one value read by readSyntaxValueAt against the JNI calls
// its object needs. The ratios tell what the bridge's checks and dispatch cost on top of the
// JNI calls themselves.
//
// Stable by construction: the two roads of a comparison run alternately within one benchmark, so
// both meet the same machine (the load of other processes, the CPU they run on), and the ratio
// is taken per repetition of their summed times. The JVM's heap has a fixed size and is touched
// before the first sample, so no run meets a heap that grew or pages never used; its young
// generation holds every object one run makes, and a collection before each run leaves it
// empty, so no collection falls inside a timed loop. Prints the median ratio over the
// repetitions with their range, and exits with 1 when the two roads give different objects.
#include <benchmark/benchmark.h>

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "arbor/arbor.h"
#include "attr_bench.h"
#include "collecting.h"
#include "dir_buffers.h"
#include "dir_objects.h"
#include "dir_values.h"
#include "handles.h"
#include "zpsim.h"

namespace {

JNIEnv* env = nullptr;
bool wrong = false;

using attrbench::Wire;

// A read reply of `records` attributes of syntax Integer, one value each.
std::vector<uint8_t> integerReply(uint32_t records) { return attrbench::readReply(records, ZP_SYNTAX_INTEGER); }

// System.gc(), outside every timed loop.
void collect() {
    static jclass system = static_cast<jclass>(env->NewGlobalRef(env->FindClass("java/lang/System")));
    static jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
    env->CallStaticVoidMethod(system, gc);
}

// Arrays.deepToString of an array, or toString of an object: what two roads are compared by.
std::string text(jobject o) {
    jclass arrays = env->FindClass("java/util/Arrays");
    jmethodID deep = env->GetStaticMethodID(arrays, "deepToString", "([Ljava/lang/Object;)Ljava/lang/String;");
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    jclass objects = env->FindClass("[Ljava/lang/Object;");
    auto s = static_cast<jstring>(env->IsInstanceOf(o, objects) ? env->CallStaticObjectMethod(arrays, deep, o)
                                                                : env->CallObjectMethod(o, toString));
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    for (jobject r : {static_cast<jobject>(s), static_cast<jobject>(arrays), static_cast<jobject>(object),
                      static_cast<jobject>(objects)})
        env->DeleteLocalRef(r);
    return out;
}

void same(const char* comparison, jobject a, jobject b) {
    if (a != nullptr && b != nullptr && text(a) == text(b)) return;
    std::fprintf(stderr, "jkrp-values-bench: the roads of \"%s\" differ\n", comparison);
    wrong = true;
}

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
        zpsim::always(ZPDSRead,
                      [this](ZPCONTEXT, const zpunicode*, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it, ZPDSBUF reply) {
                          reply->data = data.data();
                          reply->readPosition = data.data();
                          reply->dataLength = static_cast<uint32_t>(data.size());
                          *it = -1;
                          return 0;
                      });
    }
    ~OneReply() { zpsim::reset(); }
};

// JDSReadObjectAttributes through its Java declaration.
struct BulkRead {
    jclass net = env->FindClass("com/tarvex/service/session/net/NetJNI");
    jmethodID read =
        env->GetStaticMethodID(net, "JDSReadObjectAttributes", "(IIILjava/lang/String;III[Ljava/lang/Object;)I");
    jint cache = jkrp::arbor::attrRecordCacheHandle(env);
    jstring name = env->NewStringUTF("CN=Admin.O=Zephra");
    jobjectArray result = env->NewObjectArray(1, env->FindClass("java/lang/Object"), nullptr);
    ~BulkRead() {
        for (jobject r : {static_cast<jobject>(net), static_cast<jobject>(name), static_cast<jobject>(result)})
            env->DeleteLocalRef(r);
    }
    // The array read, as a new local reference, or null when the read failed.
    jobject once() {
        jint rc = env->CallStaticIntMethod(net, read, 0, 1, cache, name, 1, 0, 65536, result);
        jobject out = rc == 0 ? env->GetObjectArrayElement(result, 0) : nullptr;
        env->SetObjectArrayElement(result, 0, nullptr);
        return out;
    }
};

// The same objects from the same bytes with the cheapest JNI calls: the floor of this road.
struct Cheapest : attrbench::AttrClasses {
    Cheapest() : AttrClasses(env) {}
    static uint32_t u32(const uint8_t*& p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    static void align(const uint8_t*& p, const uint8_t* base) { p += (4 - ((p - base) & 3)) & 3; }
    // Every record of the reply is one Integer value of one name.
    jobjectArray build(const std::vector<uint8_t>& data) {
        const uint8_t* base = data.data();
        const uint8_t* p = base;
        uint32_t count = u32(p);
        jobjectArray out = env->NewObjectArray(static_cast<jsize>(count), record, nullptr);
        jstring shared = nullptr;
        env->PushLocalFrame(1024);
        for (uint32_t i = 0; i < count; ++i) {
            if (i % 200 == 199) {
                env->PopLocalFrame(nullptr);
                env->PushLocalFrame(1024);
            }
            align(p, base);
            jobject r = env->AllocObject(record);
            env->SetIntField(r, syntaxId, static_cast<jint>(u32(p)));
            uint32_t length = u32(p);
            if (shared == nullptr) {
                jstring n = env->NewString(reinterpret_cast<const jchar*>(p), static_cast<jsize>(length / 2 - 1));
                shared = static_cast<jstring>(env->NewGlobalRef(n));
            }
            p += length;
            env->SetObjectField(r, name, shared);
            align(p, base);
            u32(p);  // one value
            align(p, base);
            u32(p);
            jobject v = env->AllocObject(integer);
            env->SetIntField(v, integerValue, static_cast<jint>(u32(p)));
            env->SetObjectField(r, values, env->NewObjectArray(1, value, v));
            env->SetObjectArrayElement(out, static_cast<jsize>(count - 1 - i), r);
        }
        env->PopLocalFrame(nullptr);
        if (shared != nullptr) env->DeleteGlobalRef(shared);
        return out;
    }
};

// Runs a and b alternately, each timed on its own; the counter "ratio" is a's time over b's.
template <class A, class B>
void paired(benchmark::State& state, A a, B b) {
    using Clock = std::chrono::steady_clock;
    collect();
    std::chrono::duration<double> ta{}, tb{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        a();
        auto t1 = Clock::now();
        b();
        auto t2 = Clock::now();
        ta += t1 - t0;
        tb += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["ratio"] = tb.count() > 0 ? ta.count() / tb.count() : 0;
}

void BM_ReadObjectAttributesOverCheapest(benchmark::State& state) {
    auto records = static_cast<uint32_t>(state.range(0));
    OneReply reply(integerReply(records));
    BulkRead bulk;
    Cheapest floor;
    {
        jobject a = bulk.once(), b = floor.build(reply.data);
        same("JDS read / cheapest builder", a, b);
        env->DeleteLocalRef(a);
        env->DeleteLocalRef(b);
    }
    paired(
        state,
        [&] {
            jobject array = bulk.once();
            if (array == nullptr) state.SkipWithError("read failed");
            env->DeleteLocalRef(array);
        },
        [&] { env->DeleteLocalRef(floor.build(reply.data)); });
}
BENCHMARK(BM_ReadObjectAttributesOverCheapest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// One value of a syntax, read over and over from a reply of 1,024 of them.
constexpr int kValues = 1024;
struct Values {
    Wire w;
    const jkrp::arbor::AttrRecordCache* cache = static_cast<const jkrp::arbor::AttrRecordCache*>(
        jkrp::lookupHandle(jkrp::arbor::attrRecordCacheHandle(env), jkrp::HandleKind::Cache));
    explicit Values(const Wire& one) {
        for (int i = 0; i < kValues; ++i) w.align().raw(one.bytes.data(), one.bytes.size());
    }
    jobject first(uint32_t syntax) const {
        const uint8_t* cur = w.bytes.data();
        return jkrp::arbor::readSyntaxValueAt(env, *cache->syntaxes, cur, cur + w.bytes.size(), syntax);
    }
};

// The JNI calls of one value, nothing else: the floor of the value readers.
jobject integerFloor(const attrbench::AttrClasses& b) {
    jobject v = env->AllocObject(b.integer);
    env->SetIntField(v, b.integerValue, 7);
    return v;
}
jobject stringFloor(const attrbench::AttrClasses& b) {
    static const jchar units[] = {'S', 't', 'a', 'f', 'f', ' ', 'm', 'e', 'm', 'b', 'e', 'r'};
    jobject v = env->AllocObject(b.string);
    jstring s = env->NewString(units, 12);
    env->SetObjectField(v, b.stringValue, s);
    env->DeleteLocalRef(s);
    return v;
}

// kValues values read by readSyntaxValueAt against kValues made by the floor.
void valuesOverFloor(benchmark::State& state, uint32_t syntax, const Wire& one,
                     jobject (*floor)(const attrbench::AttrClasses&)) {
    Values values(one);
    attrbench::AttrClasses classes(env);
    {
        jobject a = values.first(syntax), b = floor(classes);
        same(syntax == ZP_SYNTAX_INTEGER ? "Integer value / its JNI calls" : "String value / its JNI calls", a, b);
        env->DeleteLocalRef(a);
        env->DeleteLocalRef(b);
    }
    paired(
        state,
        [&] {
            const uint8_t* cur = values.w.bytes.data();
            const uint8_t* limit = cur + values.w.bytes.size();
            for (int i = 0; i < kValues; ++i)
                env->DeleteLocalRef(jkrp::arbor::readSyntaxValueAt(env, *values.cache->syntaxes, cur, limit, syntax));
        },
        [&] {
            for (int i = 0; i < kValues; ++i) env->DeleteLocalRef(floor(classes));
        });
}

void BM_IntegerValueOverFloor(benchmark::State& state) {
    valuesOverFloor(state, ZP_SYNTAX_INTEGER, Wire().u32(4).u32(7), integerFloor);
}
BENCHMARK(BM_IntegerValueOverFloor)->UseManualTime();
void BM_StringValueOverFloor(benchmark::State& state) {
    valuesOverFloor(state, ZP_SYNTAX_CASE_IGNORE_STRING, Wire().str(u"Staff member"), stringFloor);
}
BENCHMARK(BM_StringValueOverFloor)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    std::string classPath = std::string("-Djava.class.path=") + JKRP_BENCH_CLASS_PATH;
    std::string libraryPath = std::string("-Djava.library.path=") + JKRP_BENCH_LIBRARY_PATH;
    const char* fixed[] = {"-Xrs", "-Xms1g", "-Xmx1g", "-Xmn768m", "-XX:+AlwaysPreTouch"};
    std::vector<JavaVMOption> options = {{const_cast<char*>(classPath.c_str()), nullptr},
                                         {const_cast<char*>(libraryPath.c_str()), nullptr}};
    for (const char* o : fixed) options.push_back({const_cast<char*>(o), nullptr});
    JavaVMInitArgs args{JNI_VERSION_10, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return 1;
    // Loads the library through the Java class, as an application does.
    jclass enumerator = env->FindClass("com/tarvex/service/session/net/NetAttrRecordEnumerator");
    if (enumerator == nullptr) return 1;
    env->PushLocalFrame(64);
    // Five repetitions in random order unless the command line says otherwise.
    std::vector<char*> argvWith(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5", interleaved = "--benchmark_enable_random_interleaving=true";
    argvWith.insert(argvWith.begin() + 1, {repetitions.data(), interleaved.data()});
    int count = static_cast<int>(argvWith.size());
    benchmark::Initialize(&count, argvWith.data());
    // Every repetition's ratio, by benchmark.
    Collecting reporter([](const Collecting::Run& run) -> std::optional<double> {
        auto ratio = run.counters.find("ratio");
        if (ratio == run.counters.end()) return std::nullopt;
        return ratio->second.value;
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        const char* benchmark;
        const char* target;
    } rows[] = {
        {"JDS read / cheapest builder, Integer 10k", "BM_ReadObjectAttributesOverCheapest/10000/manual_time", "<= 1.2"},
        {"JDS read / cheapest builder, Integer 100k", "BM_ReadObjectAttributesOverCheapest/100000/manual_time",
         "<= 1.2"},
        {"Integer value read / its JNI calls", "BM_IntegerValueOverFloor/manual_time", "<= 1.2"},
        {"String value read / its JNI calls", "BM_StringValueOverFloor/manual_time", "<= 1.2"},
    };
    std::printf("\nratios within each repetition: median [min, max]\n");
    for (const auto& row : rows) {
        auto it = reporter.values.find(row.benchmark);
        if (it == reporter.values.end() || it->second.empty()) continue;  // filtered out
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        std::printf("  %-44s %6.2f  [%.2f, %.2f]  %s\n", row.name, median, v.front(), v.back(), row.target);
    }
    if (wrong) return 1;
    return 0;
}
