// Checks that the password buffers a native hands the client do not outlive the native, and
// that any string characters it gives back after the client call come after the wipe.
//
//   SecretWatch watch;
//   zpsim::on(ZPVerifyObjectPassword, [&](auto, auto, auto, const char* p) { watch.seen(p, 129); return 0; });
//   jt::call<jint>(...);
//   EXPECT_EQ(watch.checked(), 0);   // releases of characters after the client call
//   EXPECT_EQ(watch.unwiped(), 0);   // of which found a password buffer not yet wiped
//   EXPECT_EQ(watch.lingering(), 0); // buffers still holding their password after the native
//                                    // (or whose UTF-16 copy, just before them, still holds it)
#pragma once

#include <jni.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "jvm.h"

class SecretWatch {
public:
    SecretWatch() {
        if (active_ != nullptr) throw std::logic_error("SecretWatch does not nest");
        real_ = jt::env()->functions;
        patched_ = *real_;
        patched_.ReleaseStringChars = &release;
        jt::env()->functions = &patched_;
        active_ = this;
    }
    ~SecretWatch() {
        jt::env()->functions = real_;
        active_ = nullptr;
    }
    SecretWatch(const SecretWatch&) = delete;
    SecretWatch& operator=(const SecretWatch&) = delete;

    // From a client script: a password buffer of `size` bytes the client was given.
    void seen(const char* password, size_t size) {
        buffers_.push_back({password, size, std::vector<char>(password, password + strnlen(password, size))});
    }
    int checked() const { return checked_; }
    int unwiped() const { return unwiped_; }
    // After the native returned: the buffers whose memory (in the native's ended frame) still
    // holds the password the client was given. Memory reused since then does not count.
    int lingering() const {
        int n = 0;
        for (const Buffer& b : buffers_)
            if (!b.given.empty() && (stillHolds(b) || copyStillHolds(b))) ++n;
        return n;
    }

private:
    struct Buffer {
        const char* data;
        size_t size;
        std::vector<char> given;  // the password in it when the client got it
    };

    // Reads memory of an ended stack frame, which the sanitizer would report.
    __attribute__((no_sanitize_address)) static bool stillHolds(const Buffer& b) {
        const volatile char* p = b.data;
        for (size_t i = 0; i < b.given.size(); ++i)
            if (p[i] != b.given[i]) return false;
        return true;
    }

    // A local text keeps the String's UTF-16 units (size + 1 of them) right before its buffer:
    // for an ASCII password, the bytes c, 0 for each character.
    __attribute__((no_sanitize_address)) static bool copyStillHolds(const Buffer& b) {
        const volatile char* units = b.data - 2 * (b.size + 1);
        for (size_t i = 0; i < b.given.size(); ++i)
            if (units[2 * i] != b.given[i] || units[2 * i + 1] != 0) return false;
        return true;
    }

    static void JNICALL release(JNIEnv* env, jstring string, const jchar* chars) {
        SecretWatch* w = active_;
        if (!w->buffers_.empty()) {
            ++w->checked_;
            for (const Buffer& b : w->buffers_) {
                bool clean = true;
                for (size_t i = 0; i < b.size; ++i) clean = clean && b.data[i] == 0;
                if (!clean) ++w->unwiped_;
            }
        }
        w->real_->ReleaseStringChars(env, string, chars);
    }

    static inline SecretWatch* active_ = nullptr;
    const JNINativeInterface_* real_ = nullptr;
    JNINativeInterface_ patched_{};
    std::vector<Buffer> buffers_;
    int checked_ = 0;
    int unwiped_ = 0;
};
