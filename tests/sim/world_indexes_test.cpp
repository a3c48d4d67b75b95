// The world's lookups after objects and entries left from the middle of what a server holds and
// others changed name: every one found by each of its keys, the gone and the old names by none,
// and walks in their order.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "conn_connections.h"
#include "dispatch.h"
#include "svc_bindery.h"
#include "svc_connection.h"
#include "svc_entries.h"
#include "svc_salvage.h"
#include "svc_trustees.h"
#include "world/arbor.h"
#include "world/filesystem.h"
#include "world/network.h"
#include "zpsim.h"

namespace zw = zpsim::world;

namespace {

// Both ends of a test reset the simulator, because the tests compare whole lists: an object left
// behind by one test would turn up in the scans of the next.
class WorldIndexes : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

constexpr uint32_t kUser = 1;

// Collects the names in the order the scan hands them out, which is what the tests compare. The
// loop ends on the first nonzero result, so a scan that fails outright looks the same as one with
// nothing left, and the list is then short or empty.
std::vector<std::string> scanUsers(ZPCONN conn) {
    std::vector<std::string> names;
    // Both the start mark and the cursor: the scan writes each found object's id here and the next
    // call goes on from it, so it must not be changed inside the loop.
    uint32_t id = 0xFFFFFFFF;
    char name[49];
    uint16_t type = 0;
    uint8_t flags = 0, security = 0, properties = 0;
    while (ZPScanObject(conn, "*", kUser, &id, name, &type, &flags, &security, &properties) == 0)
        names.emplace_back(name);
    return names;
}

// The two deletes stand on either side of CLARA, so later objects shift by different amounts:
// among the users CLARA goes from fifth to fourth, EMIL from seventh to fifth. A lookup that kept
// an old position would give a neighbour or nothing.
TEST_F(WorldIndexes, BinderyObjectsAfterDeletesAndARenameInTheMiddle) {
    ZPCONN conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn), 0);
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", kUser, ""), 0);
    for (const char* name : {"ANNA", "BORIS", "CLARA", "DAVID", "EMIL"})
        ASSERT_EQ(ZPCreateObject(conn, name, kUser, 0, 0x31), 0);
    // Taken before anything is deleted, so the lookups by id further down show that an object
    // keeps its id through its neighbours' deletes and its own rename.
    uint32_t clara = 0, emil = 0;
    ASSERT_EQ(ZPGetObjectID(conn, "CLARA", kUser, &clara), 0);
    ASSERT_EQ(ZPGetObjectID(conn, "EMIL", kUser, &emil), 0);
    ASSERT_EQ(ZPDeleteObject(conn, "BORIS", kUser), 0);
    ASSERT_EQ(ZPDeleteObject(conn, "DAVID", kUser), 0);
    ASSERT_EQ(ZPRenameObject(conn, "CLARA", "CLAIRE", kUser), 0);

    char name[49];
    uint16_t type = 0;
    ASSERT_EQ(ZPGetObjectName(conn, emil, name, &type), 0) << "the last object, moved down by both deletes";
    EXPECT_STREQ(name, "EMIL");
    ASSERT_EQ(ZPGetObjectName(conn, clara, name, &type), 0);
    EXPECT_STREQ(name, "CLAIRE");
    uint32_t id = 0;
    // Lower case on purpose: the new name has to be found whatever its case, and under the id the
    // object had as CLARA.
    EXPECT_EQ(ZPGetObjectID(conn, "claire", kUser, &id), 0);
    EXPECT_EQ(id, clara);
    for (const char* gone : {"CLARA", "BORIS", "DAVID"})
        EXPECT_EQ(ZPGetObjectID(conn, gone, kUser, &id), ZP_ERR_NO_SUCH_OBJECT) << gone;
    // CLAIRE still stands between ANNA and EMIL: a rename changes the key but not the place in the
    // walk.
    EXPECT_EQ(scanUsers(conn), (std::vector<std::string>{"SUPERVISOR", "GUEST", "ANNA", "CLAIRE", "EMIL"}));

    ASSERT_EQ(ZPCreateObject(conn, "BORIS", kUser, 0, 0x31), 0) << "a deleted name is free again";
    // The new BORIS comes last, not in the gap between ANNA and CLAIRE that the deleted one left.
    EXPECT_EQ(scanUsers(conn), (std::vector<std::string>{"SUPERVISOR", "GUEST", "ANNA", "CLAIRE", "EMIL", "BORIS"}));
}

