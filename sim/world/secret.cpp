#include "secret.h"

#include <utility>

namespace zpsim::world {
namespace {

// Never destroyed: objects of other files may still wipe while the process exits.
std::function<void(std::string_view)>& watcher() {
    static auto* w = new std::function<void(std::string_view)>();
    return *w;
}

}  // namespace

void wipeSecret(void* bytes, size_t n) {
    if (n == 0) return;
    if (watcher()) watcher()(std::string_view(static_cast<const char*>(bytes), n));
    volatile unsigned char* v = static_cast<volatile unsigned char*>(bytes);
    while (n--) *v++ = 0;
}

void watchWipes(std::function<void(std::string_view)> w) { watcher() = std::move(w); }

}  // namespace zpsim::world
