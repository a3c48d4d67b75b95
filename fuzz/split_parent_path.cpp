// splitParentPath over arbitrary local paths, in the single-byte and the double-byte code page,
// with and without a temporary handle on the parent.
//
// Input: one control byte (bit 0: double-byte code page, bit 1: allocate a handle, bits 2-7:
// the name space), then the path, cut to the 260-byte buffers the natives hand in.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "conn_connections.h"
#include "paths.h"
#include "zpsim.h"

using namespace jkrp::cal;

namespace {

ZPCONN connection() {
    static ZPCONN conn = [] {
        ZPCONN c = 0;
        if (ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &c) != 0) std::abort();
        return c;
    }();
    return conn;
}

bool isSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The name is a prefix of what follows some separator of the path.
bool followsASeparator(const char* path, size_t n, const char* name, size_t length) {
    for (size_t i = 0; i + 1 + length <= n; ++i)
        if (isSeparator(path[i]) && std::memcmp(path + i + 1, name, length) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ZPCONN conn = connection();
    const uint8_t control = data[0];
    zpsim::text::setCodePage(control & 1 ? "CP932" : "CP850");

    char path[ZP_SCAN_PATH_SIZE];
    size_t n = size - 1 < sizeof path - 1 ? size - 1 : sizeof path - 1;
    std::memcpy(path, data + 1, n);
    path[n] = 0;
    n = std::strlen(path);

    char name[ZP_PATH_SIZE + 16];
    std::memset(name, 0x55, sizeof name);
    TempDirHandle parent(conn);
    jint rc = splitParentPath(conn, 0, path, static_cast<uint8_t>(control >> 2), control & 2 ? &parent : nullptr,
                              kSameNameSpace, name);
    if (rc == 0) {
        const void* end = std::memchr(name, 0, ZP_PATH_SIZE);
        if (end == nullptr) std::abort();  // not terminated inside its buffer
        for (size_t i = ZP_PATH_SIZE; i < sizeof name; ++i)
            if (name[i] != 0x55) std::abort();  // written past its buffer
        size_t length = static_cast<size_t>(static_cast<const char*>(end) - name);
        if (!followsASeparator(path, n, name, length)) std::abort();
    } else if (rc == jkrp::kPathNotSplittable) {
        if (parent.held()) std::abort();
    }
    return 0;
}
