// Deleted-file salvage: the scan's three numbers and its record object, purge and recover.
#include <gtest/gtest.h>

#include <cstring>

#include "fs_fixture.h"
#include "svc_salvage.h"
#include "zptext.h"

namespace {

using fstest::kDos;
using fstest::kLong;

// Drives the Java natives for deleted files against a simulated client. A scan takes a directory
// handle, three one-element arrays (iteration, volume, base) and a record object, and fills them
// with one deleted file. Recover and purge need those same three numbers plus the file's name, so
// a successful scan comes before them. Tests that use the simulated world count on it starting
// with a single deleted file, "old draft.txt". Others replace a client function for one call to
// feed in exact bit patterns or a failure, then read the call log to see what got through.
class Salvage : public fstest::FsTest {
protected:
    // A function that returns a value cannot use ASSERT_EQ, so a failed allocation is reported but
    // does not stop the test, and the caller goes on with whatever the array holds.
    jint docsHandle() {
        jintArray h = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:Project Documents"), kLong,
                                 255, h),
                  0);
        return first(h);
    }
    // Hands back the native's code without judging it, because callers variously expect success,
    // the end of the scan, or a Java exception.
    jint scan(jint dirHandle, jintArray it, jintArray vol, jintArray base, jobject record) {
        return jt::call<jint>(jt::kCal, "ZPScanForDeletedFiles", conn, dirHandle, it, vol, base, record);
    }
};

TEST_F(Salvage, ScanFindsTheDeletedFileAndRecoverBringsItBack) {
    jint h = docsHandle();
    // An iteration value of -1 starts the scan. The -9s are markers: the expected volume is 0, so
    // an array that began at 0 could not show that the native wrote it.
    jintArray it = jt::intArray({-1}), vol = jt::intArray({-9}), base = jt::intArray({-9});
    jobject record = jt::make(fstest::kDeletedFileClass);
    ASSERT_EQ(scan(h, it, vol, base, record), 0);
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(record, "name", "Ljava/lang/String;"))), "old draft.txt");
    EXPECT_EQ(jt::intField(record, "nameSpace"), kLong);
    EXPECT_EQ(jt::intField(record, "fileSize"), 2048);
    EXPECT_EQ(jt::intField(record, "deletorID"), 2);
    EXPECT_EQ(first(vol), 0);
    EXPECT_EQ(first(base), static_cast<jint>(sys().child(0, "PROJECT~1", kDos)->number));
    EXPECT_EQ(jt::intField(record, "parent"), first(base));

    // Saved before the arrays are reused: the next scan continues from the iteration value just
    // written, and the later recover and purge need the numbers of the found file.
    std::vector<jint> found = {first(it), first(vol), first(base)};
    EXPECT_EQ(scan(h, it, vol, base, record), ZP_ERR_NO_MORE_DELETED_FILES);
    EXPECT_EQ((std::vector<jint>{first(it), first(vol), first(base)}), found) << "the end writes nothing";

    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPRecoverDeletedFile", conn, h, found[0], found[1], found[2],
                             jt::str("old draft.txt"), jt::str("draft, recovered.txt")),
              0);
    // Arguments are counted from 0 with the connection first: handle 1, iteration 2, volume 3,
    // base 4, so 5 is the deleted file's name.
    EXPECT_EQ(zpsim::lastCall(ZPRecoverDeletedFile).s(5), "old draft.txt");
    EXPECT_EQ(name(info("SYS:Project Documents\\draft, recovered.txt", kLong)), "draft, recovered.txt");
    EXPECT_EQ(
        jt::call<jint>(jt::kCal, "ZPPurgeDeletedFile", conn, h, found[0], found[1], found[2], jt::str("old draft.txt")),
        ZP_ERR_NO_SUCH_DELETED_FILE)
        << "recovered files are no longer deleted";
}

