// Trustees: the scan object, adding and deleting, effective rights with inherited rights masks,
// the DOS handle of object rights, and the trustee-path walk translated into a long name space.
#include <gtest/gtest.h>

#include "fs_fixture.h"
#include "svc_trustees.h"

namespace {

using fstest::kDos;
using fstest::kLong;

// Object 2 already holds read and file scan on SYS:Project Documents before a test adds anything;
// the entry counts and rights expected below build on that assignment.
constexpr jint kGuest = 2;
constexpr jint kRead = 0x01, kWrite = 0x02, kFileScan = 0x40;

// Calls go in through the Java entry points with the fixture's conn. A test then checks both ends:
// what was stored in the Java object or array, and which arguments zpsim recorded for the native
// call.
class Trustees : public fstest::FsTest {
protected:
    // The path is given in the long name space whatever the test. The return code is handed back
    // unchecked, because some scans are meant to reach the end or to throw.
    jint scan(const char* path, jobject scanObject, jint dirHandle = 0) {
        return jt::call<jint>(jt::kCal, "ZPScanForTrustees", conn, dirHandle, jt::str(path), kLong, scanObject);
    }
    // The output starts at -1, so a call that stores nothing cannot pass for one that found no
    // rights (0). The check is an EXPECT because gtest's ASSERT macros need a function returning
    // void; after a failure the value is still returned.
    jint objectRights(const char* path, jint object = kGuest) {
        jintArray out = jt::intArray({-1});
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjectEffectiveRights", conn, object, 0, jt::str(path), kLong, out), 0)
            << path;
        return first(out);
    }
    static jobject trusteeAt(jobject scanObject, int i) {
        auto list = static_cast<jobjectArray>(
            jt::objectField(scanObject, "trusteeList", "[Lcom/tarvex/service/file/zp/Trustee;"));
        return jt::env()->GetObjectArrayElement(list, i);
    }
    static std::vector<jint> ids(jobject scanObject) {
        return jt::intsOf(static_cast<jintArray>(jt::objectField(scanObject, "objectIds", "[I")));
    }
};

TEST_F(Trustees, ScanFillsThePageFromTheWorldResolvingFromHandleZero) {
    // This handle stands on PUBLIC and is passed to the scan only to show that it is not used.
    jintArray h = jt::intArray({0});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:PUBLIC"), kDos, 255, h), 0);
    // Object 1 joins object 2 on the directory, so the page has two entries and their order can be
    // checked.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Project Documents"), kLong, 1, 0x1FB), 0);
    jobject page = jt::make(fstest::kTrusteeScanClass);
    // Relative to PUBLIC the path would name nothing: it must be resolved from handle 0.
    ASSERT_EQ(scan("SYS:Project Documents", page, first(h)), 0);
    EXPECT_EQ(zpsim::lastCall(ZPScanForTrustees).i(1), 0);
    EXPECT_EQ(zpsim::lastCall(ZPScanForTrustees).s(2), "SYS:PROJECT~1") << "in the current (DOS) name space";
    EXPECT_EQ(jt::intField(page, "entryCount"), 2);
    // The scan object carries the position between calls. The same page is passed again below, so
    // that scan continues from 2 and finds no more trustees.
    EXPECT_EQ(jt::intField(page, "iterHandle"), 2);
    EXPECT_EQ(ids(page)[0], kGuest);
    EXPECT_EQ(ids(page)[1], 1);
    EXPECT_EQ(jt::intField(trusteeAt(page, 0), "objectRights"), kRead | kFileScan);
    EXPECT_EQ(jt::intField(trusteeAt(page, 1), "objectRights"), 0x1FB);
    EXPECT_EQ(scan("SYS:Project Documents", page), ZP_ERR_NO_MORE_TRUSTEES);
    EXPECT_EQ(jt::intField(page, "iterHandle"), 2) << "the end leaves the object as it was";
}

// Two scripted replies try the count at both ends: 0 entries, then 500 claimed where the reply has
// room for far fewer.
TEST_F(Trustees, AnEmptyPageTouchesNoElementAndAnOverfullReplyIsBounded) {
    zpsim::on(ZPScanForTrustees,
              [](ZPCONN, ZPDIRHANDLE, const char*, uint32_t* it, uint16_t* count, ZPTrusteeReply*, uint32_t) {
                  *it = 0;
                  *count = 0;
                  return 0;
              });
    jobject page = jt::make(fstest::kTrusteeScanClass);
    // Both fields start at values the reply does not contain, so the zeros read afterwards must
    // have been stored by the call.
    setInt(page, "iterHandle", 5);
    setInt(page, "entryCount", 9);
    JNIEnv* e = jt::env();
    // With no trusteeList array at all, a scan that reached for an element would fail. Success
    // shows that a count of 0 skips the arrays.
    e->SetObjectField(
        page, e->GetFieldID(e->GetObjectClass(page), "trusteeList", "[Lcom/tarvex/service/file/zp/Trustee;"), nullptr);
    ASSERT_EQ(scan("SYS:PUBLIC", page), 0);
    EXPECT_EQ(jt::intField(page, "iterHandle"), 0);
    EXPECT_EQ(jt::intField(page, "entryCount"), 0);

    zpsim::on(ZPScanForTrustees,
              [](ZPCONN, ZPDIRHANDLE, const char*, uint32_t* it, uint16_t* count, ZPTrusteeReply* r, uint32_t) {
                  // Each entry is told apart by its index: entry 19 has id 119 and rights 19,
                  // which the checks on the last slot rely on.
                  for (unsigned i = 0; i < ZP_TRUSTEES_PER_REPLY; ++i)
                      r->entries[i] = {100 + i, static_cast<uint16_t>(i), 0};
                  *it = 77;
                  *count = 500;
                  return 0;
              });
    // A new object is needed, since the first one no longer has a trusteeList to fill.
    jobject full = jt::make(fstest::kTrusteeScanClass);
    ASSERT_EQ(scan("SYS:PUBLIC", full), 0);
    EXPECT_EQ(jt::intField(full, "entryCount"), 20) << "no more than one reply holds";
    EXPECT_EQ(ids(full)[19], 119);
    EXPECT_EQ(jt::intField(trusteeAt(full, 19), "objectRights"), 19);
}

TEST_F(Trustees, ArraysShorterThanThePageAreRefusedAndTheObjectKeepsItsPosition) {
    jobject page = jt::make(fstest::kTrusteeScanClass);
    JNIEnv* e = jt::env();
    // One slot for ids, while trusteeList keeps its usual size: the shorter array has to be
    // noticed before anything is stored.
    e->SetObjectField(page, e->GetFieldID(e->GetObjectClass(page), "objectIds", "[I"), jt::intArray({0}));
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Project Documents"), kLong, 1, 1), 0);
    scan("SYS:Project Documents", page);  // GUEST and SUPERVISOR: two entries, room for one
    // The exception is dealt with before the fields are read, because JNI permits very few calls
    // while one is pending.
    EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(jt::intField(page, "iterHandle"), 0) << "the page can be asked for again";
    EXPECT_EQ(jt::intField(page, "entryCount"), 0);
    EXPECT_EQ(jt::intField(trusteeAt(page, 1), "objectRights"), 0);
}

// Walks one object down a tree. Read and file scan make 0x41; the mask on Notes takes away 0x01
// and leaves 0x40 to inherit.
TEST_F(Trustees, EffectiveRightsFollowAssignmentsThroughInheritedRightsMasks) {
    EXPECT_EQ(objectRights("SYS:Project Documents"), kRead | kFileScan);
    EXPECT_EQ(objectRights("SYS:Project Documents\\Annual Report 2025.txt"), kRead | kFileScan) << "inherited";
    EXPECT_EQ(objectRights("SYS:Project Documents\\Notes"), kFileScan) << "Notes masks out read";
    // An assignment on Notes itself replaces what came down from above: the file below it gets
    // 0x03, without the file scan bit that was inherited before.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Project Documents\\Notes"), kLong, kGuest,
                             kRead | kWrite),
              0);
    EXPECT_EQ(objectRights("SYS:Project Documents\\Notes\\todo list.txt"), kRead | kWrite);
    ASSERT_EQ(
        jt::call<jint>(jt::kCal, "ZPDeleteTrustee", conn, 0, jt::str("SYS:Project Documents\\Notes"), kLong, kGuest),
        0);
    // Deleting the same assignment twice gives an error the second time, so the first delete
    // really removed it.
    EXPECT_EQ(
        jt::call<jint>(jt::kCal, "ZPDeleteTrustee", conn, 0, jt::str("SYS:Project Documents\\Notes"), kLong, kGuest),
        ZP_ERR_NO_SUCH_TRUSTEE);
    // An id that no object has is told apart from an object that has no assignment: the two give
    // different codes.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:PUBLIC"), kDos, 0x4242, 1),
              ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(temporaryHandles(), 0u);
}