TEST_F(WorldIndexes, VolumeEntriesAfterAnEraseAndARenameInTheMiddle) {
    // This volume belongs to the test alone and is not part of the shared world, so it is used
    // without taking the world's lock.
    zw::Volume v = zw::emptyVolume("TEST", 7, {zw::kDosNameSpace, zw::kLongNameSpace}, 100, 100);
    uint32_t docs = v.add(0, "Documents", true, "DOCUMENT").number;
    std::vector<uint32_t> files;
    // Numbers are kept, not pointers to entries: the erase below moves later entries down, while
    // an entry's number stays valid for finding it.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) files.push_back(v.add(docs, name, false).number);
    v.erase(files[1]);
    // The two new names differ in more than case, so each name space is tested by itself:
    // "cee.txt" can match just the DOS name and "SEE.TXT" just the long one.
    v.rename(*v.entry(files[2]), "CEE.TXT", "see.txt");

    EXPECT_EQ(v.entry(files[1]), nullptr);
    EXPECT_EQ(v.child(docs, "b.txt", zw::kLongNameSpace), nullptr);
    EXPECT_EQ(v.child(docs, "C.TXT", zw::kDosNameSpace), nullptr) << "the old DOS name";
    EXPECT_EQ(v.child(docs, "c.txt", zw::kLongNameSpace), nullptr) << "the old long name";
    // Checked for null first, as the next line dereferences the same lookup.
    ASSERT_NE(v.child(docs, "cee.txt", zw::kDosNameSpace), nullptr);
    EXPECT_EQ(v.child(docs, "cee.txt", zw::kDosNameSpace)->number, files[2]);
    EXPECT_EQ(v.child(docs, "SEE.TXT", zw::kLongNameSpace)->number, files[2]);
    ASSERT_NE(v.entry(files[3]), nullptr) << "the last entry, moved down by the erase";
    EXPECT_EQ(v.entry(files[3])->longName, "d.txt");
    EXPECT_EQ(v.child(docs, "D.TXT", zw::kDosNameSpace)->number, files[3]);
    EXPECT_EQ(v.child(0, "Documents", zw::kLongNameSpace)->number, docs);
    std::vector<uint32_t> listed;
    for (zw::FsEntry* e : v.children(docs)) listed.push_back(e->number);
    // The renamed file keeps its place between its neighbours, and the erased one leaves no gap.
    EXPECT_EQ(listed, (std::vector<uint32_t>{files[0], files[2], files[3]}));
}

TEST_F(WorldIndexes, DirectoryNamesTypefulTypelessAndRenamed) {
    // The directory tree is reached directly here and not through client calls, so the test itself
    // holds the world's lock from start to end.
    std::lock_guard guard(zpsim::lock());
    zw::Arbor& a = zw::arbor();
    zw::ArborObject unit;
    unit.name = u"OU=Lab.O=Zephra";
    unit.baseClass = u"Organizational Unit";
    uint32_t lab = a.add(unit).id;
    std::vector<uint32_t> users;
    for (const char16_t* cn : {u"CN=Ada.OU=Lab.O=Zephra", u"CN=Bo.OU=Lab.O=Zephra", u"CN=Cy.OU=Lab.O=Zephra"}) {
        zw::ArborObject o;
        o.name = cn;
        o.baseClass = u"User";
        users.push_back(a.add(o).id);
    }
    ASSERT_TRUE(a.remove(users[1]));
    // Removing Bo came first, so this entry's position may already have shifted when its name
    // changes; it is looked up afresh by id, not through a pointer kept from before.
    a.setName(*a.find(users[2]), u"CN=Cyd.OU=Lab.O=Zephra");

    EXPECT_EQ(a.find(u"Bo.Lab.Zephra"), nullptr);
    EXPECT_EQ(a.find(u"CN=Cy.OU=Lab.O=Zephra"), nullptr) << "the old name";
    ASSERT_NE(a.find(u"cyd.lab.zephra"), nullptr) << "typeless, another case";
    EXPECT_EQ(a.find(u"cyd.lab.zephra")->id, users[2]);
    // A component without a type matches one of any type: "Lab" stands for "OU=Lab" here, while CN
    // and O are given and agree.
    EXPECT_EQ(a.find(u"CN=Ada.Lab.O=Zephra")->id, users[0]) << "types on some components";
    // Ada is stored with CN, so asking for OU=Ada finds nothing although the values are equal.
    EXPECT_EQ(a.find(u"OU=Ada.OU=Lab.O=Zephra"), nullptr) << "a type given on both sides must agree";
    ASSERT_NE(a.find(u"Lab.Zephra"), nullptr);
    std::vector<uint32_t> below;
    for (zw::ArborObject* o : a.children(*a.find(lab))) below.push_back(o->id);
    // The children are listed in the order they were added, with the renamed user still in the
    // place it had as Cy.
    EXPECT_EQ(below, (std::vector<uint32_t>{users[0], users[2]}));
    EXPECT_EQ(a.childCount(*a.find(lab)), 2u);
}

