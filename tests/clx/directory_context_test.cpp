// Directory contexts and their keys, directory login and logout, object passwords and
// authentication state, through ClxJNI.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clx_fixture.h"
#include "conn_connections.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "dispatch.h"
#include "jvm.h"
#include "secret_watch.h"
#include "world/arbor.h"
#include "world/network.h"
#include "zpsim.h"
#include "zptext.h"

namespace {

// Checks the directory natives of ClxJNI by calling them through jt::call while the simulator
// zpsim plays the client library. Most tests script one client function's next answer with
// zpsim::on or zpsim::returns, call the native, then compare the arguments kept by zpsim::lastCall
// and whatever reached the Java arrays, holders or buffers. The tests at the end script nothing
// and let the simulated world answer, so a context handle and a login carry over from one call to
// the next. The simulator's state is global, so the fixture resets it before and after each test.
class DirectoryContext : public ::testing::Test {
protected:
    // The default tree has no passwords; these tests log in as an administrator who has one.
    void SetUp() override {
        zpsim::reset();
        // The tree belongs to the simulator's shared state, so it is changed under the simulator's
        // lock. The guard ends with SetUp, before the test body makes its first call.
        std::lock_guard guard(zpsim::lock());
        zpsim::world::arbor().find(u"CN=Admin.O=Zephra")->password = "zephra";
    }
    void TearDown() override { zpsim::reset(); }
};

// The int before the context that the natives do not read, and a context handle.
constexpr jint kUnread = 0x7777;
// Differs from kUnread, so a native that passed on the wrong int would fail the checks on the
// client's context argument.
constexpr jint kContext = 0x5123;

// Tests for null first because JNI's IsInstanceOf answers true for a null reference, which would
// let an empty holder pass as any type. The class name takes slashes, unlike the dotted names
// compared with jt::takeException. The local reference is deleted because callers use this inside
// loops.
bool isInstance(jobject object, const char* className) {
    jclass cls = jt::env()->FindClass(className);
    bool is = object != nullptr && jt::env()->IsInstanceOf(object, cls);
    jt::env()->DeleteLocalRef(cls);
    return is;
}

// The cast is unchecked, so the object must really be a String. The scripted key test asserts this
// with isInstance before calling.
std::u16string javaText(jobject string) { return jt::u16(static_cast<jstring>(string)); }

jobject newInteger(jint value) { return jt::make("java/lang/Integer", "(I)V", {jt::jv(value)}); }

// Scripts the next ZPDSWhoami to give the name, terminated.
void answerWhoami(std::u16string name) {
    // The name is captured by value because the script runs later, when this function has already
    // returned. Copying size() + 1 units brings the terminator along: CN=Admin.O=Zephra has 17
    // units, so 18 are copied.
    zpsim::on(ZPDSWhoami, [name](ZPCONTEXT, zpunicode* out) {
        std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(zpunicode));
        return 0;
    });
}

// Contexts ---------------------------------------------------------------------------------------

TEST_F(DirectoryContext, CreateWritesTheHandleToTheSecondArrayAndZeroToTheFirst) {
    zpsim::on(ZPDSCreateContextHandle, [](ZPCONTEXT* c) {
        *c = 0x5EED;
        return 0;
    });
    // Two elements each, all starting at -1, show that only index 0 is written and that the
    // element after it stays as it was.
    jintArray first = jt::intArray({-1, -1}), context = jt::intArray({-1, -1});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", first, context), 0);
    EXPECT_EQ(jt::intsOf(context), (std::vector<jint>{0x5EED, -1}));
    EXPECT_EQ(jt::intsOf(first), (std::vector<jint>{0, -1}));

    // On a client error neither array changes. The zero in the first array is part of a successful
    // result and not a value written up front.
    zpsim::returns(ZPDSCreateContextHandle, ZP_ERR_DS_BAD_CONTEXT);
    jintArray untouched = jt::intArray({-1}), untouched2 = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", untouched, untouched2), ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(jt::intsOf(untouched), std::vector<jint>{-1});
    EXPECT_EQ(jt::intsOf(untouched2), std::vector<jint>{-1});
}

