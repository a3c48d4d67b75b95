// A client that returns at once, for the benchmark only: preloaded into the measuring JVM, its
// functions stand in for those the benchmarked natives call, so that neither side of a
// comparison runs the simulator. Outputs are written to the full size the client may write.
// Text converts as Latin-1 (the bench strings are ASCII), terminated, cut to the destination.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conn_connections.h"
#include "svc_bindery.h"
#include "svc_volumes.h"
#include "zptext.h"

#define IDLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char kServerName[] = "ZEPHRA-FS1";
constexpr char kVolumeName[] = "SYS";

void fill(char* dest, size_t size, const char* text) {
    size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(dest, text, n);
    std::memset(dest + n, 0, size - n);
}

}  // namespace

IDLE_EXPORT ZPRESULT ZPUSStandardUnicodeInit(void) { return 0; }
IDLE_EXPORT ZPRESULT ZPUSStandardUnicodeRelease(void) { return 0; }

IDLE_EXPORT ZPRESULT ZPUSUnicodeToByte(char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length) {
    if (dest == nullptr || destSize == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    uint32_t n = 0;
    for (; n + 1 < destSize && source[n] != 0; ++n) {
        if (source[n] > 0xFF) {
            dest[0] = 0;
            return ZP_ERR_INVALID_LOCAL_TEXT;
        }
        dest[n] = static_cast<char>(source[n]);
    }
    std::memset(dest + n, 0, destSize - n);
    if (length) *length = n;
    return 0;
}

IDLE_EXPORT ZPRESULT ZPUSUnicodeToBytePath(char* dest, uint32_t destSize, const zpunicode* source, uint32_t* length) {
    return ZPUSUnicodeToByte(dest, destSize, source, length);
}

IDLE_EXPORT ZPRESULT ZPUSByteToUnicode(zpunicode* dest, uint32_t capacity, const char* source, uint32_t* length) {
    if (dest == nullptr || capacity == 0 || source == nullptr) return ZP_ERR_TEXT_BAD_SIZE;
    uint32_t n = 0;
    for (; n + 1 < capacity && source[n] != 0; ++n) dest[n] = static_cast<uint8_t>(source[n]);
    for (uint32_t i = n; i < capacity; ++i) dest[i] = 0;
    if (length) *length = n;
    return 0;
}

IDLE_EXPORT uint32_t ZPTextLength(const char* string) { return static_cast<uint32_t>(std::strlen(string)); }

// Segment 1 of any property: 128 bytes, the first ones a fixed text; no more segments.
IDLE_EXPORT ZPRESULT ZPReadPropertyValue(ZPCONN, const char*, uint32_t, const char*, uint32_t, uint8_t* segmentData,
                                         uint8_t* moreSegments, uint8_t* propertyFlags) {
    fill(reinterpret_cast<char*>(segmentData), ZP_PROPERTY_SEGMENT_SIZE, kServerName);
    *moreSegments = 0;
    *propertyFlags = 1;
    return 0;
}

IDLE_EXPORT ZPRESULT ZPCGetConnInfo(ZPCONN, uint32_t, uint32_t size, void* buffer) {
    if (size > 0) fill(static_cast<char*>(buffer), size, kServerName);
    return 0;
}

IDLE_EXPORT ZPRESULT ZPCSetPrefServerName(const char*) { return 0; }

IDLE_EXPORT ZPRESULT ZPGetVolumeName(ZPCONN, uint32_t, char* name) {
    fill(name, ZP_VOLUME_NAME_BUFFER_SIZE, kVolumeName);
    return 0;
}
