// Name-space entries: entry records, scans, open and create, delete, rename, loaded name spaces,
// name-space and DOS information, temporary handles.
#include <gtest/gtest.h>

#include <tuple>

#include <set>

#include <cstring>

#include "fs_fixture.h"
#include "svc_entries.h"

namespace {

using fstest::kDos;
using fstest::kInfoAll;
using fstest::kLong;
using fstest::kPathNotSplittable;
using fstest::kSearchAll;

// In the DOS name space the same file is SYS:PROJECT~1\ANNUALRE.TXT; tests that use both paths
// rely on them meaning one entry.
constexpr const char* kReport = "SYS:Project Documents\\Annual Report 2025.txt";

class EntryInfo : public fstest::FsTest {};

// The 25 number fields of an entry record object, each with the client member it comes from.
struct EntryField {
    const char* name;
    // At most one of the two pointers is set, chosen by the width of the member. With both null
    // the field is nameLength, which has a width of its own.
    uint32_t ZPEntryInfo::*wide = nullptr;
    uint16_t ZPEntryInfo::*narrow = nullptr;
    // Gives the int that Java should see. A 32-bit member is taken bit for bit, so 0x80000001
    // comes out negative, while the narrower ones widen as unsigned and stay positive.
    jint of(const ZPEntryInfo& i) const {
        return wide != nullptr ? static_cast<jint>(i.*wide) : narrow != nullptr ? i.*narrow : i.nameLength;
    }
};
// A row with one pointer names a 32-bit member; a 16-bit one needs the nullptr in front to pass
// over wide. The string entryName is the 26th field and is checked separately.
const EntryField kEntryFields[] = {
    {"spaceAlloc", &ZPEntryInfo::spaceAlloc},
    {"attributes", &ZPEntryInfo::attributes},
    {"flags", nullptr, &ZPEntryInfo::flags},
    {"dataStreamSize", &ZPEntryInfo::dataStreamSize},
    {"totalStreamSize", &ZPEntryInfo::totalStreamSize},
    {"numberOfStreams", nullptr, &ZPEntryInfo::numberOfStreams},
    {"creationTime", nullptr, &ZPEntryInfo::creationTime},
    {"creationDate", nullptr, &ZPEntryInfo::creationDate},
    {"creatorID", &ZPEntryInfo::creatorId},
    {"modifyTime", nullptr, &ZPEntryInfo::modifyTime},
    {"modifyDate", nullptr, &ZPEntryInfo::modifyDate},
    {"modifierID", &ZPEntryInfo::modifierId},
    {"lastAccessDate", nullptr, &ZPEntryInfo::lastAccessDate},
    {"archiveTime", nullptr, &ZPEntryInfo::archiveTime},
    {"archiveDate", nullptr, &ZPEntryInfo::archiveDate},
    {"archiverID", &ZPEntryInfo::archiverId},
    {"inheritedRightsMask", nullptr, &ZPEntryInfo::inheritedRightsMask},
    {"dirEntNum", &ZPEntryInfo::directoryEntryNumber},
    {"DosDirNum", &ZPEntryInfo::dosDirectoryNumber},
    {"volNumber", &ZPEntryInfo::volumeNumber},
    {"EADataSize", &ZPEntryInfo::eaDataSize},
    {"EAKeyCount", &ZPEntryInfo::eaKeyCount},
    {"EAKeySize", &ZPEntryInfo::eaKeySize},
    {"NSCreator", &ZPEntryInfo::nameSpaceCreator},
    {"nameLength"},
};

// Every field a value no other field has, the 16-bit ones above 0x7FFF, the name length above
// 0x7F: a field written from another's member, or narrowed with a sign, shows.
TEST_F(EntryInfo, FillsEachOfTheTwentySixFieldsFromItsOwnMember) {
    ZPEntryInfo given{};
    // n is the number of the row, from 1 to 25: spaceAlloc in row 1 gets 0x81010101 and flags in
    // row 3 gets 0x8303. The 32-bit values have their top bit set as well, so none of them equals
    // a widened 16-bit one.
    uint32_t n = 1;
    for (const EntryField& f : kEntryFields) {
        if (f.wide != nullptr) given.*f.wide = 0x81000000u + 0x010101u * n;
        else if (f.narrow != nullptr) given.*f.narrow = static_cast<uint16_t>(0x8000u + 0x0101u * n);
        ++n;
    }
    given.nameLength = 0x85;
    // The name is filled to its full size with no terminator, so its length can come only from
    // nameLength: 0x85, or 133 characters.
    std::memset(given.entryName, 'e', sizeof given.entryName);
    // Puts this function in place of the client call. It ignores what it is asked for, so the path
    // X and the zeros passed below do not matter.
    zpsim::on(ZPGetNSEntryInfo,
              [&](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, uint8_t, uint16_t, uint32_t, ZPEntryInfo* i) {
                  *i = given;
                  return 0;
              });
    jobject record = jt::make(fstest::kEntryInfoClass);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str("X"), 0, 0, 0, 0, record), 0);
    for (const EntryField& f : kEntryFields) EXPECT_EQ(jt::intField(record, f.name), f.of(given)) << f.name;
    EXPECT_EQ(name(record), std::string(0x85, 'e'));
}

