// The path helpers, through the natives that use them: splitting (rename with handle 0, scans),
// translation into the current name space (trustees), entry indexes (name-space information).
#include <gtest/gtest.h>

#include <cstring>

#include "fs_fixture.h"
#include "svc_entries.h"
#include "svc_paths.h"
#include "svc_trustees.h"

namespace {

using fstest::kDos;
using fstest::kLong;
using fstest::kPathNotSplittable;

// Exercises path handling by calling JNI natives and inspecting the arguments that the simulated
// client recorded. Where the world cannot provide a case, a client function is scripted; otherwise
// the calls run against the default world. Splitting is checked through a rename, translation
// through a trustee call, entry indexes through name-space information, and the last test combines
// directory handles with paths for several natives. Recorded calls accumulate within a test, so a
// count refers to everything since the last clearCalls or reset.
class PathSplit : public fstest::FsTest {
protected:
    // Renames through handle 0 with the client scripted: the split goes to the handle
    // allocation (parent) and to the rename (last component).
    jint renameSplitting(const char* oldName) {
        // Hands out 9, a number the tests can recognise later as the rename's directory handle and
        // in the release.
        zpsim::on(ZPAllocTempNSDirHandle, [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE* h, uint8_t) {
            *h = 9;
            return 0;
        });
        zpsim::returns(ZPNSRename, 0);
        // The handle 9 comes from the script and not from the world, so its release has to be
        // scripted as well.
        zpsim::returns(ZPDeallocateDirectoryHandle, 0);
        return jt::call<jint>(jt::kCal, "ZPNSRename", conn, 0, kLong, jt::str(oldName), true, jt::str("new"), false);
    }
};

// The separator belongs to neither part: SYS:A\B/C gives the parent SYS:A\B and the last component
// C. What counts is the position, not the kind, so the earlier backslash and colon stay in the
// parent.
TEST_F(PathSplit, SplitsAtTheLastSeparatorOfAnyOfTheThreeKinds) {
    struct Case {
        const char* path;
        std::string parent, last;
    } cases[] = {
        {"SYS:DOCS", "SYS", "DOCS"},
        {"SYS:A\\B/C", "SYS:A\\B", "C"},  // a backslash, then a slash: split at the slash
        {"SYS:A/B\\C", "SYS:A/B", "C"},
        {"SYS:A\\", "SYS:A", ""},  // ends in a separator: empty last component
        {"X\\Y", "X", "Y"},
    };
    for (const auto& c : cases) {
        // Needed for the release count below, which must be exactly one for each path.
        zpsim::clearCalls();
        // An ASSERT, because the checks that follow read recorded calls that exist only when the
        // rename went through.
        ASSERT_EQ(renameSplitting(c.path), 0) << c.path;
        auto alloc = zpsim::lastCall(ZPAllocTempNSDirHandle);
        EXPECT_EQ(alloc.i(1), 0) << c.path;
        EXPECT_EQ(alloc.s(2), c.parent) << c.path;
        EXPECT_EQ(alloc.i(3), kLong);
        EXPECT_EQ(alloc.i(5), kLong) << "255 asks for the path's own name space";
        auto rename = zpsim::lastCall(ZPNSRename);
        EXPECT_EQ(rename.i(1), 9) << "the temporary handle is the directory handle";
        EXPECT_EQ(rename.s(3), c.last) << c.path;
        // The temporary handle must be given back once, and it must be the one that was allocated.
        ASSERT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 1u) << c.path;
        EXPECT_EQ(zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1), 9);
    }
}

