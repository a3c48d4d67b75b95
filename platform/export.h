#pragma once
// The library's own entry points, exported for the tests of the Linux build. jkrp.dll exports
// the natives alone; the host reaches it through DllMain.
#if defined(_WIN32)
#define JKRP_EXPORT
#else
#define JKRP_EXPORT __attribute__((visibility("default")))
#endif
