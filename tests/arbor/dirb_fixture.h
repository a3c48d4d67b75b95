// Directory tests: the default world at start and end, a context of the world, and the
// directory library without its iterator functions.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "jvm.h"
#include "lifecycle.h"
#include "loader.h"
#include "zpsim.h"

namespace arbortest {

constexpr jint kUnread = 0x7777;  // the int before the context that the natives do not read
constexpr jint kNameTooLong = -353;

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }

    // A new context of the world (name context OU=Staff.O=Zephra).
    static jint newContext() {
        jintArray first = jt::intArray({0}), context = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPDSCreateContextHandle", first, context), 0);
        return jt::intsOf(context)[0];
    }
};

// The directory library as loaded at attach, with one iterator function hidden: the optional
// table is absent for the test.
class WithoutIterators : public DirectoryTest {
protected:
    static inline const char* hidden = "ZPDSItrCount";
    static void* load(const char*) { return dlopen("libZPDIR32.so", RTLD_NOW); }
    static void* find(void* library, const char* name) {
        return std::string(name) == hidden ? nullptr : dlsym(library, name);
    }
    static void release(void* library) { dlclose(library); }
    static constexpr JkrpLoaderOps kLoader{load, find, release};

    void SetUp() override {
        DirectoryTest::SetUp();
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        jkrpSetLoader(&kLoader);
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
        ASSERT_FALSE(jkrp::optionalDirectoryFunctionsPresent());
        zpsim::clearCalls();
    }
    void TearDown() override {
        jkrpEntryPoint(nullptr, JKRP_PROCESS_DETACH, nullptr);
        jkrpSetLoader(nullptr);
        jkrpEntryPoint(nullptr, JKRP_PROCESS_ATTACH, nullptr);
        DirectoryTest::TearDown();
    }
};

}  // namespace arbortest