// The rename's code wins over the temporary handle's release, which counts only after a rename
// that succeeded; the handle is released either way.
TEST_F(PathSplit, TheRenamesCodeWinsOverTheReleaseAndTheReleaseCountsAfterSuccess) {
    struct Case {
        ZPRESULT rename, release, result;
    };
    for (Case c : {Case{0, 0, 0}, Case{0, ZP_ERR_BAD_DIR_HANDLE, ZP_ERR_BAD_DIR_HANDLE},
                   Case{ZP_ERR_ACCESS_DENIED, 0, ZP_ERR_ACCESS_DENIED},
                   Case{ZP_ERR_ACCESS_DENIED, ZP_ERR_BAD_DIR_HANDLE, ZP_ERR_ACCESS_DENIED}}) {
        SCOPED_TRACE(std::to_string(c.rename) + " " + std::to_string(c.release));
        zpsim::reset();
        zpsim::on(ZPAllocTempNSDirHandle, [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, ZPDIRHANDLE* h, uint8_t) {
            *h = 9;
            return 0;
        });
        zpsim::returns(ZPNSRename, c.rename);
        zpsim::returns(ZPDeallocateDirectoryHandle, c.release);
        EXPECT_EQ(
            jt::call<jint>(jt::kCal, "ZPNSRename", conn, 0, kLong, jt::str("SYS:A\\B"), true, jt::str("C"), false),
            c.result);
        std::vector<std::string> steps;
        for (const std::string& call : zpsim::callNames())
            if (!call.starts_with("ZPText") && !call.starts_with("ZPUS")) steps.push_back(call);
        EXPECT_EQ(steps,
                  (std::vector<std::string>{"ZPAllocTempNSDirHandle", "ZPNSRename", "ZPDeallocateDirectoryHandle"}));
        EXPECT_EQ(zpsim::lastCall(ZPDeallocateDirectoryHandle).i(1), 9);
    }
}

// NAME has no separator at all, while \NAME and :NAME have theirs at index 0, which would leave an
// empty parent. The empty string is refused in the same way.
TEST_F(PathSplit, APathWithoutASeparatorAfterItsFirstCharacterIsRefusedWithoutAClientCall) {
    for (const char* path : {"NAME", "\\NAME", ":NAME", ""}) {
        zpsim::clearCalls();
        EXPECT_EQ(renameSplitting(path), kPathNotSplittable) << path;
        EXPECT_EQ(zpsim::callCount(ZPAllocTempNSDirHandle), 0u) << path;
        EXPECT_EQ(zpsim::callCount(ZPNSRename), 0u) << path;
        // Each path starts from a new world. The connection was opened before the reset, so SetUp
        // is called by hand to open another and store it in conn.
        zpsim::reset();
        SetUp();
    }
}

TEST_F(PathSplit, ADoubleByteCharacterWhoseSecondByteLooksLikeABackslashIsNoSeparator) {
    zpsim::text::setCodePage("CP932");
    // U+8868 is 0x95 0x5C in CP932.
    ASSERT_EQ(renameSplitting("SYS:DIR\\\u8868"), 0);
    EXPECT_EQ(zpsim::lastCall(ZPAllocTempNSDirHandle).s(2), "SYS:DIR");
    EXPECT_EQ(zpsim::lastCall(ZPNSRename).s(3), "\x95\x5C");
    zpsim::clearCalls();
    // No real backslash here: the only separator is the colon, although the byte 0x5C occurs twice
    // after it.
    ASSERT_EQ(renameSplitting("SYS:\u8868\u8868"), 0);
    EXPECT_EQ(zpsim::lastCall(ZPAllocTempNSDirHandle).s(2), "SYS");
    EXPECT_EQ(zpsim::lastCall(ZPNSRename).s(3), "\x95\x5C\x95\x5C");
}

TEST_F(PathSplit, AFailedHandleAllocationStopsBeforeTheRenameAndReleasesNothing) {
    // The native is called directly below, because renameSplitting would replace this failure with
    // its own successful script.
    zpsim::returns(ZPAllocTempNSDirHandle, ZP_ERR_NO_SUCH_PATH);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPNSRename", conn, 0, kLong, jt::str("SYS:NOPE\\X"), true, jt::str("Y"), false),
              ZP_ERR_NO_SUCH_PATH);
    EXPECT_EQ(zpsim::callCount(ZPNSRename), 0u);
    // No handle was issued, so a release here would be given a number that the client never handed
    // out.
    EXPECT_EQ(zpsim::callCount(ZPDeallocateDirectoryHandle), 0u);
}

class Translation : public fstest::FsTest {};

