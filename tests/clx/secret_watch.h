// Checks that the password buffers a native hands the client do not outlive the native.
//
//   SecretWatch watch;
//   zpsim::on(ZPVerifyObjectPassword, [&](auto, auto, auto, const char* p) { watch.seen(p, 129); return 0; });
//   jt::call<jint>(...);
//   EXPECT_EQ(watch.lingering(), 0); // buffers still holding some of their password after the
//                                    // native (or whose UTF-16 copy, just before them, does)
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

class SecretWatch {
public:
    SecretWatch() = default;
    SecretWatch(const SecretWatch&) = delete;
    SecretWatch& operator=(const SecretWatch&) = delete;

    // From a client script: a password buffer of `size` bytes the client was given.
    void seen(const char* password, size_t size) {
        buffers_.push_back({password, size, std::vector<char>(password, password + strnlen(password, size))});
    }
    // After the native returned: the buffers whose memory (in the native's ended frame) still
    // holds a run of the password the client was given, at its place: a wipe that missed a few
    // bytes counts. Memory reused since then does not.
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

    // The shortest run that counts: two bytes, or the whole of a one-character password.
    static size_t run(const Buffer& b) { return std::min<size_t>(2, b.given.size()); }

    // Reads memory of an ended stack frame, which the sanitizer would report.
    __attribute__((no_sanitize_address)) static bool stillHolds(const Buffer& b) {
        const volatile char* p = b.data;
        size_t same = 0;
        for (size_t i = 0; i < b.given.size(); ++i)
            if ((same = p[i] == b.given[i] ? same + 1 : 0) >= run(b)) return true;
        return false;
    }

    // A local text keeps the String's UTF-16 units (size + 1 of them) right before its buffer:
    // for an ASCII password, the bytes c, 0 for each character.
    __attribute__((no_sanitize_address)) static bool copyStillHolds(const Buffer& b) {
        const volatile char* units = b.data - 2 * (b.size + 1);
        size_t same = 0;
        for (size_t i = 0; i < b.given.size(); ++i)
            if ((same = units[2 * i] == b.given[i] && units[2 * i + 1] == 0 ? same + 1 : 0) >= run(b)) return true;
        return false;
    }

    std::vector<Buffer> buffers_;
};