// The scan moves on only when every output can take what it finds.
TEST_F(Salvage, OutputsThatCannotTakeTheEntryStopTheScanBeforeTheClient) {
    jint h = docsHandle();
    struct Case {
        const char* name;
        jintArray it, vol, base;
        jobject record;
        const char* exception;
    };
    // Each case breaks one output and leaves the others usable, so the expected exception can only
    // come from that one.
    const std::vector<Case> cases = {
        {"an empty volume array", jt::intArray({-1}), jt::intArray({}), jt::intArray({0}),
         jt::make(fstest::kDeletedFileClass), "java.lang.ArrayIndexOutOfBoundsException"},
        {"no base array", jt::intArray({-1}), jt::intArray({0}), nullptr, jt::make(fstest::kDeletedFileClass),
         "java.lang.NullPointerException"},
        {"a record without the fields", jt::intArray({-1}), jt::intArray({0}), jt::intArray({0}),
         jt::make("java/lang/Object"), "java.lang.NoSuchFieldError"},
        {"no record", jt::intArray({-1}), jt::intArray({0}), jt::intArray({0}), nullptr,
         "java.lang.NullPointerException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what earlier cases and the handle allocation logged, so the count below covers
        // this case alone.
        zpsim::clearCalls();
        scan(h, c.it, c.vol, c.base, c.record);  // the code behind an exception never reaches Java
        // Taken before the next case starts, since most JNI functions must not be called while an
        // exception is pending.
        EXPECT_EQ(jt::takeException().className, c.exception);
        EXPECT_EQ(zpsim::callCount(ZPScanForDeletedFiles), 0u);
        EXPECT_EQ(first(c.it), -1) << "the iteration handle is unchanged";
    }
}

TEST_F(Salvage, PurgeTakesTheThreeNumbersAndTheName) {
    jint h = docsHandle();
    jintArray it = jt::intArray({-1}), vol = jt::intArray({0}), base = jt::intArray({0});
    ASSERT_EQ(scan(h, it, vol, base, jt::make(fstest::kDeletedFileClass)), 0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPPurgeDeletedFile", conn, h, first(it), first(vol), first(base) + 1,
                             jt::str("old draft.txt")),
              ZP_ERR_NO_SUCH_DELETED_FILE);
    // The directory handle counts: one not open, or one on another volume, finds nothing; both
    // natives alike.
    jintArray data = jt::intArray({0});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("DATA:"), kDos, 255, data), 0);
    for (auto [handle, code] :
         {std::pair{200, ZP_ERR_BAD_DIR_HANDLE}, std::pair{first(data), ZP_ERR_NO_SUCH_DELETED_FILE}}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPPurgeDeletedFile", conn, handle, first(it), first(vol), first(base),
                                 jt::str("old draft.txt")),
                  code);
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPRecoverDeletedFile", conn, handle, first(it), first(vol), first(base),
                                 jt::str("old draft.txt"), jt::str("")),
                  code);
    }
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPPurgeDeletedFile", conn, h, first(it), first(vol), first(base),
                             jt::str("OLDDRAFT.TXT")),
              0);
    auto call = zpsim::lastCall(ZPPurgeDeletedFile);
    EXPECT_EQ(call.i(2), first(it));
    EXPECT_EQ(call.s(5), "OLDDRAFT.TXT");
    jintArray again = jt::intArray({-1});
    EXPECT_EQ(scan(h, again, vol, base, jt::make(fstest::kDeletedFileClass)), ZP_ERR_NO_MORE_DELETED_FILES);
}