TEST_F(Trustees, ObjectRightsUseADosHandleOnTheDirectoryOrOnAFilesParent) {
    objectRights("SYS:Project Documents");
    // The record is copied here because the next objectRights call makes a newer one the last.
    auto dir = zpsim::lastCall(ZPGetObjectEffectiveRights);
    EXPECT_EQ(dir.s(3), "") << "a directory: empty name";
    auto alloc = zpsim::lastCall(ZPAllocTempNSDirHandle);
    EXPECT_EQ(alloc.s(2), "SYS:Project Documents");
    EXPECT_EQ(alloc.i(5), kDos);
    // The handle given to the rights call is the one released afterwards, so nothing else was
    // freed in its place.
    EXPECT_EQ(dir.i(2), zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1));

    objectRights("SYS:Project Documents\\Annual Report 2025.txt");
    auto file = zpsim::lastCall(ZPGetObjectEffectiveRights);
    EXPECT_EQ(file.s(3), "ANNUALRE.TXT") << "a file: its DOS name";
    EXPECT_EQ(zpsim::lastCall(ZPAllocTempNSDirHandle).s(2), "SYS:Project Documents") << "a handle on the parent";
    EXPECT_EQ(zpsim::lastCall(ZPGetNSEntryInfo).i(4), kDos);
    EXPECT_EQ(zpsim::lastCall(ZPGetNSEntryInfo).i(6), 5);
    EXPECT_EQ(temporaryHandles(), 0u);

    // The failure is scripted for the rights call, after the temporary handle has been allocated,
    // so this path has something to release.
    zpsim::returns(ZPGetObjectEffectiveRights, ZP_ERR_ACCESS_DENIED);
    jintArray out = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjectEffectiveRights", conn, kGuest, 0, jt::str("SYS:PUBLIC"), kDos, out),
              ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(first(out), -1);
    EXPECT_EQ(temporaryHandles(), 0u) << "released on failure too";
}

