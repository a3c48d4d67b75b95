// One road through the file-system natives against the embedded world, with no scripting:
// create a directory and a file, read the file in both name spaces, scan to the end, rename,
// write and read back a 100 KB extended attribute in pieces and enumerate the names, add a
// trustee and read effective rights, walk the object's trustee paths in the long name space,
// delete the file and recover it.
#include <gtest/gtest.h>

#include "fs_fixture.h"
#include "svc_ea.h"
#include "svc_entries.h"

namespace {

using fstest::kDos;
using fstest::kLong;
using fstest::kSearchAll;

// This object already holds rights on SYS:Project Documents, which is why the walk over its
// trustee paths below finds two entries and not one.
constexpr jint kGuest = 2;

class FileSystemRoad : public fstest::FsTest {
protected:
    // Attributes 0x10 makes a directory and 0 a file. Callers look at the return code alone; the
    // handle output is dropped.
    jint create(const char* path, jint attributes) {
        jintArray handle = jt::intArray({-1});
        return jt::call<jint>(jt::kCal, "ZPOpenCreateNSEntry", conn, 0, jt::str(path), kLong, ZP_OPEN_CREATE,
                              kSearchAll, attributes, 0x1FF, handle);
    }
    // The volume, directory and search arrays carry the scan's state from one call to the next, so
    // they are made once outside the loop. Any code other than 0 ends the scan, and 20 names are
    // the ceiling should it never end.
    std::vector<std::string> scanAll(const char* path) {
        jintArray vol = jt::intArray({0}), dir = jt::intArray({0}), search = jt::intArray({-1});
        jobject record = jt::make(fstest::kEntryInfoClass);
        std::vector<std::string> names;
        while (names.size() < 20 && jt::call<jint>(jt::kCal, "ZPScanNSEntryInfo", conn, 0, kLong, kSearchAll, vol, dir,
                                                   search, jt::str(path), fstest::kInfoAll, record) == 0)
            names.push_back(name(record));
        return names;
    }
    // The handle belongs to the caller, who must give it back with ZPDeallocateDirectoryHandle;
    // the last check of the test counts those still open.
    jint handleOn(const char* path) {
        jintArray h = jt::intArray({0});
        EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str(path), kLong, 255, h), 0);
        return first(h);
    }
};