// The current name space is reported as 0x104 and Java passes 4. They are equal only in the low 8
// bits, so comparing the full value would wrongly start a lookup and a translation.
TEST_F(Translation, EqualNameSpacesCopyAMultiBytePathWholeWithoutAClientLookup) {
    zpsim::text::setCodePage("CP932");
    zpsim::on(ZPGetCurrentNameSpace,
              [](ZPCONN, ZPDIRHANDLE, const char*) { return uint32_t{0x104}; });  // low 8 bits: 4
    zpsim::returns(ZPAddTrustee, 0);
    // Mostly double-byte: a byte count taken for a character count would cut it short.
    const char* path = "SYS:\u8868\u8868\u8868\\\u30D5\u30A1\u30A4\u30EB.txt";
    // The path has 16 characters but 23 bytes in CP932: 4 for the volume, 6, 1 for the backslash,
    // 8 and 4 for the extension. A copy limited to 16 bytes would lose the last 7.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str(path), kLong, 2, 1), 0);
    EXPECT_EQ(zpsim::callCount(ZPGetNSEntryInfo), 0u);
    EXPECT_EQ(zpsim::callCount(ZPTranslateNSPath), 0u);
    EXPECT_EQ(zpsim::lastCall(ZPAddTrustee).s(2), "SYS:\x95\x5C\x95\x5C\x95\x5C\\\x83\x74\x83\x40\x83\x43\x83\x8B.txt");
}

// The lookup provides the attributes, from which the native tells a file from a directory, and
// that kind is passed to the translation. The trustee call then receives the translated path with
// its volume still in front.
TEST_F(Translation, OtherNameSpacesAreLookedUpAndTranslatedWithTheEntrysKind) {
    // The world's current name space is DOS; Java writes long names.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0,
                             jt::str("SYS:Project Documents\\Annual Report 2025.txt"), kLong, 2, 1),
              0);
    auto lookup = zpsim::lastCall(ZPGetNSEntryInfo);
    EXPECT_EQ(lookup.i(3), kLong);
    EXPECT_EQ(lookup.i(4), kDos);
    EXPECT_EQ(lookup.i(5), 0xFB);
    EXPECT_EQ(lookup.i(6), 4) << "only the attributes are read";
    EXPECT_EQ(zpsim::lastCall(ZPTranslateNSPath).i(2), 1) << "a file";
    EXPECT_EQ(zpsim::lastCall(ZPAddTrustee).s(2), "SYS:PROJECT~1\\ANNUALRE.TXT");

    // The same steps for a directory: the kind changes from 1 to 0. lastCall now returns the calls
    // of this second run.
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Project Documents"), kLong, 2, 1), 0);
    EXPECT_EQ(zpsim::lastCall(ZPTranslateNSPath).i(2), 0) << "a directory";
    EXPECT_EQ(zpsim::lastCall(ZPAddTrustee).s(2), "SYS:PROJECT~1");
}