// The world's entry as the record shows it in each name space: every field what the world holds.
TEST_F(EntryInfo, FillsAllTwentySixFieldsAsSeenInEachNameSpace) {
    // Walks down from directory number 0 by DOS names, first to the folder and then to the file,
    // to get the number the entry has in DOS.
    uint32_t dos = sys().child(sys().child(0, "PROJECT~1", kDos)->number, "ANNUALRE.TXT", kDos)->number;
    const zpsim::world::FsEntry& e = *sys().entry(dos);
    // One entry is reached by its long and by its DOS path. The entry number, the name and the
    // name's length follow the name space; the other expected values are the same both times.
    for (auto [path, nameSpace] : {std::pair{kReport, kLong}, std::pair{"SYS:PROJECT~1\\ANNUALRE.TXT", kDos}}) {
        SCOPED_TRACE(path);
        jobject record = info(path, nameSpace);
        ZPEntryInfo expected{};
        expected.spaceAlloc = e.spaceAlloc;
        expected.attributes = e.attributes;
        expected.flags = e.flags;
        // The entry has a single stream, so the total equals the data stream.
        expected.dataStreamSize = expected.totalStreamSize = e.dataSize;
        expected.numberOfStreams = 1;
        expected.creationTime = e.creationTime;
        expected.creationDate = e.creationDate;
        expected.creatorId = e.creatorId;
        expected.modifyTime = e.modifyTime;
        expected.modifyDate = e.modifyDate;
        expected.modifierId = e.modifierId;
        expected.lastAccessDate = e.lastAccessDate;
        expected.archiveTime = e.archiveTime;
        expected.archiveDate = e.archiveDate;
        expected.archiverId = e.archiverId;
        expected.inheritedRightsMask = e.inheritedRightsMask;
        // This number depends on the name space, while dosDirectoryNumber below is the DOS one in
        // both records.
        expected.directoryEntryNumber = e.numberIn(static_cast<uint8_t>(nameSpace));
        expected.dosDirectoryNumber = dos;
        expected.volumeNumber = sys().number;
        expected.eaDataSize = expected.eaKeyCount = expected.eaKeySize = 0;
        expected.nameSpaceCreator = e.creatorNameSpace;
        // 22 for the long name and 12 for ANNUALRE.TXT.
        expected.nameLength = static_cast<uint8_t>(e.name(static_cast<uint8_t>(nameSpace)).size());
        for (const EntryField& f : kEntryFields) EXPECT_EQ(jt::intField(record, f.name), f.of(expected)) << f.name;
        EXPECT_EQ(name(record), e.name(static_cast<uint8_t>(nameSpace)));
    }
    // The world's own values, each apart from the others that could trade places with it.
    EXPECT_EQ(e.longName, "Annual Report 2025.txt");
    EXPECT_EQ(e.dataSize, 48213u);
    EXPECT_EQ(e.spaceAlloc, 49152u);
    EXPECT_EQ(e.creatorNameSpace, kLong);
    // A set drops duplicates, so a size of 4 means that no two of the four dates agree. If
    // creation and modify date were equal, a swap of their two fields would pass the comparison
    // above.
    std::set<uint32_t> dates{e.creationDate, e.modifyDate, e.lastAccessDate, e.archiveDate};
    std::set<uint32_t> times{e.creationTime, e.modifyTime, e.archiveTime};
    EXPECT_EQ(dates.size(), 4u);
    EXPECT_EQ(times.size(), 3u);
    EXPECT_NE(e.creatorId, e.modifierId);
    // Masked with 0x10 because the entry may have other attributes set beside it.
    EXPECT_EQ(jt::intField(info("SYS:PUBLIC", kDos), "attributes") & 0x10, 0x10) << "a directory";
}

// A folder's members each have their own dates, times and users.
TEST_F(EntryInfo, MembersOfAFolderEachHaveTheirOwnDatesTimesAndUsers) {
    uint32_t docs = sys().child(0, "PROJECT~1", kDos)->number;
    const zpsim::world::FsEntry& a = sys().add(docs, "first.txt", false);
    // Only the number is kept across the second add, and the entry is looked up again after it, so
    // the test does not rely on the reference a staying valid.
    const uint32_t aNumber = a.number;
    const zpsim::world::FsEntry& b = sys().add(docs, "second.txt", false);
    const zpsim::world::FsEntry& first = *sys().entry(aNumber);
    for (auto [what, x, y] : {std::tuple{"creation date", first.creationDate, b.creationDate},
                              std::tuple{"modify date", first.modifyDate, b.modifyDate},
                              std::tuple{"access date", first.lastAccessDate, b.lastAccessDate},
                              std::tuple{"archive date", first.archiveDate, b.archiveDate},
                              std::tuple{"creation time", first.creationTime, b.creationTime},
                              std::tuple{"modify time", first.modifyTime, b.modifyTime},
                              std::tuple{"archive time", first.archiveTime, b.archiveTime}})
        EXPECT_NE(x, y) << what;
    EXPECT_NE(first.creatorId, b.creatorId);
    EXPECT_NE(first.modifierId, b.modifierId);
    // The dates and users must also arrive in Java through the client call, so the second file is
    // read back as a record.
    jobject record = info("SYS:Project Documents\\second.txt", kLong);
    EXPECT_EQ(jt::intField(record, "creationDate"), b.creationDate);
    EXPECT_EQ(jt::intField(record, "modifierID"), static_cast<jint>(b.modifierId));
}

TEST_F(EntryInfo, WidensEachMemberByItsOwnWidth) {
    zpsim::on(ZPGetNSEntryInfo,
              [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, uint8_t, uint16_t, uint32_t, ZPEntryInfo* i) {
                  i->creatorId = 0x80000001u;  // 32 bits: bit for bit
                  i->modifyDate = 0xFFFF;      // 16 bits: zero-extended
                  i->flags = 0x8001;
                  i->nameLength = 200;  // 8 bits
                  // The 55 letters behind the first 200 must not reach Java.
                  std::memset(i->entryName, 'n', 255);
                  return 0;
              });
    jobject record = jt::make(fstest::kEntryInfoClass);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str("X"), 0, 0, 0, 0, record), 0);
    EXPECT_EQ(jt::intField(record, "creatorID"), static_cast<jint>(0x80000001u));
    // Widened with a sign, 0xFFFF would come out as -1.
    EXPECT_EQ(jt::intField(record, "modifyDate"), 0xFFFF);
    EXPECT_EQ(jt::intField(record, "flags"), 0x8001);
    EXPECT_EQ(jt::intField(record, "nameLength"), 200);
    EXPECT_EQ(name(record), std::string(200, 'n')) << "the first nameLength bytes only";
}

TEST_F(EntryInfo, AFailedCallWritesNothingAndAnUnmadeNameLeavesTheOtherFieldsSet) {
    // A new record starts with zeros and nulls, and that is what the failed call must leave in it.
    jobject record = jt::make(fstest::kEntryInfoClass);
    EXPECT_EQ(
        jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str("SYS:NONE"), 0, 0, kSearchAll, kInfoAll, record),
        ZP_ERR_NO_SUCH_ENTRY);
    EXPECT_EQ(jt::intField(record, "volNumber"), 0);
    EXPECT_EQ(jt::objectField(record, "entryName", "Ljava/lang/String;"), nullptr);

    jt::JniHooks hooks;
    // From here on no new Java string can be made. The numbers are stored without waiting for the
    // name, so dataStreamSize arrives while entryName stays null.
    hooks.failNewString();
    jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str("SYS:PUBLIC\\README.TXT"), 0, 0, kSearchAll, kInfoAll,
                   record);
    EXPECT_EQ(thrown(), "java.lang.OutOfMemoryError");
    EXPECT_EQ(jt::intField(record, "dataStreamSize"), 1200);
    EXPECT_EQ(jt::objectField(record, "entryName", "Ljava/lang/String;"), nullptr);
    // The characters taken from the path string are given back on the way out with an exception
    // too.
    EXPECT_EQ(hooks.counts().stringCharsReleased, hooks.counts().stringCharsTaken);
}

