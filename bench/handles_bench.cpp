// What an int handle costs a native over a raw pointer: the lookup a native makes per call.
#include <benchmark/benchmark.h>

#include <vector>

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

}  // namespace
