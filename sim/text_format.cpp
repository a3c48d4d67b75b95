// ZPTextFormat is variadic, so it cannot come from a declaration table.
#include <cstdarg>
#include <cstdio>

#include "dispatch.h"
#include "zptext.h"

extern "C" ZPSIM_EXPORT int32_t ZPTextFormat(char* dest, const char* format, ...) {
    // The log that record() appends to is shared, so the lock comes first.
    std::lock_guard guard(zpsim::lock());
    // Recorded before formatting: dest is captured as the caller passed it, and the variadic
    // arguments are not logged.
    if (zpsim::recording()) zpsim::record(zpsim::Call{"ZPTextFormat", {zpsim::capture(dest), zpsim::capture(format)}});
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsprintf(dest, format, args);
#pragma GCC diagnostic pop
    va_end(args);
    return n;
}
