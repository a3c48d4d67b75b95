// Space restrictions and mounting through CalJNI: paging a volume's restriction list into the
// scan object's array, removing and setting restrictions, mounting and dismounting.
#include <gtest/gtest.h>

#include <cstring>

#include "server_fixture.h"
#include "svc_bindery.h"
#include "svc_paths.h"
#include "svc_server.h"
#include "svc_volumes.h"
#include "world/volumes.h"

namespace {

using namespace servertest;

// The tests hand a Java scan object to the native and read its fields back: vRestrictions holds
// the elements, entryCount says how many of them the last page filled, and iterHandle carries the
// position to the next call. The client behind the native is either the simulated world or a
// script laid over one client function, which can answer in ways the world would not.
class Restrictions : public WorldTest {
protected:
    struct Entry {
        jint objectId, restriction;
        bool operator==(const Entry&) const = default;
    };

    // Goes by entryCount and not by the array's length, because elements behind the count may
    // still hold values from an earlier, fuller page. The array must have at least entryCount
    // elements.
    static std::vector<Entry> entries(jobject scan) {
        auto array = static_cast<jobjectArray>(
            jt::objectField(scan, "vRestrictions", "[Lcom/tarvex/service/file/zp/VolumeRestriction;"));
        std::vector<Entry> out;
        for (jint i = 0; i < jt::intField(scan, "entryCount"); ++i) {
            jobject e = element(array, i);
            out.push_back({jt::intField(e, "objectId"), jt::intField(e, "restriction")});
        }
        return out;
    }

    // A scan object whose array holds `length` VolumeRestriction elements.
    static jobject scanWith(jsize length) {
        jobject scan = jt::make(kRestrictionScan);
        jobjectArray array = arrayOf(kVolumeRestriction, length);
        // Each slot gets an object of its own, so a value written to one element cannot show up in
        // another.
        for (jsize i = 0; i < length; ++i) jt::env()->SetObjectArrayElement(array, i, jt::make(kVolumeRestriction));
        JNIEnv* e = jt::env();
        // The descriptor has to match the Java field exactly, otherwise GetFieldID returns null
        // and leaves a NoSuchFieldError pending.
        jfieldID id =
            e->GetFieldID(e->GetObjectClass(scan), "vRestrictions", "[Lcom/tarvex/service/file/zp/VolumeRestriction;");
        e->SetObjectField(scan, id, array);
        return scan;
    }
};

TEST_F(Restrictions, PagesOfAVolumesRestrictions) {
    jint conn = connect();
    {
        // The world's data is touched only under the lock, and the block gives it up again before
        // the native is called.
        std::lock_guard guard(zpsim::lock());
        auto& sys = zpsim::world::figuresOf("ZEPHRA1", *zpsim::world::fileSystem().of(conn)->volume(0u));
        for (uint32_t id = 0x100; id < 0x114; ++id) sys.restrictions[id] = id * 10;  // 20 more than GUEST's
    }
    // The same object serves all pages: the iterHandle left by one call is where the next one
    // starts.
    jobject scan = jt::make(kRestrictionScan);
    std::vector<Entry> all;
    // The 21 entries come as a page of 16 and a page of 5, and the third page is empty and ends
    // the loop. The bound of five stops a native that never runs dry from looping for ever.
    for (int page = 0; page < 5; ++page) {
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", conn, 0, scan), 0);
        auto got = entries(scan);
        if (got.empty()) break;
        EXPECT_LE(got.size(), 16u);
        all.insert(all.end(), got.begin(), got.end());
    }
    ASSERT_EQ(all.size(), 21u);
    // The restriction already in the world, object 2 with 2048, comes before the added ones, which
    // start at 0x100.
    EXPECT_EQ(all.front(), (Entry{2, 2048}));
    EXPECT_EQ(all.back(), (Entry{0x113, 0x113 * 10}));
    EXPECT_EQ(jt::intField(scan, "iterHandle"), 21);
    // The handle read from the object reaches the client.
    EXPECT_EQ(zpsim::calls(ZPScanVolDiskRestrictions2)[1].as<uint32_t>(2), 16u);
}

TEST_F(Restrictions, ACountBeyondThePageAndAnArrayShorterThanIt) {
    zpsim::always(ZPScanVolDiskRestrictions2, [](ZPCONN, uint32_t, uint32_t* iter, ZPVolumeRestrictionList* list) {
        list->count = 200;
        for (uint32_t i = 0; i < 16; ++i) list->entries[i] = {i + 1, 100 * (i + 1)};
        *iter = 77;
        return 0;
    });
    jobject scan = jt::make(kRestrictionScan);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 0, scan), 0);
    EXPECT_EQ(jt::intField(scan, "entryCount"), 16);
    EXPECT_EQ(entries(scan).back(), (Entry{16, 1600}));
    EXPECT_EQ(jt::intField(scan, "iterHandle"), 77);

    // Too short for the page: refused before anything is written, so the page can be asked again.
    jobject shortScan = scanWith(3);
    jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 0, shortScan);
    auto thrown = jt::takeException();
    EXPECT_EQ(thrown.className, "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(thrown.message, "vRestrictions holds 3 elements, the page 16 - NATIVE");
    EXPECT_EQ(jt::intField(shortScan, "iterHandle"), 0);
    EXPECT_EQ(jt::intField(shortScan, "entryCount"), 0);
    EXPECT_EQ(jt::intField(element(static_cast<jobjectArray>(jt::objectField(
                                       shortScan, "vRestrictions", "[Lcom/tarvex/service/file/zp/VolumeRestriction;")),
                                   0),
                           "objectId"),
              0);

    // One element short of the page, then exactly the page.
    jobject fifteen = scanWith(15);
    jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 0, fifteen);
    EXPECT_EQ(jt::takeException().message, "vRestrictions holds 15 elements, the page 16 - NATIVE");
    EXPECT_EQ(jt::intField(fifteen, "entryCount"), 0);
    jobject sixteen = scanWith(16);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 0, sixteen), 0);
    EXPECT_EQ(jt::intField(sixteen, "entryCount"), 16);
    EXPECT_EQ(entries(sixteen).back(), (Entry{16, 1600}));
}

