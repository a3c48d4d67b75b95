// Every replaceable form of operator new and delete, each counting the blocks it makes and
// frees. The plain build allocates with malloc; under AddressSanitizer each form hands on to the
// runtime's own form of the same name, which keeps its checks (mismatched forms, sizes).
#include "live_bytes.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
// From the AddressSanitizer runtime: the size of a block it allocated.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#else
#include <malloc.h>
#endif

namespace {

std::atomic<int64_t> live{0};

#if defined(__SANITIZE_ADDRESS__)
size_t blockSize(void* p) { return __sanitizer_get_allocated_size(p); }
#else
size_t blockSize(void* p) { return malloc_usable_size(p); }
#endif

void* counted(void* p) {
    if (p != nullptr) live.fetch_add(static_cast<int64_t>(blockSize(p)), std::memory_order_relaxed);
    return p;
}
void uncount(void* p) {
    if (p != nullptr) live.fetch_sub(static_cast<int64_t>(blockSize(p)), std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__)
// The mangled names of the forms, whose size parameter is unsigned long or unsigned int.
#if __SIZEOF_SIZE_T__ == 8
#define JT_SIZE "m"
#else
#define JT_SIZE "j"
#endif
template <class F>
F next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) std::abort();
    return reinterpret_cast<F>(f);
}
#define JT_NEXT(type, name) static const auto forward = next<type>(name)

#else
void* allocate(size_t size) {
    for (;;) {
        if (void* p = std::malloc(size > 0 ? size : 1)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
void* allocateAligned(size_t size, std::align_val_t align) {
    size_t alignment = static_cast<size_t>(align) < sizeof(void*) ? sizeof(void*) : static_cast<size_t>(align);
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, alignment, size > 0 ? size : 1) == 0) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
template <class F>
void* orNull(F f) noexcept {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
#endif

}  // namespace

namespace jt {
int64_t liveAllocatedBytes() { return live.load(std::memory_order_relaxed); }
}  // namespace jt

using std::align_val_t;
using std::nothrow_t;

#if defined(__SANITIZE_ADDRESS__)

#define JT_NEW(signature, type, name, ...)    \
    void* signature {                         \
        JT_NEXT(type, name);                  \
        return counted(forward(__VA_ARGS__)); \
    }
#define JT_DELETE(signature, type, name, ...) \
    void signature noexcept {                 \
        JT_NEXT(type, name);                  \
        uncount(p);                           \
        forward(__VA_ARGS__);                 \
    }

JT_NEW(operator new(size_t n), void* (*)(size_t), "_Znw" JT_SIZE, n)
JT_NEW(operator new[](size_t n), void* (*)(size_t), "_Zna" JT_SIZE, n)
JT_NEW(operator new(size_t n, const nothrow_t& t) noexcept, void* (*)(size_t, const nothrow_t&),
       "_Znw" JT_SIZE "RKSt9nothrow_t", n, t)
JT_NEW(operator new[](size_t n, const nothrow_t& t) noexcept, void* (*)(size_t, const nothrow_t&),
       "_Zna" JT_SIZE "RKSt9nothrow_t", n, t)
JT_NEW(operator new(size_t n, align_val_t a), void* (*)(size_t, align_val_t), "_Znw" JT_SIZE "St11align_val_t", n, a)
JT_NEW(operator new[](size_t n, align_val_t a), void* (*)(size_t, align_val_t), "_Zna" JT_SIZE "St11align_val_t", n, a)
JT_NEW(operator new(size_t n, align_val_t a, const nothrow_t& t) noexcept,
       void* (*)(size_t, align_val_t, const nothrow_t&), "_Znw" JT_SIZE "St11align_val_tRKSt9nothrow_t", n, a, t)
JT_NEW(operator new[](size_t n, align_val_t a, const nothrow_t& t) noexcept,
       void* (*)(size_t, align_val_t, const nothrow_t&), "_Zna" JT_SIZE "St11align_val_tRKSt9nothrow_t", n, a, t)

JT_DELETE(operator delete(void* p), void (*)(void*), "_ZdlPv", p)
JT_DELETE(operator delete[](void* p), void (*)(void*), "_ZdaPv", p)
JT_DELETE(operator delete(void* p, size_t n), void (*)(void*, size_t), "_ZdlPv" JT_SIZE, p, n)
JT_DELETE(operator delete[](void* p, size_t n), void (*)(void*, size_t), "_ZdaPv" JT_SIZE, p, n)
JT_DELETE(operator delete(void* p, const nothrow_t& t), void (*)(void*, const nothrow_t&), "_ZdlPvRKSt9nothrow_t", p, t)
JT_DELETE(operator delete[](void* p, const nothrow_t& t), void (*)(void*, const nothrow_t&), "_ZdaPvRKSt9nothrow_t", p,
          t)
JT_DELETE(operator delete(void* p, align_val_t a), void (*)(void*, align_val_t), "_ZdlPvSt11align_val_t", p, a)
JT_DELETE(operator delete[](void* p, align_val_t a), void (*)(void*, align_val_t), "_ZdaPvSt11align_val_t", p, a)
JT_DELETE(operator delete(void* p, size_t n, align_val_t a), void (*)(void*, size_t, align_val_t),
          "_ZdlPv" JT_SIZE "St11align_val_t", p, n, a)
JT_DELETE(operator delete[](void* p, size_t n, align_val_t a), void (*)(void*, size_t, align_val_t),
          "_ZdaPv" JT_SIZE "St11align_val_t", p, n, a)
JT_DELETE(operator delete(void* p, align_val_t a, const nothrow_t& t), void (*)(void*, align_val_t, const nothrow_t&),
          "_ZdlPvSt11align_val_tRKSt9nothrow_t", p, a, t)
JT_DELETE(operator delete[](void* p, align_val_t a, const nothrow_t& t), void (*)(void*, align_val_t, const nothrow_t&),
          "_ZdaPvSt11align_val_tRKSt9nothrow_t", p, a, t)

#else

void* operator new(size_t n) { return counted(allocate(n)); }
void* operator new[](size_t n) { return counted(allocate(n)); }
void* operator new(size_t n, const nothrow_t&) noexcept {
    return counted(orNull([n] { return allocate(n); }));
}
void* operator new[](size_t n, const nothrow_t&) noexcept {
    return counted(orNull([n] { return allocate(n); }));
}
void* operator new(size_t n, align_val_t a) { return counted(allocateAligned(n, a)); }
void* operator new[](size_t n, align_val_t a) { return counted(allocateAligned(n, a)); }
void* operator new(size_t n, align_val_t a, const nothrow_t&) noexcept {
    return counted(orNull([n, a] { return allocateAligned(n, a); }));
}
void* operator new[](size_t n, align_val_t a, const nothrow_t&) noexcept {
    return counted(orNull([n, a] { return allocateAligned(n, a); }));
}

namespace {
void release(void* p) noexcept {
    uncount(p);
    std::free(p);
}
}  // namespace

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const nothrow_t&) noexcept { release(p); }
void operator delete(void* p, align_val_t) noexcept { release(p); }
void operator delete[](void* p, align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, align_val_t) noexcept { release(p); }
void operator delete[](void* p, size_t, align_val_t) noexcept { release(p); }
void operator delete(void* p, align_val_t, const nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, align_val_t, const nothrow_t&) noexcept { release(p); }

#endif
