// The open-file back end on real Win32 handles. Wine keeps a file as a host file: sizes of 4 GiB
// and more are sparse there (ftruncate) whether or not FSCTL_SET_SPARSE took; on Windows NTFS
// honours the request and a filesystem without sparse files would allocate the whole size.
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <string>

#include "check.h"
#include "files.h"

using namespace jkrp::platform;

namespace {

constexpr uint64_t k4GiB = 0x100000000ull;

OsFile osFile(HANDLE h) { return static_cast<OsFile>(reinterpret_cast<INT_PTR>(h)); }

// A new empty file in the temporary folder, removed at the end.
class TempFile {
public:
    explicit TempFile(const wchar_t* name, DWORD access = GENERIC_READ | GENERIC_WRITE) {
        wchar_t folder[MAX_PATH];
        DWORD n = GetTempPathW(MAX_PATH, folder);
        path_ = std::wstring(folder, n) + name;
        handle_ = CreateFileW(path_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        CHECK(handle_ != INVALID_HANDLE_VALUE);
    }
    ~TempFile() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
        DeleteFileW(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    HANDLE handle() const { return handle_; }
    OsFile file() const { return osFile(handle_); }
    const std::wstring& path() const { return path_; }
    // For a test that closes the handle itself.
    HANDLE release() {
        HANDLE h = handle_;
        handle_ = nullptr;
        return h;
    }
    // The length and position set past what the back end reports, straight through Win32.
    void sparse() {
        DWORD returned = 0;
        DeviceIoControl(handle_, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);  // see above
    }
    void rawLength(uint64_t length) {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(length);
        CHECK(SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN));
        CHECK(SetEndOfFile(handle_));
    }
    void rawSeek(uint64_t position) {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(position);
        CHECK(SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN));
    }
    uint64_t rawPosition() const {
        LARGE_INTEGER zero{}, at{};
        CHECK(SetFilePointerEx(handle_, zero, &at, FILE_CURRENT));
        return static_cast<uint64_t>(at.QuadPart);
    }
    uint64_t rawLength() const {
        LARGE_INTEGER size{};
        CHECK(GetFileSizeEx(handle_, &size));
        return static_cast<uint64_t>(size.QuadPart);
    }

private:
    std::wstring path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

void writeAll(const TempFile& f, const char* bytes) {
    uint32_t done = 0;
    CHECK(fileWrite(f.file(), bytes, static_cast<uint32_t>(std::strlen(bytes)), &done));
    CHECK_EQ(done, std::strlen(bytes));
}

}  // namespace

WINE_TEST(Files_ReadWriteAndLength) {
    TempFile f(L"jkrp-wine-rw.bin");
    writeAll(f, "0123456789");
    uint32_t length = 0, position = 0, done = 99;
    CHECK(fileLength(f.file(), &length));
    CHECK_EQ(length, 10u);
    CHECK(filePosition(f.file(), &position));
    CHECK_EQ(position, 10u);
    char buffer[8] = {};
    CHECK(fileRead(f.file(), buffer, sizeof buffer, &done));  // at the end: nothing, and no failure
    CHECK_EQ(done, 0u);
    CHECK(fileSeek(f.file(), 0, 3));
    CHECK(fileRead(f.file(), buffer, 4, &done));
    CHECK_EQ(done, 4u);
    CHECK(std::memcmp(buffer, "3456", 4) == 0);
    CHECK(fileSeek(f.file(), 0, 8));
    CHECK(fileRead(f.file(), buffer, sizeof buffer, &done));  // a short read: what is left
    CHECK_EQ(done, 2u);
    CHECK(std::memcmp(buffer, "89", 2) == 0);
    CHECK(fileFlush(f.file()));
}

// Seeks from a file of 10 bytes, each from position 4.
WINE_TEST(Files_SeekTable) {
    struct Case {
        uint32_t method;
        int32_t distance;
        bool ok;
        uint32_t position;  // after the seek; 4 where it was refused
    } cases[] = {
        {0, 0, true, 0},   {0, 7, true, 7},   {0, 25, true, 25},  // past the end is allowed
        {0, -1, false, 4}, {1, 3, true, 7},   {1, -4, true, 0},   {1, -5, false, 4}, {2, -3, true, 7},
        {2, 0, true, 10},  {2, -10, true, 0}, {2, -11, false, 4}, {3, 0, false, 4},  // no method 3
    };
    TempFile f(L"jkrp-wine-seek.bin");
    writeAll(f, "abcdefghij");
    for (const Case& c : cases) {
        std::string note = "method " + std::to_string(c.method) + ", distance " + std::to_string(c.distance);
        f.rawSeek(4);
        CHECK_CASE(fileSeek(f.file(), c.method, c.distance) == c.ok, note);
        uint32_t position = 0;
        CHECK_CASE(filePosition(f.file(), &position) && position == c.position, note);
    }
}

// Growth is zeros, cutting keeps the head, and the position is the one from before either way.
WINE_TEST(Files_SetLengthKeepsThePosition) {
    TempFile f(L"jkrp-wine-setlength.bin");
    writeAll(f, "0123456789");
    f.rawSeek(7);
    CHECK(fileSetLength(f.file(), 10000));  // three blocks of zeros, the last one short
    uint32_t length = 0, position = 0;
    CHECK(fileLength(f.file(), &length));
    CHECK_EQ(length, 10000u);
    CHECK(filePosition(f.file(), &position));
    CHECK_EQ(position, 7u);
    static char content[10000];
    uint32_t done = 0;
    f.rawSeek(0);
    CHECK(fileRead(f.file(), content, sizeof content, &done));
    CHECK_EQ(done, 10000u);
    CHECK(std::memcmp(content, "0123456789", 10) == 0);
    size_t nonZero = 0;
    for (size_t i = 10; i < sizeof content; ++i) nonZero += content[i] != 0;
    CHECK_EQ(nonZero, 0u);

    f.rawSeek(6);
    CHECK(fileSetLength(f.file(), 4));  // the position stays past the new end
    CHECK(fileLength(f.file(), &length));
    CHECK_EQ(length, 4u);
    CHECK(filePosition(f.file(), &position));
    CHECK_EQ(position, 6u);
    f.rawSeek(0);
    char head[8] = {};
    CHECK(fileRead(f.file(), head, sizeof head, &done));
    CHECK_EQ(done, 4u);
    CHECK(std::memcmp(head, "0123", 4) == 0);
}

// A handle without write access: every change fails, and the position is put back.
WINE_TEST(Files_ReadOnlyHandle) {
    TempFile writer(L"jkrp-wine-readonly.bin");
    writeAll(writer, "0123456789");
    HANDLE h = CreateFileW(writer.path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(h != INVALID_HANDLE_VALUE);
    OsFile file = osFile(h);
    uint32_t done = 0, position = 0, length = 0;
    CHECK(fileSeek(file, 0, 3));
    CHECK(!fileWrite(file, "x", 1, &done));
    CHECK(!fileSetLength(file, 2));
    CHECK(filePosition(file, &position));
    CHECK_EQ(position, 3u);
    CHECK(!fileSetLength(file, 20));
    CHECK(filePosition(file, &position));
    CHECK_EQ(position, 3u);
    CHECK(fileLength(file, &length));
    CHECK_EQ(length, 10u);
    CHECK(fileClose(file));
}

// Lengths around 4294967295 on a sparse file: the last one reported is 4294967294.
WINE_TEST(Files_LengthAt4GiB) {
    struct Case {
        uint64_t length;
        bool reported;
    } cases[] = {
        {0xFFFFFFFEull, true},
        {0xFFFFFFFFull, false},
        {k4GiB, false},
        {k4GiB + 5, false},
    };
    TempFile f(L"jkrp-wine-4gib-length.bin");
    f.sparse();
    for (const Case& c : cases) {
        std::string note = "length " + wine::show(c.length);
        f.rawLength(c.length);
        f.rawSeek(1);
        uint32_t length = 0;
        CHECK_CASE(fileLength(f.file(), &length) == c.reported, note);
        if (c.reported) CHECK_CASE(length == c.length, note);
        // Nothing is cut or grown through a length that cannot be reported.
        CHECK_CASE(fileSetLength(f.file(), 2) == c.reported, note);
        CHECK_CASE(f.rawLength() == (c.reported ? 2 : c.length), note);
        CHECK_CASE(f.rawPosition() == 1, note);
    }
}

// Positions around 4294967295: reported up to 4294967294, never reached by a seek.
WINE_TEST(Files_PositionAt4GiB) {
    TempFile f(L"jkrp-wine-4gib-position.bin");
    f.sparse();
    f.rawLength(k4GiB + 5);
    struct Where {
        uint64_t position;
        bool reported;
    } positions[] = {{0xFFFFFFFEull, true}, {0xFFFFFFFFull, false}, {k4GiB, false}, {k4GiB + 3, false}};
    for (const Where& w : positions) {
        f.rawSeek(w.position);
        uint32_t position = 0;
        std::string note = "position " + wine::show(w.position);
        CHECK_CASE(filePosition(f.file(), &position) == w.reported, note);
        if (w.reported) CHECK_CASE(position == w.position, note);
        // A relative move lands where it is told, when that can be reported.
        bool lands = w.position - 1 < 0xFFFFFFFFull;
        CHECK_CASE(fileSeek(f.file(), 1, -1) == lands, note);
        CHECK_CASE(f.rawPosition() == (lands ? w.position - 1 : w.position), note);
    }

    struct Seek {
        uint32_t method;
        int32_t distance;
        uint64_t from;
        bool ok;
    } seeks[] = {
        {2, -7, 0, true},   // the end of 4 GiB + 5 less 7: 4294967294
        {2, -6, 0, false},  // 4294967295
        {2, 0, 0, false},
        {1, 2, 0xFFFFFFFCull, true},
        {1, 2, 0xFFFFFFFDull, false},
        {1, 0x7FFFFFFF, 0x80000000ull, false},  // 4294967295
        {1, 0x7FFFFFFF, 0x7FFFFFFFull, true},
        {0, 0x7FFFFFFF, 0xFFFFFFFEull, true},
    };
    for (const Seek& s : seeks) {
        std::string note = "method " + std::to_string(s.method) + ", distance " + std::to_string(s.distance) +
                           " from " + wine::show(s.from);
        f.rawSeek(s.from);
        uint64_t expected = s.method == 2   ? k4GiB + 5 + static_cast<uint64_t>(static_cast<int64_t>(s.distance))
                            : s.method == 1 ? s.from + static_cast<uint64_t>(s.distance)
                                            : static_cast<uint64_t>(s.distance);
        CHECK_CASE(fileSeek(f.file(), s.method, s.distance) == s.ok, note);
        CHECK_CASE(f.rawPosition() == (s.ok ? expected : s.from), note);
    }
}

// The size 4294967295 is refused; one less is made, from a sparse file just below it.
WINE_TEST(Files_SetLengthAt4GiB) {
    TempFile f(L"jkrp-wine-4gib-setlength.bin");
    f.sparse();
    f.rawLength(0xFFFFFFF0ull);
    f.rawSeek(5);
    CHECK(!fileSetLength(f.file(), 0xFFFFFFFFu));
    CHECK_EQ(f.rawLength(), 0xFFFFFFF0ull);
    CHECK(fileSetLength(f.file(), 0xFFFFFFFEu));
    CHECK_EQ(f.rawLength(), 0xFFFFFFFEull);
    CHECK_EQ(f.rawPosition(), 5u);
    uint32_t length = 0;
    CHECK(fileLength(f.file(), &length));
    CHECK_EQ(length, 0xFFFFFFFEu);
}

// A closed handle, and handles that are no file, fail every operation. Wine reports the same
// failures as Windows here, with other error codes for some (which are not checked).
WINE_TEST(Files_ClosedAndForeignHandles) {
    // The event is made first: a handle value closed before it was made could be given to it.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CHECK(event != nullptr);
    TempFile closed(L"jkrp-wine-closed.bin");
    writeAll(closed, "abc");
    HANDLE gone = closed.release();
    CHECK(fileClose(osFile(gone)));
    struct Case {
        const char* what;
        HANDLE handle;
    } cases[] = {
        {"a closed file handle", gone},
        {"an event", event},
        {"a handle never given out", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x7FFF0000))},
        {"the null handle", nullptr},
        {"the current process", GetCurrentProcess()},
    };
    for (const Case& c : cases) {
        OsFile file = osFile(c.handle);
        uint32_t value = 77, done = 77;
        char buffer[4] = {};
        CHECK_CASE(!fileLength(file, &value), c.what);
        CHECK_CASE(!filePosition(file, &value), c.what);
        CHECK_CASE(value == 77, c.what);
        CHECK_CASE(!fileSeek(file, 0, 1), c.what);
        CHECK_CASE(!fileRead(file, buffer, sizeof buffer, &done), c.what);
        CHECK_CASE(!fileWrite(file, "x", 1, &done), c.what);
        CHECK_CASE(done == 77, c.what);
        CHECK_CASE(!fileSetLength(file, 1), c.what);
        CHECK_CASE(!fileFlush(file), c.what);
    }
    CHECK(!fileClose(osFile(gone)));
    CHECK(CloseHandle(event));
}