TEST_F(Restrictions, EachElementIsWrittenThroughItsOwnClass) {
    zpsim::on(ZPScanVolDiskRestrictions2, [](ZPCONN, uint32_t, uint32_t*, ZPVolumeRestrictionList* list) {
        list->count = 2;
        list->entries[0] = {11, 110};
        list->entries[1] = {22, 220};
        return 0;
    });
    jobject scan = scanWith(2);
    auto array = static_cast<jobjectArray>(
        jt::objectField(scan, "vRestrictions", "[Lcom/tarvex/service/file/zp/VolumeRestriction;"));
    // This class declares an objectId that hides the inherited one. A field ID looked up on the
    // element's own class finds the hiding field, while one taken once from VolumeRestriction
    // would write the inherited field.
    jobject shadowing = jt::make("jkrptest/ServerObjects$ShadowingRestriction");
    jt::env()->SetObjectArrayElement(array, 0, shadowing);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 0, scan), 0);
    EXPECT_EQ(jt::callInt(shadowing, "ownObjectId"), 11);
    EXPECT_EQ(jt::callInt(shadowing, "inheritedObjectId"), 0);
    // The second element is a plain VolumeRestriction in the same array, so one page needs two
    // different field lookups.
    EXPECT_EQ(jt::intField(element(array, 1), "objectId"), 22);
    EXPECT_EQ(jt::intField(element(array, 1), "restriction"), 220);
}

TEST_F(Restrictions, ScanFailuresAndAMissingIterHandle) {
    zpsim::returns(ZPScanVolDiskRestrictions2, ZP_ERR_NO_SUCH_VOLUME);
    jobject scan = jt::make(kRestrictionScan);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 9, scan), ZP_ERR_NO_SUCH_VOLUME);
    EXPECT_EQ(jt::intField(scan, "entryCount"), 0);

    // The failed scan above was recorded as a call. Without clearing it the count of 0 below could
    // not hold.
    zpsim::clearCalls();
    // A volume info object has no iterHandle. The field is looked up before the client is asked,
    // so the error costs no client call.
    jt::call<jint>(jt::kCal, "ZPScanVolDiskRestrictions2", 1, 9, jt::make(kVolumeInfo));
    EXPECT_EQ(jt::takeException().className, "java.lang.NoSuchFieldError");
    EXPECT_EQ(zpsim::callCount(ZPScanVolDiskRestrictions2), 0u);
}