TEST_F(Salvage, NarrowMembersAreZeroExtendedAndAnEmptyNameIsAnEmptyString) {
    zpsim::on(ZPScanForDeletedFiles, [](ZPCONN, ZPDIRHANDLE, uint32_t* it, uint32_t* v, uint32_t* b, ZPDeletedFile* f) {
        // With every bit set, a sign-extended byte or 16-bit member would read as -1 instead of
        // 255 or 65535.
        std::memset(f, 0xFF, sizeof *f);
        // The name's own bytes stay 0xFF, so the empty string expected below can only come from
        // the length.
        f->nameLength = 0;
        *it = 0x80000000u;
        *v = 3;
        *b = 0xFFFFFFFFu;
        return 0;
    });
    jintArray it = jt::intArray({-1}), vol = jt::intArray({0}), base = jt::intArray({0});
    jobject record = jt::make(fstest::kDeletedFileClass);
    ASSERT_EQ(scan(0, it, vol, base, record), 0);
    // The log holds the value as it was on entry: Java's -1 is four 0xFF bytes, although the
    // handler then overwrites it with 0x80000000.
    EXPECT_EQ(zpsim::lastCall(ZPScanForDeletedFiles).bytes(2), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}))
        << "the iteration value from Java";
    EXPECT_EQ(first(it), static_cast<jint>(0x80000000u));
    EXPECT_EQ(first(base), -1);
    for (const char* field : {"uniqueID", "flags", "nameSpace"}) EXPECT_EQ(jt::intField(record, field), 255) << field;
    for (const char* field : {"inheritedRightsMask", "lastAccessDate"})
        EXPECT_EQ(jt::intField(record, field), 0xFFFF) << field;
    // A 32-bit size fills the whole jint, so 0xFFFFFFFF has nothing to be extended into and reads
    // as -1.
    EXPECT_EQ(jt::intField(record, "fileSize"), -1);
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(record, "name", "Ljava/lang/String;"))), "");
}

// Each field of the record a value of its own, narrow ones beyond 0x7F: a field read from
// another's place, or narrowed with a sign, shows.
TEST_F(Salvage, EveryFieldOfTheRecordReachesItsOwnJavaField) {
    zpsim::on(ZPScanForDeletedFiles, [](ZPCONN, ZPDIRHANDLE, uint32_t* it, uint32_t* v, uint32_t* b, ZPDeletedFile* f) {
        std::memset(f, 0xEE, sizeof *f);
        f->parent = 0x01010101;
        f->attributes = 0x02020202;
        f->uniqueID = 0x80;
        f->flags = 0x91;
        f->nameSpace = 0xA2;
        f->nameLength = 3;
        std::memcpy(f->name, "abcdef", 6);
        f->creationDateAndTime = 0x03030303;
        f->ownerID = 0x04040404;
        f->lastArchiveDateAndTime = 0x05050505;
        f->lastArchiverID = 0x06060606;
        f->updateDateAndTime = 0x07070707;
        f->updatorID = 0x08080808;
        f->fileSize = 0x09090909;
        f->inheritedRightsMask = 0x8A0A;
        f->lastAccessDate = 0x8B0B;
        f->deletedTime = 0x0C0C0C0C;
        f->deletedDateAndTime = 0x0D0D0D0D;
        f->deletorID = 0x0E0E0E0E;
        *it = 0x11;
        *v = 0x12;
        *b = 0x13;
        return 0;
    });
    jintArray it = jt::intArray({-1}), vol = jt::intArray({0}), base = jt::intArray({0});
    jobject record = jt::make(fstest::kDeletedFileClass);
    ASSERT_EQ(scan(0, it, vol, base, record), 0);
    EXPECT_EQ((std::vector<jint>{first(it), first(vol), first(base)}), (std::vector<jint>{0x11, 0x12, 0x13}));
    const std::pair<const char*, jint> fields[] = {
        {"parent", 0x01010101},
        {"attributes", 0x02020202},
        {"uniqueID", 0x80},
        {"flags", 0x91},
        {"nameSpace", 0xA2},
        {"creationDateAndTime", 0x03030303},
        {"ownerID", 0x04040404},
        {"lastArchiveDateAndTime", 0x05050505},
        {"lastArchiverID", 0x06060606},
        {"updateDateAndTime", 0x07070707},
        {"updatorID", 0x08080808},
        {"fileSize", 0x09090909},
        {"inheritedRightsMask", 0x8A0A},
        {"lastAccessDate", 0x8B0B},
        {"deletedTime", 0x0C0C0C0C},
        {"deletedDateAndTime", 0x0D0D0D0D},
        {"deletorID", 0x0E0E0E0E},
    };
    for (auto [field, value] : fields) EXPECT_EQ(jt::intField(record, field), value) << field;
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(record, "name", "Ljava/lang/String;"))), "abc");
}