TEST_F(EntryInfo, ARecordWithoutTheFieldsStopsWithNoSuchFieldError) {
    // java.lang.Object has none of the fields looked up, and a failed JNI field lookup raises this
    // error itself.
    jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str("SYS:PUBLIC"), 0, 0, kSearchAll, kInfoAll,
                   jt::make("java/lang/Object"));
    EXPECT_EQ(thrown(), "java.lang.NoSuchFieldError");
}

class EntryScan : public fstest::FsTest {
protected:
    // Makes one step of a scan. The three arrays are read and written: search starts at -1, and
    // passing the same arrays again goes on behind the entry found last. The path with its pattern
    // is given on each step as well.
    jint step(jint dirHandle, const char* path, jintArray vol, jintArray dir, jintArray search, jobject record) {
        return jt::call<jint>(jt::kCal, "ZPScanNSEntryInfo", conn, dirHandle, kLong, kSearchAll, vol, dir, search,
                              jt::str(path), kInfoAll, record);
    }
};

TEST_F(EntryScan, WalksADirectoryWithAWildcardToItsEndWithOneTemporaryHandle) {
    // The two -7 values show that the first step does not depend on a volume or directory from the
    // caller: it finds both from the path and writes them back.
    jintArray vol = jt::intArray({-7}), dir = jt::intArray({-7}), search = jt::intArray({-1});
    std::vector<std::string> names;
    jobject record = jt::make(fstest::kEntryInfoClass);
    jint rc = 0;
    // The size check ends the loop should a scan never report its end. The expected walk stores 2
    // names and stops at the third step, whose code stays in rc.
    while ((rc = step(0, "SYS:Project Documents\\*", vol, dir, search, record)) == 0 && names.size() < 10)
        names.push_back(name(record));
    EXPECT_EQ(rc, ZP_ERR_NO_MORE_ENTRIES);
    EXPECT_EQ(names, (std::vector<std::string>{"Annual Report 2025.txt", "Notes"}));
    EXPECT_EQ(zpsim::callCount(ZPAllocTempNSDirHandle), 1u) << "only the first call asks for a handle";
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 1u);
    EXPECT_EQ(temporaryHandles(), 0u);
    EXPECT_EQ(zpsim::lastCall(ZPScanNSEntryInfo).i(1), 0) << "later calls use the Java handle";
    EXPECT_EQ(zpsim::lastCall(ZPScanNSEntryInfo).s(5), "*") << "the pattern alone";
    EXPECT_EQ(first(vol), 0);
    // After the scan dir holds the number of the folder that was scanned, while search holds the
    // number of the entry found last.
    EXPECT_EQ(first(dir), static_cast<jint>(sys().child(0, "PROJECT~1", kDos)->number));
    EXPECT_EQ(first(search), static_cast<jint>(sys().child(first(dir), "NOTES", kDos)->number))
        << "the end of the scan leaves the last sequence";
}

TEST_F(EntryScan, EachStepFillsTheRecordAndMatchesThePattern) {
    jintArray vol = jt::intArray({0}), dir = jt::intArray({0}), search = jt::intArray({-1});
    jobject record = jt::make(fstest::kEntryInfoClass);
    // A slash separates as well as a backslash does, and *.TXT matches a long name ending in .txt.
    // Notes does not match, so the second step is already the end.
    ASSERT_EQ(step(0, "SYS:Project Documents/*.TXT", vol, dir, search, record), 0);
    EXPECT_EQ(name(record), "Annual Report 2025.txt");
    EXPECT_EQ(step(0, "SYS:Project Documents/*.TXT", vol, dir, search, record), ZP_ERR_NO_MORE_ENTRIES);
}

TEST_F(EntryScan, AContinuedScanGoesOnThroughTheJavaHandleWhichMustStillBeHeld) {
    jintArray held = jt::intArray({-1});
    // The handle stands for SYS: itself, which is why the paths passed with it below have no
    // volume in front.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:"), kLong, 255, held), 0);
    const jint handle = first(held);
    jintArray vol = jt::intArray({0}), dir = jt::intArray({0}), search = jt::intArray({-1});
    jobject record = jt::make(fstest::kEntryInfoClass);
    ASSERT_EQ(step(handle, "Project Documents\\*", vol, dir, search, record), 0);
    EXPECT_EQ(name(record), "Annual Report 2025.txt");
    EXPECT_NE(zpsim::lastCall(ZPScanNSEntryInfo).i(1), handle) << "the first call scans through its own handle";
    // Kept to compare with after the refused step, which must not move the sequence.
    const jint afterFirst = first(search);

    EXPECT_EQ(step(handle + 40, "Project Documents\\*", vol, dir, search, record), ZP_ERR_BAD_DIR_HANDLE)
        << "a continued call through a handle the connection never held";
    EXPECT_EQ(first(search), afterFirst);
    // The same step with the right handle finds Notes, so the refused one skipped nothing.
    ASSERT_EQ(step(handle, "Project Documents\\*", vol, dir, search, record), 0);
    EXPECT_EQ(name(record), "Notes");
    EXPECT_EQ(zpsim::lastCall(ZPScanNSEntryInfo).i(1), handle);
    const jint afterSecond = first(search);

    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPDeallocateDirectoryHandle", conn, handle), 0);
    EXPECT_EQ(step(handle, "Project Documents\\*", vol, dir, search, record), ZP_ERR_BAD_DIR_HANDLE)
        << "the handle was given back";
    EXPECT_EQ(first(search), afterSecond) << "a failed step keeps the sequence";
    // Notes was the last entry, so this step ends the scan. The code shows that handle 0 was
    // accepted, unlike the handle given back before it.
    EXPECT_EQ(step(0, "SYS:Project Documents\\*", vol, dir, search, record), ZP_ERR_NO_MORE_ENTRIES)
        << "handle 0: the sequence alone";
    // The test's own handle is already released, so 0 means that the one made by the first step is
    // gone too.
    EXPECT_EQ(temporaryHandles(), 0u);
}

TEST_F(EntryScan, APathWithoutSeparatorFailsOnEveryCall) {
    // -1 begins a scan and 5 goes on with one. In both cases the path cannot be split into a
    // folder and a pattern, so the step fails before it calls the client.
    for (jint start : {-1, 5}) {
        jintArray search = jt::intArray({start});
        EXPECT_EQ(step(0, "*", jt::intArray({0}), jt::intArray({0}), search, jt::make(fstest::kEntryInfoClass)),
                  kPathNotSplittable)
            << start;
        EXPECT_EQ(first(search), start);
    }
    EXPECT_EQ(zpsim::callCount(ZPScanNSEntryInfo), 0u);
    EXPECT_EQ(zpsim::callCount(ZPAllocTempNSDirHandle), 0u);
}