TEST_F(DirectoryContext, ResultArraysAreCheckedBeforeAContextIsMade) {
    struct Case {
        jintArray first, context;
        const char* exception;
    };
    jintArray one = jt::intArray({0}), empty = jt::intArray({});
    // One array is bad in each case while the other is good, so both positions are shown to be
    // checked for null and for length. An array of length 0 counts as out of bounds because the
    // native writes index 0.
    for (const Case& c :
         {Case{nullptr, one, "java.lang.NullPointerException"}, Case{one, nullptr, "java.lang.NullPointerException"},
          Case{empty, one, "java.lang.ArrayIndexOutOfBoundsException"},
          Case{one, empty, "java.lang.ArrayIndexOutOfBoundsException"}}) {
        // The returned code is not looked at: when a native returns with an exception pending,
        // Java sees the exception and drops the value.
        jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", c.first, c.context);
        jt::Thrown t = jt::takeException();
        EXPECT_EQ(t.className, c.exception);
        EXPECT_NE(t.message.find(" - NATIVE"), std::string::npos) << t.message;
    }
    // The duplicate's array follows the same rule for null. The empty call list below covers this
    // call as well as the four cases above.
    jt::call<jint>(jt::kClx, "ZPDSDuplicateContextHandle", kUnread, kContext, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_TRUE(zpsim::callNames().empty()) << "no context was made to be lost";
}

TEST_F(DirectoryContext, DuplicatePassesTheContextAndWritesOnlyOnSuccess) {
    zpsim::on(ZPDSDuplicateContextHandle, [](ZPCONTEXT, ZPCONTEXT* d) {
        *d = 0x6001;
        return 0;
    });
    jintArray duplicate = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSDuplicateContextHandle", kUnread, kContext, duplicate), 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSDuplicateContextHandle).i(0), kContext);
    EXPECT_EQ(jt::intsOf(duplicate), std::vector<jint>{0x6001});

    zpsim::returns(ZPDSDuplicateContextHandle, ZP_ERR_DS_BAD_CONTEXT);
    jintArray untouched = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSDuplicateContextHandle", kUnread, kContext, untouched),
              ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(jt::intsOf(untouched), std::vector<jint>{-1});
}

// The natives that pass only the context on, each to its client function.
TEST_F(DirectoryContext, ContextOnlyNativesPassTheContextAndReturnTheClientCode) {
    using ContextCall = ZPRESULT(ZPCONTEXT);
    struct Case {
        jt::ClxName native;
        ContextCall* client;
    };
    // The last two rows share a client function: ZPDSSpecialIsDSAuthenticated has no counterpart
    // of its own here and ends in ZPDSCanDSAuthenticate.
    for (const Case& c : {Case{"ZPDSFreeContext", ZPDSFreeContext}, Case{"ZPDSLogout", ZPDSLogout},
                          Case{"ZPDSCanDSAuthenticate", ZPDSCanDSAuthenticate},
                          Case{"ZPDSSpecialIsDSAuthenticated", ZPDSCanDSAuthenticate}}) {
        SCOPED_TRACE(c.native);
        // Clears the calls recorded by the previous row. Without it the count of one would fail
        // from the second row on, and the last row could pass on the call left by the row before
        // it.
        zpsim::reset();
        zpsim::returns(c.client, ZP_ERR_DS_NOT_AUTHENTICATED);
        EXPECT_EQ(jt::call<jint>(jt::kClx, c.native, kUnread, kContext), ZP_ERR_DS_NOT_AUTHENTICATED);
        EXPECT_EQ(zpsim::callNames().size(), 1u);
        EXPECT_EQ(zpsim::lastCall(c.client).i(0), kContext);
    }
}

// Context keys -----------------------------------------------------------------------------------

TEST_F(DirectoryContext, GetContextGivesAnIntegerForIntegerKeys) {
    // These seven keys carry a 32-bit number. Keys 3 and 11 carry text and are tested separately,
    // since the same void pointer then leads to a character buffer.
    for (jint key : {1, 2, 4, 5, 8, 12, 15}) {
        SCOPED_TRACE(key);
        zpsim::on(ZPDSGetContext, [key](ZPCONTEXT, uint32_t, void* value) {
            *static_cast<uint32_t*>(value) = 0x80000000u + static_cast<uint32_t>(key);
            return 0;
        });
        jobject holder = jt::objectHolder();
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, key, holder), 0);
        auto call = zpsim::lastCall(ZPDSGetContext);
        EXPECT_EQ(call.i(0), kContext);
        EXPECT_EQ(call.i(1), key);
        jobject value = jt::objectValue(holder);
        ASSERT_TRUE(isInstance(value, "java/lang/Integer"));
        EXPECT_EQ(jt::callInt(value, "intValue"), static_cast<jint>(0x80000000u + static_cast<uint32_t>(key)));
    }
}

TEST_F(DirectoryContext, GetContextGivesAStringForStringKeys) {
    for (jint key : {3, 11}) {
        SCOPED_TRACE(key);
        zpsim::on(ZPDSGetContext, [](ZPCONTEXT, uint32_t, void* value) {
            // sizeof on the literal counts bytes and includes the terminator, so 18 units are
            // written for the 17 visible ones.
            std::memcpy(value, u"OU=Staff.O=Zephra", sizeof u"OU=Staff.O=Zephra");
            return 0;
        });
        jobject holder = jt::objectHolder();
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, key, holder), 0);
        jobject value = jt::objectValue(holder);
        ASSERT_TRUE(isInstance(value, "java/lang/String"));
        EXPECT_EQ(javaText(value), u"OU=Staff.O=Zephra");
    }
    // A result without a terminator is read no further than its 514 units.
    zpsim::on(ZPDSGetContext, [](ZPCONTEXT, uint32_t, void* value) {
        std::fill_n(static_cast<zpunicode*>(value), 514, u'x');
        return 0;
    });
    jobject holder = jt::objectHolder();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, 3, holder), 0);
    EXPECT_EQ(javaText(jt::objectValue(holder)), std::u16string(514, u'x'));
}

TEST_F(DirectoryContext, UnhandledKeysGiveMinus302WithoutAClientCall) {
    jobject holder = jt::objectHolder();
    // These are the gaps between the handled keys 1 to 5, 8, 11, 12 and 15, followed by values
    // outside that range on both sides, including a negative one.
    for (jint key : {6, 7, 9, 10, 13, 14, 0, -1, 16}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, key, holder), -302);
        // The value is a proper Integer, so the refusal can only come from the key.
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSSetContext", kUnread, kContext, key, newInteger(1)), -302);
    }
    EXPECT_EQ(jt::objectValue(holder), nullptr);
    EXPECT_TRUE(zpsim::callNames().empty());
}

