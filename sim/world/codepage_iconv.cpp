/*
 * Converts single characters through an iconv descriptor that is opened for one direction. The
 * descriptor lives from open to close and is used again by each convert call between them.
 */
#include <iconv.h>

#include <new>

#include "codepage.h"

namespace zpsim::codepage {

struct Converter {
    iconv_t cd;
};

Converter* open(const char* codePage, bool toLocal) {
    iconv_t cd = toLocal ? iconv_open(codePage, "UTF-16LE") : iconv_open("UTF-16LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto* converter = new (std::nothrow) Converter{cd};
    // No Converter exists to own the descriptor here, so it has to be closed before null is
    // returned.
    if (converter == nullptr) iconv_close(cd);
    return converter;
}

void close(Converter* converter) {
    if (converter == nullptr) return;
    iconv_close(converter->cd);
    delete converter;
}

bool convert(Converter* converter, const void* in, size_t inBytes, char* out, size_t outSize, size_t* written) {
    if (converter == nullptr) return false;
    // Puts the descriptor back in its initial shift state, so nothing left from an earlier or
    // failed character affects this one.
    iconv(converter->cd, nullptr, nullptr, nullptr, nullptr);
    char* src = static_cast<char*>(const_cast<void*>(in));
    char* dst = out;
    size_t left = outSize;
    if (iconv(converter->cd, &src, &inBytes, &dst, &left) == static_cast<size_t>(-1) || inBytes != 0) return false;
    *written = outSize - left;
    return true;
}

}  // namespace zpsim::codepage
