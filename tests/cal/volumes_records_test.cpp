// Volume names and numbers and the volume information records through CalJNI: every field from
// its own member, widths zero-extended, nothing written on failure.
#include <gtest/gtest.h>

#include <cstring>

#include "server_fixture.h"
#include "svc_bindery.h"
#include "svc_paths.h"
#include "svc_volumes.h"
#include "world/volumes.h"

namespace {

using namespace servertest;

// Uses two sources of replies. Calls on a connected server are answered by the simulated world,
// while a reply scripted with zpsim::on or zpsim::returns answers one call, after which the world
// answers again. Scripted tests can therefore pass connection numbers such as 5 or 9 that were
// never opened. Results are read back from the Java objects, and zpsim::lastCall shows the
// arguments that reached the native side.
class VolumeRecords : public WorldTest {};

TEST_F(VolumeRecords, NameAndNumberOfTheWorldsVolumes) {
    jint conn = connect("ZEPHRA2");
    jobjectArray name = jt::objects(1, "java/lang/String");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeName", conn, 1, name), 0);
    EXPECT_EQ(jt::utf8(static_cast<jstring>(element(name, 0))), "DATA");
    EXPECT_EQ(zpsim::lastCall(ZPGetVolumeName).i(1), 1);

    jintArray number = jt::intArray({-1});
    // Lower case finds VOL17, and the recorded argument is still lower case: the name is matched
    // by the server, not converted on the way.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeNumber", conn, jt::str("vol17"), number), 0);
    EXPECT_EQ(jt::intsOf(number)[0], 17);
    EXPECT_EQ(zpsim::lastCall(ZPGetVolumeNumber).s(1), "vol17");

    // ARCHIVE is not mounted: the code, nothing written.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeNumber", conn, jt::str("ARCHIVE"), number), ZP_ERR_NO_SUCH_VOLUME);
    // ZEPHRA2's mounted volumes are numbered 0 to 39, so 40 is the first number past them.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeName", conn, 40, name), ZP_ERR_VOLUME_NOT_MOUNTED);
    // Both outputs still hold the results of the successful calls above, which shows that neither
    // failure wrote to them.
    EXPECT_EQ(jt::intsOf(number)[0], 17);
    EXPECT_EQ(jt::utf8(static_cast<jstring>(element(name, 0))), "DATA");

    // A 16-bit number with its top bit set stays positive; the name goes into 17 bytes.
    zpsim::on(ZPGetVolumeNumber, [](ZPCONN, const char*, uint16_t* v) {
        *v = 0xFFFE;
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeNumber", conn, jt::str("ABCDEFGHIJKLMNOPQRSTU"), number), 0);
    // Widened with its sign, 0xFFFE would arrive as -2.
    EXPECT_EQ(jt::intsOf(number)[0], 65534);
    // Of the 21 letters passed in, 16 remain, A to P; the 17th byte is the terminator.
    EXPECT_EQ(zpsim::lastCall(ZPGetVolumeNumber).s(1), "ABCDEFGHIJKLMNOP");

    // A name that fills the whole 20-byte buffer without a terminator.
    zpsim::on(ZPGetVolumeName, [](ZPCONN, uint32_t, char* n) {
        std::memset(n, 'Q', ZP_VOLUME_NAME_BUFFER_SIZE);
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeName", conn, 3, name), 0);
    // Exactly 20 letters come back, so the conversion has to stop at the buffer's size instead of
    // searching for a terminator beyond it.
    EXPECT_EQ(jt::utf8(static_cast<jstring>(element(name, 0))), std::string(20, 'Q'));
}

// A client that fills all 20 bytes of the name leaves no terminator: the String holds the 20
// bytes and nothing past them; a name of 19 bytes and its terminator reads the same way.
TEST_F(VolumeRecords, ANameThatFillsTheClientsBuffer) {
    jint conn = connect("ZEPHRA2");
    jobjectArray name = jt::objects(1, "java/lang/String");
    for (size_t length : {ZP_VOLUME_NAME_BUFFER_SIZE - 1, ZP_VOLUME_NAME_BUFFER_SIZE}) {
        SCOPED_TRACE(length);
        zpsim::on(ZPGetVolumeName, [length](ZPCONN, uint32_t, char* out) {
            std::memset(out, 'V', ZP_VOLUME_NAME_BUFFER_SIZE);
            if (length < ZP_VOLUME_NAME_BUFFER_SIZE) out[length] = 0;
            return ZPRESULT{0};
        });
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeName", conn, 1, name), 0);
        EXPECT_EQ(jt::utf8(static_cast<jstring>(element(name, 0))), std::string(length, 'V'));
    }
}

TEST_F(VolumeRecords, VolumeInfoWithNumberFieldByField) {
    // The values all differ, so two members stored in each other's fields would show. 0xFFFF and
    // 0x8001 also have the top bit set and must arrive as 65535 and 32769.
    zpsim::on(ZPGetVolumeInfoWithNumber, [](ZPCONN, uint32_t, char* name, uint16_t* total, uint16_t* spb,
                                            uint16_t* avail, uint16_t* dirs, uint16_t* freeDirs, uint16_t* removable) {
        std::strcpy(name, "MEDIA");
        *total = 0xFFFF;
        *spb = 8;
        *avail = 0x8001;
        *dirs = 300;
        *freeDirs = 299;
        *removable = 1;
        return 0;
    });
    jobject info = jt::make(kVolumeInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeInfoWithNumber", 5, 0x102, info), 0);
    EXPECT_EQ(stringField(info, "volName"), "MEDIA");
    EXPECT_EQ(intFields(info, {"totalBlocks", "sectorsPerBlock", "availableBlocks", "totalDirEntries",
                               "availableDirEntries", "volIsRemovableFlag"}),
              (std::vector<jint>{65535, 8, 32769, 300, 299, 1}));
    auto call = zpsim::lastCall(ZPGetVolumeInfoWithNumber);
    EXPECT_EQ(call.i(0), 5);
    // The volume number needs more than one byte: cut to 8 bits, 0x102 would arrive as 2.
    EXPECT_EQ(call.i(1), 0x102);

    // A failed call leaves the object alone; a missing field stops after the earlier ones.
    zpsim::returns(ZPGetVolumeInfoWithNumber, ZP_ERR_NO_SUCH_VOLUME);
    // A new object, because the first one is already filled and could not show whether the failed
    // call stored anything.
    jobject untouched = jt::make(kVolumeInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeInfoWithNumber", 5, 2, untouched), ZP_ERR_NO_SUCH_VOLUME);
    EXPECT_EQ(stringField(untouched, "volName"), "<null>");
    EXPECT_EQ(jt::intField(untouched, "totalBlocks"), 0);

    // Both scripted replies are used up, so this call needs a real connection and gets SYS's
    // figures from the world.
    jint conn = connect();
    jobject partial = jt::make("jkrptest/ServerObjects$PartialVolumeInfo");
    jt::call<jint>(jt::kCal, "ZPGetVolumeInfoWithNumber", conn, 0, partial);
    // Taken before the fields are read, since JNI field access is not allowed while an exception
    // is pending.
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError");
    EXPECT_EQ(stringField(partial, "volName"), "SYS");
    // 262144 does not fit the 16-bit total, so one reported block stands for eight real ones:
    // 262144 / 8 = 32768. The sectors per block reported below belong to these larger blocks.
    EXPECT_EQ(jt::intField(partial, "totalBlocks"), 32768);  // SYS's 262144 blocks, counted 8 to one
    EXPECT_EQ(jt::intField(partial, "sectorsPerBlock"), 64);
    // Still at its starting value: fields are stored one at a time in a fixed order, and the error
    // ends the sequence before this one.
    EXPECT_EQ(jt::intField(partial, "totalDirEntries"), -1);
}

TEST_F(VolumeRecords, ExtendedVolumeInfoTakesEachMemberInRecordOrder) {
    // The order here must follow the members of ZPExtendedVolumeInfo, because the reply below is
    // filled by position and each name is checked against the value at the same index.
    static const char* const kFields[] = {"volType",
                                          "statusFlag",
                                          "sectorSize",
                                          "sectorsPerCluster",
                                          "volSizeInClusters",
                                          "freeClusters",
                                          "subAllocFreeableClusters",
                                          "freeableLimboSectors",
                                          "nonfreeableLimboSectors",
                                          "availSubAllocSectors",
                                          "nonuseableSubAllocSectors",
                                          "subAllocClusters",
                                          "numDataStreams",
                                          "numLimboDataStreams",
                                          "oldestDelFileAgeInTicks",
                                          "numCompressedDataStreams",
                                          "numCompressedLimboDataStreams",
                                          "numNoncompressibleDataStreams",
                                          "precompressedSectors",
                                          "compressedSectors",
                                          "numMigratedDataStreams",
                                          "migratedSectors",
                                          "clustersUsedByFAT",
                                          "clustersUsedByDirs",
                                          "clustersUsedByExtDirs",
                                          "totalDirEntries",
                                          "unusedDirEntries",
                                          "totalExtDirExtants",
                                          "unusedExtDirExtants",
                                          "extAttrsDefined",
                                          "extAttrExtantsUsed",
                                          "directoryServicesObjectId",
                                          "volLastModifiedDateAndTime"};
    // The number 33 is repeated in the reply and in the check loop; a name added or dropped here
    // stops the build until they agree.
    static_assert(std::size(kFields) == 33);
    zpsim::on(ZPGetExtendedVolumeInfo, [](ZPCONN, uint32_t, ZPExtendedVolumeInfo* info) {
        uint32_t values[33];
        // Each value is different and has no zero byte: index 0 gives 0x01010101, index 1 gives
        // 0x02020203. A swapped pair or a member read too narrowly would therefore be noticed.
        for (uint32_t i = 0; i < 33; ++i) values[i] = 0x01010101u * (i + 1) + i;
        values[32] = 0xFFFFFFFF;  // bit for bit: -1 in Java
        // Copies 132 bytes over the start of the record, which relies on its members being 33
        // adjacent 32-bit values.
        std::memcpy(info, values, sizeof values);
        return 0;
    });
    jobject info = jt::make(kExtendedVolumeInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetExtendedVolumeInfo", 1, 7, info), 0);
    for (jint i = 0; i < 33; ++i) {
        jint expected = i == 32 ? -1 : static_cast<jint>(0x01010101u * (i + 1) + i);
        EXPECT_EQ(jt::intField(info, kFields[i]), expected) << kFields[i];
    }
    EXPECT_EQ(zpsim::lastCall(ZPGetExtendedVolumeInfo).i(1), 7);
}

TEST_F(VolumeRecords, VolumeStatsFieldByFieldWithAnUnterminatedName) {
    zpsim::on(ZPGetVolumeStats, [](ZPCONN, uint32_t, ZPVolumeStats* s) {
        // A 32-bit value keeps its bits in a Java int, so 0xFFFFFFF0 is expected as -16, while the
        // narrower 0xFFFF below has to stay 65535.
        s->systemElapsedTime = 0xFFFFFFF0;
        s->volumeNumber = 200;
        s->logicalDriveNumber = 201;
        s->sectorsPerBlock = 0xFFFF;
        s->startingBlock = 2;
        s->totalBlocks = 0x8000;
        s->availableBlocks = 4;
        s->totalDirectorySlots = 5;
        s->availableDirectorySlots = 6;
        s->maxDirectorySlotsUsed = 7;
        // The flags get numbers other than 0 and 1 to show that they are passed on as they are,
        // not reduced to true or false; 255 must not turn into -1.
        s->isHashing = 8;
        s->isCaching = 9;
        s->isRemovable = 10;
        s->isMounted = 255;
        // Sixteen letters are copied without a terminator, so the name has to be ended by its
        // length.
        std::memcpy(s->volumeName, "ABCDEFGHIJKLMNOP", 16);
        return 0;
    });
    jobject stats = jt::make(kVolumeStats);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeStats", 1, 3, stats), 0);
    EXPECT_EQ(stringField(stats, "volumeName"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(
        intFields(stats, {"systemElapsedTime", "volumeNumber", "logicalDriveNumber", "sectorsPerBlock", "startingBlock",
                          "totalBlocks", "availableBlocks", "totalDirectorySlots", "availableDirectorySlots",
                          "maxDirectorySlotsUsed", "isHashing", "isCaching", "isRemovable", "isMounted"}),
        (std::vector<jint>{-16, 200, 201, 65535, 2, 32768, 4, 5, 6, 7, 8, 9, 10, 255}));
}

// Reads one volume through four different calls and compares the results with the world's own
// data, so the records must agree with each other as well.
TEST_F(VolumeRecords, EveryRecordOfAWorldVolumeAgrees) {
    jint conn = connect("ZEPHRA2");
    zpsim::world::Volume expected;
    zpsim::world::VolumeFigures figures;
    {
        // The lock covers reading the shared world. Volume and figures are copied out, and the
        // inner block releases the lock before the calls under test begin.
        std::lock_guard guard(zpsim::lock());
        expected = *zpsim::world::fileSystem().of(conn)->volume(12);
        figures = zpsim::world::figuresOf("ZEPHRA2", expected);
    }
    jobject info = jt::make(kVolumeInfo);
    jobject extended = jt::make(kExtendedVolumeInfo);
    jobject stats = jt::make(kVolumeStats);
    jobject space = jt::make(kDirSpaceInfo);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeInfoWithNumber", conn, 12, info), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetExtendedVolumeInfo", conn, 12, extended), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeStats", conn, 12, stats), 0);
    // With a null path the space is asked for the volume as a whole, which makes it comparable
    // with the other three records.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", conn, 12, nullptr, 0, space), 0);
    for (jobject named : {info, space}) EXPECT_EQ(stringField(named, "volName"), "VOL12");
    EXPECT_EQ(stringField(stats, "volumeName"), "VOL12");
    // This total fits the 16-bit field of the first record unscaled, unlike SYS's, so the same
    // number can be expected from all three.
    for (jobject record : {info, stats, space})
        EXPECT_EQ(jt::intField(record, "totalBlocks"), static_cast<jint>(expected.totalBlocks));
    EXPECT_EQ(jt::intField(info, "availableBlocks"), static_cast<jint>(expected.freeBlocks));
    EXPECT_EQ(jt::intField(space, "availableBlocks"), static_cast<jint>(expected.freeBlocks));
    // The same figure appears under two names: directory entries in this record, directory slots
    // in the statistics.
    EXPECT_EQ(jt::intField(space, "availableDirEntries"), figures.availableDirEntries);
    EXPECT_EQ(jt::intField(stats, "availableDirectorySlots"), figures.availableDirEntries);
    EXPECT_EQ(jt::intField(stats, "volumeNumber"), 12);
    EXPECT_EQ(jt::intField(stats, "isMounted"), 1);
    EXPECT_EQ(jt::intField(extended, "sectorSize"), 512);
    EXPECT_EQ(jt::intField(extended, "freeClusters"), static_cast<jint>(expected.freeBlocks));
    // The id is unsigned in the world and signed in Java; the cast compares the bits, so a large
    // id does not fail the test.
    EXPECT_EQ(jt::intField(extended, "directoryServicesObjectId"),
              static_cast<jint>(figures.extended.directoryServicesObjectId));
}

TEST_F(VolumeRecords, DirSpaceInfoWithoutAPathAsksForTheVolumeWithHandleZero) {
    zpsim::on(ZPGetDirSpaceInfo, [](ZPCONN, ZPDIRHANDLE, uint32_t, ZPDirSpaceInfo* d) {
        uint32_t* members = &d->totalBlocks;
        // Fills seven members through one pointer, which relies on their lying next to each other
        // from totalBlocks on. The repeated digit tells them apart, and the largest, 0x77777777,
        // is still positive as a Java int.
        for (uint32_t i = 0; i < 7; ++i) members[i] = 0x11111111u * (i + 1);
        d->sectorsPerBlock = 200;
        d->volNameLength = 4;
        std::memcpy(d->volName, "DATAXXXX", 8);  // the name is cut at its length
        return 0;
    });
    jobject space = jt::make(kDirSpaceInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", 9, 1, nullptr, 4, space), 0);
    // A name space is passed, but without a path there is nothing to resolve, so no temporary
    // handle is requested.
    EXPECT_EQ(zpsim::callCount(ZPAllocTempNSDirHandle), 0u);
    auto call = zpsim::lastCall(ZPGetDirSpaceInfo);
    EXPECT_EQ(call.i(1), 0);
    EXPECT_EQ(call.i(2), 1);
    EXPECT_EQ(stringField(space, "volName"), "DATA");
    EXPECT_EQ(
        intFields(space, {"totalBlocks", "availableBlocks", "purgeableBlocks", "notYetPurgeableBlocks",
                          "totalDirEntries", "availableDirEntries", "reserved", "sectorsPerBlock"}),
        (std::vector<jint>{0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666, 0x77777777, 200}));
}

// The world writes the whole area a client may fill: a name longer than the record's field
// arrives whole.
TEST_F(VolumeRecords, DirSpaceInfoOfAVolumeWhoseNameOutrunsTheNameField) {
    jint conn = connect("ZEPHRA2");
    const std::string longName = "VOLUME_WITH_A_NAME_OF_FORTY_CHARACTERS_X";
    // Guards the literal: the test is about a name of this length, and a changed letter count
    // would weaken it unnoticed.
    ASSERT_EQ(longName.size(), 40u);
    {
        std::lock_guard guard(zpsim::lock());
        // Renames the volume in the world itself, under its lock, so the reply is built by the
        // simulator and not by a script.
        zpsim::world::fileSystem().of(conn)->volume(12)->name = longName;
    }
    jobject space = jt::make(kDirSpaceInfo);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", conn, 12, nullptr, 0, space), 0);
    EXPECT_EQ(stringField(space, "volName"), longName);
}

TEST_F(VolumeRecords, DirSpaceInfoWithAPathUsesATemporaryHandleAndFreesIt) {
    zpsim::on(ZPAllocTempNSDirHandle, [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE* h, uint8_t) {
        *h = 0x42;
        return 0;
    });
    // The longest name the length byte can say runs on past the record's name field.
    zpsim::on(ZPGetDirSpaceInfo, [](ZPCONN, ZPDIRHANDLE, uint32_t, ZPDirSpaceInfo* d) {
        d->volNameLength = 255;
        // Writes from the field's offset within the whole record, since the 255 bytes run past the
        // field. The caller must therefore provide a buffer with that much room from volName on.
        std::memset(reinterpret_cast<char*>(d) + offsetof(ZPDirSpaceInfo, volName), 'N', 255);
        return 0;
    });
    zpsim::returns(ZPDeallocateDirectoryHandle, ZP_ERR_BAD_DIR_HANDLE);  // its code is ignored
    jobject space = jt::make(kDirSpaceInfo);
    // The name space 0x104 is wider than the byte the native call takes: both name space arguments
    // checked below receive its low byte, 4.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", 9, 2, jt::str("DATA:users/alice"), 0x104, space), 0);
    auto alloc = zpsim::lastCall(ZPAllocTempNSDirHandle);
    EXPECT_EQ(alloc.i(0), 9);
    EXPECT_EQ(alloc.i(1), 0);
    EXPECT_EQ(alloc.s(2), "DATA:users/alice");
    EXPECT_EQ(alloc.i(3), 4);
    EXPECT_EQ(alloc.i(5), 4);
    EXPECT_EQ(zpsim::lastCall(ZPGetDirSpaceInfo).i(1), 0x42);
    // The handle that was allocated is used for the space call and then released: 0x42 each time.
    EXPECT_EQ(zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1), 0x42);
    EXPECT_EQ(stringField(space, "volName"), std::string(255, 'N'));

    // A failed allocation: its code, no space call; a failed space call still frees the handle.
    zpsim::returns(ZPAllocTempNSDirHandle, ZP_ERR_NO_SUCH_PATH);
    // The first half has already used both functions, so the counts must start again for the zeros
    // below to mean anything.
    zpsim::clearCalls();
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", 9, 2, jt::str("DATA:nowhere"), 0, space),
              ZP_ERR_NO_SUCH_PATH);
    EXPECT_EQ(zpsim::callCount(ZPGetDirSpaceInfo), 0u);
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 0u);
    // A different handle from before, 0x43, so the final check cannot be satisfied by the earlier
    // release.
    zpsim::on(ZPAllocTempNSDirHandle, [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE* h, uint8_t) {
        *h = 0x43;
        return 0;
    });
    zpsim::returns(ZPGetDirSpaceInfo, ZP_ERR_ACCESS_DENIED);
    zpsim::clearCalls();
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDirSpaceInfo", 9, 2, jt::str("DATA:x"), 0, space), ZP_ERR_ACCESS_DENIED);
    EXPECT_EQ(zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1), 0x43);
}

TEST_F(VolumeRecords, DiskUtilizationAndObjectRestrictionFromTheWorld) {
    jint conn = connect();
    jobject use = jt::make(kDiskUtilization);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDiskUtilization", conn, 1, 0, use), 0);
    EXPECT_EQ(intFields(use, {"usedDirectories", "usedFiles", "usedBlocks"}), (std::vector<jint>{12, 340, 5120}));
    auto call = zpsim::lastCall(ZPGetDiskUtilization);
    // Object 1 and volume 0 have different numbers, so a swap of the two would show.
    EXPECT_EQ(call.i(1), 1);  // object, then volume
    EXPECT_EQ(call.i(2), 0);

    jobject restriction = jt::make(kObjectRestriction);
    // The order is the reverse of the call above: volume first, then object. Here that is volume 0
    // and object 2.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjDiskRestrictions", conn, 0, 2, restriction), 0);
    EXPECT_EQ(intFields(restriction, {"restriction", "inUse"}), (std::vector<jint>{2048, 4}));
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjDiskRestrictions", conn, 0, 1, restriction), 0);
    // Object 1's blocks in use are the 5120 that the utilization call reported for the same
    // volume.
    EXPECT_EQ(intFields(restriction, {"restriction", "inUse"}), (std::vector<jint>{0x40000000, 5120}));
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjDiskRestrictions", conn, 0, 0x777, restriction), ZP_ERR_NO_SUCH_OBJECT);

    // 16-bit values stay positive; 32-bit ones go bit for bit.
    zpsim::on(ZPGetDiskUtilization, [](ZPCONN, uint32_t, uint32_t, uint16_t* d, uint16_t* f, uint16_t* b) {
        *d = 0xFFFF, *f = 0x8000, *b = 1;
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetDiskUtilization", conn, 1, 0, use), 0);
    EXPECT_EQ(intFields(use, {"usedDirectories", "usedFiles", "usedBlocks"}), (std::vector<jint>{65535, 32768, 1}));
    zpsim::on(ZPGetObjDiskRestrictions, [](ZPCONN, uint32_t, uint32_t, uint32_t* r, uint32_t* u) {
        *r = 0xFFFFFFFF, *u = 0x80000000;
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjDiskRestrictions", conn, 0, 1, restriction), 0);
    // Java has no unsigned int, so a caller sees large 32-bit values as negative: 0xFFFFFFFF is -1
    // and 0x80000000 is the smallest int.
    EXPECT_EQ(intFields(restriction, {"restriction", "inUse"}), (std::vector<jint>{-1, INT32_MIN}));
}

}  // namespace