TEST_F(EntryScan, TheTemporaryHandleIsReleasedWhenTheScanFailsAndItsReleaseCodeCountsOnlyAfterSuccess) {
    // These start values must be found again after the failure: a step that fails writes none of
    // the three arrays back.
    jintArray vol = jt::intArray({3}), dir = jt::intArray({4}), search = jt::intArray({-1});
    zpsim::returns(ZPScanNSEntryInfo, ZP_ERR_ACCESS_DENIED);
    // Both client calls fail here, with different codes, to show which one comes back: the scan's,
    // although the release runs after it.
    zpsim::returns(ZPDeallocateDirectoryHandle, ZP_ERR_BAD_DIR_HANDLE);
    EXPECT_EQ(step(0, "SYS:PUBLIC\\*", vol, dir, search, jt::make(fstest::kEntryInfoClass)), ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 1u);
    EXPECT_EQ(jt::intsOf(vol), std::vector<jint>{3});
    EXPECT_EQ(jt::intsOf(dir), std::vector<jint>{4});
    EXPECT_EQ(jt::intsOf(search), std::vector<jint>{-1}) << "a failed step keeps the old sequence";

    // The second half needs a scan that succeeds, so the world is reset and the fixture is set up
    // again before the release alone is made to fail.
    zpsim::reset();
    SetUp();
    zpsim::returns(ZPDeallocateDirectoryHandle, ZP_ERR_BAD_DIR_HANDLE);
    jobject record = jt::make(fstest::kEntryInfoClass);
    // The entry was found, but the step returns the code of the failed release and leaves the
    // record unfilled, so a caller must not expect a name here.
    EXPECT_EQ(step(0, "SYS:PUBLIC\\*", vol, dir, search, record), ZP_ERR_BAD_DIR_HANDLE);
    EXPECT_EQ(jt::objectField(record, "entryName", "Ljava/lang/String;"), nullptr);
}

TEST_F(EntryScan, ShortOrNullSequenceArraysAreRefusedBeforeTheScan) {
    // Each of the two calls has one unusable array among good ones. The results are dropped, since
    // they mean nothing while an exception is pending.
    step(0, "SYS:PUBLIC\\*", jt::intArray({}), jt::intArray({0}), jt::intArray({-1}),
         jt::make(fstest::kEntryInfoClass));
    EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException");
    step(0, "SYS:PUBLIC\\*", jt::intArray({0}), nullptr, jt::intArray({-1}), jt::make(fstest::kEntryInfoClass));
    EXPECT_EQ(thrown(), "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPScanNSEntryInfo), 0u);
    // Whether or not a handle was made before the refusal, none may be left behind.
    EXPECT_EQ(temporaryHandles(), 0u);
}

// A record the step could not fill is refused before the step moves the sequence, so the next
// step with a usable record finds the same entry.
TEST_F(EntryScan, ARecordThatCannotBeFilledIsRefusedBeforeTheSequenceMoves) {
    struct Case {
        const char* what;
        jobject record;
        const char* exception;
    } cases[] = {
        {"a record without the fields", jt::make("java/lang/Object"), "java.lang.NoSuchFieldError"},
        {"no record", nullptr, "java.lang.NullPointerException"},
    };
    for (const Case& c : cases) {
        // Clears the recorded calls, so that the 0 scans expected below are those of this case and
        // not a sum over both.
        zpsim::clearCalls();
        jintArray vol = jt::intArray({0}), dir = jt::intArray({0}), search = jt::intArray({-1});
        step(0, "SYS:Project Documents\\*", vol, dir, search, c.record);
        // The exception is taken here, before the case goes on to make more Java calls.
        EXPECT_EQ(thrown(), c.exception) << c.what;
        EXPECT_EQ(zpsim::callCount(ZPScanNSEntryInfo), 0u) << c.what;
        EXPECT_EQ(jt::intsOf(search), std::vector<jint>{-1}) << c.what;
        EXPECT_EQ(temporaryHandles(), 0u) << c.what;
        jobject record = jt::make(fstest::kEntryInfoClass);
        ASSERT_EQ(step(0, "SYS:Project Documents\\*", vol, dir, search, record), 0) << c.what;
        EXPECT_EQ(name(record), "Annual Report 2025.txt") << c.what << ": the first entry is not skipped";
    }
}

class EntryChange : public fstest::FsTest {
protected:
    // Fixes the open mode, the search attributes and the rights of 0x1FF, so a test varies only
    // the path, name space and attributes. The file handle comes back in the last array, which
    // keeps its value when the call fails.
    jint create(const char* path, jint nameSpace, jint createAttributes, jintArray handle) {
        return jt::call<jint>(jt::kCal, "ZPOpenCreateNSEntry", conn, 0, jt::str(path), nameSpace, ZP_OPEN_CREATE,
                              kSearchAll, createAttributes, 0x1FF, handle);
    }
};

TEST_F(EntryChange, OpenCreateFillsTheRecordAndGivesAFileHandle) {
    jintArray handle = jt::intArray({-1});
    ASSERT_EQ(create("SYS:PUBLIC\\Release Notes.txt", kLong, 0x20, handle), 0);
    // Reads argument 4 of the recorded call back as the client's struct, which checks what the
    // native built from the separate ints it was given.
    auto sent = zpsim::lastCall(ZPOpenCreateNSEntry).as<ZPOpenCreateInfo>(4);
    EXPECT_EQ(sent.openCreateMode, ZP_OPEN_CREATE);
    EXPECT_EQ(sent.searchAttributes, kSearchAll);
    EXPECT_EQ(sent.reserved, 0u);
    EXPECT_EQ(sent.createAttributes, 0x20u);
    EXPECT_EQ(sent.accessRights, 0x1FF);
    EXPECT_GT(first(handle), 0);
    // The DOS name takes the first eight letters without the space, and the new entry can be found
    // under it at once.
    EXPECT_EQ(name(info("SYS:PUBLIC\\RELEASEN.TXT", kDos)), "RELEASEN.TXT");

    jintArray again = jt::intArray({-1});
    // The entry exists since the first call, so creating it again is refused and the array keeps
    // its -1.
    EXPECT_EQ(create("SYS:PUBLIC\\Release Notes.txt", kLong, 0, again), ZP_ERR_ENTRY_EXISTS);
    EXPECT_EQ(first(again), -1);
    // Opening, unlike creating, accepts the existing entry. The first handle has not been closed,
    // so this one must be a different number, and the test expects a higher one.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPOpenNSEntry", conn, 0, kLong, 0, jt::str("SYS:PUBLIC\\Release Notes.txt"),
                             ZP_OPEN_EXISTING, kSearchAll, 0, 1, again),
              0);
    EXPECT_GT(first(again), first(handle));
    EXPECT_EQ(zpsim::lastCall(ZPOpenNSEntry).i(3), 0) << "data stream";
}

