// A library another local user could plant where a loader might look: it says so when it runs.
#include <unistd.h>

namespace {

__attribute__((constructor)) void announce() {
    static const char kText[] = "PLANTED LIBRARY RAN\n";
    if (write(STDERR_FILENO, kText, sizeof kText - 1) < 0) _exit(97);
}

}  // namespace