// The server's current name space: the handle's own, without one the connection's, DOS on a
// volume without it. Trustee paths reach the server spelt in it and are found in it.
TEST_F(Translation, TheCurrentNameSpaceIsTheHandlesElseTheConnectionsAndDosOnAVolumeWithoutIt) {
    ZPCONN c = static_cast<ZPCONN>(conn);
    ZPDIRHANDLE dosHandle = 0, longHandle = 0;
    ASSERT_EQ(ZPAllocTempNSDirHandle(c, 0, "SYS:PROJECT~1", kDos, &dosHandle, kDos), 0);
    ASSERT_EQ(ZPAllocTempNSDirHandle(c, 0, "SYS:PROJECT~1", kDos, &longHandle, kLong), 0);
    zpsim::world::fileSystem().currentNameSpace[c] = kLong;
    struct Case {
        ZPDIRHANDLE handle;
        const char* path;
        uint32_t nameSpace;
    };
    for (const Case& k : {Case{0, "SYS:", kLong}, Case{0, "", kLong}, Case{dosHandle, "", kDos},
                          Case{longHandle, "", kLong}, Case{dosHandle, "SYS:PUBLIC", kDos}}) {
        SCOPED_TRACE(std::to_string(k.handle) + " " + k.path);
        EXPECT_EQ(ZPGetCurrentNameSpace(c, k.handle, k.path), k.nameSpace);
    }

    zpsim::clearCalls();
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:PROJECT~1\\ANNUALRE.TXT"), kDos, 2, 1), 0);
    EXPECT_EQ(zpsim::lastCall(ZPAddTrustee).s(2), "SYS:Project Documents\\Annual Report 2025.txt");
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, dosHandle, jt::str("Annual Report 2025.txt"), kLong, 1, 1),
              0);
    EXPECT_EQ(zpsim::lastCall(ZPAddTrustee).s(2), "SYS:PROJECT~1\\ANNUALRE.TXT") << "the DOS handle's spelling";
    const zpsim::world::FsEntry* report = sys().child(sys().child(0, "PROJECT~1", kDos)->number, "ANNUALRE.TXT", kDos);
    ASSERT_NE(report, nullptr);
    std::vector<uint32_t> trustees;
    for (const auto& t : report->trustees) trustees.push_back(t.objectId);
    EXPECT_EQ(trustees, (std::vector<uint32_t>{2, 1})) << "both found the one entry";

    // A volume without the long name space is addressed in DOS.
    std::erase(sys().nameSpaces, static_cast<uint8_t>(kLong));
    EXPECT_EQ(ZPGetCurrentNameSpace(c, 0, "SYS:PUBLIC"), static_cast<uint32_t>(kDos));
    EXPECT_EQ(ZPGetCurrentNameSpace(c, longHandle, ""), static_cast<uint32_t>(kDos));
}

// A translated path reaches the client bounded to 256 bytes of text: 255 and 256 whole, 257 and
// 300 cut to 256.
TEST_F(Translation, ATranslatedPathIsCutTo256Bytes) {
    for (size_t length : {size_t{255}, size_t{256}, size_t{257}, size_t{300}}) {
        SCOPED_TRACE(length);
        std::string translated = "SYS:";
        for (size_t i = 0; translated.size() < length; ++i) translated += static_cast<char>('a' + i % 26);
        zpsim::on(ZPGetNSEntryInfo,
                  [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, uint8_t, uint16_t, uint32_t, ZPEntryInfo* i) {
                      i->attributes = 0;
                      return 0;
                  });
        zpsim::on(ZPTranslateNSPath, [&](ZPCONN, ZPDIRHANDLE, uint8_t, uint8_t, uint8_t, ZPNSPath* p) {
            std::memcpy(p->destination, translated.c_str(), translated.size() + 1);
            return 0;
        });
        zpsim::returns(ZPAddTrustee, 0);
        ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Long"), kLong, 2, 1), 0);
        EXPECT_EQ(zpsim::lastCall(ZPAddTrustee).s(2), translated.substr(0, 256));
    }
}

// The first failure comes from the world, which has no such entry. The second path does exist, so
// its lookup succeeds and only the scripted translation fails.
TEST_F(Translation, AFailedLookupOrTranslationStopsBeforeTheTrusteeCall) {
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Nothing Here"), kLong, 2, 1),
              ZP_ERR_NO_SUCH_ENTRY);
    zpsim::returns(ZPTranslateNSPath, ZP_ERR_NAME_NOT_REPRESENTABLE);
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPAddTrustee", conn, 0, jt::str("SYS:Project Documents"), kLong, 2, 1),
              ZP_ERR_NAME_NOT_REPRESENTABLE);
    // Nothing was cleared in between, so this zero covers both attempts.
    EXPECT_EQ(zpsim::callCount(ZPAddTrustee), 0u);
}

class EntryIndex : public fstest::FsTest {};

