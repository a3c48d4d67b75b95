// The Win32 code page functions, refusing what iconv refuses: a local byte sequence that is not
// a character of the page (MB_ERR_INVALID_CHARS), and a character the page lacks, which Windows
// would otherwise replace by a look-alike (WC_NO_BEST_FIT_CHARS) or the default character.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "codepage.h"

namespace zpsim::codepage {

struct Converter {
    UINT page;
    bool toLocal;
};

Converter* open(const char* codePage, bool toLocal) {
    if (std::strncmp(codePage, "CP", 2) != 0) return nullptr;
    char* end = nullptr;
    unsigned long page = std::strtoul(codePage + 2, &end, 10);
    if (end == codePage + 2 || *end != 0 || page == 0 || page > 0xFFFF || !IsValidCodePage(page)) return nullptr;
    return new (std::nothrow) Converter{static_cast<UINT>(page), toLocal};
}

void close(Converter* converter) { delete converter; }

bool convert(Converter* converter, const void* in, size_t inBytes, char* out, size_t outSize, size_t* written) {
    if (converter == nullptr || inBytes == 0 || inBytes > 8 || outSize > 0x7FFFFFFF) return false;
    int n = 0;
    if (converter->toLocal) {
        if (inBytes % 2 != 0) return false;
        wchar_t units[4];
        std::memcpy(units, in, inBytes);
        BOOL usedDefault = FALSE;
        n = WideCharToMultiByte(converter->page, WC_NO_BEST_FIT_CHARS, units, static_cast<int>(inBytes / 2), out,
                                static_cast<int>(outSize), nullptr, &usedDefault);
        if (usedDefault) return false;
        *written = n > 0 ? static_cast<size_t>(n) : 0;
    } else {
        if (outSize % 2 != 0) return false;
        wchar_t units[8];
        int room = static_cast<int>(outSize / 2 < 8 ? outSize / 2 : 8);
        n = MultiByteToWideChar(converter->page, MB_ERR_INVALID_CHARS, static_cast<const char*>(in),
                                static_cast<int>(inBytes), units, room);
        if (n > 0) std::memcpy(out, units, static_cast<size_t>(n) * 2);
        *written = n > 0 ? static_cast<size_t>(n) * 2 : 0;
    }
    return n > 0;
}

}  // namespace zpsim::codepage