TEST_F(EntryChange, DeleteRemovesEmptyEntriesOnly) {
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeleteNSEntry", conn, 0, jt::str("SYS:Project Documents\\Notes"), kLong,
                             kSearchAll),
              ZP_ERR_DIRECTORY_NOT_EMPTY);
    // The file is deleted by its DOS path, which empties the folder in the long name space too, so
    // the call that failed above now succeeds.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeleteNSEntry", conn, 0, jt::str("SYS:PROJECT~1\\NOTES\\TODOLIST.TXT"), kDos,
                             kSearchAll),
              0);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeleteNSEntry", conn, 0, jt::str("SYS:Project Documents\\Notes"), kLong,
                             kSearchAll),
              0);
    // The folder was deleted by its long name and is gone under its DOS name as well.
    EXPECT_EQ(sys().child(sys().child(0, "PROJECT~1", kDos)->number, "NOTES", kDos), nullptr);
}

TEST_F(EntryChange, RenameThroughHandleZeroPassesTheFlagsAndReleasesItsHandle) {
    // The false here gives the 0x10 checked below and the true at the end gives the 3. The second
    // rename passes both the other way round and expects 0x800 and 4.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPNSRename", conn, 0, kLong, jt::str("SYS:Project Documents\\Notes"), false,
                             jt::str("Meeting Notes"), true),
              0);
    auto call = zpsim::lastCall(ZPNSRename);
    // With handle 0 the native splits the path: the folder gets a temporary handle, and the name
    // alone goes to the client.
    EXPECT_EQ(call.s(3), "Notes");
    EXPECT_EQ(call.i(4), 0x10) << "a directory";
    EXPECT_EQ(call.i(6), 3) << "convert";
    EXPECT_EQ(temporaryHandles(), 0u);
    EXPECT_EQ(name(info("SYS:Project Documents\\Meeting Notes", kLong)), "Meeting Notes");
    EXPECT_EQ(name(info("SYS:PROJECT~1\\MEETINGN", kDos)), "MEETINGN") << "the DOS name follows";

    jintArray h = jt::intArray({0});
    ASSERT_EQ(
        jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:Project Documents"), kLong, 255, h),
        0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPNSRename", conn, first(h), kLong, jt::str("Annual Report 2025.txt"), true,
                             jt::str("Report.txt"), false),
              0);
    call = zpsim::lastCall(ZPNSRename);
    EXPECT_EQ(call.i(1), first(h)) << "a Java handle is used as given";
    EXPECT_EQ(call.i(4), 0x800);
    EXPECT_EQ(call.i(6), 4);
    // One was made by the first rename and one by the test itself, so the second rename made none.
    EXPECT_EQ(zpsim::callCount(ZPAllocTempNSDirHandle), 2u);
    // The long name is now Report.txt, but without conversion the DOS name still comes from the
    // old one.
    EXPECT_EQ(name(info("SYS:PROJECT~1\\ANNUALRE.TXT", kDos)), "ANNUALRE.TXT") << "kept";
}

TEST_F(EntryChange, RenameWithHandleZeroAndABareNameIsRefusedUncalled) {
    // Without a handle the folder has to come from the path, and a bare name has none.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPNSRename", conn, 0, kLong, jt::str("Notes"), false, jt::str("X"), true),
              kPathNotSplittable);
    EXPECT_EQ(zpsim::callCount(ZPNSRename), 0u);
}

class NameSpaces : public fstest::FsTest {};

TEST_F(NameSpaces, TheLoadedListIsANewIntArrayOfTheNumbers) {
    jobjectArray out = jt::objects(1, "[I");
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSLoadedList", conn, 0, out), 0);
    // The native offers the client room for 30 numbers.
    EXPECT_EQ(zpsim::lastCall(ZPGetNSLoadedList).i(2), 30);
    EXPECT_EQ(jt::intsOf(static_cast<jintArray>(jt::env()->GetObjectArrayElement(out, 0))),
              (std::vector<jint>{0, 1, 2, 4}));
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSLoadedList", conn, 1, out), 0);
    // Volume 1 has DOS alone. The outer array is the one from the call above, so the shorter list
    // shows that its element was replaced by a new array and not filled in place.
    EXPECT_EQ(jt::intsOf(static_cast<jintArray>(jt::env()->GetObjectArrayElement(out, 0))), (std::vector<jint>{0}));
    zpsim::on(ZPGetNSLoadedList, [](ZPCONN, uint32_t, uint32_t, uint8_t* list, uint8_t* count) {
        // A number is put into the list, but the count says 0. The count decides, and Java gets an
        // empty array rather than null or a 200.
        list[0] = 200;
        *count = 0;
        return 0;
    });
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSLoadedList", conn, 1, out), 0);
    EXPECT_TRUE(jt::intsOf(static_cast<jintArray>(jt::env()->GetObjectArrayElement(out, 0))).empty());
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSLoadedList", conn, 9, out), ZP_ERR_NO_SUCH_VOLUME);
    // -1 comes back for the live connection and for a connection of -5 alike.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSInfo", conn, 0, 0), -1);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSInfo", -5, 7, 9), -1);
}

// Name spaces of 128 and more zero-extended; a count at the list's 30, and one past it, give the
// 30 the list holds; the volume number reaches the client whole.
TEST_F(NameSpaces, TheLoadedListHoldsNameSpacesAbove127AndAtMostItsThirty) {
    // count is what the client reports and listed is what Java should get, the smaller of count
    // and 30.
    struct Case {
        uint8_t count;
        size_t listed;
    };
    for (Case c : {Case{4, 4}, Case{29, 29}, Case{30, 30}, Case{31, 30}, Case{255, 30}}) {
        SCOPED_TRACE(int(c.count));
        zpsim::on(ZPGetNSLoadedList, [c](ZPCONN, uint32_t, uint32_t size, uint8_t* list, uint8_t* count) {
            // Fills each slot it is offered, from 0x80 in the first to 0xF4 in the thirtieth. No
            // two are equal, and each would turn negative if it were widened with a sign.
            for (uint32_t i = 0; i < size; ++i) list[i] = static_cast<uint8_t>(0x80 + 4 * i);
            *count = c.count;
            return 0;
        });
        jobjectArray out = jt::objects(1, "[I");
        // Cut to 8 bits, a volume number of 0x1FF would reach the client as 0xFF.
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSLoadedList", conn, 0x1FF, out), 0);
        EXPECT_EQ(zpsim::lastCall(ZPGetNSLoadedList).i(1), 0x1FF);
        std::vector<jint> expected;
        // For a client count of 31 or 255 this still stops at 30, since nothing behind the last
        // slot may be read.
        for (size_t i = 0; i < c.listed; ++i) expected.push_back(static_cast<uint8_t>(0x80 + 4 * i));
        EXPECT_EQ(jt::intsOf(static_cast<jintArray>(jt::env()->GetObjectArrayElement(out, 0))), expected);
    }
}

