#pragma once
#if defined(_WIN32)
#define JKRP_EXPORT __declspec(dllexport)
#else
#define JKRP_EXPORT __attribute__((visibility("default")))
#endif
