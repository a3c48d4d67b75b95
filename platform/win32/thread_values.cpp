// One TLS index per value, taken when the module's statics are made and given back when they
// go: a thread keeps nothing but the index's word, so a thread's end leaves nothing to free and
// nothing holds the module.
#include <windows.h>

#include "thread_values.h"

namespace {

struct Indices {
    DWORD index[jkrp::platform::kThreadValueCount];
    Indices() {
        for (DWORD& i : index) i = TlsAlloc();
    }
    ~Indices() {
        for (DWORD i : index)
            if (i != TLS_OUT_OF_INDEXES) TlsFree(i);
    }
};
const Indices indices;

}  // namespace

namespace jkrp::platform {

bool threadValuesKept() {
    for (DWORD i : indices.index)
        if (i == TLS_OUT_OF_INDEXES) return false;
    return true;
}

uintptr_t threadValue(ThreadValue which) {
    DWORD i = indices.index[which];
    return i == TLS_OUT_OF_INDEXES ? 0 : reinterpret_cast<uintptr_t>(TlsGetValue(i));
}

void setThreadValue(ThreadValue which, uintptr_t value) {
    DWORD i = indices.index[which];
    if (i != TLS_OUT_OF_INDEXES) TlsSetValue(i, reinterpret_cast<void*>(value));
}

}  // namespace jkrp::platform