// A world file names objects by name alone: a trustee is the first object of that name, a set's
// member the last one before it.
TEST_F(WorldIndexes, ANameTwoObjectsShareInAWorldFile) {
    // Both objects are called LASER and differ in type, and the second one's set names LASER as
    // well. The text gives no ids, so the test reads back those the loader assigned.
    zpsim::loadWorldText(R"(
[[server]]
name = "A"
  [[server.object]]
  name = "LASER"
  type = 1
  [[server.object]]
  name = "LASER"
  type = 2
    [[server.object.property]]
    name = "M"
    set = true
    members = ["LASER"]
  [[server.volume]]
  name = "V"
    [[server.volume.entry]]
    path = "F"
    trustee = [{ object = "LASER", rights = 1 }]
)",
                         "two.toml");
    ZPCONN conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "A", 0, 0, 0, &conn), 0);
    std::lock_guard guard(zpsim::lock());
    zw::FileServer* s = zw::network().server("A");
    ASSERT_NE(s, nullptr);
    const uint32_t user = s->object("LASER", 1)->id, group = s->object("LASER", 2)->id;
    ASSERT_NE(user, group);
    // The set belongs to the second LASER, which is already the latest object of that name when
    // its members are resolved, so the group holds itself and not the user.
    EXPECT_EQ(s->object("LASER", 2)->property("M")->members, std::vector<uint32_t>{group});
    zw::Volume* v = zw::fileSystem().of(conn)->volume("V");
    ASSERT_NE(v, nullptr);
    const zw::FsEntry* f = v->child(0, "F", zw::kDosNameSpace);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->trustees.size(), 1u);
    // The same bare name in the trustee list resolves the other way, to the first LASER, which is
    // the user.
    EXPECT_EQ(f->trustees[0].objectId, user);
    // The other tests open ZEPHRA1, which the world loaded here does not have.
    zpsim::useDefaultWorld();
}