TEST_F(NameSpaces, AnEntryIsSeenInEachNameSpaceOfItsVolumeWithItsNumberThere) {
    // The table builds on this DOS number: in this world the entry is dos + 0x20000 in name space
    // 1 and dos + 0x30000 in name space 2.
    const uint32_t dos = sys().child(sys().child(0, "PROJECT~1", kDos)->number, "ANNUALRE.TXT", kDos)->number;
    struct Case {
        // The path is read in the source name space, while the record describes the entry as it is
        // in the destination. So a long path with DOS as destination gives ANNUALRE.TXT.
        jint source, destination;
        const char* path;
        const char* name;
        uint32_t number;
    } cases[] = {
        {1, 2, kReport, "Annual Report 2025.txt", dos + 0x30000},
        {2, 1, kReport, "Annual Report 2025.txt", dos + 0x20000},
        {kLong, 1, kReport, "Annual Report 2025.txt", dos + 0x20000},
        {2, kDos, kReport, "ANNUALRE.TXT", dos},
        {kDos, 2, "SYS:PROJECT~1\\ANNUALRE.TXT", "Annual Report 2025.txt", dos + 0x30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.destination));
        jobject record = jt::make(fstest::kEntryInfoClass);
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str(c.path), c.source, c.destination,
                                 kSearchAll, kInfoAll, record),
                  0);
        EXPECT_EQ(name(record), c.name);
        EXPECT_EQ(jt::intField(record, "dirEntNum"), static_cast<jint>(c.number));
        // The DOS number is the same whichever destination was asked for.
        EXPECT_EQ(jt::intField(record, "DosDirNum"), static_cast<jint>(dos));
    }
    // Name space 3 is loaded nowhere, and DATA has DOS only.
    for (auto [path, ns] : {std::pair{kReport, 3}, std::pair{"DATA:SHARED", 1}}) {
        // Source and destination are the same here, so the missing name space is the one asked for
        // on both sides.
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", conn, 0, jt::str(path), ns, ns, kSearchAll, kInfoAll,
                                 jt::make(fstest::kEntryInfoClass)),
                  ZP_ERR_NAME_SPACE_NOT_LOADED)
            << path;
    }
}

TEST_F(NameSpaces, InformationIsKeptPerNameSpaceAndReadBackWhereItWasWritten) {
    // One field (mask bit 1: bytes 8 to 15) written in name space 1 and in 2, each with its own bytes.
    auto data = [](uint8_t fill) {
        // The bytes outside the field are zero, so the comparison after the read covers the whole
        // array and not only the eight bytes written.
        std::vector<uint8_t> d(256, 0);
        std::fill(d.begin() + 8, d.begin() + 16, fill);
        return d;
    };
    for (auto [ns, fill] : {std::pair{1, uint8_t{0x11}}, std::pair{2, uint8_t{0x22}}}) {
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteNSInfo", conn, 0, jt::str(kReport), kLong, ns, 2,
                                 jt::byteArray(data(fill))),
                  0)
            << ns;
    }
    // Both writes are done before the first read, so a store shared by the name spaces would give
    // 0x22 for name space 1. The long name space was not written and must read as zeros.
    for (auto [ns, fill] : {std::pair{1, uint8_t{0x11}}, std::pair{2, uint8_t{0x22}}, std::pair{kLong, uint8_t{0}}}) {
        // The 0x5A in each byte must be gone after the read, outside the field as well.
        jbyteArray out = jt::byteArray(std::vector<uint8_t>(256, 0x5A));
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPReadNSInfo", conn, 0, jt::str(kReport), 2, ns, 2, out), 0) << ns;
        EXPECT_EQ(jt::bytesOf(out), data(fill)) << ns;
    }
}

TEST_F(NameSpaces, DataArraysShorterThanTheClientMayMoveAreRefusedUncalled) {
    // 255 bytes is one short of a full array. The result is not looked at, because an exception is
    // pending after the call.
    jt::call<jint>(jt::kCal, "ZPReadNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kDos, 1,
                   jt::byteArray(std::vector<uint8_t>(255)));
    EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException");
    // This time the state array is the short one, with 15 bytes for 16, while the data array has
    // its full 256.
    jt::call<jint>(jt::kCal, "ZPReadExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kDos, 1,
                   jt::byteArray(std::vector<uint8_t>(15)), jt::intArray({0}),
                   jt::byteArray(std::vector<uint8_t>(256)));
    EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException");
    struct Case {
        // The data array has 10 bytes: 11 from 0 and 10 from 1 both end at 11, one past it. The
        // last two pairs have a negative offset and a negative length, which a check of the end
        // alone would let through.
        jint length, offset;
    } beyond[] = {{11, 0}, {10, 1}, {1, -1}, {-1, 0}};
    for (auto c : beyond) {
        jt::call<jint>(jt::kCal, "ZPWriteExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kDos, 1,
                       jt::byteArray(std::vector<uint8_t>(16)), jt::intArray({c.length}),
                       jt::byteArray(std::vector<uint8_t>(10)), c.offset);
        EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException");
    }
    // The counts are unsigned, so a sum of 0 means that none of the three was called.
    EXPECT_EQ(zpsim::callCount(ZPReadNSInfo) + zpsim::callCount(ZPReadExtendedNSInfo) +
                  zpsim::callCount(ZPWriteExtendedNSInfo),
              0u);
}