TEST_F(DirectoryContext, GetContextFailureOrMissingSetterLeavesTheHolder) {
    // The 2 makes the scripted failure serve both calls below. One uses an integer key and the
    // other a string key, so both ways of filling the holder are shown to be skipped on failure.
    zpsim::returns(ZPDSGetContext, ZP_ERR_DS_BAD_CONTEXT, 2);
    jobject holder = jt::objectHolder();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, 8, holder), ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, 3, holder), ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(jt::objectValue(holder), nullptr);

    zpsim::returns(ZPDSGetContext, 0);
    // The client succeeds here, so the error comes from the holder alone. Even an integer key
    // needs a setter that takes an Object, because the number is handed over boxed.
    jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, 8, jt::intHolder());  // setValue(int) only
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
}

TEST_F(DirectoryContext, SetContextPassesAnIntegerKeyValueByAddress) {
    uint32_t seen = 0;
    zpsim::on(ZPDSSetContext, [&](ZPCONTEXT, uint32_t, void* value) {
        // The value is read inside the client call because the pointer is only known to be good
        // for that long. -2 arrives as 0xFFFFFFFE, the same 32 bits seen as unsigned.
        seen = *static_cast<uint32_t*>(value);
        return ZP_ERR_DS_INVALID_CONTEXT_KEY;
    });
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSSetContext", kUnread, kContext, 12, newInteger(-2)),
              ZP_ERR_DS_INVALID_CONTEXT_KEY);
    EXPECT_EQ(seen, 0xFFFFFFFEu);
    auto call = zpsim::lastCall(ZPDSSetContext);
    EXPECT_EQ(call.i(0), kContext);
    EXPECT_EQ(call.i(1), 12);
}

TEST_F(DirectoryContext, SetContextPassesAStringKeyValueCutTo256Units) {
    std::u16string seen;
    // Uses always instead of on because two calls follow and both must be recorded in seen.
    zpsim::always(ZPDSSetContext, [&](ZPCONTEXT, uint32_t, void* value) {
        // Assigning from the pointer reads up to the terminator, so the comparison with 256 units
        // also shows that a cut value is still terminated right after its last unit.
        seen = static_cast<const zpunicode*>(value);
        return 0;
    });
    std::u16string tree(300, u'T');
    // A character outside ASCII shows that the text reaches the client as UTF-16 units and is not
    // narrowed on the way.
    tree[0] = u'\u00C5';
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSSetContext", kUnread, kContext, 11, jt::str(tree)), 0);
    EXPECT_EQ(seen, tree.substr(0, 256));
    EXPECT_EQ(zpsim::lastCall(ZPDSSetContext).i(1), 11);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSSetContext", kUnread, kContext, 3, jt::str("O=Zephra")), 0);
    EXPECT_EQ(seen, u"O=Zephra");
}

TEST_F(DirectoryContext, SetContextRefusesAMissingOrWrongValueBeforeTheClient) {
    struct Case {
        jint key;
        jobject value;
        const char* exception;
    };
    // Each kind of key is tried with null and with the other kind's type. Nothing is converted:
    // the text 5 is not parsed for an integer key, and an Integer is not turned into text for a
    // string key.
    for (const Case& c :
         {Case{8, nullptr, "java.lang.NullPointerException"}, Case{3, nullptr, "java.lang.NullPointerException"},
          Case{8, jt::str("5"), "java.lang.ClassCastException"},
          Case{11, newInteger(5), "java.lang.ClassCastException"}}) {
        SCOPED_TRACE(c.key);
        jt::call<jint>(jt::kClx, "ZPDSSetContext", kUnread, kContext, c.key, c.value);
        EXPECT_EQ(jt::takeException().className, c.exception);
    }
    EXPECT_EQ(zpsim::callCount(ZPDSSetContext), 0u);
}

// Login, logout, passwords -------------------------------------------------------------------

TEST_F(DirectoryContext, LoginPassesItsArgumentsWithThePasswordReleasedBeforeTheCall) {
    jt::JniHooks hooks;
    // Starts at -1 so that the later check for 0 fails if the client function is never reached.
    int releasedAtCall = -1;
    zpsim::on(ZPDSLogin, [&](ZPCONTEXT, uint32_t, const zpunicode*, const char*, uint32_t) {
        // Despite the variable's name this reads how many times string characters have been taken
        // from the VM. The count is sampled inside the client call, and 0 there means none had
        // been taken by that point. The two region reads checked below show how the name and the
        // password were obtained instead.
        releasedAtCall = hooks.counts().stringCharsTaken;
        return ZP_ERR_DS_FAILED_AUTHENTICATION;
    });
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSLogin", kUnread, kContext, 3, jt::str("CN=Admin"), jt::str("zephra"), 60),
              ZP_ERR_DS_FAILED_AUTHENTICATION);
    EXPECT_EQ(hooks.counts().stringRegionsRead, 2) << "both copied out";
    EXPECT_EQ(releasedAtCall, 0) << "nothing held in the VM across the call";
    auto call = zpsim::lastCall(ZPDSLogin);
    EXPECT_EQ(call.i(0), kContext);
    EXPECT_EQ(call.i(1), 3);
    EXPECT_EQ(call.u(2), u"CN=Admin");
    EXPECT_EQ(call.s(3), "zephra");
    EXPECT_EQ(call.i(4), 60);
    // The client takes the name as UTF-16 but the password as bytes, so the password passes
    // through this conversion first. Its argument 2 is the Unicode source text.
    EXPECT_EQ(zpsim::lastCall(ZPUSUnicodeToBytePath).u(2), u"zephra");
}