// Sets from a world file and from calls: a deleted object leaves every set that held it (two sets
// of one owner, a set of its own holding itself), a deleted set or member is no longer held, and
// nothing stays indexed once the objects are gone. The world is loaded twice, so the second
// copy's indexes are its own.
TEST_F(WorldIndexes, SetsAnObjectLeavesWhenDeleted) {
    // There is no GUEST in this world, so once the other users are deleted the scan at the end
    // must give SUPERVISOR alone.
    const std::string world = R"(
[[server]]
name = "A"
  [[server.object]]
  name = "SUPERVISOR"
  type = 1
  id = 1
  security = 0x33
  [[server.object]]
  name = "ANNA"
  type = 1
  [[server.object]]
  name = "BORIS"
  type = 1
  [[server.object]]
  name = "CLARA"
  type = 1
    [[server.object.property]]
    name = "SELF"
    set = true
    members = ["CLARA"]
  [[server.object]]
  name = "STAFF"
  type = 2
    [[server.object.property]]
    name = "MEMBERS"
    set = true
    members = ["ANNA", "BORIS"]
  [[server.object]]
  name = "LAB"
  type = 2
    [[server.object.property]]
    name = "X"
    set = true
    members = ["ANNA"]
    [[server.object.property]]
    name = "Y"
    set = true
    members = ["ANNA", "CLARA"]
)";
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        zpsim::loadWorldText(world, "sets.toml");
        ZPCONN conn = 0;
        ASSERT_EQ(ZPCOpenConnByName(0, "A", 0, 0, 0, &conn), 0);
        ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", kUser, ""), 0);
        // Gives a set's members by name, in the set's order. Each id is resolved through the
        // server, so the owner and every member must still exist. The lock is held just for the
        // read and is free again before the next client call.
        auto members = [&](const char* owner, const char* set) {
            std::lock_guard guard(zpsim::lock());
            zw::FileServer* s = zw::network().server("A");
            std::vector<std::string> names;
            for (uint32_t id : s->object(owner, 2)->property(set)->members) names.push_back(s->object(id)->name);
            return names;
        };
        // After these three calls STAFF holds ANNA, BORIS and CLARA, LAB's Y holds ANNA alone, and
        // X is gone while ANNA was still in it. The deletes below therefore meet memberships made
        // by the file, added by a call and already withdrawn.
        ASSERT_EQ(ZPAddObjectToSet(conn, "STAFF", 2, "MEMBERS", "CLARA", kUser), 0);
        ASSERT_EQ(ZPDeleteObjectFromSet(conn, "LAB", 2, "Y", "CLARA", kUser), 0);
        ASSERT_EQ(ZPDeleteProperty(conn, "LAB", 2, "X"), 0);

        ASSERT_EQ(ZPDeleteObject(conn, "ANNA", kUser), 0);
        EXPECT_EQ(members("STAFF", "MEMBERS"), (std::vector<std::string>{"BORIS", "CLARA"}));
        EXPECT_EQ(members("LAB", "Y"), std::vector<std::string>{});
        // CLARA is also the owner and a member of SELF, so this delete removes the set and its
        // member together. She left Y earlier and must not be looked for there.
        ASSERT_EQ(ZPDeleteObject(conn, "CLARA", kUser), 0);
        EXPECT_EQ(members("STAFF", "MEMBERS"), std::vector<std::string>{"BORIS"});
        // STAFF goes while BORIS is still its member, so his own delete on the next line must not
        // reach into a set that no longer exists.
        ASSERT_EQ(ZPDeleteObject(conn, "STAFF", 2), 0);
        ASSERT_EQ(ZPDeleteObject(conn, "BORIS", kUser), 0);
        {
            std::lock_guard guard(zpsim::lock());
            // LAB and its emptied set Y still exist at this point: an empty set must leave nothing
            // in the index either.
            EXPECT_TRUE(zw::network().server("A")->setsHolding.empty()) << "a member or set left indexed";
        }
        EXPECT_EQ(scanUsers(conn), std::vector<std::string>{"SUPERVISOR"});
        ASSERT_EQ(ZPCCloseConn(conn), 0);
    }
    zpsim::useDefaultWorld();
}