TEST_F(Trustees, CallersRightsComeFromTheTranslatedPath) {
    // The top bit is set on purpose: 0x8001 widened with its sign would arrive as -32767 instead
    // of 32769.
    zpsim::on(ZPGetEffectiveRights, [](ZPCONN, ZPDIRHANDLE, const char*, uint16_t* r) {
        *r = 0x8001;
        return 0;
    });
    jintArray out = jt::intArray({-1});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetEffectiveRights", conn, 0, jt::str("SYS:Project Documents"), kLong, out),
              0);
    EXPECT_EQ(zpsim::lastCall(ZPGetEffectiveRights).s(2), "SYS:PROJECT~1");
    EXPECT_EQ(first(out), 0x8001) << "16 bits zero-extended";
}

class TrusteePaths : public fstest::FsTest {
protected:
    // One step of the walk. The iteration array is both input and output, so passing the same
    // array again moves on to the next path; rights may be null when the caller does not want
    // them.
    jint next(jint nameSpace, jintArray iteration, jintArray rights, jobjectArray path, jint object = 2) {
        return jt::call<jint>(jt::kCal, "ZPScanObjectTrusteePaths", conn, object, 0, nameSpace, iteration, rights,
                              path);
    }
    static std::string pathIn(jobjectArray path) {
        return jt::utf8(static_cast<jstring>(jt::env()->GetObjectArrayElement(path, 0)));
    }
};

TEST_F(TrusteePaths, DosPathsComeBackUnchangedInNameSpaceZero) {
    jintArray it = jt::intArray({0}), rights = jt::intArray({-1});
    jobjectArray path = jt::objects(1, "java/lang/String");
    ASSERT_EQ(next(kDos, it, rights, path), 0);
    EXPECT_EQ(pathIn(path), "SYS:PROJECT~1");
    EXPECT_EQ(first(rights), kRead | kFileScan);
    EXPECT_EQ(first(it), 1);
    // The scan already delivers DOS paths, so for this name space no entry has to be looked up.
    EXPECT_EQ(zpsim::callCount(ZPGetNSEntryInfo), 0u);
    EXPECT_EQ(next(kDos, it, nullptr, path), ZP_ERR_NO_MORE_TRUSTEES);
}