TEST_F(Salvage, AFailedNameConversionCallsNothing) {
    // Replacements are used up in order, one call each: the old name converts to "a", then the new
    // name fails.
    zpsim::on(ZPUSUnicodeToByte, [](char* dest, uint32_t, const zpunicode*, uint32_t* length) {
        std::strcpy(dest, "a");
        if (length) *length = 1;
        return 0;
    });
    zpsim::returns(ZPUSUnicodeToByte, ZP_ERR_UNMAPPABLE_CHAR);  // the new name
    jt::JniHooks hooks;
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPRecoverDeletedFile", conn, 0, 1, 0, 0, jt::str("a"), jt::str("b")),
              ZP_ERR_UNMAPPABLE_CHAR);
    EXPECT_EQ(zpsim::callCount(ZPRecoverDeletedFile), 0u);
    // Equal counts also hold when no characters were taken at all, so the two region reads on the
    // next line show that both names really were fetched.
    EXPECT_EQ(hooks.counts().stringCharsReleased, hooks.counts().stringCharsTaken);
    EXPECT_EQ(hooks.counts().stringRegionsRead, 2);
}

// A volume keeps its newest 1,024 deleted files: one more purges the oldest, and the scan
// starts with the oldest kept.
TEST_F(Salvage, AVolumeKeepsTheNewestDeletedFilesUpToItsBound) {
    const uint32_t docs = sys().child(0, "PROJECT~1", kDos)->number;
    ASSERT_EQ(sys().deleted.size(), 1u) << "old draft.txt";
    const size_t bound = zpsim::world::kMaxDeletedFiles;
    // The names G0 and G1023 expected below follow from this value, so a changed bound stops the
    // test here rather than further down.
    ASSERT_EQ(bound, 1024u);
    // Creates a file directly in the world but deletes it through the native, so that it passes
    // through the code that enforces the bound.
    auto deleteNew = [&](size_t i) {
        std::string name = "G" + std::to_string(i) + ".TXT";
        sys().add(docs, name, false, name);
        return jt::call<jint>(jt::kCal, "ZPDeleteNSEntry", conn, 0, jt::str(("SYS:PROJECT~1\\" + name).c_str()), kDos,
                              fstest::kSearchAll);
    };
    // Starts a new scan at -1 each time and returns the first name found, which is that of the
    // oldest file kept.
    auto oldestScanned = [&] {
        jintArray it = jt::intArray({-1}), vol = jt::intArray({0}), base = jt::intArray({0});
        jobject record = jt::make(fstest::kDeletedFileClass);
        EXPECT_EQ(scan(docsHandle(), it, vol, base, record), 0);
        return jt::utf8(static_cast<jstring>(jt::objectField(record, "name", "Ljava/lang/String;")));
    };
    // Runs i from 0 to 1022, which is 1,023 deletions; with "old draft.txt" already there, that
    // makes exactly 1,024.
    for (size_t i = 0; i + 1 < bound; ++i) ASSERT_EQ(deleteNew(i), 0) << i;
    EXPECT_EQ(sys().deleted.size(), bound) << "at the bound nothing is purged";
    EXPECT_EQ(oldestScanned(), "old draft.txt");

    // Deletes G1023.TXT as file 1,025, which pushes out "old draft.txt" and leaves G0.TXT as the
    // oldest.
    ASSERT_EQ(deleteNew(bound - 1), 0);
    EXPECT_EQ(sys().deleted.size(), bound) << "one past the bound purges the oldest";
    EXPECT_EQ(oldestScanned(), "G0.TXT");
    EXPECT_EQ(sys().deleted.back().entry.dosName, "G1023.TXT");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPPurgeDeletedFile", conn, 0, 1, 0, static_cast<jint>(docs),
                             jt::str("old draft.txt")),
              ZP_ERR_NO_SUCH_DELETED_FILE);
}

}  // namespace