TEST_F(DirectoryContext, LoginStopsAtAFailedPasswordConversionOrANullString) {
    // This scripted failure is used up by the first login. The two calls after it are stopped by
    // their null strings, and the single count at the end shows that none of the three reached the
    // client's login.
    zpsim::returns(ZPUSUnicodeToBytePath, ZP_ERR_UNMAPPABLE_CHAR);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSLogin", kUnread, kContext, 0, jt::str("Admin"), jt::str("x"), 0),
              ZP_ERR_UNMAPPABLE_CHAR);
    jt::call<jint>(jt::kClx, "ZPDSLogin", kUnread, kContext, 0, jt::str("Admin"), nullptr, 0);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    jt::call<jint>(jt::kClx, "ZPDSLogin", kUnread, kContext, 0, nullptr, jt::str("x"), 0);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPDSLogin), 0u);
}

TEST_F(DirectoryContext, LongNamesAndPasswordsAreCutToTheirBuffers) {
    zpsim::returns(ZPDSVerifyObjectPassword, 0);
    std::u16string name(300, u'n');
    std::string password(600, 'p');
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSVerifyObjectPassword", kUnread, kContext, 0, jt::str(name),
                             jt::str(password.c_str())),
              0);
    auto call = zpsim::lastCall(ZPDSVerifyObjectPassword);
    // Both inputs are longer than their limits: 300 units of name become 256, and 600 characters
    // of password become 514 bytes. The call still succeeds, so the caller gets no sign that
    // anything was cut.
    EXPECT_EQ(call.u(2), std::u16string(256, u'n'));
    EXPECT_EQ(call.s(3), std::string(514, 'p'));
}

TEST_F(DirectoryContext, LoginAsServiceIsAlwaysRefusedWithoutAClientCall) {
    // The cast is needed because a braced list in a range for must have one element type, and a
    // bare nullptr has a type of its own. The null name raises no exception here, unlike in the
    // other natives that take a name.
    for (jstring name : {jt::str("CN=Backup.O=Zephra"), jt::str(""), static_cast<jstring>(nullptr)}) {
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSLoginAsService", kUnread, kContext, 1, name, 2), -753);
    }
    EXPECT_TRUE(zpsim::callNames().empty());
}

TEST_F(DirectoryContext, PasswordNativesPassTheirArgumentsInClientOrder) {
    zpsim::returns(ZPDSChangeObjectPassword, ZP_ERR_DS_FAILED_AUTHENTICATION);
    // The old and new passwords differ, and the int is a different number in each of the three
    // calls, so swapped or mixed-up arguments would fail the checks.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSChangeObjectPassword", kUnread, kContext, 4, jt::str("Alice"),
                             jt::str("old"), jt::str("new")),
              ZP_ERR_DS_FAILED_AUTHENTICATION);
    auto change = zpsim::lastCall(ZPDSChangeObjectPassword);
    EXPECT_EQ(change.i(0), kContext);
    EXPECT_EQ(change.i(1), 4);
    EXPECT_EQ(change.u(2), u"Alice");
    EXPECT_EQ(change.s(3), "old");
    EXPECT_EQ(change.s(4), "new");

    zpsim::returns(ZPDSGenerateObjectKeyPair, ZP_ERR_DS_NOT_AUTHENTICATED);
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPDSGenerateObjectKeyPair", kUnread, kContext, jt::str("Alice"), jt::str("pw"), 5),
        ZP_ERR_DS_NOT_AUTHENTICATED);
    auto keys = zpsim::lastCall(ZPDSGenerateObjectKeyPair);
    EXPECT_EQ(keys.i(0), kContext);
    // This client function has no int between the context and the name. The name is therefore
    // argument 1 here, while it is argument 2 in the change and verify calls.
    EXPECT_EQ(keys.u(1), u"Alice");
    EXPECT_EQ(keys.s(2), "pw");
    EXPECT_EQ(keys.i(3), 5);

    zpsim::returns(ZPDSVerifyObjectPassword, 0);
    EXPECT_EQ(
        jt::call<jint>(jt::kClx, "ZPDSVerifyObjectPassword", kUnread, kContext, 6, jt::str("Alice"), jt::str("pw")), 0);
    auto verify = zpsim::lastCall(ZPDSVerifyObjectPassword);
    EXPECT_EQ(verify.i(0), kContext);
    EXPECT_EQ(verify.i(1), 6);
    EXPECT_EQ(verify.u(2), u"Alice");
    EXPECT_EQ(verify.s(3), "pw");
}

TEST_F(DirectoryContext, ChangePasswordStopsAtTheFirstFailureInOrder) {
    // The name is needed first: a null one is refused before any password is converted.
    jt::call<jint>(jt::kClx, "ZPDSChangeObjectPassword", kUnread, kContext, 0, nullptr, jt::str("a"), jt::str("b"));
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPUSUnicodeToBytePath), 0u);

    // Then the old password, then the new: a failure of the old skips the new.
    for (size_t failing : {0u, 1u}) {
        SCOPED_TRACE(failing == 0 ? "old fails" : "new fails");
        zpsim::reset();
        clxtest::failPasswordConversion(failing);
        jint rc;
        {
            jt::JniHooks hooks;
            rc = jt::call<jint>(jt::kClx, "ZPDSChangeObjectPassword", kUnread, kContext, 0, jt::str("Alice"),
                                jt::str("a"), jt::str("b"));
            EXPECT_EQ(hooks.counts().stringCharsReleased, hooks.counts().stringCharsTaken);
        }
        EXPECT_EQ(rc, ZP_ERR_UNMAPPABLE_CHAR);
        std::vector<std::u16string> converted;
        for (const auto& call : zpsim::calls(ZPUSUnicodeToBytePath)) converted.push_back(call.u(2));
        std::vector<std::u16string> expected{u"a", u"b"};
        expected.resize(failing + 1);
        EXPECT_EQ(converted, expected);
        EXPECT_EQ(zpsim::callCount(ZPDSChangeObjectPassword), 0u);
    }
}

