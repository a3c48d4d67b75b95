// Passwords the world keeps. Their bytes are overwritten, with a wipe the compiler cannot drop,
// whenever the world lets them go: when one is replaced, destroyed with its object, or dropped
// with the whole world by reset().
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zpsim::world {

// Overwrites n bytes with zeros; the watcher, when one is set, sees them first.
void wipeSecret(void* bytes, size_t n);

// Tests only: sees the bytes of every wipe, before they are zeroed (an empty function stops it).
void watchWipes(std::function<void(std::string_view)> watcher);

class Secret {
public:
    Secret() = default;
    Secret(std::string_view text) : text_(text) {}
    Secret(const char* text) : text_(text) {}
    Secret(const Secret& other) : text_(other.text_) {}
    // Copies rather than moves, so no buffer leaves unwiped.
    Secret(Secret&& other) noexcept : text_(other.text_) { other.wipe(); }
    Secret& operator=(const Secret& other) {
        if (this != &other) assign(other.text_);
        return *this;
    }
    Secret& operator=(Secret&& other) noexcept {
        if (this != &other) {
            assign(other.text_);
            other.wipe();
        }
        return *this;
    }
    // Straight from the text, with no copy in between.
    Secret& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    Secret& operator=(const char* text) { return *this = std::string_view(text); }
    ~Secret() { wipe(); }

    std::string_view view() const { return text_; }
    friend bool operator==(const Secret& secret, std::string_view text) { return secret.text_ == text; }

private:
    // The old bytes are wiped before the buffer is refilled or freed.
    void assign(std::string_view text) {
        wipe();
        text_.assign(text);
    }
    void wipe() noexcept {
        if (!text_.empty()) wipeSecret(text_.data(), text_.size());
        text_.clear();
    }
    std::string text_;
};

// Whether the given password is the one kept; an object without one takes the empty password.
// Compares in place, making no copy.
inline bool passwordMatches(const std::optional<Secret>& kept, const char* given) {
    if (given == nullptr) return false;
    return kept ? *kept == given : *given == '\0';
}

}  // namespace zpsim::world
