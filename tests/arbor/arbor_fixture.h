// What the directory tests share: a fixture that starts every test with the default world and
// a fresh directory context, and helpers for buffers, native memory blocks, iteration handles
// and logging in.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "conn_connections.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "handles.h"
#include "jvm.h"
#include "lifecycle.h"
#include "loader.h"
#include "world/arbor.h"
#include "world/arbor_buffers.h"
#include "world/arbor_values.h"
#include "zpsim.h"

namespace arbortest {

namespace world = zpsim::world;

// The int every context-taking native receives first and must not read.
constexpr jint kUnread = 0x7A11;

constexpr const char* kIterationClass = "com/tarvex/service/session/net/NetIterationHandle";
constexpr const char* kMemoryClass = "jkrptest/MemoryBlock";
constexpr auto kNetMemoryClass = jt::kNetMemory;
constexpr const char* kReceiverClass = "jkrptest/Receiver";

class ArborTest : public ::testing::Test {
protected:
    void SetUp() override {
        zpsim::reset();
        ZPCONTEXT c = 0;
        ASSERT_EQ(ZPDSCreateContextHandle(&c), 0);
        context_ = static_cast<jint>(c);
    }
    void TearDown() override {
        zpsim::reset();
        // A block the test freed itself is ignored by freeMemory.
        for (jint h : blockHandles_) jt::call<void>(kNetMemoryClass, "freeMemory", h);
    }

    jint context() const { return context_; }

    // Calls a NetJNI native that returns a code.
    template <class... A>
    static jint net(jt::NetName native, A... args) {
        return jt::call<jint>(jt::kNet, native, args...);
    }

    // Gives the user a password and logs the workstation in as it.
    void login(const char16_t* user = u"CN=Admin.O=Zephra") {
        world::ArborObject* o = world::arbor().find(user);
        ASSERT_NE(o, nullptr);
        o->password = "road";
        ASSERT_EQ(ZPDSLogin(static_cast<ZPCONTEXT>(context_), 0, user, "road", 0), 0);
    }

    // A buffer from NetJNI.ZPDSAllocBuf, initialised for the operation when one is given.
    jint buffer(uint32_t size = 4096, uint32_t operation = 0) {
        jobject holder = jt::intHolder(0);
        EXPECT_EQ(net("ZPDSAllocBuf", static_cast<jint>(size), holder), 0);
        jint handle = jt::intValue(holder);
        if (operation != 0) {
            EXPECT_EQ(net("ZPDSInitBuf", kUnread, context_, static_cast<jint>(operation), handle), 0);
        }
        return handle;
    }
    static world::DirBuffer* worldBuffer(jint handle) {
        return world::liveBuffer(jkrp::lookupHandle(handle, jkrp::HandleKind::DirectoryBuffer));
    }

    // A native memory block of exactly size bytes (zeroed), made as Java makes one, by the int
    // Java holds for it.
    jint block(size_t size) {
        jint h = jt::call<jint>(kNetMemoryClass, "allocMemory", static_cast<jint>(size));
        EXPECT_NE(h, 0) << "a block of " << size << " bytes";
        blockHandles_.push_back(h);
        return h;
    }
    static uint8_t* blockBytes(jint handle) {
        return static_cast<uint8_t*>(jkrp::lookupHandle(handle, jkrp::HandleKind::NativeBlock));
    }
    // A block holding the client's value record of the value.
    jint valueBlock(const world::AttrValue& value) {
        jint h = block(world::recordSize(value));
        world::writeRecord(value, blockBytes(h));
        return h;
    }
    // A block holding a zero-terminated Unicode string (a filter token's attribute name).
    jint textBlock(const std::u16string& text) {
        jint h = block(2 * text.size() + 2);
        std::memcpy(blockBytes(h), text.c_str(), 2 * text.size() + 2);
        return h;
    }
    // The Java memory object for a block.
    static jobject memory(jint handle, jint size) {
        return jt::make(kMemoryClass, "(II)V", {jt::jv(handle), jt::jv(size)});
    }

    static jobject iteration(jint handle = -1) { return jt::make(kIterationClass, "(I)V", {jt::jv(handle)}); }
    static jint iterationValue(jobject object) { return jt::intField(object, "handle"); }

    static jobject receiver() { return jt::make(kReceiverClass); }

private:
    jint context_ = 0;
    std::vector<jint> blockHandles_;
};

// -353: a name over 256 units where a native tests it.
constexpr jint kNameTooLong = -353;

// The directory library as loaded at attach with one iterator function hidden, so that the
// optional table is absent for the test.
class WithoutIterators : public ArborTest {
protected:
    static void* load(const char*) { return dlopen("libZPDIR32.so", RTLD_NOW); }
    static void* find(void* library, const char* name) {
        return std::string(name) == "ZPDSItrCount" ? nullptr : dlsym(library, name);
    }
    static void release(void* library) { dlclose(library); }
    static constexpr JkrpLoaderOps kLoader{load, find, release};

    void SetUp() override {
        ArborTest::SetUp();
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
        ArborTest::TearDown();
    }
};

}  // namespace arbortest