TEST_F(DirectoryContext, PasswordBuffersAreWipedBeforeTheNativeReturns) {
    {
        // The password's characters are given back before the call: only its buffer can linger.
        SecretWatch watch;
        zpsim::on(ZPDSLogin, [&](ZPCONTEXT, uint32_t, const zpunicode*, const char* p, uint32_t) {
            watch.seen(p, 515);
            return ZP_ERR_DS_FAILED_AUTHENTICATION;
        });
        jt::call<jint>(jt::kClx, "ZPDSLogin", kUnread, kContext, 0, jt::str("Alice"),
                       jt::str("a long and unguessable passphrase"), 0);
        EXPECT_EQ(zpsim::callCount(ZPDSLogin), 1u);
        EXPECT_EQ(watch.lingering(), 0);
    }
    {
        SecretWatch watch;
        zpsim::on(ZPDSChangeObjectPassword, [&](ZPCONTEXT, uint32_t, const zpunicode*, const char* o, const char* n) {
            watch.seen(o, 515);
            watch.seen(n, 515);
            return 0;
        });
        jt::call<jint>(jt::kClx, "ZPDSChangeObjectPassword", kUnread, kContext, 0, jt::str("Alice"), jt::str("hunter2"),
                       jt::str("correct horse"));
        EXPECT_EQ(watch.lingering(), 0);
    }
    {
        SecretWatch watch;
        zpsim::on(ZPDSGenerateObjectKeyPair, [&](ZPCONTEXT, const zpunicode*, const char* p, uint32_t) {
            watch.seen(p, 515);
            return ZP_ERR_DS_NOT_AUTHENTICATED;
        });
        jt::call<jint>(jt::kClx, "ZPDSGenerateObjectKeyPair", kUnread, kContext, jt::str("Alice"), jt::str("hunter2"),
                       0);
        EXPECT_EQ(watch.lingering(), 0);
    }
    {
        SecretWatch watch;
        zpsim::on(ZPDSVerifyObjectPassword, [&](ZPCONTEXT, uint32_t, const zpunicode*, const char* p) {
            watch.seen(p, 515);
            return ZP_ERR_DS_FAILED_AUTHENTICATION;
        });
        jt::call<jint>(jt::kClx, "ZPDSVerifyObjectPassword", kUnread, kContext, 0, jt::str("Alice"),
                       jt::str("hunter2"));
        EXPECT_EQ(watch.lingering(), 0);
    }
}

TEST_F(DirectoryContext, WhoamiAppendsTheNameOnlyOnSuccessAndToAGivenBuffer) {
    answerWhoami(u"CN=Admin.O=Zephra");
    // The buffer starts with text so that appending can be told from replacing.
    jobject buffer = jt::stringBuffer(u"me: ");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSWhoami", kUnread, kContext, buffer), 0);
    EXPECT_EQ(jt::bufferText(buffer), u"me: CN=Admin.O=Zephra");
    EXPECT_EQ(zpsim::lastCall(ZPDSWhoami).i(0), kContext);

    // A scripted answer serves one call, so it is set again. The count of two below shows that a
    // null buffer skips only the append and not the client call.
    answerWhoami(u"CN=Admin.O=Zephra");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSWhoami", kUnread, kContext, nullptr), 0) << "the buffer may be null";
    EXPECT_EQ(zpsim::callCount(ZPDSWhoami), 2u);

    zpsim::returns(ZPDSWhoami, ZP_ERR_DS_NOT_AUTHENTICATED);
    // Reuses the filled buffer, so a native that appended despite the error would show up as extra
    // text.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSWhoami", kUnread, kContext, buffer), ZP_ERR_DS_NOT_AUTHENTICATED);
    EXPECT_EQ(jt::bufferText(buffer), u"me: CN=Admin.O=Zephra");
}

// Authentication state ---------------------------------------------------------------------------