// With d as the DOS number, a write passes d and then d + kLongNumberOffset, and a read passes the
// same two the other way round. Reading back the byte that was written shows that both orders lead
// to the same entry.
TEST_F(EntryIndex, PutsTheDosNumberFirstForWritesAndSwapsItForReads) {
    // Taken from the world itself, so the expected number does not depend on the lookup under
    // test.
    uint32_t dos = sys().child(0, "PROJECT~1", 0)->number;
    std::vector<uint8_t> data(256, 0);
    // The mask passed below is 2, which is bit 1 alone, so this is the only byte of the 256 that
    // carries a value.
    data[8] = 0x5A;  // field of mask bit 1
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPWriteNSInfo", conn, 0, jt::str("SYS:Project Documents"), kLong, kLong, 2,
                             jt::byteArray(data)),
              0);
    auto lookup = zpsim::lastCall(ZPGetNSEntryInfo);
    EXPECT_EQ(lookup.i(5), 0xFB);
    EXPECT_EQ(lookup.i(6), 0x400) << "volume and directory numbers";
    auto written = zpsim::lastCall(ZPWriteNSInfo).as<ZPEntryIndex>(1);
    EXPECT_EQ(written.volumeNumber, 0);
    EXPECT_EQ(written.sourceNameSpace, kLong);
    EXPECT_EQ(written.destinationNameSpace, kLong);
    EXPECT_EQ(written.firstDirectoryNumber, dos);
    EXPECT_EQ(written.secondDirectoryNumber, dos + zpsim::world::kLongNumberOffset);

    // Filled with 0xEE, so a byte the native left alone could not be mistaken for the zero
    // expected at index 0.
    jbyteArray back = jt::byteArray(std::vector<uint8_t>(256, 0xEE));
    ASSERT_EQ(
        jt::call<jint>(jt::kCal, "ZPReadNSInfo", conn, 0, jt::str("SYS:Project Documents"), kLong, kLong, 2, back), 0);
    auto read = zpsim::lastCall(ZPReadNSInfo).as<ZPEntryIndex>(1);
    EXPECT_EQ(read.firstDirectoryNumber, dos + zpsim::world::kLongNumberOffset);
    EXPECT_EQ(read.secondDirectoryNumber, dos);
    EXPECT_EQ(zpsim::lastCall(ZPReadNSInfo).as<ZPNSInfo>(2).infoMask, 2u);
    auto bytes = jt::bytesOf(back);
    EXPECT_EQ(bytes[8], 0x5A) << "the field written comes back";
    EXPECT_EQ(bytes[0], 0) << "fields outside the mask read as zero";
}

// The array is filled with 7 and compared whole, so even a clearing of the buffer before the
// lookup would be noticed.
TEST_F(EntryIndex, AFailedLookupLeavesTheClientUncalledAndTheDataUntouched) {
    jbyteArray data = jt::byteArray(std::vector<uint8_t>(256, 7));
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPReadNSInfo", conn, 0, jt::str("SYS:NOPE"), kDos, kDos, 1, data),
              ZP_ERR_NO_SUCH_ENTRY);
    EXPECT_EQ(zpsim::callCount(ZPReadNSInfo), 0u);
    EXPECT_EQ(jt::bytesOf(data), std::vector<uint8_t>(256, 7));
}

}  // namespace

