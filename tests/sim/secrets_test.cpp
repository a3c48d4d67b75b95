// Passwords the world keeps are wiped when it drops them: on reset, when one replaces another,
// and with the call log that recorded them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conn_connections.h"
#include "dispatch.h"
#include "jvm.h"
#include "svc_connection.h"
#include "world/arbor.h"
#include "world/network.h"
#include "world/secret.h"
#include "zpsim.h"

namespace {

namespace zw = zpsim::world;

constexpr jint kUser = 1;
constexpr jint kUnread = 0x7A11;

// Every wipe the world makes while it lives, as the bytes were just before.
class WipeLog {
public:
    WipeLog() {
        zw::watchWipes([this](std::string_view bytes) { seen_.emplace_back(bytes); });
    }
    ~WipeLog() { zw::watchWipes({}); }
    WipeLog(const WipeLog&) = delete;
    WipeLog& operator=(const WipeLog&) = delete;

    size_t count(const std::string& text) const {
        return static_cast<size_t>(std::count(seen_.begin(), seen_.end(), text));
    }

private:
    std::vector<std::string> seen_;
};

class Secrets : public ::testing::Test {
protected:
    // Passwords are set with the log off, so the world's own copy is the only one.
    void SetUp() override {
        zpsim::reset();
        zpsim::setRecording(false);
    }
    void TearDown() override {
        zw::watchWipes({});
        zpsim::setRecording(true);
        zpsim::reset();
    }

    static jint supervisorOn(const char* server) {
        jobject handle = jt::intHolder(-1);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str(server), 0, 0, handle), 0);
        jint conn = jt::intValue(handle);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), kUser, jt::str("")), 0);
        return conn;
    }
    static jint changeBindery(jint conn, const char* user, const char* oldPassword, const std::string& newPassword) {
        return jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", conn, jt::str(user), kUser, jt::str(oldPassword),
                              jt::str(newPassword.c_str()));
    }
    static jint changeDirectory(const char16_t* user, const std::string& oldPassword, const std::string& newPassword) {
        jintArray first = jt::intArray({-1}), context = jt::intArray({-1});
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", first, context), 0);
        return jt::call<jint>(jt::kClx, "ZPDSChangeObjectPassword", kUnread, jt::intsOf(context).at(0), 0,
                              jt::str(std::u16string(user)), jt::str(oldPassword.c_str()),
                              jt::str(newPassword.c_str()));
    }
};

// Short passwords live inside their object, long ones in a block of their own: both kinds, of
// both the bindery and the directory, and a refused password.
TEST_F(Secrets, ResetWipesEveryPasswordTheWorldDrops) {
    const std::string shortBindery = "Sh0rt!";
    const std::string longBindery(100, 'b');
    const std::string refused = "N0t-this-one-either";
    const std::string shortDirectory = "D1r!";
    const std::string longDirectory(200, 'd');

    jint one = supervisorOn("ZEPHRA1");
    ASSERT_EQ(
        jt::call<jint>(jt::kCal, "ZPDisallowObjectPassword", one, jt::str("GUEST"), kUser, jt::str(refused.c_str())),
        0);
    ASSERT_EQ(changeBindery(one, "SUPERVISOR", "", shortBindery), 0);
    ASSERT_EQ(changeBindery(supervisorOn("ZEPHRA2"), "GUEST", "", longBindery), 0);
    ASSERT_EQ(changeDirectory(u"CN=Admin.O=Zephra", "", shortDirectory), 0);
    ASSERT_EQ(changeDirectory(u"CN=Alice.OU=Staff.O=Zephra", "", longDirectory), 0);

    const std::string* all[] = {&shortBindery, &longBindery, &refused, &shortDirectory, &longDirectory};
    WipeLog wipes;
    for (const std::string* p : all) EXPECT_EQ(wipes.count(*p), 0u) << *p;
    zpsim::reset();
    for (const std::string* p : all) EXPECT_EQ(wipes.count(*p), 1u) << *p;

    // The world holds none of them any more: the empty password opens the accounts again.
    EXPECT_EQ(changeBindery(supervisorOn("ZEPHRA2"), "GUEST", "", "next"), 0);
}

TEST_F(Secrets, AReplacedPasswordIsWipedAtOnce) {
    const std::string first(40, 'f'), second = "s3cond";
    jint conn = supervisorOn("ZEPHRA3");
    ASSERT_EQ(changeBindery(conn, "GUEST", "", first), 0);
    WipeLog wipes;
    ASSERT_EQ(changeBindery(conn, "GUEST", first.c_str(), second), 0);
    EXPECT_EQ(wipes.count(first), 1u);
    EXPECT_EQ(wipes.count(second), 0u) << "the password in force is kept";

    ASSERT_EQ(changeDirectory(u"CN=Admin.O=Zephra", "", first), 0);
    ASSERT_EQ(changeDirectory(u"CN=Admin.O=Zephra", first, second), 0);
    EXPECT_EQ(wipes.count(first), 2u);
}

TEST_F(Secrets, TheCallLogIsWipedWhenItIsDropped) {
    const std::string password = "L0gged-password";
    jint conn = supervisorOn("ZEPHRA1");
    zpsim::setRecording(true);
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPVerifyObjectPassword", conn, jt::str("GUEST"), kUser, jt::str(password.c_str())),
        ZP_ERR_BAD_PASSWORD);
    ASSERT_EQ(zpsim::lastCall(ZPVerifyObjectPassword).s(3), password);
    WipeLog wipes;
    zpsim::reset();
    EXPECT_EQ(wipes.count(password), 1u);
}

// What a process could read back after the reset: the freed block that held a long password.
// The allocator keeps its own links in the first 16 bytes and may have given the block out again,
// in which case this check proves nothing; the wipe log above is the proof that does not depend
// on the allocator.
__attribute__((no_sanitize_address)) bool stillHolds(const char* freed, const std::string& text, size_t from) {
    const volatile char* p = freed;
    for (size_t i = from; i < text.size(); ++i)
        if (p[i] != text[i]) return false;
    return true;
}

TEST_F(Secrets, TheFreedBlockOfADroppedPasswordNoLongerHoldsIt) {
    std::string password(180, 'x');
    for (size_t i = 0; i < password.size(); ++i) password[i] = static_cast<char>('A' + i % 26);
    ASSERT_EQ(changeDirectory(u"CN=Alice.OU=Staff.O=Zephra", "", password), 0);
    const char* kept = nullptr;
    {
        std::lock_guard guard(zpsim::lock());
        const zw::ArborObject* alice = zw::arbor().find(u"CN=Alice.OU=Staff.O=Zephra");
        ASSERT_TRUE(alice != nullptr && alice->password.has_value());
        kept = alice->password->view().data();
        ASSERT_TRUE(stillHolds(kept, password, 0));
    }
    zpsim::reset();
    EXPECT_FALSE(stillHolds(kept, password, 32));
}

}  // namespace