TEST_F(NameSpaces, ExtendedDataGoesInPiecesFromAnOffsetAndComesBackWithItsState) {
    std::vector<uint8_t> data(300);
    // Each byte up to 255 holds its own index, so the piece from 100 to 139 can be recognised when
    // it comes back.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    jbyteArray state = jt::byteArray(std::vector<uint8_t>(16, 0));
    jintArray length = jt::intArray({40});
    // Sends 40 of the 300 bytes, beginning at offset 100 of the Java array. The offset applies to
    // that array only; the state of zeros makes the stored data begin at 0.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kLong, 0x8, state,
                             length, jt::byteArray(data), 100),
              0);
    auto sent = zpsim::lastCall(ZPWriteExtendedNSInfo).as<ZPNSInfo>(2);
    EXPECT_EQ(sent.extendedMask, 8u);
    EXPECT_EQ(sent.extendedDataLength, 40u);
    EXPECT_EQ(first(length), 40);
    EXPECT_EQ(jt::bytesOf(state)[0], 40) << "the world's position came back";

    // A new state of zeros reads from the start. The state of the write already stands at 40,
    // behind the data.
    jbyteArray readState = jt::byteArray(std::vector<uint8_t>(16, 0));
    jintArray got = jt::intArray({-1});
    jbyteArray back = jt::byteArray(std::vector<uint8_t>(256, 0xEE));
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPReadExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kLong, 0x8,
                             readState, got, back),
              0);
    EXPECT_EQ(first(got), 40);
    auto bytes = jt::bytesOf(back);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40),
              std::vector<uint8_t>(data.begin() + 100, data.begin() + 140));
    EXPECT_EQ(jt::bytesOf(readState)[0], 40);
    // The index passed to the client refers to the folder by its DOS number.
    auto index = zpsim::lastCall(ZPReadExtendedNSInfo).as<ZPEntryIndex>(1);
    EXPECT_EQ(index.firstDirectoryNumber, sys().child(0, "PUBLIC", kDos)->number) << "no exchange for extended reads";
}

// The world keeps 1024 bytes of extended data: a write takes what room is left and the length
// written comes back; the native hands it to Java with the moved state.
TEST_F(NameSpaces, AWriteTakesTheRoomLeftAndGivesBackTheLengthWritten) {
    // Writes n bytes with the state set to position, and gives back the code and the position the
    // state holds afterwards. The position is the first four bytes of the state in the machine's
    // own byte order, hence the memcpy both ways.
    auto write = [&](uint32_t position, jint n, jintArray length) {
        std::vector<uint8_t> state(16, 0);
        std::memcpy(state.data(), &position, sizeof position);
        jbyteArray s = jt::byteArray(state);
        jint rc = jt::call<jint>(jt::kCal, "ZPWriteExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kLong, 0x8, s,
                                 length, jt::byteArray(std::vector<uint8_t>(static_cast<size_t>(n), 0x5A)), 0);
        uint32_t moved;
        std::memcpy(&moved, jt::bytesOf(s).data(), sizeof moved);
        return std::pair{rc, moved};
    };
    // Four writes, at 0, 250, 500 and 750, fill 1000 of the 1024 bytes and leave room for 24.
    for (uint32_t p = 0; p < 1000; p += 250) ASSERT_EQ(write(p, 250, jt::intArray({250})).first, 0) << p;
    struct Case {
        jint asked, written;
    };
    for (Case c : {Case{23, 23}, Case{24, 24}, Case{25, 24}, Case{256, 24}}) {
        SCOPED_TRACE(c.asked);
        jintArray length = jt::intArray({c.asked});
        // Each case starts at 1000 again and so has room for 24 bytes, whatever the case before it
        // stored there. With 25 asked for, 24 are written, the code is still 0 and the position
        // moves to 1024. A caller must therefore look at the length to see what was taken.
        auto [rc, moved] = write(1000, c.asked, length);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(first(length), c.written);
        EXPECT_EQ(moved, 1000u + static_cast<uint32_t>(c.written));
    }
    // At position 1024 there is no room at all. That is an error and not a successful write of 0
    // bytes, and the 1 asked for stays in the array.
    jintArray length = jt::intArray({1});
    EXPECT_EQ(write(1024, 1, length).first, ZP_ERR_NS_DATA_TOO_LONG) << "a full store";
    EXPECT_EQ(first(length), 1) << "a failed write gives nothing back";
    // The store is full to its last byte and no larger, after the request for 256 bytes too.
    EXPECT_EQ(sys().child(0, "PUBLIC", kDos)->nsExtended.at(kLong).size(), 1024u);
}

// A read of extended data moves the state on: a length array it could not fill is refused
// before the read, and the piece it would have lost comes with the next read.
TEST_F(NameSpaces, AnExtendedReadWithNowhereForItsLengthKeepsItsState) {
    std::vector<uint8_t> data(40);
    // The values run from 0x80 to 0xA7, so they differ from each other and from the 0xEE that
    // fills a new read array.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0x80 + i);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kLong, 0x8,
                             jt::byteArray(std::vector<uint8_t>(16, 0)), jt::intArray({40}), jt::byteArray(data), 0),
              0);
    // Reads from the state into a new data array, which it gives.
    auto read = [&](jintArray length, jbyteArray state, jint expected) {
        jbyteArray back = jt::byteArray(std::vector<uint8_t>(256, 0xEE));
        jint rc = jt::call<jint>(jt::kCal, "ZPReadExtendedNSInfo", conn, 0, jt::str("SYS:PUBLIC"), kDos, kLong, 0x8,
                                 state, length, back);
        EXPECT_EQ(rc, expected);
        return back;
    };
    struct Case {
        const char* what;
        jintArray length;
        const char* exception;
    } cases[] = {
        {"no length array", nullptr, "java.lang.NullPointerException"},
        {"an empty length array", jt::intArray({}), "java.lang.ArrayIndexOutOfBoundsException"},
    };
    for (const Case& c : cases) {
        zpsim::clearCalls();
        jbyteArray state = jt::byteArray(std::vector<uint8_t>(16, 0));
        // The result is 0 although the call throws, so only the exception tells that nothing was
        // read.
        read(c.length, state, 0);
        EXPECT_EQ(thrown(), c.exception) << c.what;
        EXPECT_EQ(zpsim::callCount(ZPReadExtendedNSInfo), 0u) << c.what;
        EXPECT_EQ(jt::bytesOf(state), std::vector<uint8_t>(16, 0)) << c.what << ": the state is where it was";
        jintArray got = jt::intArray({-1});
        // Reads with the very state the refused call was given. All 40 bytes arrive, so the
        // refusal used up none of them.
        jbyteArray back = read(got, state, 0);
        EXPECT_EQ(first(got), 40) << c.what;
        auto bytes = jt::bytesOf(back);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), data) << c.what;
    }
}

