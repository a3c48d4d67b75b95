// What an int handle costs a native: the lookup a native makes per call (against a raw pointer
// and against the registry a 32-bit process uses), and registration with release at low and at
// high fill, and the refusal of a full table. Prints each comparison as a ratio with its target;
// exits with 1 when a road gives a wrong result (a lookup another address, a registration that
// should succeed refused, or one that should be refused given an int).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collecting.h"
#include "handle_table.h"
#include "handles.h"

namespace {

bool wrong = false;

void check(bool ok, const char* what) {
    if (!ok && !wrong) std::fprintf(stderr, "jkrp-bench: %s\n", what);
    wrong = wrong || !ok;
}

struct Blocks {
    std::vector<int> memory = std::vector<int>(1024);
    std::vector<jint> handles;
    Blocks() {
        for (auto& m : memory) handles.push_back(jkrp::handleFor(&m, jkrp::HandleKind::NativeBlock));
    }
    ~Blocks() {
        for (jint h : handles) jkrp::releaseHandle(h, jkrp::HandleKind::NativeBlock);
    }
};

void BM_RawPointer(benchmark::State& state) {
    Blocks blocks;
    std::vector<int*> pointers;
    for (auto& m : blocks.memory) pointers.push_back(&m);
    size_t i = 0;
    for (auto _ : state) {
        int* p = pointers[i++ & 1023];
        benchmark::DoNotOptimize(*p);
    }
}
BENCHMARK(BM_RawPointer);

void BM_HandleLookup(benchmark::State& state) {
    Blocks blocks;
    size_t i = 0;
    for (auto _ : state) {
        auto* p = static_cast<int*>(jkrp::lookupHandle(blocks.handles[i++ & 1023], jkrp::HandleKind::NativeBlock));
        benchmark::DoNotOptimize(*p);
    }
    for (size_t k = 0; k < 1024; ++k)
        check(jkrp::lookupHandle(blocks.handles[k], jkrp::HandleKind::NativeBlock) == &blocks.memory[k],
              "a handle lookup gave another address");
}
BENCHMARK(BM_HandleLookup)->ThreadRange(1, 4);

// The registry a 32-bit process checks its ints against (there the int is the address), on
// 1,024 blocks as above, for its cost beside the table's lookup. Shared by the threads.
struct Registered {
    std::vector<int> memory = std::vector<int>(1024);
    jkrp::AddressRegistry<4> registry;
    Registered() {
        for (auto& m : memory) registry.add(reinterpret_cast<uintptr_t>(&m), 1);
    }
};

void BM_RegistryLookup(benchmark::State& state) {
    static Registered blocks;
    size_t i = 0;
    for (auto _ : state) {
        uintptr_t a = reinterpret_cast<uintptr_t>(&blocks.memory[i++ & 1023]);
        auto* p = blocks.registry.contains(a, 1) ? reinterpret_cast<int*>(a) : nullptr;
        benchmark::DoNotOptimize(*p);
    }
    check(blocks.registry.contains(reinterpret_cast<uintptr_t>(&blocks.memory[7]), 1), "a registry lookup missed");
}
BENCHMARK(BM_RegistryLookup)->ThreadRange(1, 4);

// A table of the process's shape holding `live` entries (all naming one block) before the timing.
struct Filled {
    int block = 0;
    std::unique_ptr<jkrp::ProcessHandleTable> table = std::make_unique<jkrp::ProcessHandleTable>();
    explicit Filled(uint32_t live) {
        for (uint32_t i = 0; i < live; ++i)
            check(table->add(&block, 1) > 0, "a registration while filling was refused");
        check(table->live() == live, "the table holds another number of entries");
    }
};

constexpr uint32_t kLowFill = 1000, kHighFill = 1048000;
constexpr uint32_t kFull = jkrp::ProcessHandleTable::kIndexMask;  // every usable slot

// One registration and its release, as a native that makes and frees an object in one call.
void registerRelease(benchmark::State& state, uint32_t live) {
    Filled filled(live);
    int other = 0;
    bool ok = true;
    for (auto _ : state) {
        jint h = filled.table->add(&other, 2);
        benchmark::DoNotOptimize(h);
        ok = filled.table->remove(h, 2) && ok;
    }
    check(ok, "a registration and its release failed");
    check(filled.table->live() == live, "registrations were left live");
}
void BM_RegisterReleaseLowFill(benchmark::State& state) { registerRelease(state, kLowFill); }
BENCHMARK(BM_RegisterReleaseLowFill);
void BM_RegisterReleaseHighFill(benchmark::State& state) { registerRelease(state, kHighFill); }
BENCHMARK(BM_RegisterReleaseHighFill);

void BM_RefusedWhenFull(benchmark::State& state) {
    Filled filled(kFull);
    int other = 0;
    bool refused = true;
    for (auto _ : state) {
        jint h = filled.table->add(&other, 2);
        benchmark::DoNotOptimize(h);
        refused = refused && h == -1;
    }
    check(refused, "a full table gave an int");
}
BENCHMARK(BM_RefusedWhenFull);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The real time per iteration of every run, in the run's time unit (ns).
    Collecting reporter([](const Collecting::Run& run) -> std::optional<double> { return run.GetAdjustedRealTime(); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Ratio {
        const char* name;
        const char* over;
        const char* under;
        const char* target;
    };
    const Ratio ratios[] = {
        {"handle lookup / raw pointer", "BM_HandleLookup/threads:1", "BM_RawPointer", "reference"},
        {"32-bit registry lookup / 64-bit table lookup", "BM_RegistryLookup/threads:1", "BM_HandleLookup/threads:1",
         "reference"},
        {"register + release at 1,048,000 live / at 1,000 live", "BM_RegisterReleaseHighFill",
         "BM_RegisterReleaseLowFill", "<= 1.5"},
        {"refusal when full / register + release at 1,000 live", "BM_RefusedWhenFull", "BM_RegisterReleaseLowFill",
         "<= 1.5"},
    };
    std::printf("\nratios of this run\n");
    for (const Ratio& r : ratios) {
        auto over = reporter.values.find(r.over), under = reporter.values.find(r.under);
        if (over == reporter.values.end() || under == reporter.values.end() || under->second.back() <= 0)
            continue;  // filtered out
        double overNanos = over->second.back(), underNanos = under->second.back();
        std::printf("  %-56s %7.2f  (%.2f ns / %.2f ns)  %s\n", r.name, overNanos / underNanos, overNanos, underNanos,
                    r.target);
    }
    if (wrong) {
        std::fprintf(stderr, "jkrp-bench: a road gave a wrong result\n");
        return 1;
    }
    return 0;
}
