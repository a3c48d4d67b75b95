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
#include "world/arbor.h"
#include "world/filesystem.h"
#include "world/network.h"
#include "zpsim.h"

namespace zw = zpsim::world;

namespace {

// reset goes back to the world loaded last, which is the built-in one unless a test loads its own;
// such a test has to put the default back itself.
class WorldIndexes : public ::testing::Test {
protected:
    void SetUp() override { zpsim::reset(); }
    void TearDown() override { zpsim::reset(); }
};

constexpr uint32_t kUser = 1;

// Lists the users in the order the server walks them, so callers check order as well as presence.
std::vector<std::string> scanUsers(ZPCONN conn) {
    std::vector<std::string> names;
    uint32_t id = 0xFFFFFFFF;
    char name[49];
    uint16_t type = 0;
    uint8_t flags = 0, security = 0, properties = 0;
    // The ID goes in as the last object seen and comes out as the next one, starting from
    // 0xFFFFFFFF. Any nonzero result ends the walk, so an error shows as a list that is too short.
    while (ZPScanObject(conn, "*", kUser, &id, name, &type, &flags, &security, &properties) == 0)
        names.emplace_back(name);
    return names;
}

// Deleting BORIS moves the three after him down one place, and deleting DAVID moves EMIL down
// again. A lookup that still held old positions would then find the wrong object or none.
TEST_F(WorldIndexes, BinderyObjectsAfterDeletesAndARenameInTheMiddle) {
    ZPCONN conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn), 0);
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", kUser, ""), 0);
    for (const char* name : {"ANNA", "BORIS", "CLARA", "DAVID", "EMIL"})
        ASSERT_EQ(ZPCreateObject(conn, name, kUser, 0, 0x31), 0);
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
    EXPECT_EQ(ZPGetObjectID(conn, "claire", kUser, &id), 0);
    EXPECT_EQ(id, clara);
    for (const char* gone : {"CLARA", "BORIS", "DAVID"})
        EXPECT_EQ(ZPGetObjectID(conn, gone, kUser, &id), ZP_ERR_NO_SUCH_OBJECT) << gone;
    // CLAIRE stands where CLARA stood: a rename keeps the object's place and its ID.
    EXPECT_EQ(scanUsers(conn), (std::vector<std::string>{"SUPERVISOR", "GUEST", "ANNA", "CLAIRE", "EMIL"}));

    // The new BORIS goes to the end of the walk, not to the place the old one left.
    ASSERT_EQ(ZPCreateObject(conn, "BORIS", kUser, 0, 0x31), 0) << "a deleted name is free again";
    EXPECT_EQ(scanUsers(conn), (std::vector<std::string>{"SUPERVISOR", "GUEST", "ANNA", "CLAIRE", "EMIL", "BORIS"}));
}

// Works on a volume of its own that belongs to no server.
TEST_F(WorldIndexes, VolumeEntriesAfterAnEraseAndARenameInTheMiddle) {
    zw::Volume v = zw::emptyVolume("TEST", 7, {zw::kDosNameSpace, zw::kLongNameSpace}, 100, 100);
    // Keeps numbers, not references, because entries change place as others are added and erased.
    uint32_t docs = v.add(0, "Documents", true, "DOCUMENT").number;
    std::vector<uint32_t> files;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) files.push_back(v.add(docs, name, false).number);
    v.erase(files[1]);
    // The two new names differ on purpose, CEE.TXT and see.txt, so that a lookup answered from the
    // wrong name space is noticed.
    v.rename(*v.entry(files[2]), "CEE.TXT", "see.txt");

    EXPECT_EQ(v.entry(files[1]), nullptr);
    EXPECT_EQ(v.child(docs, "b.txt", zw::kLongNameSpace), nullptr);
    EXPECT_EQ(v.child(docs, "C.TXT", zw::kDosNameSpace), nullptr) << "the old DOS name";
    EXPECT_EQ(v.child(docs, "c.txt", zw::kLongNameSpace), nullptr) << "the old long name";
    ASSERT_NE(v.child(docs, "cee.txt", zw::kDosNameSpace), nullptr);
    EXPECT_EQ(v.child(docs, "cee.txt", zw::kDosNameSpace)->number, files[2]);
    // Long names too are found in another case.
    EXPECT_EQ(v.child(docs, "SEE.TXT", zw::kLongNameSpace)->number, files[2]);
    ASSERT_NE(v.entry(files[3]), nullptr) << "the last entry, moved down by the erase";
    EXPECT_EQ(v.entry(files[3])->longName, "d.txt");
    EXPECT_EQ(v.child(docs, "D.TXT", zw::kDosNameSpace)->number, files[3]);
    EXPECT_EQ(v.child(0, "Documents", zw::kLongNameSpace)->number, docs);
    std::vector<uint32_t> listed;
    for (zw::FsEntry* e : v.children(docs)) listed.push_back(e->number);
    // The directory lists its entries in the order they were added; the rename did not move the
    // third file.
    EXPECT_EQ(listed, (std::vector<uint32_t>{files[0], files[2], files[3]}));
}