TEST_F(TrusteePaths, AFilesPathIsItsTranslatedParentAndItsLongName) {
    // Adds a file to the walk, after the directory the object already has rights on: the first
    // step returns the directory, the second the file.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Project Documents\\Notes\\todo list.txt"),
                             kLong, kGuest, kRead),
              0);
    jintArray it = jt::intArray({0});
    jobjectArray path = jt::objects(1, "java/lang/String");
    ASSERT_EQ(next(kLong, it, nullptr, path), 0);
    EXPECT_EQ(pathIn(path), "SYS:Project Documents") << "a directory: translated whole";
    ASSERT_EQ(next(kLong, it, nullptr, path), 0);
    EXPECT_EQ(pathIn(path), "SYS:Project Documents\\Notes\\todo list.txt");
    auto split = zpsim::lastCall(ZPAllocTempNSDirHandle);
    // The DOS path is cut at its last backslash: the part before it gets a temporary handle, and
    // the file's name is looked up separately.
    EXPECT_EQ(split.s(2), "SYS:PROJECT~1\\NOTES");
    EXPECT_EQ(split.i(5), kDos);
    EXPECT_EQ(zpsim::lastCall(ZPTranslateNSPath).i(1), zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1))
        << "the parent is translated through its temporary handle";
    EXPECT_EQ(zpsim::lastCall(ZPTranslateNSPath).i(2), 0) << "as a directory";
    EXPECT_EQ(temporaryHandles(), 0u);
}

// A deleted file keeps its assignment until purged, with no path: the empty path reaches Java
// as it is, untranslated; its rights of bit 0x80 alone as 128.
TEST_F(TrusteePaths, AnEmptyPathComesBackUntranslated) {
    const char* file = "SYS:Project Documents\\Notes\\todo list.txt";
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str(file), kLong, kGuest, 0x80), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPDeleteNSEntry", conn, 0, jt::str(file), kLong, fstest::kSearchAll), 0);
    jintArray it = jt::intArray({0}), rights = jt::intArray({-1});
    jobjectArray path = jt::objects(1, "java/lang/String");
    ASSERT_EQ(next(kLong, it, rights, path), 0);
    EXPECT_EQ(pathIn(path), "SYS:Project Documents");
    zpsim::clearCalls();
    ASSERT_EQ(next(kLong, it, rights, path), 0);
    EXPECT_EQ(pathIn(path), "");
    EXPECT_EQ(first(rights), 0x80);
    EXPECT_EQ(first(it), 2);
    for (const std::string& call : zpsim::callNames())
        EXPECT_TRUE(call == "ZPScanObjectTrusteePaths" || call.starts_with("ZPText") || call.starts_with("ZPUS"))
            << call << ": nothing to translate";
    EXPECT_EQ(next(kLong, it, rights, path), ZP_ERR_NO_MORE_TRUSTEES);
}

TEST_F(TrusteePaths, AJoinedPathBeyondTheBufferIsRefusedWithItsCode) {
    zpsim::on(ZPScanObjectTrusteePaths, [](ZPCONN, uint32_t, uint32_t, uint16_t* it, uint8_t* r, char* p) {
        std::strcpy(p, "SYS:PUBLIC\\README.TXT");
        *it = 4;
        *r = 200;
        return 0;
    });
    zpsim::always(ZPGetNSEntryInfo,
                  [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, uint8_t, uint16_t, uint32_t, ZPEntryInfo* i) {
                      // Without attribute bits the entry counts as a file, so its name is joined
                      // to the translated parent.
                      i->attributes = 0;
                      // SYS:PUBLIC is 10 characters, so with a separator and a name of 255 the
                      // joined path would need 266, before any terminator.
                      i->nameLength = 255;
                      std::memset(i->entryName, 'f', 255);
                      return 0;
                  });
    zpsim::always(ZPTranslateNSPath, [](ZPCONN, ZPDIRHANDLE, uint8_t, uint8_t, uint8_t, ZPNSPath* p) {
        std::strcpy(p->destination, "SYS:PUBLIC");
        return 0;
    });
    jintArray it = jt::intArray({0}), rights = jt::intArray({-1});
    jobjectArray path = jt::objects(1, "java/lang/String");
    EXPECT_EQ(next(kLong, it, rights, path), 35229);
    // Position and rights are stored although the path is refused. Otherwise a caller would meet
    // the same overlong path on each further call.
    EXPECT_EQ(first(it), 4) << "the walk moves on";
    EXPECT_EQ(first(rights), 200);
    EXPECT_EQ(jt::env()->GetObjectArrayElement(path, 0), nullptr);
    EXPECT_EQ(temporaryHandles(), 0u);
}

TEST_F(TrusteePaths, NullIterationOrPathArraysAreRefusedUncalled) {
    // Each array is null in turn while the other is valid, and the zero call count at the end
    // covers both attempts.
    next(kDos, nullptr, nullptr, jt::objects(1, "java/lang/String"));
    EXPECT_EQ(thrown(), "java.lang.NullPointerException");
    next(kDos, jt::intArray({0}), nullptr, nullptr);
    EXPECT_EQ(thrown(), "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPScanObjectTrusteePaths), 0u);
}

}  // namespace
