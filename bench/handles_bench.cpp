// What an int handle costs a native over a raw pointer: the lookup a native makes per call.
#include <benchmark/benchmark.h>

#include <vector>

#include "handle_table.h"
#include "handles.h"

namespace {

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
}
BENCHMARK(BM_HandleLookup)->ThreadRange(1, 4);

void BM_HandleRegisterRelease(benchmark::State& state) {
    int block = 0;
    for (auto _ : state) {
        jint h = jkrp::handleFor(&block, jkrp::HandleKind::NativeBlock);
        benchmark::DoNotOptimize(h);
        jkrp::releaseHandle(h, jkrp::HandleKind::NativeBlock);
    }
}
BENCHMARK(BM_HandleRegisterRelease);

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
}
BENCHMARK(BM_RegistryLookup)->ThreadRange(1, 4);

}  // namespace
