// Open-file access through DeviceAccessJNI and NativeDeviceAccessor on real temporary files:
// the same eight operations through both classes, reads and writes at the edges, growing and
// cutting a file in place, and the failures that must give -1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "server_fixture.h"

namespace {

using namespace servertest;

// A real temporary file, removed at the end.
class TempFile {
public:
    // Leaves the file holding content with its position at 0, so a test's first read starts at the
    // first byte. With empty content nothing is written and the length is 0.
    explicit TempFile(const std::string& content = "") {
        const char* dir = getenv("TMPDIR");
        // An unset and an empty TMPDIR both fall back to /tmp; without the second check the file
        // would be made in the root directory.
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/jkrp-device-XXXXXX";
        // mkstemp writes the name it chose over the six X's inside path_ itself, so content() and
        // the destructor can find the real file by path_. On failure fd_ is -1.
        fd_ = mkstemp(path_.data());
        if (fd_ >= 0 && !content.empty()) {
            EXPECT_EQ(write(fd_, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        }
        // The write moved the position to the end, where the first read would get 0 bytes.
        if (fd_ >= 0) lseek(fd_, 0, SEEK_SET);
    }
    // A descriptor of -1, left by a failed mkstemp or by forget(), is not closed, but the path is
    // removed in either case.
    ~TempFile() {
        if (fd_ >= 0) close(fd_);
        unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    // Reads through a second descriptor opened by path, which has a position of its own, so a test
    // can look at the content in the middle of a sequence. In ReadWriteAndPositions fd_ stands at
    // 7 before this call and still at 7 after it.
    std::string content() const {
        std::string out;
        int f = open(path_.c_str(), O_RDONLY);
        char buffer[4096];
        // Each piece is appended by its length, so zero bytes in the file are kept. The loop ends
        // at 0, the end of the file, and also at -1, so a file that cannot be opened reads as
        // empty.
        for (ssize_t n; (n = read(f, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        close(f);
        return out;
    }
    // A move by 0 from the current place returns the position and changes nothing.
    off_t position() const { return lseek(fd_, 0, SEEK_CUR); }
    // The descriptor was closed by the native: nothing is left to close.
    void forget() { fd_ = -1; }

private:
    std::string path_;
    int fd_ = -1;
};

// One class's eight operations on a file descriptor.
class Device {
public:
    virtual ~Device() = default;
    virtual const char* name() const = 0;
    virtual jint close(int fd) = 0;
    virtual jint flush(int fd) = 0;
    // After a failed call *out still gets what the output array holds, so a test can see whether
    // the native touched the array.
    virtual jint length(int fd, jint* out) = 0;
    virtual jint setLength(int fd, jint length) = 0;
    virtual jint position(int fd, jint* out) = 0;
    virtual jint setPosition(int fd, jint method, jint distance) = 0;
    // Reads up to count bytes; what was read goes into *data.
    virtual jint read(int fd, jint count, std::string* data) = 0;
    virtual jint write(int fd, const std::string& data) = 0;

protected:
    static jint fromArray(jintArray array, jint* out) {
        *out = jt::intsOf(array)[0];
        return 0;
    }
};

// Passes the descriptor as the first argument of each native; apart from the arrays no Java object
// is involved.
class StaticDevice : public Device {
public:
    const char* name() const override { return "DeviceAccessJNI"; }
    jint close(int fd) override { return jt::call<jint>(kDevice, "JDAClose", fd); }
    jint flush(int fd) override { return jt::call<jint>(kDevice, "JDAFlush", fd); }
    jint length(int fd, jint* out) override {
        // The start value -77 shows whether the native wrote: a length of 10 replaces it, and
        // after a failed call it is still there for the tests to find.
        jintArray a = jt::intArray({-77});
        jint rc = jt::call<jint>(kDevice, "JDAGetLength", fd, a);
        *out = jt::intsOf(a)[0];
        return rc;
    }
    jint setLength(int fd, jint length) override { return jt::call<jint>(kDevice, "JDASetLength", fd, length); }
    jint position(int fd, jint* out) override {
        jintArray a = jt::intArray({-77});
        jint rc = jt::call<jint>(kDevice, "JDAGetPosition", fd, a);
        *out = jt::intsOf(a)[0];
        return rc;
    }
    jint setPosition(int fd, jint method, jint distance) override {
        return jt::call<jint>(kDevice, "JDASetPosition", fd, method, distance);
    }
    jint read(int fd, jint count, std::string* data) override {
        // The bytes come back as an array in element 0 of this one-element array, which is null
        // until the native stores one.
        jobjectArray out = jt::objects(1, "[B");
        jint rc = jt::call<jint>(kDevice, "JDARead", fd, count, out);
        jobject bytes = element(out, 0);
        // A null element means that nothing was delivered, and *data keeps its old text. A read of
        // 0 bytes at the end does deliver an array, an empty one, and assign then clears *data.
        if (bytes != nullptr) {
            auto v = jt::bytesOf(static_cast<jbyteArray>(bytes));
            data->assign(v.begin(), v.end());
        }
        return rc;
    }
    jint write(int fd, const std::string& data) override {
        return jt::call<jint>(kDevice, "JDAWrite", fd, jt::byteArray({data.begin(), data.end()}));
    }
};

class AccessorDevice : public Device {
public:
    const char* name() const override { return "NativeDeviceAccessor"; }
    // Wraps the bare number in a new Java object. The operations below make one for each call; the
    // position carries over between them because it belongs to the open file and not to the
    // object.
    static jobject accessor(int fd) { return jt::make(kAccessor, "(I)V", {jt::jv(static_cast<jint>(fd))}); }
    // Looks the method up on the object's own class by name and JNI signature. The args must agree
    // with the signature in number and type, since CallIntMethodA reads the jvalues as the
    // signature says.
    static jint on(jobject self, const char* method, const char* signature, std::vector<jvalue> args = {}) {
        JNIEnv* e = jt::env();
        jmethodID id = e->GetMethodID(e->GetObjectClass(self), method, signature);
        jint rc = e->CallIntMethodA(self, id, args.data());
        // The answer is dropped, and the check clears nothing: an exception thrown by the method
        // stays pending for the test to take.
        e->ExceptionCheck();
        return rc;
    }
    jint close(int fd) override { return on(accessor(fd), "_closeFile", "()I"); }
    jint flush(int fd) override { return on(accessor(fd), "_flushFile", "()I"); }
    jint length(int fd, jint* out) override {
        jintArray a = jt::intArray({-77});
        jint rc = on(accessor(fd), "_getLength", "([I)I", {jt::jv(static_cast<jobject>(a))});
        *out = jt::intsOf(a)[0];
        return rc;
    }
    jint setLength(int fd, jint length) override {
        return on(accessor(fd), "_setFileLength", "(I)I", {jt::jv(length)});
    }
    jint position(int fd, jint* out) override {
        jintArray a = jt::intArray({-77});
        jint rc = on(accessor(fd), "_getFilePos", "([I)I", {jt::jv(static_cast<jobject>(a))});
        *out = jt::intsOf(a)[0];
        return rc;
    }
    jint setPosition(int fd, jint method, jint distance) override {
        return on(accessor(fd), "_setFilePos", "(II)I", {jt::jv(method), jt::jv(distance)});
    }
    // Into the middle of a larger array: offset 3, the bytes around left alone.
    jint read(int fd, jint count, std::string* data) override {
        // Three guard bytes, room for count, then three more guards: a count of 4 gives 10 bytes.
        // A count of -1 becomes the largest size_t and wraps with the 6 to 5, so the array can
        // still be made and it is the native that has to refuse the count.
        jbyteArray buffer = jt::byteArray(std::vector<uint8_t>(static_cast<size_t>(count) + 6, '#'));
        jintArray done = jt::intArray({-77});
        jint rc =
            on(accessor(fd), "_readBytes", "(II[B[I)I",
               {jt::jv(3), jt::jv(count), jt::jv(static_cast<jobject>(buffer)), jt::jv(static_cast<jobject>(done))});
        auto bytes = jt::bytesOf(buffer);
        // After a refused read this is still -77, which is why n is used only once rc is known to
        // be 0.
        jint n = jt::intsOf(done)[0];
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "###");
        if (rc == 0) {
            data->assign(bytes.begin() + 3, bytes.begin() + 3 + n);
            // The rear guards sit behind the count asked for, not behind the n bytes read: with a
            // count of 100 and 2 bytes left in the file they are at 103 to 105.
            EXPECT_EQ(std::string(bytes.begin() + 3 + count, bytes.end()), "###");
        }
        return rc;
    }
    jint write(int fd, const std::string& data) override {
        // The data is sent from offset 2 of a padded array. A native that ignored the offset or
        // the count would put exclamation marks into the file, where the content checks would show
        // them.
        std::string text = "!!" + data + "!";
        std::vector<uint8_t> padded(text.begin(), text.end());
        return on(
            accessor(fd), "_writeBytes", "(II[B)I",
            {jt::jv(2), jt::jv(static_cast<jint>(data.size())), jt::jv(static_cast<jobject>(jt::byteArray(padded)))});
    }
};

// The parameter is the name of the class to test. The test bodies use only the Device interface,
// so both classes are held to the same results.
class OpenFileAccess : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Compared as text, since the parameter is a plain character pointer. A name other than
        // this one gives the accessor.
        if (std::string(GetParam()) == "DeviceAccessJNI") device = std::make_unique<StaticDevice>();
        else device = std::make_unique<AccessorDevice>();
    }
    std::unique_ptr<Device> device;
};

TEST_P(OpenFileAccess, ReadWriteAndPositions) {
    TempFile file("0123456789");
    std::string data;
    ASSERT_EQ(device->read(file.fd(), 4, &data), 0);
    EXPECT_EQ(data, "0123");
    jint at = -1;
    EXPECT_EQ(device->position(file.fd(), &at), 0);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(device->write(file.fd(), "abc"), 0);
    // The three bytes go over 4, 5 and 6, where the read had stopped, and leave the position at 7.
    EXPECT_EQ(file.content(), "0123abc789");

    // Move method 1 from here, 0 from the start, 2 from the end.
    EXPECT_EQ(device->setPosition(file.fd(), 1, -2), 0);
    // 7 - 2, counted from behind the bytes just written.
    EXPECT_EQ(file.position(), 5);
    EXPECT_EQ(device->setPosition(file.fd(), 0, 8), 0);
    ASSERT_EQ(device->read(file.fd(), 100, &data), 0);  // fewer than asked at the end
    EXPECT_EQ(data, "89");
    EXPECT_EQ(device->setPosition(file.fd(), 2, 0), 0);
    EXPECT_EQ(device->position(file.fd(), &at), 0);
    EXPECT_EQ(at, 10);
    // An old value in data shows that a read of 0 bytes delivers an empty result rather than no
    // result.
    data = "stale";
    ASSERT_EQ(device->read(file.fd(), 5, &data), 0);  // at the end: 0 bytes
    EXPECT_EQ(data, "");
    // 3 back from the end of 10 bytes is 7, and the refused moves that follow must leave the
    // position there.
    EXPECT_EQ(device->setPosition(file.fd(), 2, -3), 0);
    EXPECT_EQ(file.position(), 7);

    // Before the start, and move methods the system does not have.
    EXPECT_EQ(device->setPosition(file.fd(), 0, -1), -1);
    EXPECT_EQ(device->setPosition(file.fd(), 3, 0), -1);
    EXPECT_EQ(device->setPosition(file.fd(), -1, 0), -1);
    EXPECT_EQ(file.position(), 7);

    jint size = -1;
    EXPECT_EQ(device->length(file.fd(), &size), 0);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(device->flush(file.fd()), 0);
}

TEST_P(OpenFileAccess, SetLengthKeepsThePositionAndGrowsWithZeros) {
    TempFile file("hello");
    // A position away from both ends would show a native that moves it in order to grow or cut the
    // file and does not put it back.
    ASSERT_EQ(device->setPosition(file.fd(), 0, 3), 0);
    EXPECT_EQ(device->setLength(file.fd(), 10000), 0);  // more than two 4096-byte blocks
    EXPECT_EQ(file.position(), 3);
    std::string content = file.content();
    ASSERT_EQ(content.size(), 10000u);
    EXPECT_EQ(content.substr(0, 5), "hello");
    // The search begins right behind "hello", so npos means that each of the 9995 added bytes is
    // zero.
    EXPECT_EQ(content.find_first_not_of('\0', 5), std::string::npos);

    EXPECT_EQ(device->setLength(file.fd(), 2), 0);
    EXPECT_EQ(file.content(), "he");
    EXPECT_EQ(file.position(), 3);  // past the new end, where it was
    jint size = -1;
    EXPECT_EQ(device->length(file.fd(), &size), 0);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(device->setLength(file.fd(), 0), 0);
    EXPECT_EQ(file.content(), "");
}

TEST_P(OpenFileAccess, AShortWriteFails) {
    TempFile file("12345");
    // The size limit set below counts from the start of the file, so its effect depends on this
    // position: 8 - 5 leaves 3 bytes.
    ASSERT_EQ(device->setPosition(file.fd(), 2, 0), 0);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    // Writing at the file size limit raises SIGXFSZ, whose default action ends the process. While
    // it is ignored, write returns an error instead.
    sigaction(SIGXFSZ, &ignore, &previous);
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without privileges.
    struct rlimit small = saved;
    small.rlim_cur = 8;  // room for 3 of the 10 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal action are back, because
    // both hold for the whole process and an early return would leave them in force.
    jint rc = device->write(file.fd(), "abcdefghij");
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(rc, -1);
    // The 3 bytes that fit stay in the file: -1 does not mean that nothing was written.
    EXPECT_EQ(file.content(), "12345abc");
}

TEST_P(OpenFileAccess, FilesOf4GiBAreNotReportedTruncated) {
    TempFile file;
    // Grows the file to 4 GiB + 5 without writing data, so where sparse files exist it takes next
    // to no room.
    if (ftruncate(file.fd(), 0x100000005LL) != 0) GTEST_SKIP() << "no sparse files here";
    jint value = 77;
    // Cut to 32 bits this length would read 5. The call must fail and leave the array alone, so
    // the helper turns value from 77 into -77.
    EXPECT_EQ(device->length(file.fd(), &value), -1);
    EXPECT_EQ(value, -77);
    ASSERT_EQ(lseek(file.fd(), 0x100000001LL, SEEK_SET), 0x100000001LL);
    // The low 32 bits of this position are 1, a believable but wrong answer.
    EXPECT_EQ(device->position(file.fd(), &value), -1);
    // A move past 4 GiB - 2 is refused and leaves the position alone.
    ASSERT_EQ(lseek(file.fd(), 0xFFFFFFF0LL, SEEK_SET), 0xFFFFFFF0LL);
    // 4294967280 + 100 is 4294967380.
    EXPECT_EQ(device->setPosition(file.fd(), 1, 100), -1);
    EXPECT_EQ(file.position(), 0xFFFFFFF0LL);
    // One byte too far: 4294967295 has the same bits as the int -1.
    EXPECT_EQ(device->setPosition(file.fd(), 1, 15), -1) << "4294967295 is no position";
    EXPECT_EQ(file.position(), 0xFFFFFFF0LL);
    // 4294967280 + 14 is 4294967294, the highest position that is accepted.
    EXPECT_EQ(device->setPosition(file.fd(), 1, 14), 0);
    EXPECT_EQ(file.position(), 0xFFFFFFFELL);
    // 4294967301 - 7 is 4294967294 again: the target decides, not the end it is measured from.
    EXPECT_EQ(device->setPosition(file.fd(), 2, -7), 0) << "from the end of a file past 4 GiB";
    EXPECT_EQ(file.position(), 0xFFFFFFFELL);
    ASSERT_EQ(lseek(file.fd(), 0xFFFFFFF0LL, SEEK_SET), 0xFFFFFFF0LL);
    // Negative Java values as lengths are sizes above 2 GiB; 4 GiB - 1 cannot be one.
    EXPECT_EQ(device->setLength(file.fd(), -1), -1);
    // Returns the size of the file, which shows that the refused call did not cut it.
    EXPECT_EQ(lseek(file.fd(), 0, SEEK_END), 0x100000005LL);
}

// A file whose length or position cannot be reported is neither cut nor grown: the last length
// and position that can be are 4294967294. A negative Java length is a size above 2 GiB.
TEST_P(OpenFileAccess, SetLengthChangesOnlyFilesItCanReport) {
    TempFile file;
    struct Case {
        long long length, position;
        jint to;
        bool changed;
    } cases[] = {
        {0xFFFFFFFELL, 1, INT32_MIN, true},   {0xFFFFFFFFLL, 1, INT32_MIN, false}, {0x100000000LL, 1, 2, false},
        {0x100000005LL, 1, INT32_MIN, false}, {0x10000LL, 0xFFFFFFFELL, 2, true},  {0x10000LL, 0xFFFFFFFFLL, 2, false},
    };
    // fstat gives the size without moving the position, which is checked right after it.
    auto size = [&] {
        struct stat st {};
        fstat(file.fd(), &st);
        return static_cast<long long>(st.st_size);
    };
    for (const Case& c : cases) {
        // Length and position are set anew for each case, without the class under test, so a case
        // does not depend on how the one before it left the shared file.
        if (ftruncate(file.fd(), c.length) != 0) GTEST_SKIP() << "no sparse files here";
        ASSERT_EQ(lseek(file.fd(), c.position, SEEK_SET), c.position);
        std::string what = std::to_string(c.length) + " at " + std::to_string(c.position);
        EXPECT_EQ(device->setLength(file.fd(), c.to), c.changed ? 0 : -1) << what;
        // Read as unsigned, INT32_MIN is 0x80000000, or 2147483648. A refused call must leave the
        // length it found.
        long long expected = c.changed ? static_cast<long long>(static_cast<uint32_t>(c.to)) : c.length;
        EXPECT_EQ(size(), expected) << what;
        EXPECT_EQ(file.position(), c.position) << what;
        jint value = 0;
        // Here length succeeds with a negative value, so a caller has to judge success by the
        // return code and not by the sign of the length.
        if (c.changed && c.to == INT32_MIN) {
            EXPECT_EQ(device->length(file.fd(), &value), 0) << what;
            EXPECT_EQ(value, INT32_MIN) << what << ": 2 GiB, bit for bit";
        }
    }
    EXPECT_EQ(ftruncate(file.fd(), 0), 0);
}

TEST_P(OpenFileAccess, EveryFailureIsMinusOne) {
    TempFile file("data");
    // A high number: the system hands out the lowest free one, so no other thread of the VM can
    // be given this one once it is closed.
    int fd = fcntl(file.fd(), F_DUPFD, 900);
    // The natives may close this duplicate; the TempFile still owns its own descriptor and closes
    // that one itself.
    ASSERT_GE(fd, 900);
    EXPECT_EQ(device->close(fd), 0);
    std::string data = "untouched";
    // The failing calls below replace the 5 with -77, the start value of the helper's array.
    jint value = 5;
    EXPECT_EQ(device->close(fd), -1);
    EXPECT_EQ(device->flush(fd), -1);
    EXPECT_EQ(device->length(fd, &value), -1);
    EXPECT_EQ(device->position(fd, &value), -1);
    EXPECT_EQ(value, -77);  // outputs only on success
    EXPECT_EQ(device->setLength(fd, 1), -1);
    EXPECT_EQ(device->setPosition(fd, 0, 0), -1);
    EXPECT_EQ(device->read(fd, 1, &data), -1);
    EXPECT_EQ(data, "untouched");
    EXPECT_EQ(device->write(fd, "x"), -1);
    EXPECT_EQ(device->read(-1, 1, &data), -1);

    // A negative count is refused before any I/O.
    TempFile other("abc");
    EXPECT_EQ(device->read(other.fd(), -1, &data), -1);
    EXPECT_EQ(other.position(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, OpenFileAccess, ::testing::Values("DeviceAccessJNI", "NativeDeviceAccessor"));

class NativeDeviceAccessorBounds : public WorldTest {};

TEST_F(NativeDeviceAccessorBounds, TheRequestMustLieInTheArray) {
    TempFile file("0123456789");
    jobject self = AccessorDevice::accessor(file.fd());
    // Six bytes, so a request fits when offset and count are not negative and add up to at most 6.
    jbyteArray buffer = jt::byteArray(std::vector<uint8_t>(6, '#'));
    jintArray done = jt::intArray({-1});
    auto read = [&](jint offset, jint count) {
        return AccessorDevice::on(
            self, "_readBytes", "(II[B[I)I",
            {jt::jv(offset), jt::jv(count), jt::jv(static_cast<jobject>(buffer)), jt::jv(static_cast<jobject>(done))});
    };
    auto write = [&](jint offset, jint count) {
        return AccessorDevice::on(self, "_writeBytes", "(II[B)I",
                                  {jt::jv(offset), jt::jv(count), jt::jv(static_cast<jobject>(buffer))});
    };
    // offset + count equal to the length reads; one more, a negative part, or a sum that
    // overflows an int gives -1 without touching the file.
    EXPECT_EQ(read(2, 4), 0);
    EXPECT_EQ(jt::intsOf(done)[0], 4);
    // Offset 2 leaves the first two bytes as they were, and the four bytes read follow them.
    EXPECT_EQ(jt::bytesOf(buffer), (std::vector<uint8_t>{'#', '#', '0', '1', '2', '3'}));
    // 2 + 5 is 7, one too many. -1 + 2 is 1 and would pass a check of the sum alone. 2147483647 +
    // 2 wraps to -2147483647 in 32 bits and would pass a check against the length.
    for (auto [offset, count] : {std::pair{2, 5}, {-1, 2}, {1, -1}, {INT32_MAX, 2}, {2, INT32_MAX}}) {
        SCOPED_TRACE(std::to_string(offset) + "+" + std::to_string(count));
        EXPECT_EQ(read(offset, count), -1);
        EXPECT_EQ(write(offset, count), -1);
        // Still 4, from the one read that succeeded.
        EXPECT_EQ(file.position(), 4);
    }
    EXPECT_EQ(jt::intsOf(done)[0], 4);

    // Closing does not clear the handle; a missing array is a NullPointerException.
    EXPECT_EQ(AccessorDevice::on(self, "_closeFile", "()I"), 0);
    // Without this the destructor would close the same number again, and by then it could belong
    // to another open file of the process.
    file.forget();
    EXPECT_EQ(AccessorDevice::on(self, "getFileHandle", "()I"), jt::intField(self, "fileHandle"));
    // An offset and a count of 0 fit an array of any length, so the exception comes from the
    // missing array alone. The result is dropped because it means nothing while an exception is
    // pending.
    AccessorDevice::on(self, "_readBytes", "(II[B[I)I",
                       {jt::jv(0), jt::jv(0), jt::jv(nullptr), jt::jv(static_cast<jobject>(done))});
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
}

TEST_F(NativeDeviceAccessorBounds, ElementsAreReleasedWithCopyBack) {
    TempFile file("xyz");
    jobject self = AccessorDevice::accessor(file.fd());
    jbyteArray buffer = jt::byteArray(std::vector<uint8_t>(3, 0));
    jintArray done = jt::intArray({-1});
    jt::JniHooks hooks;
    EXPECT_EQ(AccessorDevice::on(
                  self, "_readBytes", "(II[B[I)I",
                  {jt::jv(0), jt::jv(3), jt::jv(static_cast<jobject>(buffer)), jt::jv(static_cast<jobject>(done))}),
              0);
    EXPECT_EQ(AccessorDevice::on(self, "_writeBytes", "(II[B)I",
                                 {jt::jv(0), jt::jv(3), jt::jv(static_cast<jobject>(buffer))}),
              0);
    // One read and one write were made. Each must take the array's bytes and also copy them back,
    // which makes 2 of both kinds.
    EXPECT_EQ(hooks.counts().byteRegionsRead, 2);
    EXPECT_EQ(hooks.counts().byteRegionsWritten, 2);
    // The read moved the position to 3, so the write appends the same three bytes.
    EXPECT_EQ(file.content(), "xyzxyz");
}

// A read whose bytes or count cannot reach Java consumes nothing: the file position is where it
// was, and the next read gets the same bytes.
TEST_F(NativeDeviceAccessorBounds, AReadJavaCannotTakeLeavesThePositionWhereItWas) {
    struct Case {
        const char* name;
        std::function<jint(int fd)> read;
        const char* exception;
    };
    const std::vector<Case> cases = {
        {"JDARead into an empty result array",
         [](int fd) { return jt::call<jint>(kDevice, "JDARead", fd, 4, jt::objects(0, "[B")); },
         "java.lang.ArrayIndexOutOfBoundsException"},
        {"JDARead when the byte array cannot be made",
         [](int fd) {
             // The outer array is made before the failure is armed. The hooks end with this
             // function, since the read that follows in the loop needs a new byte array to
             // succeed.
             jobjectArray out = jt::objects(1, "[B");
             jt::JniHooks hooks;
             hooks.failNewByteArray();
             return jt::call<jint>(kDevice, "JDARead", fd, 4, out);
         },
         "java.lang.OutOfMemoryError"},
        {"_readBytes with an empty count array",
         [](int fd) {
             jbyteArray buffer = jt::byteArray(std::vector<uint8_t>(4, '#'));
             return AccessorDevice::on(AccessorDevice::accessor(fd), "_readBytes", "(II[B[I)I",
                                       {jt::jv(0), jt::jv(4), jt::jv(static_cast<jobject>(buffer)),
                                        jt::jv(static_cast<jobject>(jt::intArray({})))});
         },
         "java.lang.ArrayIndexOutOfBoundsException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file("0123456789");
        // Starting at 3 tells a position put back where it was from one put back to the start.
        ASSERT_EQ(lseek(file.fd(), 3, SEEK_SET), 3);
        c.read(file.fd());  // the code behind an exception never reaches Java
        EXPECT_EQ(jt::takeException().className, c.exception);
        EXPECT_EQ(file.position(), 3);
        // The follow-up read goes through DeviceAccessJNI after _readBytes too: the position
        // belongs to the descriptor, whichever class used it.
        StaticDevice device;
        std::string data;
        EXPECT_EQ(device.read(file.fd(), 4, &data), 0);
        EXPECT_EQ(data, "3456");
    }
}

}  // namespace