TEST_F(WorldIndexes, DirectoryNamesTypefulTypelessAndRenamed) {
    std::lock_guard guard(zpsim::lock());
    zw::Arbor& a = zw::arbor();
    zw::ArborObject unit;
    unit.name = u"OU=Lab.O=Zephra";
    unit.baseClass = u"Organizational Unit";
    // The ID is copied at once, since the objects added next may move this one.
    uint32_t lab = a.add(unit).id;
    std::vector<uint32_t> users;
    // The parent is given by the name alone: all three end in the unit's full name, which makes
    // them its children.
    for (const char16_t* cn : {u"CN=Ada.OU=Lab.O=Zephra", u"CN=Bo.OU=Lab.O=Zephra", u"CN=Cy.OU=Lab.O=Zephra"}) {
        zw::ArborObject o;
        o.name = cn;
        o.baseClass = u"User";
        users.push_back(a.add(o).id);
    }
    ASSERT_TRUE(a.remove(users[1]));
    // The name is changed through the tree and not by assigning the field, so that the lookups by
    // name can follow.
    a.setName(*a.find(users[2]), u"CN=Cyd.OU=Lab.O=Zephra");

    EXPECT_EQ(a.find(u"Bo.Lab.Zephra"), nullptr);
    EXPECT_EQ(a.find(u"CN=Cy.OU=Lab.O=Zephra"), nullptr) << "the old name";
    ASSERT_NE(a.find(u"cyd.lab.zephra"), nullptr) << "typeless, another case";
    EXPECT_EQ(a.find(u"cyd.lab.zephra")->id, users[2]);
    EXPECT_EQ(a.find(u"CN=Ada.Lab.O=Zephra")->id, users[0]) << "types on some components";
    // Ada is a CN, so asking for OU=Ada fails, while leaving the type out would have matched.
    EXPECT_EQ(a.find(u"OU=Ada.OU=Lab.O=Zephra"), nullptr) << "a type given on both sides must agree";
    ASSERT_NE(a.find(u"Lab.Zephra"), nullptr);
    std::vector<uint32_t> below;
    for (zw::ArborObject* o : a.children(*a.find(lab))) below.push_back(o->id);
    EXPECT_EQ(below, (std::vector<uint32_t>{users[0], users[2]}));
    // The count must agree with the walk after the removal.
    EXPECT_EQ(a.childCount(*a.find(lab)), 2u);
}

// A world file names objects by name alone: a trustee is the first object of that name, a set's
// member the last one before it.
TEST_F(WorldIndexes, ANameTwoObjectsShareInAWorldFile) {
    // Both rules are visible in one world: when the group's members are read, the latest LASER is
    // the group itself, so the set holds its own object. The trustee, read later, still gets the
    // user, who came first.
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
    // The server's file system is reached through a connection, so one is opened before looking at
    // the volume.
    ZPCONN conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "A", 0, 0, 0, &conn), 0);
    std::lock_guard guard(zpsim::lock());
    zw::FileServer* s = zw::network().server("A");
    ASSERT_NE(s, nullptr);
    const uint32_t user = s->object("LASER", 1)->id, group = s->object("LASER", 2)->id;
    // With equal IDs the two checks below could not tell the objects apart.
    ASSERT_NE(user, group);
    EXPECT_EQ(s->object("LASER", 2)->property("M")->members, std::vector<uint32_t>{group});
    zw::Volume* v = zw::fileSystem().of(conn)->volume("V");
    ASSERT_NE(v, nullptr);
    const zw::FsEntry* f = v->child(0, "F", zw::kDosNameSpace);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->trustees.size(), 1u);
    EXPECT_EQ(f->trustees[0].objectId, user);
    // The reset in TearDown would bring this loaded world back, so the built-in one is made
    // current here for the tests that follow.
    zpsim::useDefaultWorld();
}

}  // namespace