// The steps build on each other: later ones use the names, attributes and rights that earlier ones
// left behind, so their order matters.
TEST_F(FileSystemRoad, CreateReadScanRenameAttributesTrusteesDeleteRecover) {
    ASSERT_EQ(create("SYS:Reports", 0x10), 0);
    ASSERT_EQ(create("SYS:Reports\\Quarterly Summary.txt", 0), 0);
    ASSERT_EQ(create("SYS:Reports\\Annex.txt", 0), 0);

    jobject longInfo = info("SYS:Reports\\Quarterly Summary.txt", kLong);
    jobject dosInfo = info("SYS:REPORTS\\QUARTERL.TXT", kDos);
    EXPECT_EQ(name(longInfo), "Quarterly Summary.txt");
    EXPECT_EQ(name(dosInfo), "QUARTERL.TXT");
    // One file seen in two name spaces: the DOS number is the same in both records, while the
    // entry number belongs to the name space that was asked.
    EXPECT_EQ(jt::intField(longInfo, "DosDirNum"), jt::intField(dosInfo, "DosDirNum"));
    EXPECT_NE(jt::intField(longInfo, "dirEntNum"), jt::intField(dosInfo, "dirEntNum"));

    // The names come in the order the files were created, not by alphabet.
    EXPECT_EQ(scanAll("SYS:Reports\\*.txt"), (std::vector<std::string>{"Quarterly Summary.txt", "Annex.txt"}));
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPNSRename", conn, 0, kLong, jt::str("SYS:Reports\\Annex.txt"), true,
                             jt::str("Annex A.txt"), true),
              0);
    EXPECT_EQ(scanAll("SYS:Reports\\Annex*"), (std::vector<std::string>{"Annex A.txt"}));

    // A 100 KB attribute in 16 KB pieces from one array, read back in 10 KB pieces.
    std::vector<uint8_t> value(100 * 1024);
    // i * 7 alone repeats every 256 bytes, so pieces of 16 KB would look alike. Adding i / 251
    // makes them differ, and a piece stored at the wrong place breaks the comparison.
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<uint8_t>(i * 7 + i / 251);
    jbyteArray source = jt::byteArray(value);
    // One handle block serves every open below, so each attribute has to be closed before the next
    // is opened.
    jint handle = jt::call<jint>(jt::kCal, "allocEAHandle"), find = jt::call<jint>(jt::kCal, "allocEAFFStruct");
    const char* file = "SYS:Reports\\Quarterly Summary.txt";
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPOpenEA", conn, 0, jt::str(file), jt::str("Payload"), kLong, handle), 0);
    jint total = static_cast<jint>(value.size()), rc = 0;
    jintArray written = jt::intArray({0});
    for (jint offset = 0; offset < total; offset += 16384) {
        // 102400 bytes make six pieces of 16384 and a last one of 4096.
        jint piece = std::min<jint>(16384, total - offset);
        // The whole size goes along with every call, while offset counts in the Java array only.
        // The place in the attribute is kept behind the handle, so the pieces must be sent in
        // order.
        rc = jt::call<jint>(jt::kCal, "ZPWriteEA", handle, total, source, offset, piece, written);
        ASSERT_EQ(rc, offset + piece < total ? ZP_EA_MORE_DATA : 0) << offset;
        ASSERT_EQ(first(written), piece);
    }
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPCloseEA", handle), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPOpenEA", conn, 0, jt::str(file), jt::str("Keywords"), kLong, handle), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteEA", handle, 3, jt::byteArray({'q', '3', '!'}), 0, 3, written), 0);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPCloseEA", handle), 0);

    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPOpenEA", conn, 0, jt::str(file), jt::str("Payload"), kLong, handle), 0);
    jbyteArray target = jt::byteArray(std::vector<uint8_t>(value.size()));
    jintArray size = jt::intArray({0}), read = jt::intArray({0});
    jint offset = 0;
    int reads = 0;
    do {
        // Never asks for more than the array still has room for. 102400 bytes take ten reads of
        // 10240, and the last one returns 0.
        rc = jt::call<jint>(jt::kCal, "ZPReadEA", handle, target, offset, std::min<jint>(10240, total - offset), size,
                            read);
        ASSERT_TRUE(rc == 0 || rc == ZP_EA_MORE_DATA) << rc;
        ASSERT_EQ(first(size), total);
        // Moves on by what was really read, not by what was asked; the limit of 100 rounds stops
        // the loop if a read should bring nothing.
        offset += first(read);
    } while (rc == ZP_EA_MORE_DATA && offset < total && ++reads < 100);
    EXPECT_EQ(offset, total);
    EXPECT_TRUE(jt::bytesOf(target) == value) << "the value comes back byte for byte";
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPCloseEA", handle), 0);

    jobject names = jt::stringBuffer();
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPFindFirstEA", conn, 0, jt::str(file), kLong, find, handle, names), 0);
    // The calls do the work in the loop condition and the body is empty. rc keeps the last code,
    // so the check below can tell the end of the names from the ceiling of 10 steps.
    for (int step = 0; step < 10 && (rc = jt::call<jint>(jt::kCal, "ZPFindNextEA", find, handle, names)) == 0; ++step) {
    }
    EXPECT_EQ(rc, ZP_ERR_NO_MORE_EAS);
    // Each name is appended to the same buffer with nothing in between.
    EXPECT_EQ(jt::bufferText(names), u"PayloadKeywords");
    EXPECT_EQ(jt::intField(info(file, kLong), "EAKeyCount"), 2);
    jt::call<void>(jt::kCal, "freePtr", find);
    jt::call<void>(jt::kCal, "freePtr", handle);

    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Reports"), kLong, kGuest, 0x41), 0);
    jintArray rights = jt::intArray({0});
    // The rights were given on the directory but are asked for on the file inside it.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPGetObjectEffectiveRights", conn, kGuest, 0, jt::str(file), kLong, rights), 0);
    EXPECT_EQ(first(rights), 0x41) << "read and file scan, inherited by the file";

    jintArray iteration = jt::intArray({0});
    jobjectArray path = jt::objects(1, "java/lang/String");
    std::vector<std::string> paths;
    // The iteration array carries the place in the walk from call to call, and the one-element
    // path array is overwritten, so the text is copied out each time.
    while (paths.size() < 10 &&
           jt::call<jint>(jt::kCal, "ZPScanObjectTrusteePaths", conn, kGuest, 0, kLong, iteration, nullptr, path) == 0)
        paths.push_back(jt::utf8(static_cast<jstring>(jt::env()->GetObjectArrayElement(path, 0))));
    EXPECT_EQ(paths, (std::vector<std::string>{"SYS:Project Documents", "SYS:Reports"}));

    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPDeleteNSEntry", conn, 0, jt::str(file), kLong, kSearchAll), 0);
    EXPECT_EQ(scanAll("SYS:Reports\\*"), (std::vector<std::string>{"Annex A.txt"}));
    jint reports = handleOn("SYS:Reports");
    jintArray it = jt::intArray({-1}), vol = jt::intArray({0}), base = jt::intArray({0});
    jobject deleted = jt::make(fstest::kDeletedFileClass);
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPScanForDeletedFiles", conn, reports, it, vol, base, deleted), 0);
    EXPECT_EQ(jt::utf8(static_cast<jstring>(jt::objectField(deleted, "name", "Ljava/lang/String;"))),
              "Quarterly Summary.txt");
    // The three numbers come from the scan just above and point to the deleted file it found, so
    // the scan has to run first.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPRecoverDeletedFile", conn, reports, first(it), first(vol), first(base),
                             jt::str("Quarterly Summary.txt"), jt::str("")),
              0);
    // Without this the count of temporary handles at the end would not be 0.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeallocateDirectoryHandle", conn, reports), 0);
    EXPECT_EQ(jt::intField(info(file, kLong), "EAKeyCount"), 2) << "recovered with its attributes";
    // The recovered file is back in its old place, ahead of the renamed one.
    EXPECT_EQ(scanAll("SYS:Reports\\*"), (std::vector<std::string>{"Quarterly Summary.txt", "Annex A.txt"}));
    EXPECT_EQ(temporaryHandles(), 0u);
}

}  // namespace