TEST_F(NameSpaces, SetDosInfoLaysOutTheRecordDatesBeforeTimes) {
    jobject dos = jt::make(fstest::kDosInfoClass);
    setInt(dos, "attributes", 0x21);
    setInt(dos, "creationDate", 0x12345);
    setInt(dos, "creationTime", 0x0777);
    setInt(dos, "modifierID", 9);
    // One Java int carries both halves of the mask: the low 16 bits, 0x00CD, and the high 16 bits,
    // 0x00AB, go into separate members.
    setInt(dos, "inheritedRightsMask", 0x00AB00CD);
    setInt(dos, "spaceAlloc", 4096);
    // Only the attributes and the rights mask are asked to change. The record still carries the
    // other values, such as the creation date, and the change bits tell which of them the entry is
    // to take.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPSetNSEntryDOSInfo", conn, 0, jt::str("SYS:PUBLIC\\README.TXT"), kDos,
                             kSearchAll, static_cast<jint>(ZP_DOS_MODIFY_ATTRIBUTES | ZP_DOS_MODIFY_RIGHTS_MASK), dos),
              0);
    auto sent = zpsim::lastCall(ZPSetNSEntryDOSInfo).as<ZPDosInfo>(6);
    EXPECT_EQ(sent.attributes, 0x21u);
    EXPECT_EQ(sent.creationDate, 0x2345) << "low 16 bits";
    EXPECT_EQ(sent.creationTime, 0x0777);
    EXPECT_EQ(sent.modifierId, 9u);
    EXPECT_EQ(sent.inheritedRightsMaskLow, 0x00CD);
    EXPECT_EQ(sent.inheritedRightsMaskHigh, 0x00AB);
    EXPECT_EQ(sent.spaceAlloc, 4096u);
    jobject after = info("SYS:PUBLIC\\README.TXT", kDos);
    EXPECT_EQ(jt::intField(after, "attributes"), 0x21);
    // The entry record shows the low half of the mask alone.
    EXPECT_EQ(jt::intField(after, "inheritedRightsMask"), 0xCD);
}

// Every field of the DOS information object a value of its own, the 16-bit ones beyond 16 bits:
// each reaches its own member of the record, and with every change asked for, the world's entry.
TEST_F(NameSpaces, SetDosInfoSendsEachFieldToItsOwnMember) {
    struct Field {
        const char* name;
        jint value;
        uint32_t sent;  // what the record member receives
    };
    // The values for 16-bit members have bit 16 set on top, so 0x15A21 must be sent as 0x5A21.
    // archiverID has that bit too, but its member is wider and must keep 0x10001.
    const Field fields[] = {
        {"attributes", 0x21, 0x21},
        {"creationDate", 0x15A21, 0x5A21},
        {"creationTime", 0x14801, 0x4801},
        {"creatorID", 2, 2},
        {"modifyDate", 0x15A62, 0x5A62},
        {"modifyTime", 0x16002, 0x6002},
        {"modifierID", 1, 1},
        {"archiveDate", 0x15AA3, 0x5AA3},
        {"archiveTime", 0x17803, 0x7803},
        {"archiverID", 0x10001, 0x10001},
        {"lastAccessDate", 0x15AC4, 0x5AC4},
        {"spaceAlloc", 8192, 8192},
    };
    jobject dos = jt::make(fstest::kDosInfoClass);
    for (const Field& f : fields) setInt(dos, f.name, f.value);
    setInt(dos, "inheritedRightsMask", 0x00AB00CD);
    // spaceAlloc has no change bit in this mask: its value is sent with the record, but the entry
    // is not asked to take it.
    const uint32_t everything = ZP_DOS_MODIFY_ATTRIBUTES | ZP_DOS_MODIFY_CREATION | ZP_DOS_MODIFY_CREATOR |
                                ZP_DOS_MODIFY_ARCHIVE | ZP_DOS_MODIFY_ARCHIVER | ZP_DOS_MODIFY_MODIFY |
                                ZP_DOS_MODIFY_MODIFIER | ZP_DOS_MODIFY_LAST_ACCESS | ZP_DOS_MODIFY_RIGHTS_MASK;
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPSetNSEntryDOSInfo", conn, 0, jt::str("SYS:PUBLIC\\README.TXT"), kDos,
                             kSearchAll, static_cast<jint>(everything), dos),
              0);
    auto sent = zpsim::lastCall(ZPSetNSEntryDOSInfo).as<ZPDosInfo>(6);
    // Listed in the order of fields, because the loop below pairs the two by index: a row moved in
    // one has to move in the other.
    const uint32_t members[] = {sent.attributes,  sent.creationDate, sent.creationTime,   sent.creatorId,
                                sent.modifyDate,  sent.modifyTime,   sent.modifierId,     sent.archiveDate,
                                sent.archiveTime, sent.archiverId,   sent.lastAccessDate, sent.spaceAlloc};
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(members[i], fields[i].sent) << fields[i].name;
    EXPECT_EQ(sent.inheritedRightsMaskLow, 0x00CD);
    EXPECT_EQ(sent.inheritedRightsMaskHigh, 0x00AB);

    // Reads the entry back through a different native, so each value is followed from one Java
    // object through the world into another.
    jobject after = info("SYS:PUBLIC\\README.TXT", kDos);
    for (const Field& f : fields) {
        if (std::string(f.name) == "spaceAlloc") continue;  // not asked for
        EXPECT_EQ(jt::intField(after, f.name), static_cast<jint>(f.sent)) << f.name;
    }
}

// A handle Java could not be told of is never made: the array is refused before the client call.
TEST_F(NameSpaces, TemporaryHandlesComeAndGoAndNoneIsMadeWithoutAnArrayForIt) {
    jintArray h = jt::intArray({-1});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:PUBLIC"), kDos, 255, h), 0);
    EXPECT_GT(first(h), 0);
    // The client's handle is an 8-bit number and 0 stands for no handle, which leaves 1 to 255.
    EXPECT_LT(first(h), 256);
    EXPECT_EQ(temporaryHandles(), 1u);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeallocateDirectoryHandle", conn, first(h)), 0);
    // Giving the same handle back twice fails, since the connection no longer holds it.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeallocateDirectoryHandle", conn, first(h)), ZP_ERR_BAD_DIR_HANDLE);

    // Forgets the call that succeeded above, which would otherwise be counted in the 0 expected
    // below.
    zpsim::clearCalls();
    jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:PUBLIC"), kDos, 255, jt::intArray({}));
    EXPECT_EQ(thrown(), "java.lang.ArrayIndexOutOfBoundsException");
    jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:PUBLIC"), kDos, 255, nullptr);
    EXPECT_EQ(thrown(), "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPAllocTempNSDirHandle), 0u);
    EXPECT_EQ(temporaryHandles(), 0u);
    // This handler only reports a number above 127. Widened with a sign, 0xF0 would reach Java as
    // -16 and not as 240.
    zpsim::on(ZPAllocTempNSDirHandle, [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE* out, uint8_t) {
        *out = 0xF0;
        return 0;
    });
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:PUBLIC"), kDos, 255, h), 0);
    EXPECT_EQ(first(h), 0xF0) << "8 bits zero-extended";
}

}  // namespace