TEST_F(Restrictions, SetAndRemoveAgainstTheWorld) {
    // Without true as the second argument the connection lacks the rights to set a limit. The same
    // call succeeds further down on a connection made with it.
    jint guest = connect("ZEPHRA1");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetObjectVolSpaceLimit", guest, 0, 2, 99), ZP_ERR_ACCESS_DENIED);
    jint conn = connect("ZEPHRA1", true);
    // Volume 256 addresses volume 0: the client takes the low 8 bits.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSetObjectVolSpaceLimit", conn, 256, 1, 4096), 0);
    auto set = zpsim::lastCall(ZPSetObjectVolSpaceLimit);
    EXPECT_EQ(set.i(1), 0);
    EXPECT_EQ(set.i(2), 1);
    EXPECT_EQ(set.i(3), 4096);
    jobject restriction = jt::make(kObjectRestriction);
    // Reads the limit back with volume 0, which shows that the one set through 256 landed there.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjDiskRestrictions", conn, 0, 1, restriction), 0);
    EXPECT_EQ(jt::intField(restriction, "restriction"), 4096);

    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPRemoveObjectDiskRestrictions", conn, 0, 1), 0);
    // The first removal took the entry away, so the second finds the object but no restriction. An
    // unknown object, 0x999 below, gives a different code.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPRemoveObjectDiskRestrictions", conn, 0, 1), ZP_ERR_NO_DISK_RESTRICTION);
    auto removed = zpsim::lastCall(ZPRemoveObjectDiskRestrictions);
    EXPECT_EQ(removed.i(1), 0);
    EXPECT_EQ(removed.i(2), 1);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPRemoveObjectDiskRestrictions", conn, 0, 0x999), ZP_ERR_NO_SUCH_OBJECT);
}

class Mounting : public WorldTest {};

TEST_F(Mounting, MountAndDismountTheArchive) {
    jint conn = connect("ZEPHRA2", true);
    // The -1 is a value no mount gives, so a number that was not written would be noticed.
    jintArray number = jt::intArray({-1});
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMMountVolume", conn, jt::str("archive"), number), 0);
    EXPECT_EQ(jt::intsOf(number)[0], 40);
    // The name reaches the client in the case it was given. The world matches it without regard to
    // case and reports it as ARCHIVE below.
    EXPECT_EQ(zpsim::lastCall(ZPSMMountVolume).s(1), "archive");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMMountVolume", conn, jt::str("ARCHIVE"), number),
              ZP_ERR_VOLUME_ALREADY_MOUNTED);

    jobjectArray name = jt::objects(1, "java/lang/String");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeName", conn, 40, name), 0);
    EXPECT_EQ(jt::utf8(static_cast<jstring>(element(name, 0))), "ARCHIVE");
    jobject info = jt::make(kVolumeInfo);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeInfoWithNumber", conn, 40, info), 0);
    EXPECT_EQ(jt::intField(info, "volIsRemovableFlag"), 1);

    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMDismountVolumeByName", conn, jt::str("ARCHIVE")), 0);
    EXPECT_EQ(zpsim::lastCall(ZPSMDismountVolumeByName).s(1), "ARCHIVE");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMDismountVolumeByName", conn, jt::str("ARCHIVE")),
              ZP_ERR_VOLUME_NOT_MOUNTED);

    // A null out array: mounted, nothing written.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMMountVolume", conn, jt::str("ARCHIVE"), nullptr), 0);
    // With no number handed back, asking for volume 40 by number is what shows that the mount took
    // place.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPGetVolumeName", conn, 40, name), 0);

    // Without console rights; with a name cut to 16 bytes; with no name at all.
    jint plain = connect("ZEPHRA3");
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMDismountVolumeByName", plain, jt::str("DATA")), ZP_ERR_NO_CONSOLE_RIGHTS);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPSMMountVolume", conn, jt::str("ARCHIVE_OF_THE_YEAR"), number),
              ZP_ERR_NO_SUCH_VOLUME);
    // The 19 characters are cut to the first 16, which end at the Y of YEAR, and no volume has
    // that name.
    EXPECT_EQ(zpsim::lastCall(ZPSMMountVolume).s(1), "ARCHIVE_OF_THE_Y");
    zpsim::clearCalls();
    jt::call<jint>(jt::kCal, "ZPSMDismountVolumeByName", conn, nullptr);
    EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException");
    EXPECT_EQ(zpsim::callCount(ZPSMDismountVolumeByName), 0u);
}

}  // namespace
