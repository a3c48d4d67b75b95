// One character at a time between UTF-16LE and a code page named like "CP850": the back end of
// the text library's conversions (iconv, or the Win32 code page functions on Windows).
#pragma once

#include <cstddef>

namespace zpsim::codepage {

struct Converter;

// A converter in one direction; null when the code page is unknown.
Converter* open(const char* codePage, bool toLocal);
void close(Converter* converter);
// Converts all inBytes bytes of one character into out; false, with nothing promised in out,
// when the character has no form on the other side (the bytes are refused, never replaced).
bool convert(Converter* converter, const void* in, size_t inBytes, char* out, size_t outSize, size_t* written);

}  // namespace zpsim::codepage