// A container renamed takes its whole subtree with it, however deep; a name that only ends the
// same way ("XLab" for "Lab") stays as it was.
TEST_F(WorldIndexes, DirectorySubtreeRenamedWithItsContainer) {
    std::lock_guard guard(zpsim::lock());
    zw::Arbor& a = zw::arbor();
    auto add = [&](const char16_t* name, const char16_t* baseClass) {
        zw::ArborObject o;
        o.name = name;
        o.baseClass = baseClass;
        return a.add(o).id;
    };
    uint32_t lab = add(u"OU=Lab.O=Zephra", u"Organizational Unit");
    uint32_t sub = add(u"OU=Sub.OU=Lab.O=Zephra", u"Organizational Unit");
    uint32_t deep = add(u"CN=Deep.OU=Sub.OU=Lab.O=Zephra", u"User");
    uint32_t top = add(u"CN=Top.OU=Lab.O=Zephra", u"User");
    // As plain text this name ends in "Lab.O=Zephra", so a rename that compared endings without
    // regard to component borders would wrongly take it and Near along.
    uint32_t other = add(u"OU=XLab.O=Zephra", u"Organizational Unit");
    uint32_t near = add(u"CN=Near.OU=XLab.O=Zephra", u"User");
    a.setNameWithSubtree(*a.find(lab), u"OU=Labs.O=Zephra");

    // The first four must answer to their new names with unchanged ids, Deep two levels down and
    // by a typeless name; the last two must still answer to their old ones.
    const std::pair<const char16_t*, uint32_t> found[] = {
        {u"OU=Labs.O=Zephra", lab},        {u"OU=Sub.OU=Labs.O=Zephra", sub}, {u"Deep.Sub.Labs.Zephra", deep},
        {u"CN=Top.OU=Labs.O=Zephra", top}, {u"OU=XLab.O=Zephra", other},      {u"CN=Near.OU=XLab.O=Zephra", near},
    };
    for (const auto& [name, id] : found) {
        ASSERT_NE(a.find(name), nullptr) << zw::narrow(name);
        EXPECT_EQ(a.find(name)->id, id) << zw::narrow(name);
    }
    for (const char16_t* old : {u"OU=Lab.O=Zephra", u"OU=Sub.OU=Lab.O=Zephra", u"CN=Deep.OU=Sub.OU=Lab.O=Zephra"})
        EXPECT_EQ(a.find(old), nullptr) << zw::narrow(old);
    std::vector<uint32_t> below;
    for (zw::ArborObject* o : a.children(*a.find(lab))) below.push_back(o->id);
    // Direct children only: Deep is below Sub, so it is not listed here.
    EXPECT_EQ(below, (std::vector<uint32_t>{sub, top}));
    // Removing an object after the rename shows that the link from child to parent was carried
    // over too: Sub's count has to drop to zero.
    ASSERT_TRUE(a.remove(deep));
    EXPECT_EQ(a.childCount(*a.find(sub)), 0u);
    EXPECT_EQ(a.find(deep), nullptr);
}

// Most of a folder erased: what is left is listed in order, an erased entry put back lists only
// in its new folder (or again in its old one), and a folder emptied lists nothing.
TEST_F(WorldIndexes, VolumeFolderMostlyErasedAndEntriesPutBack) {
    zw::Volume v = zw::emptyVolume("TEST", 7, {zw::kDosNameSpace, zw::kLongNameSpace}, 100, 100);
    uint32_t docs = v.add(0, "Documents", true, "DOCUMENT").number;
    uint32_t other = v.add(0, "Other", true, "OTHER").number;
    std::vector<uint32_t> files;
    std::vector<zw::FsEntry> kept;
    for (int i = 0; i < 10; ++i) files.push_back(v.add(docs, "f" + std::to_string(i) + ".txt", false).number);
    for (int i = 1; i <= 8; ++i) {
        // Copied before the erase, since the entry cannot be read afterwards. The copies start at
        // files[1], so kept[i] is files[i + 1].
        kept.push_back(*v.entry(files[i]));
        v.erase(files[i]);
    }
    auto listed = [&](uint32_t folder) {
        std::vector<uint32_t> numbers;
        for (zw::FsEntry* e : v.children(folder)) numbers.push_back(e->number);
        return numbers;
    };
    EXPECT_EQ(listed(docs), (std::vector<uint32_t>{files[0], files[9]}));
    // Erased numbers the folder's list still held (7, 8) and ones already compacted out (3).
    for (size_t i : {size_t{2}, size_t{6}}) {
        zw::FsEntry moved = kept[i];  // files[3], files[7]
        // The copy keeps its number and changes only its folder, so a number once listed under
        // docs must now be listed under other and nowhere else.
        moved.parent = other;
        v.insert(moved);
    }
    v.insert(kept[7]);  // files[8], back where it was
    // files[8] went in last but is listed before files[9]; simply appending it would give 0, 9, 8.
    EXPECT_EQ(listed(docs), (std::vector<uint32_t>{files[0], files[8], files[9]}));
    EXPECT_EQ(listed(other), (std::vector<uint32_t>{files[3], files[7]}));
    EXPECT_EQ(v.child(other, "f7.txt", zw::kLongNameSpace)->number, files[7]);
    EXPECT_EQ(v.child(docs, "f7.txt", zw::kLongNameSpace), nullptr);
    for (uint32_t n : {files[0], files[8], files[9], files[3], files[7]}) v.erase(n);
    // A folder without children has no list at all, so the answer is null and not an empty list.
    EXPECT_EQ(v.childNumbers(docs), nullptr);
    EXPECT_EQ(v.childNumbers(other), nullptr);
    EXPECT_TRUE(v.goneFrom.empty() && v.goneIn.empty()) << "numbers left marked erased";
}