// Every native that hands the client a directory handle and a path: a volume path starts at that
// volume's root, any other path at the handle's directory, and a handle the connection does not
// hold is refused whatever the path.
class HandleAndPath : public fstest::FsTest {
protected:
    using Call = jint (*)(jint conn, jint dirHandle, const char* path);
    // One native with a path for each of the two rules. The adapters below share the signature
    // Call, which lets the test run them all in one loop.
    struct Case {
        const char* native;
        Call call;
        const char* onOtherVolume;  // names DATA:SHARED or an entry below it
        const char* relative;       // below the handle's directory, SYS:PROJECT~1
    };
    static jint entryInfo(jint c, jint h, const char* path) {
        return jt::call<jint>(jt::kCal, "ZPGetNSEntryInfo", c, h, jt::str(path), kDos, kDos, 0xFB, 0xFFF,
                              jt::make(fstest::kEntryInfoClass));
    }
    // Gives a handle back as soon as it was obtained; otherwise the final count of temporary
    // handles would include it.
    static jint tempHandle(jint c, jint h, const char* path) {
        jintArray out = jt::intArray({-1});
        jint rc = jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", c, h, jt::str(path), kDos, 255, out);
        if (rc == 0) {
            EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPDeallocateDirectoryHandle", c, first(out)), 0);
        }
        return rc;
    }
    static jint dosInfo(jint c, jint h, const char* path) {
        return jt::call<jint>(jt::kCal, "ZPSetNSEntryDOSInfo", c, h, jt::str(path), kDos, 0xFB, 0,
                              jt::make(fstest::kDosInfoClass));
    }
    static jint limitList(jint c, jint h, const char* path) {
        return jt::call<jint>(jt::kCal, "ZPGetDirSpaceLimitList", c, h, jt::str(path), kDos, jt::intArray({-1}),
                              jt::intArray({-1}));
    }
    static jint nsInfo(jint c, jint h, const char* path) {
        return jt::call<jint>(jt::kCal, "ZPReadNSInfo", c, h, jt::str(path), kDos, kDos, 1,
                              jt::byteArray(std::vector<uint8_t>(256)));
    }
    // The path is a pattern such as NOTES\*, whose part before the last separator has to be
    // resolved against the handle or the volume.
    static jint scanFirst(jint c, jint h, const char* path) {
        return jt::call<jint>(jt::kCal, "ZPScanNSEntryInfo", c, h, kDos, 0xFB, jt::intArray({0}), jt::intArray({0}),
                              jt::intArray({-1}), jt::str(path), 0xFFF, jt::make(fstest::kEntryInfoClass));
    }
    static jint rights(jint c, jint h, const char* path) {
        return jt::call<jint>(jt::kCal, "ZPGetEffectiveRights", c, h, jt::str(path), kDos, jt::intArray({-1}));
    }
};

// Makes five calls for each native: two that must succeed with the held handle, one with handle 0
// and a relative path, and two with a handle the connection does not hold. The bad handle is
// refused even for a DATA: path, which would not need it to find its starting point.
TEST_F(HandleAndPath, AVolumePathStartsAtItsVolumeAnyOtherAtTheHandleAndABadHandleIsRefused) {
    jintArray held = jt::intArray({-1});
    ASSERT_EQ(jt::call<jint>(jt::kCal, "ZPAllocTempNSDirHandle", conn, 0, jt::str("SYS:PROJECT~1"), kDos, 255, held),
              0);
    const jint handle = first(held);
    // The test holds a single temporary handle, so a number 40 above it has not been given out on
    // this connection.
    const jint notHeld = handle + 40;
    const Case cases[] = {
        {"ZPGetNSEntryInfo", entryInfo, "DATA:SHARED\\DATA.DAT", "ANNUALRE.TXT"},
        {"ZPAllocTempNSDirHandle", tempHandle, "DATA:SHARED", "NOTES"},
        {"ZPSetNSEntryDOSInfo", dosInfo, "DATA:SHARED\\DATA.DAT", "NOTES\\TODOLIST.TXT"},
        {"ZPGetDirSpaceLimitList", limitList, "DATA:SHARED", "NOTES"},
        {"ZPReadNSInfo", nsInfo, "DATA:SHARED\\DATA.DAT", "ANNUALRE.TXT"},
        {"ZPScanNSEntryInfo", scanFirst, "DATA:SHARED\\*", "NOTES\\*"},
        {"ZPGetEffectiveRights", rights, "DATA:SHARED", "NOTES"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(conn, handle, c.onOtherVolume), 0) << c.native << ": the volume wins over the handle";
        EXPECT_EQ(c.call(conn, handle, c.relative), 0) << c.native << ": relative to the handle";
        EXPECT_EQ(c.call(conn, 0, c.relative), ZP_ERR_NO_SUCH_VOLUME) << c.native << ": handle 0 needs a volume";
        EXPECT_EQ(c.call(conn, notHeld, c.onOtherVolume), ZP_ERR_BAD_DIR_HANDLE) << c.native;
        EXPECT_EQ(c.call(conn, notHeld, c.relative), ZP_ERR_BAD_DIR_HANDLE) << c.native;
    }
    // Some of these natives make a temporary handle internally, so this also shows that none was
    // left behind, either after a success or after a refusal.
    EXPECT_EQ(temporaryHandles(), 1u) << "only the one the test holds";
}
