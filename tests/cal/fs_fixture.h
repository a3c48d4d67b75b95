// What the file-system tests share: the bridge's own codes, the record classes, and a fixture
// with the default world and a connection to ZEPHRA1.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "jvm.h"
#include "world/filesystem.h"
#include "zpsim.h"

namespace fstest {

// Spelled out so the tests do not borrow the bridge's constants.
constexpr jint kPathNotSplittable = 35228;
constexpr jint kDos = 0;
constexpr jint kLong = 4;
constexpr jint kSearchAll = 0xFB;
constexpr jint kInfoAll = 0x0FFF;

constexpr const char* kEntryInfoClass = "com/tarvex/service/file/zp/NSEntryInfo";
constexpr const char* kDosInfoClass = "com/tarvex/service/file/zp/DosInfo";
constexpr const char* kTrusteeScanClass = "com/tarvex/service/file/zp/TrusteeScan";
constexpr const char* kDeletedFileClass = "com/tarvex/service/file/zp/DeletedFileInfo";

class FsTest : public ::testing::Test {
protected:
    void SetUp() override {
        zpsim::reset();
        jobject handle = jt::intHolder(-1);
        ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPCOpenConnByName", 0, jt::str("ZEPHRA1"), 0, 0, handle), 0);
        conn = jt::intValue(handle);
    }
    void TearDown() override { zpsim::reset(); }

    size_t temporaryHandles() const { return zpsim::world::fileSystem().temporaryHandles(static_cast<ZPCONN>(conn)); }
    zpsim::world::Volume& sys() const { return zpsim::world::fileSystem().of(static_cast<ZPCONN>(conn))->volumes[0]; }

    // The entry's information through ZPGetNSEntryInfo; fails the test on a non-zero code.
    jobject info(const char* path, jint nameSpace, jint dirHandle = 0) const {
        jobject record = jt::make(kEntryInfoClass);
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, dirHandle, jt::str(path), nameSpace, nameSpace,
                                 kSearchAll, kInfoAll, record),
                  0)
            << path;
        return record;
    }
    static std::string name(jobject entryInfo) {
        return jt::utf8(static_cast<jstring>(jt::objectField(entryInfo, "entryName", "Ljava/lang/String;")));
    }

    static void setInt(jobject object, const char* field, jint value) {
        JNIEnv* e = jt::env();
        jclass cls = e->GetObjectClass(object);
        e->SetIntField(object, e->GetFieldID(cls, field, "I"), value);
        e->DeleteLocalRef(cls);
    }
    static jint first(jintArray array) { return jt::intsOf(array).at(0); }
    // The pending exception's class, cleared ("" when none).
    static std::string thrown() { return jt::takeException().className; }

    jint conn = 0;
};

}  // namespace fstest