// An object's trustee paths come in the order of the volume's entries: a deleted file's after them
// with an empty path until it is purged or recovered, a recovered file last, a deleted assignment
// not at all.
TEST_F(WorldIndexes, TrusteePathsOfAnObjectInTheOrderOfEntries) {
    constexpr uint32_t kGuest = 2;
    ZPCONN conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn), 0);
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", kUser, ""), 0);
    // Walks all the paths where the guest is a trustee, as pairs of path and rights. The iterator
    // starts at zero and is carried from call to call; the first nonzero result ends the walk.
    auto scan = [&] {
        std::vector<std::pair<std::string, int>> found;
        uint16_t it = 0;
        uint8_t rights = 0;
        char path[260];
        while (ZPScanObjectTrusteePaths(conn, kGuest, 0, &it, &rights, path) == 0) found.emplace_back(path, rights);
        return found;
    };
    using Paths = std::vector<std::pair<std::string, int>>;
    // The file is granted before its folder, yet the folder is listed first below, so the order is
    // that of the entries and not of the grants. SYS:PROJECT~1 is a grant the default world
    // already has.
    ASSERT_EQ(ZPAddTrustee(conn, 0, "SYS:PUBLIC\\README.TXT", kGuest, 0x03), 0);
    ASSERT_EQ(ZPAddTrustee(conn, 0, "SYS:PUBLIC", kGuest, 0x01), 0);
    EXPECT_EQ(scan(), (Paths{{"SYS:PUBLIC", 0x01}, {"SYS:PUBLIC\\README.TXT", 0x03}, {"SYS:PROJECT~1", 0x41}}));
    ASSERT_EQ(ZPAddTrustee(conn, 0, "SYS:PUBLIC", kGuest, 0x05), 0) << "new rights, the same place";
    ASSERT_EQ(ZPDeleteNSEntry(conn, 0, "SYS:PUBLIC\\README.TXT", 0, 0), 0);
    // The second grant on PUBLIC replaced 0x01 with 0x05 and added no second line. The deleted
    // file keeps its rights of 0x03 but has no path to show.
    EXPECT_EQ(scan(), (Paths{{"SYS:PUBLIC", 0x05}, {"SYS:PROJECT~1", 0x41}, {"", 0x03}}));
    uint32_t sequence = 0, folder = 0;
    {
        std::lock_guard guard(zpsim::lock());
        // The file deleted just above is the last in the list. Its sequence and folder are copied
        // out under the lock, because the recovery below needs them after the lock is released.
        const zw::DeletedFile& gone = zw::fileSystem().of(conn)->volume("SYS")->deleted.back();
        sequence = gone.sequence;
        folder = gone.entry.parent;
    }
    ASSERT_EQ(ZPRecoverDeletedFile(conn, 0, sequence, 0, folder, "README.TXT", nullptr), 0);
    // The recovered file has its path and its 0x03 back, but now comes after PROJECT~1, where
    // before the delete it came ahead of it.
    EXPECT_EQ(scan(), (Paths{{"SYS:PUBLIC", 0x05}, {"SYS:PROJECT~1", 0x41}, {"SYS:PUBLIC\\README.TXT", 0x03}}));
    ASSERT_EQ(ZPDeleteTrustee(conn, 0, "SYS:PUBLIC", kGuest), 0);
    EXPECT_EQ(scan(), (Paths{{"SYS:PROJECT~1", 0x41}, {"SYS:PUBLIC\\README.TXT", 0x03}}));
}

}  // namespace