TEST_F(DirectoryContext, AuthenticateConnAndServerDNPassContextAndConnection) {
    zpsim::returns(ZPDSAuthenticateConn, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSAuthenticateConn", kUnread, kContext, 9), ZP_ERR_INVALID_CONNECTION);
    auto auth = zpsim::lastCall(ZPDSAuthenticateConn);
    EXPECT_EQ(auth.i(0), kContext);
    EXPECT_EQ(auth.i(1), 9);

    zpsim::on(ZPDSGetServerDN, [](ZPCONTEXT, ZPCONN, zpunicode* dn) {
        std::memcpy(dn, u"CN=ZEPHRA1.O=Zephra", sizeof u"CN=ZEPHRA1.O=Zephra");
        return 0;
    });
    jobject buffer = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetServerDN", kUnread, kContext, 9, buffer), 0);
    EXPECT_EQ(jt::bufferText(buffer), u"CN=ZEPHRA1.O=Zephra");
    auto dn = zpsim::lastCall(ZPDSGetServerDN);
    EXPECT_EQ(dn.i(0), kContext);
    EXPECT_EQ(dn.i(1), 9);

    zpsim::returns(ZPDSGetServerDN, ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetServerDN", kUnread, kContext, 9, buffer), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::bufferText(buffer), u"CN=ZEPHRA1.O=Zephra");
}

// The server DN fills the client's buffer of 257 units: a DN of any length up to 256 units
// arrives whole, units above 0xFF too.
TEST_F(DirectoryContext, ServerDNsOfEveryLengthUpToTheBufferArriveWhole) {
    for (size_t units : {63u, 64u, 65u, 255u, 256u}) {
        SCOPED_TRACE(units);
        std::u16string name = u"CN=";
        for (size_t i = 0; name.size() < units; ++i) name += static_cast<char16_t>(i % 2 ? u'A' + i % 26 : 0x4E00 + i);
        zpsim::on(ZPDSGetServerDN, [&](ZPCONTEXT, ZPCONN, zpunicode* dn) {
            std::memcpy(dn, name.c_str(), 2 * (name.size() + 1));
            return 0;
        });
        jobject buffer = jt::stringBuffer();
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetServerDN", kUnread, kContext, 9, buffer), 0);
        EXPECT_EQ(jt::bufferText(buffer), name);
    }
}

TEST_F(DirectoryContext, ResultsThatCannotBeWrittenRaiseInJava) {
    zpsim::returns(ZPDSGetContext, 0);
    // A null target is an error for this native and for ZPDSGetServerDN, while ZPDSWhoami accepts
    // one. The client is scripted to succeed each time, so the exception is about delivering the
    // result.
    jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, 8, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    zpsim::returns(ZPDSGetServerDN, 0);
    jt::call<jint>(jt::kClx, "ZPDSGetServerDN", kUnread, kContext, 1, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");

    jobject holder = jt::objectHolder();
    zpsim::returns(ZPDSGetContext, 0);
    {
        // The hooks live only inside this block, which keeps the forced failure away from the jt
        // helpers used after it. Key 11 is chosen because only a string key has to create a Java
        // string; the holder must stay empty when that fails.
        jt::JniHooks hooks;
        hooks.failNewString();
        jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, kContext, 11, holder);
    }
    jt::Thrown t = jt::takeException();
    EXPECT_EQ(t.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(t.message, "JNI");
    EXPECT_EQ(jt::objectValue(holder), nullptr);
}

// Gives the three numbers different values so that a test can tell which one landed in which
// holder. The two untyped pointers are left alone, since the natives pass null for them. It
// scripts a single call, so it is repeated before each one.
void scriptVersionInfo() {
    zpsim::on(ZPDSGetDSVerInfo, [](ZPCONN, uint32_t* a, uint32_t* b, void*, uint32_t* c, void*) {
        *a = 10;
        *b = 20;
        *c = 30;
        return 0;
    });
}

TEST_F(DirectoryContext, DSVerInfoCrossesTheFirstTwoValues) {
    scriptVersionInfo();
    jobject first = jt::intHolder(-1), second = jt::intHolder(-1), third = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetDSVerInfo", 4, first, second, third), 0);
    // The client's outputs in order are 10, 20 and 30. The first holder gets the second output,
    // the second holder gets the first, and only the third keeps its place.
    EXPECT_EQ(jt::intValue(first), 20);
    EXPECT_EQ(jt::intValue(second), 10);
    EXPECT_EQ(jt::intValue(third), 30);
    auto call = zpsim::lastCall(ZPDSGetDSVerInfo);
    EXPECT_EQ(call.i(0), 4);
    EXPECT_TRUE(call.isNull(3));
    EXPECT_TRUE(call.isNull(5));

    scriptVersionInfo();
    jobject only = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetDSVerInfo", 4, nullptr, nullptr, only), 0) << "holders are optional";
    EXPECT_EQ(jt::intValue(only), 30);
}

TEST_F(DirectoryContext, DSVerInfoWritesNothingOnFailureAndStopsAtAMissingSetter) {
    zpsim::returns(ZPDSGetDSVerInfo, ZP_ERR_INVALID_CONNECTION);
    jobject first = jt::intHolder(-1), second = jt::intHolder(-1), third = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetDSVerInfo", 4, first, second, third), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::intValue(first), -1);
    EXPECT_EQ(jt::intValue(second), -1);
    EXPECT_EQ(jt::intValue(third), -1);

    // The second holder is written first; when it fails, the others are not written.
    scriptVersionInfo();
    jt::call<jint>(jt::kClx, "ZPDSGetDSVerInfo", 4, first, jt::make("java/lang/Object"), third);
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(jt::intValue(first), -1);
    EXPECT_EQ(jt::intValue(third), -1);
}

TEST_F(DirectoryContext, ShutDownThreadGroupReturnsZeroAndCallsNothing) {
    EXPECT_EQ(jt::call<jint>(jt::kClx, "shutDownThreadGroup", 12), 0);
    EXPECT_TRUE(zpsim::callNames().empty());
}

// The world --------------------------------------------------------------------------------------

struct Directory {
    // EXPECT records a failure but lets the test go on. A failed create writes nothing, so the
    // handle returned would then be the -1 the array started with.
    jint create() {
        jintArray first = jt::intArray({-1}), context = jt::intArray({-1});
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", first, context), 0);
        return jt::intsOf(context)[0];
    }
    jint set(jint context, jint key, jobject value) {
        return jt::call<jint>(jt::kClx, "ZPDSSetContext", kUnread, context, key, value);
    }
    // Meant for calls that should succeed, since it returns only the value and would give null on
    // an error. A test that expects an error code calls the native itself.
    jobject get(jint context, jint key) {
        jobject holder = jt::objectHolder();
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, context, key, holder), 0);
        return jt::objectValue(holder);
    }
    jint login(jint context, const char16_t* name, const char* password) {
        return jt::call<jint>(jt::kClx, "ZPDSLogin", kUnread, context, 0, jt::str(name), jt::str(password), 0);
    }
    // Returns the code together with the text. On failure the text is empty, because the native
    // appends only on success.
    std::pair<jint, std::u16string> whoami(jint context) {
        jobject buffer = jt::stringBuffer();
        jint rc = jt::call<jint>(jt::kClx, "ZPDSWhoami", kUnread, context, buffer);
        return {rc, jt::bufferText(buffer)};
    }
    jint call(jt::ClxName native, jint context) { return jt::call<jint>(jt::kClx, native, kUnread, context); }
};

// Goes straight to the client function and not through a native, as the tests need only an open
// handle. If the open fails, the handle returned is normally still the 0 it started with.
ZPCONN openConnection(const char* server) {
    ZPCONN conn = 0;
    EXPECT_EQ(ZPCOpenConnByName(0, server, 0, 0, 0, &conn), 0);
    return conn;
}

// An unknown handle and a connection without an identity both give nullopt, so the result alone
// cannot tell them apart. The lock is held until the value has been copied out, which means that
// no pointer into the world leaves this function.
std::optional<uint32_t> directoryIdentityOf(ZPCONN conn) {
    std::lock_guard guard(zpsim::lock());
    zpsim::world::Connection* c = zpsim::world::network().byHandle(conn);
    return c ? c->directoryIdentity : std::nullopt;
}

TEST_F(DirectoryContext, ContextKeysLoginWhoamiAndLogout) {
    Directory d;
    jint conn = static_cast<jint>(openConnection("ZEPHRA1"));
    jint context = d.create();
    ASSERT_NE(context, 0);

    // A new context starts from the requester's defaults.
    EXPECT_EQ(javaText(d.get(context, 3)), u"OU=Staff.O=Zephra");
    EXPECT_EQ(javaText(d.get(context, 11)), u"ZEPHRA_TREE");

    EXPECT_EQ(d.set(context, 3, jt::str("O=Zephra")), 0);
    EXPECT_EQ(d.set(context, 8, newInteger(conn)), 0);
    // The tree name is stored as typed and read back in lower case, yet the login below still
    // succeeds. Tree names are therefore compared without regard to case.
    EXPECT_EQ(d.set(context, 11, jt::str("zephra_tree")), 0);
    EXPECT_EQ(javaText(d.get(context, 3)), u"O=Zephra");
    EXPECT_EQ(jt::callInt(d.get(context, 8), "intValue"), conn);
    EXPECT_EQ(javaText(d.get(context, 11)), u"zephra_tree");

    EXPECT_EQ(d.call("ZPDSCanDSAuthenticate", context), ZP_ERR_DS_NOT_AUTHENTICATED);
    EXPECT_EQ(d.whoami(context).first, ZP_ERR_DS_NOT_AUTHENTICATED);
    // The name is found here even without its CN= prefix, and only the capital letter in the
    // password is wrong. That gives a different code from the unknown name on the next line.
    EXPECT_EQ(d.login(context, u"Admin", "Zephra"), ZP_ERR_DS_FAILED_AUTHENTICATION);
    EXPECT_EQ(d.login(context, u"Nobody", "zephra"), ZP_ERR_DS_NO_SUCH_ENTRY);
    // The name context was set to O=Zephra above, so CN=Admin becomes CN=Admin.O=Zephra, the entry
    // that SetUp gave a password.
    EXPECT_EQ(d.login(context, u"CN=Admin", "zephra"), 0) << "resolved below the name context";

    EXPECT_EQ(d.whoami(context), std::make_pair(0, std::u16string(u"CN=Admin.O=Zephra")));
    EXPECT_EQ(d.call("ZPDSCanDSAuthenticate", context), 0);
    EXPECT_EQ(d.call("ZPDSSpecialIsDSAuthenticated", context), 0);

    // Comes after the login because the connection takes on the identity the workstation now has.
    // The logout below must remove it again.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSAuthenticateConn", kUnread, context, conn), 0);
    EXPECT_NE(directoryIdentityOf(static_cast<ZPCONN>(conn)), std::nullopt);
    jobject dn = jt::stringBuffer();
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetServerDN", kUnread, context, conn, dn), 0);
    EXPECT_EQ(jt::bufferText(dn), u"CN=ZEPHRA1.O=Zephra");

    EXPECT_EQ(d.call("ZPDSLogout", context), 0);
    EXPECT_EQ(d.whoami(context).first, ZP_ERR_DS_NOT_AUTHENTICATED);
    EXPECT_EQ(d.call("ZPDSCanDSAuthenticate", context), ZP_ERR_DS_NOT_AUTHENTICATED);
    EXPECT_EQ(directoryIdentityOf(static_cast<ZPCONN>(conn)), std::nullopt) << "logout ends the connection's too";

    EXPECT_EQ(d.call("ZPDSFreeContext", context), 0);
    // The handle is dead after the first free, and both a second free and a login on it are
    // refused with the same code.
    EXPECT_EQ(d.call("ZPDSFreeContext", context), ZP_ERR_DS_BAD_CONTEXT);
    EXPECT_EQ(d.login(context, u"CN=Admin", "zephra"), ZP_ERR_DS_BAD_CONTEXT);
}

TEST_F(DirectoryContext, DuplicateKeepsSettingsAndPasswordsChangeInTheTree) {
    Directory d;
    jint context = d.create();
    // Set before the duplicate is made, so finding it in the copy shows that settings are carried
    // over and not reset to the defaults.
    EXPECT_EQ(d.set(context, 12, newInteger(0x44)), 0);
    jintArray duplicate = jt::intArray({0});
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSDuplicateContextHandle", kUnread, context, duplicate), 0);
    jint copy = jt::intsOf(duplicate)[0];
    EXPECT_NE(copy, context);
    EXPECT_EQ(jt::callInt(d.get(copy, 12), "intValue"), 0x44);
    EXPECT_EQ(javaText(d.get(copy, 3)), u"OU=Staff.O=Zephra");

    // Alice sits below the default name context and has no password yet.
    auto change = [&](const char* from, const char* to) {
        // Uses the short name, which is resolved in the copied context, while verify below gives
        // the full one. Both must reach the same entry for the checks to agree.
        return jt::call<jint>(jt::kClx, "ZPDSChangeObjectPassword", kUnread, copy, 0, jt::str("Alice"), jt::str(from),
                              jt::str(to));
    };
    auto verify = [&](const char* password) {
        return jt::call<jint>(jt::kClx, "ZPDSVerifyObjectPassword", kUnread, copy, 0,
                              jt::str("CN=Alice.OU=Staff.O=Zephra"), jt::str(password));
    };
    EXPECT_EQ(change("wrong", "tulip"), ZP_ERR_DS_FAILED_AUTHENTICATION);
    EXPECT_EQ(change("", "tulip"), 0);
    EXPECT_EQ(verify("tulip"), 0);
    EXPECT_EQ(verify(""), ZP_ERR_DS_FAILED_AUTHENTICATION);

    // New keys need a logged-in workstation.
    auto keys = [&](const char* password) {
        return jt::call<jint>(jt::kClx, "ZPDSGenerateObjectKeyPair", kUnread, copy, jt::str("Alice"), jt::str(password),
                              0);
    };
    EXPECT_EQ(keys("lily"), ZP_ERR_DS_NOT_AUTHENTICATED);
    EXPECT_EQ(d.login(copy, u"Alice", "tulip"), 0);
    // Making new keys also sets the password: the login used tulip, and straight after this call
    // lily is the one that verifies. The old password is not an argument; being logged in takes
    // its place.
    EXPECT_EQ(keys("lily"), 0);
    EXPECT_EQ(verify("lily"), 0);
    EXPECT_EQ(d.whoami(context), std::make_pair(0, std::u16string(u"CN=Alice.OU=Staff.O=Zephra")))
        << "the workstation's identity serves every context";
}

TEST_F(DirectoryContext, WorldRefusesAnotherTreeAndUnknownConnections) {
    Directory d;
    jint context = d.create();
    // Setting an unknown tree name succeeds, and it is refused only when a login tries to use it.
    // Putting the right name back is enough to make the same context work again.
    EXPECT_EQ(d.set(context, 11, jt::str("OTHER_TREE")), 0);
    EXPECT_EQ(d.login(context, u"CN=Admin.O=Zephra", "zephra"), ZP_ERR_DS_TREE_NOT_FOUND);
    EXPECT_EQ(d.set(context, 11, jt::str("ZEPHRA_TREE")), 0);
    EXPECT_EQ(d.login(context, u"O=Zephra", ""), ZP_ERR_DS_FAILED_AUTHENTICATION) << "only users log in";
    EXPECT_EQ(d.login(context, u"CN=Admin.O=Zephra", "zephra"), 0) << "a full name resolves from the root";

    jobject dn = jt::stringBuffer(u"unchanged");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetServerDN", kUnread, context, 999, dn), ZP_ERR_INVALID_CONNECTION);
    EXPECT_EQ(jt::bufferText(dn), u"unchanged");
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSAuthenticateConn", kUnread, context, 999), ZP_ERR_INVALID_CONNECTION);
    // Key 1 is a handled key and the holder is good, so the error can only come from the context
    // number.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetContext", kUnread, 999, 1, jt::objectHolder()), ZP_ERR_DS_BAD_CONTEXT);
}

TEST_F(DirectoryContext, DSVerInfoReportsTheServersAgent) {
    jint conn = static_cast<jint>(openConnection("ZEPHRA2"));
    jobject first = jt::intHolder(-1), second = jt::intHolder(-1), third = jt::intHolder(-1);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetDSVerInfo", conn, first, second, third), 0);
    // The crossing seen with scripted numbers holds for the world's answer too: the client's first
    // value, 10552, arrives in the second holder and its second value, 8, in the first.
    EXPECT_EQ(jt::intValue(second), 10552) << "the build, the client's first value";
    EXPECT_EQ(jt::intValue(first), 8);
    EXPECT_EQ(jt::intValue(third), 1);
    // Adds 50 to the one handle this test opened to get a number that belongs to no connection.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSGetDSVerInfo", conn + 50, first, second, third), ZP_ERR_INVALID_CONNECTION);
}

}  // namespace
