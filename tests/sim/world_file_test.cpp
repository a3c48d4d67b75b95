// World files: a good one lands in the structures the client functions answer from, a bad one
// is refused with its file, line and key and leaves the world as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>

#include "conn_connections.h"
#include "dir_values.h"
#include "dispatch.h"
#include "svc_bindery.h"
#include "svc_connection.h"
#include "world/arbor.h"
#include "world/filesystem.h"
#include "world/network.h"
#include "world/queues.h"
#include "zpsim.h"

namespace zw = zpsim::world;

namespace {

// Both hooks go back to the default world and not just to reset(), because reset() keeps a loaded
// world. Without this, a test that loads a file would leave its servers to whichever test runs
// next.
class WorldFile : public ::testing::Test {
protected:
    void SetUp() override { zpsim::useDefaultWorld(); }
    void TearDown() override { zpsim::useDefaultWorld(); }
};

// Names are given in mixed case and types both as words and as numbers ("user" and 1), so one text
// exercises both spellings. Many keys are left out on purpose: the tests below check the defaults
// that fill them. Order matters too, since IDs are handed out as objects are read, and a reference
// such as CAROL in a member list is checked against an exact ID.
constexpr const char* kSmallWorld = R"(
[requester]
preferred_server = "lab1"

[[server]]
name = "lab1"
address = "192.168.7.20:524"
version = "6.5.2"
tree = "LAB_TREE"

  [[server.object]]
  name = "SUPERVISOR"
  type = "user"
  id = 1
  security = 0x33

  [[server.object]]
  name = "carol"
  type = 1
  flags = 1
  disk_limit = 500

    [[server.object.property]]
    name = "identification"
    value = "Carol Jones"

  [[server.object]]
  name = "STAFF"
  type = "group"

    [[server.object.property]]
    name = "GROUP_MEMBERS"
    set = true
    members = ["CAROL", "supervisor"]

  [[server.volume]]
  name = "vol1"
  long_names = true
  name_spaces = [254, 1]
  total_blocks = 1000

    [[server.volume.entry]]
    path = "Reports/2026/summary report.txt"
    size = 5000

    [[server.volume.entry]]
    path = "Reports/secret"
    directory = true
    dos_name = "SECRET"
    attributes = 0x02
    trustee = [{ object = "CAROL", rights = 0x41 }]

  [[server.queue]]
  name = "LASER"
  path = "VOL1:QUEUES/LASER"

    [[server.queue.job]]
    client = "CAROL"
    description = "invoices"
    type = 7

[directory]
tree = "LAB_TREE"

  [[directory.object]]
  name = "O=Lab"
  class = "Organization"

  [[directory.object]]
  name = "CN=LAB1.O=Lab"
  class = "Server"
  server = "LAB1"
  agent_build = 900

  [[directory.object]]
  name = "CN=Carol.O=Lab"
  class = "User"
  attributes = { Surname = "Jones", "Login Disabled" = true, "Login Grace Limit" = 6, "Telephone Number" = ["555-1", "555-2"] }
)";

// Walks from the server through bindery, volume and queue to the directory, reading the world's
// structures directly. Pointers found early, such as carol, are compared with later ones, so
// nothing here may reload the world.
TEST_F(WorldFile, AGoodFileLandsWhereTheClientFunctionsLook) {
    zpsim::loadWorldText(kSmallWorld, "lab.toml");
    // Taken after the load and held to the end of the test, because the pointers and references
    // below point into the live world.
    std::lock_guard guard(zpsim::lock());
    auto& net = zw::network();
    ASSERT_EQ(net.servers.size(), 1u) << "the default servers are gone";
    zw::FileServer& s = net.servers[0];
    EXPECT_EQ(s.name, "LAB1");
    // Four address bytes, then the port with its high byte first: 524 is 2 * 256 + 12, hence 0x02,
    // 0x0C.
    EXPECT_EQ(s.address, (std::vector<uint8_t>{192, 168, 7, 20, 0x02, 0x0C}));
    // Folds the three version fields into one number so that a swap between them shows: "6.5.2"
    // gives 600 + 50 + 2.
    EXPECT_EQ(s.versionMajor * 100 + s.versionMinor * 10 + s.revision, 652u);
    EXPECT_EQ(s.tree, "LAB_TREE");
    // The file says "lab1"; the requester holds the upper-case form under which the server itself
    // is stored.
    EXPECT_EQ(net.requester.preferredServer, "LAB1");
    EXPECT_EQ(net.requester.preferredTree, "LAB_TREE") << "the directory's tree by default";
    EXPECT_EQ(net.requester.defaultNameContext, "");

    const zw::BinderyObject* carol = s.object("CAROL", 1);
    ASSERT_NE(carol, nullptr);
    // SUPERVISOR takes the ID 1 written in the file, which leaves the automatic run untouched, so
    // CAROL gets its first number.
    EXPECT_EQ(carol->id, 0x01000001u) << "the first free ID";
    EXPECT_EQ(carol->flags, 1);
    // The file gives CAROL no security key, so this is the default, unlike SUPERVISOR's explicit
    // 0x33.
    EXPECT_EQ(carol->security, 0x31);
    EXPECT_EQ(carol->diskLimit, 500u);
    EXPECT_FALSE(carol->password) << "a world file sets no password";
    ASSERT_EQ(carol->properties.size(), 1u);
    const auto& ident = carol->properties[0];
    EXPECT_EQ(ident.name, "IDENTIFICATION");
    ASSERT_EQ(ident.segments.size(), 1u);
    // A segment is a fixed array of 128 bytes. Reading it as a C string works because the text is
    // followed by zeros, and it shows that nothing trails the name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ident.segments[0].data())), "Carol Jones");
    const zw::BinderyObject* staff = s.object("STAFF", 2);
    ASSERT_NE(staff, nullptr);
    // Members are written as names and stored as IDs, in the order of the file. "supervisor" in
    // lower case still finds the object whose ID is 1.
    EXPECT_EQ(staff->properties.at(0).members, (std::vector<uint32_t>{carol->id, 1}));
    EXPECT_TRUE(staff->properties.at(0).isSet());
    // Type 4 is looked up under the server's own name; the file declares no such object.
    ASSERT_NE(s.object("LAB1", 4), nullptr) << "the server's own object is added";

    // The volume, through the path resolution the file-system functions use.
    zw::ServerFileSystem& fs = zw::fileSystem().servers.at("LAB1");
    ASSERT_EQ(fs.volumes.size(), 1u);
    zw::Volume& v = fs.volumes[0];
    EXPECT_EQ(v.name, "VOL1");
    // The file lists 254 and 1. Name space 0 is there without being asked for, and the long one
    // comes from long_names = true, so four are expected from a list of two.
    EXPECT_EQ(v.nameSpaces, (std::vector<uint8_t>{0, 1, zw::kLongNameSpace, 254})) << "in number order";
    // The file gives total_blocks alone; free blocks then start out equal to it.
    EXPECT_EQ(v.freeBlocks, 1000u);
    // Parent 0 is the root of the volume. Each further step down passes the number of the entry
    // just found, which is why every lookup is asserted before its result is used.
    zw::FsEntry* reports = v.child(0, "Reports", zw::kLongNameSpace);
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(reports->directory) << "made on the way";
    zw::FsEntry* year = v.child(reports->number, "2026", zw::kLongNameSpace);
    ASSERT_NE(year, nullptr);
    // The long name "summary report.txt" loses its space, goes to upper case and is cut to eight
    // characters before the extension: SUMMARYR.TXT.
    zw::FsEntry* summary = v.child(year->number, "SUMMARYR.TXT", zw::kDosNameSpace);
    ASSERT_NE(summary, nullptr) << "a DOS name made from the long one";
    EXPECT_EQ(summary->longName, "summary report.txt");
    EXPECT_EQ(summary->dataSize, 5000u);
    // Allocated space is rounded up from the size: 5000 lies above 4096, so the next multiple,
    // 8192, is taken.
    EXPECT_EQ(summary->spaceAlloc, 8192u);
    zw::FsEntry* secret = v.child(reports->number, "SECRET", zw::kDosNameSpace);
    ASSERT_NE(secret, nullptr);
    // The file gives 0x02 alone; the directory bit is added because of directory = true, so the
    // two keys cannot disagree in the stored attributes.
    EXPECT_EQ(secret->attributes, ZP_ATTR_HIDDEN | ZP_ATTR_DIRECTORY);
    ASSERT_EQ(secret->trustees.size(), 1u);
    // The trustee is named in the file and stored by ID, like a group member, so the bindery has
    // to be in place before the entry can be resolved.
    EXPECT_EQ(secret->trustees[0].objectId, carol->id);
    EXPECT_EQ(secret->trustees[0].rights, 0x41);

    ASSERT_EQ(zw::queues().size(), 1u);
    const zw::JobQueue& q = zw::queues()[0];
    // LASER appears in the file as a queue alone; reading it also makes this bindery object of
    // type 3, and the two share one ID.
    const zw::BinderyObject* laser = s.object("LASER", 3);
    ASSERT_NE(laser, nullptr) << "a queue is a bindery object";
    EXPECT_EQ(q.id, laser->id);
    EXPECT_EQ(q.path, "VOL1:QUEUES/LASER");
    // The cast is needed because property() is called here on an object held through a const
    // pointer; the call is used as a lookup and changes nothing the test relies on.
    ASSERT_NE(const_cast<zw::BinderyObject*>(laser)->property("Q_DIRECTORY"), nullptr);
    ASSERT_EQ(q.jobs.size(), 1u);
    EXPECT_EQ(q.jobs[0].record.clientId, carol->id);
    // Neither the number nor the ready mark is in the file: jobs are numbered from 1 and count as
    // ready unless told otherwise.
    EXPECT_EQ(q.jobs[0].record.jobNumber, 1u);
    EXPECT_EQ(q.jobs[0].record.jobType, 7);
    EXPECT_STREQ(q.jobs[0].record.jobDescription, "invoices");
    EXPECT_TRUE(q.jobs[0].ready);

    auto& a = zw::arbor();
    EXPECT_EQ(a.treeName, u"LAB_TREE");
    ASSERT_EQ(a.objects.size(), 3u);
    // Found through the key server = "LAB1" of the directory object, which ties it to the file
    // server of that name.
    zw::ArborObject* server = a.serverObject("LAB1");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->agentBuild, 900u);
    // The name is given without its types, yet it has to find CN=Carol.O=Lab.
    zw::ArborObject* user = a.find(u"Carol.Lab");
    ASSERT_NE(user, nullptr);
    // Looked up in lower case although the file writes "Surname": attribute names match whatever
    // their case. The assertion also protects the dereferences that follow.
    ASSERT_NE(user->attribute(u"surname"), nullptr);
    // The syntax of a value comes from the schema's definition of the attribute and not from how
    // the file writes it. Two plain strings thus become different values: Surname a case-ignoring
    // string, Telephone Number a telephone number. True is stored as the integer 1 under the
    // boolean syntax.
    EXPECT_EQ(user->attribute(u"Surname")->values,
              (std::vector<zw::AttrValue>{zw::stringValue(ZP_SYNTAX_CASE_IGNORE_STRING, u"Jones")}));
    EXPECT_EQ(user->attribute(u"Login Disabled")->values,
              (std::vector<zw::AttrValue>{zw::integerValue(ZP_SYNTAX_BOOLEAN, 1)}));
    EXPECT_EQ(user->attribute(u"Login Grace Limit")->values,
              (std::vector<zw::AttrValue>{zw::integerValue(ZP_SYNTAX_INTEGER, 6)}));
    // An array in the file gives one value per element, in order; a single string, as for Surname,
    // gives a list of one.
    EXPECT_EQ(user->attribute(u"Telephone Number")->values,
              (std::vector<zw::AttrValue>{zw::stringValue(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-1"),
                                          zw::stringValue(ZP_SYNTAX_TELEPHONE_NUMBER, u"555-2")}));
    EXPECT_NE(a.attributeDefinition(u"Surname"), nullptr) << "the built-in schema stays";
}

// Goes through three states in turn: the loaded world, the same world after reset(), and the
// default world again. DAVE is created in the first so that the second can show that changes go
// while the file's content stays.
TEST_F(WorldFile, ClientCallsAnswerFromTheLoadedWorldAndResetReturnsToIt) {
    zpsim::loadWorldText(kSmallWorld, "lab.toml");
    ZPCONN conn = 0;
    EXPECT_EQ(ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn), ZP_ERR_NO_SUCH_SERVER) << "replaced wholesale";
    // Opens by preference and not by name, so the requester's preferred_server has to have been
    // taken from the file.
    ASSERT_EQ(ZPCOpenConnByPref(zw::kPreferredServer, 0, 0, &conn), 0);
    // The empty password is accepted because a loaded object has none.
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", 1, ""), 0);
    ASSERT_EQ(ZPCreateObject(conn, "DAVE", 1, 0, 0x31), 0);

    zpsim::reset();
    // Cleared so that the handle from before the reset cannot be mistaken for one the next call
    // returned.
    conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "lab1", 0, 0, 0, &conn), 0) << "reset keeps the loaded world";
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", 1, ""), 0);
    uint32_t id = 0;
    EXPECT_EQ(ZPGetObjectID(conn, "DAVE", 1, &id), ZP_ERR_NO_SUCH_OBJECT) << "and drops what was done in it";
    EXPECT_EQ(ZPGetObjectID(conn, "CAROL", 1, &id), 0);
    // CAROL has the same automatic ID as before the reset, so returning to the loaded world
    // repeats the numbering.
    EXPECT_EQ(id, 0x01000001u);

    zpsim::useDefaultWorld();
    EXPECT_EQ(ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, 0, &conn), 0);
    EXPECT_EQ(ZPCOpenConnByName(0, "LAB1", 0, 0, 0, &conn), ZP_ERR_NO_SUCH_SERVER);
}

// LAB2 comes after LAB1 in the text because "like" can name an earlier server alone; the list of
// bad files below has the refusal.
TEST_F(WorldFile, AServerLikeAnotherCopiesItsBinderyAndVolumesButNotItsQueues) {
    zpsim::loadWorldText(std::string(kSmallWorld) + R"(
[[server]]
name = "LAB2"
like = "LAB1"

  [[server.object]]
  name = "DAVE"
  type = "user"
)",
                         "lab.toml");
    std::lock_guard guard(zpsim::lock());
    zw::FileServer* lab1 = zw::network().server("LAB1");
    zw::FileServer* lab2 = zw::network().server("LAB2");
    ASSERT_NE(lab2, nullptr);
    ASSERT_NE(lab2->object("CAROL", 1), nullptr);
    // Copied objects must keep their IDs: member lists and trustees refer to objects by ID, so
    // STAFF's copied list would point at nobody, or at someone else, if they were renumbered.
    EXPECT_EQ(lab2->object("CAROL", 1)->id, lab1->object("CAROL", 1)->id);
    EXPECT_EQ(lab2->object("STAFF", 2)->properties.at(0).members.size(), 2u);
    EXPECT_EQ(lab2->object("LASER", 3), nullptr) << "the queue stays on LAB1";
    EXPECT_EQ(lab2->object("LAB1", 4), nullptr);
    EXPECT_NE(lab2->object("LAB2", 4), nullptr) << "its own server object instead";
    ASSERT_NE(lab2->object("DAVE", 1), nullptr);
    // Looks the other way: an object added to the copy must not show up on the server it was
    // copied from.
    EXPECT_EQ(lab1->object("DAVE", 1), nullptr);
    // LAB2's numbering picks up at the point LAB1's had reached, though LASER itself was left
    // behind. The comparison also shows that giving DAVE an ID on LAB2 did not move LAB1's
    // counter.
    EXPECT_EQ(lab2->object("DAVE", 1)->id, lab1->nextObjectId) << "IDs go on after the copied ones";
    zw::Volume& vol = zw::fileSystem().servers.at("LAB2").volumes.at(0);
    EXPECT_EQ(vol.name, "VOL1");
    EXPECT_NE(vol.child(0, "Reports", zw::kLongNameSpace), nullptr);
    // Counted over all servers: a copied queue would make this 2.
    EXPECT_EQ(zw::queues().size(), 1u);
}

// CAROL's given ID is the very number the automatic run would hand out first, so a counter that
// ignored it would give BOB a duplicate.
TEST_F(WorldFile, AnIdGivenInTheFileIsNeverGivenAgain) {
    zpsim::loadWorldText(R"([[server]]
name = "LAB1"
  [[server.object]]
  name = "SUPERVISOR"
  type = "user"
  id = 1
  [[server.object]]
  name = "CAROL"
  type = "user"
  id = 0x01000001
  [[server.object]]
  name = "BOB"
  type = "user"
)",
                         "ids.toml");
    ZPCONN conn = 0;
    ASSERT_EQ(ZPCOpenConnByName(0, "LAB1", 0, 0, 0, &conn), 0);
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", 1, ""), 0);
    // DAVE is created by a client call after the load, which checks that the counter left by the
    // reader is the one the client functions go on with.
    ASSERT_EQ(ZPCreateObject(conn, "DAVE", 1, 0, 0x31), 0);
    uint32_t bob = 0, dave = 0;
    ASSERT_EQ(ZPGetObjectID(conn, "BOB", 1, &bob), 0);
    ASSERT_EQ(ZPGetObjectID(conn, "DAVE", 1, &dave), 0);
    EXPECT_EQ(bob, 0x01000002u);
    // BOB took 0x01000002, so DAVE follows directly: nothing else added during the load used up a
    // number from this run.
    EXPECT_EQ(dave, 0x01000003u);
}

// One line per bad file: the file, the line and the key, and what is wrong.
TEST_F(WorldFile, ABadFileIsRefusedWithItsLineAndKeyAndChangesNothing) {
    // The message is a beginning and not the whole, since a syntax error ends in the parser's own
    // words.
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message reads file:line: path: reason, with places counted from 0. A wrong key or value
    // is placed at its own line; a missing key has none, so the line of the table's header is
    // given, as in bad.toml:4 for an object without a name. If that table also has an unknown key,
    // the message adds it, which points at a misspelling such as nmae. In
    // server[1].volume[1].entry[2].trustee[1].colour the path runs through four arrays, the last
    // written inline, so its line, 18, is that of the trustee key.
    const Case cases[] = {
        {"[[server]]\nname = \"A\"\naddress = \n", "bad.toml:3: syntax error: "},
        {"[[server]]\nname = \"A\"\ncolour = \"red\"\n", "bad.toml:3: server[0].colour: unknown key"},
        {"[[server]]\nname = \"A\"\n[[server.object]]\nname = \"X\"\ntype = 1\npasword = \"x\"\n",
         "bad.toml:6: server[0].object[0].pasword: unknown key"},
        {"[[server]]\nname = 7\n", "bad.toml:2: server[0].name: expected a string, got an integer"},
        {"[[server]]\nname = \"A\"\ndistance = \"far\"\n",
         "bad.toml:3: server[0].distance: expected an integer, got a string"},
        {"[[server]]\nname = \"A\"\n[[server.object]]\nname = \"X\"\ntype = 1\nsecurity = 256\n",
         "bad.toml:6: server[0].object[0].security: out of range 0..255"},
        {"[[server]]\nname = \"A\"\n\n[[server.object]]\ntype = 1\n",
         "bad.toml:4: server[0].object[0]: missing key name"},
        {"[[server]]\nname = \"A\"\n\n[[server.object]]\nnmae = \"X\"\ntype = 1\n",
         "bad.toml:4: server[0].object[0]: missing key name (unknown key nmae)"},
        {"[[server]]\nname = \"A\"\n[[server.object]]\nname = \"X\"\ntype = 1\n[[server.volume]]\nname = \"V\"\n"
         "[[server.volume.entry]]\npath = \"F\"\n[[server.volume.entry.trustee]]\nobject = \"X\"\nright = 1\n",
         "bad.toml:10: server[0].volume[0].entry[0].trustee[0]: missing key rights (unknown key right)"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\nnumber = 2\n[[server.volume]]\nname = \"W\"\n"
         "number = 2\n",
         "bad.toml:8: server[0].volume[1].number: volume number 2 is V's already"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\n[[server.volume]]\nname = \"V\"\n",
         "bad.toml:6: server[0].volume[1].name: a second volume V"},
        {"[[server]]\nname = \"A\"\n\"col\xFFour\" = 1\n", "bad.toml:3: server.\"col\\xFF: not UTF-8"},
        {"[[server]]\nname = \"A\"\n\"Farb\xC3\xA9\" = 1\n", "bad.toml:3: server[0].Farb\xC3\xA9: unknown key"},
        {"[[server]]\nname = \"A\"\n[directory]\n[[directory.object]]\nname = \"CN=B.O=Gone\"\nclass = \"User\"\n",
         "bad.toml:5: directory.object[0].name: no object O=Gone above it (a parent comes before its objects)"},
        {"[[server]]\nname = \"A\"\n[[server.object]]\nname = \"X\"\ntype = \"robot\"\n",
         "bad.toml:5: server[0].object[0].type: unknown object type \"robot\""},
        {"[[server]]\nname = \"A\"\naddress = \"10.0.0.300:524\"\n",
         "bad.toml:3: server[0].address: expected \"A.B.C.D:PORT\", got \"10.0.0.300:524\""},
        {"[[server]]\nname = \"A\"\n[[server.object]]\nname = \"G\"\ntype = 2\n[[server.object.property]]\n"
         "name = \"GROUP_MEMBERS\"\nset = true\nmembers = [\"NOBODY\"]\n",
         "bad.toml:9: server[0].object[0].property[0].members: no object NOBODY on A"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\n[[server.volume.entry]]\npath = \"F\"\n"
         "[[server.volume.entry]]\npath = \"f\"\n",
         "bad.toml:8: server[0].volume[0].entry[1].path: \"f\" is already on V"},
        {"[[server]]\nname = \"A\"\nlike = \"B\"\n", "bad.toml:3: server[0].like: no server B before this one"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\nname_spaces = [1, 0]\n",
         "bad.toml:5: server[0].volume[0].name_spaces: out of range 1..254"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\nname_spaces = [255]\n",
         "bad.toml:5: server[0].volume[0].name_spaces: out of range 1..254"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\nname_spaces = [2, 4]\n",
         "bad.toml:5: server[0].volume[0].name_spaces: name space 4 is long_names = true"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\nname_spaces = [3, 3]\n",
         "bad.toml:5: server[0].volume[0].name_spaces: name space 3 twice"},
        {"[[server]]\nname = \"A\"\n[[server.volume]]\nname = \"V\"\nname_spaces = 3\n",
         "bad.toml:5: server[0].volume[0].name_spaces: expected an array of integers, got an integer"},
        {"[[server]]\nname = \"A\"\n[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"User\"\n"
         "attributes = { Colour = \"red\" }\n",
         "bad.toml:7: directory.object[0].attributes.Colour: no attribute of that name in the schema"},
        {"[[server]]\nname = \"A\"\n[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"User\"\n"
         "attributes = { \"Login Disabled\" = [true, \"yes\"] }\n",
         "bad.toml:7: directory.object[0].attributes.Login Disabled: expected true or false or an array of them"},
        {"[[server]]\nname = \"A\"\n[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"User\"\n"
         "attributes = { \"Network Address\" = \"10.0.0.1\" }\n",
         "bad.toml:7: directory.object[0].attributes.Network Address: values of syntax 12 cannot be given in a world "
         "file"},
        {"[requester]\npreferred_server = \"B\"\n[[server]]\nname = \"A\"\n",
         "bad.toml:2: requester.preferred_server: no server B in this world"},
        {"[[server]]\nname = \"A\"\nversion = \"5.-1\"\n",
         "bad.toml:3: server[0].version: expected \"MAJOR.MINOR[.REVISION]\" of numbers up to 255, got \"5.-1\""},
        {"[[server]]\nname = \"A\"\n[[server.object]]\nname = \"X\"\ntype = 1\nid = 5\n[[server.object]]\nname = "
         "\"Y\"\n"
         "type = 2\nid = 5\n",
         "bad.toml:10: server[0].object[1].id: already the ID of X"},
        {"server = 3\n", "bad.toml:1: server: expected an array of tables ([[server]])"},
        {"[requester]\n", "bad.toml:1: no [[server]] in the world"},
        {"[[servers]]\nname = \"A\"\n", "bad.toml:1: servers: unknown key"},
        {"[[server]]\nname = \"A\"\nobject = 3\n",
         "bad.toml:3: server[0].object: expected an array of tables ([[server.object]])"},
        {"[[server]]\nname = \"A\"\n[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"Usr\"\n",
         "bad.toml:6: directory.object[0].class: no class Usr in the directory's schema"},
        {"[[server]]\nname = \"A\"\n[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"Server\"\n"
         "server = \"B\"\n",
         "bad.toml:7: directory.object[0].server: no server B in this world"},
        // Paths at later places and three tables deep.
        {"[[server]]\nname = \"A\"\n[[server]]\nname = \"B\"\n[[server.object]]\nname = \"U\"\ntype = 1\n"
         "[[server.volume]]\nname = \"V\"\n[[server.volume]]\nname = \"W\"\n[[server.volume.entry]]\npath = \"E0\"\n"
         "[[server.volume.entry]]\npath = \"E1\"\n[[server.volume.entry]]\npath = \"E2\"\n"
         "trustee = [{ object = \"U\", rights = 1 }, { object = \"U\", rights = 2, colour = 3 }]\n",
         "bad.toml:18: server[1].volume[1].entry[2].trustee[1].colour: unknown key"},
        // A table with every key a server reads, and one more.
        {"[[server]]\nname = \"A\"\n[[server]]\nname = \"B\"\naddress = \"10.0.0.9:524\"\nversion = \"4.11\"\n"
         "tree = \"T\"\ndistance = 2\nmax_packet_size = 1024\nbindery_open = false\nlike = \"A\"\nzone = \"red\"\n"
         "[[server.object]]\nname = \"U\"\ntype = 1\n",
         "bad.toml:12: server[1].zone: unknown key"},
    };
    // Failures inside the loop are non-fatal, so one bad case does not hide the ones after it.
    for (const auto& c : cases) {
        try {
            zpsim::loadWorldText(c.text, "bad.toml");
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const zpsim::WorldFileError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // test for "begins with".
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
            // The message has to stay on one line even where the text it complains about contains
            // line breaks.
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        // Taken anew in each round and released before the next load. The cases name their servers
        // A or B, so a world replaced in whole or in part would have lost ZEPHRA1.
        std::lock_guard guard(zpsim::lock());
        EXPECT_NE(zw::network().server("ZEPHRA1"), nullptr) << "the world stays as it was: " << c.message;
    }
}

// The world file shipped as the default describes the built-in world exactly.
std::string describe() {
    // Turns the world into text so that two worlds can be compared as strings and a mismatch shows
    // up as a differing line. It is not free of side effects: it opens a connection to each server
    // and leaves it open. Compare descriptions taken at the same point in each world's life, as
    // the tests below do with one description after each load.
    std::lock_guard guard(zpsim::lock());
    std::ostringstream out;
    auto& net = zw::network();
    out << "requester " << net.requester.preferredServer << " " << net.requester.preferredTree << " "
        << net.requester.defaultNameContext << "\n";
    for (auto& s : net.servers) {
        out << "server " << s.name << " " << s.addressType << " " << s.versionMajor << "." << s.versionMinor << "."
            << s.revision << " " << s.tree << " " << s.maxPacketSize << " " << s.distance << " "
            << s.nextConnectionNumber << " " << s.nextObjectId << " " << s.binderyOpen << " address";
        // Converted because a uint8_t would be written to the stream as a character and not as a
        // number; the same goes for the flags and name spaces below.
        for (uint8_t b : s.address) out << " " << int(b);
        out << "\n";
        for (auto& o : s.bindery) {
            // Passwords appear as present or absent and refused ones as a count, so a failed
            // comparison prints none of them. A missing disk limit is written as 0.
            out << "  object " << o.id << " " << o.name << " " << o.type << " " << int(o.flags) << " "
                << int(o.security) << " " << o.password.has_value() << " " << o.diskLimit.value_or(0) << " "
                << o.blocksInUse << " " << o.disallowedPasswords.size() << "\n";
            for (auto& p : o.properties) out << "    property " << p.name << " " << int(p.flags) << "\n";
        }
        // Made on a connection's first use in the built-in world.
        ZPCONN conn = 0;
        // Stays null if the connection is refused; the server is then described without volumes.
        zw::ServerFileSystem* fs = nullptr;
        if (ZPCOpenConnByName(0, s.name.c_str(), 0, 0, 0, &conn) == 0) fs = zw::fileSystem().of(conn);
        // The two branches differ in kind, so the result is a temporary copy of the volumes that
        // lives until the loop ends. It serves for reading; a change made through v would not
        // reach the world.
        for (auto& v : fs ? fs->volumes : std::vector<zw::Volume>{}) {
            out << "  volume " << v.name << " " << v.number << " " << v.mounted << " " << v.totalBlocks << " "
                << v.freeBlocks << " " << v.blockSize << " " << v.nextNumber << " name spaces";
            for (uint8_t ns : v.nameSpaces) out << " " << int(ns);
            out << "\n";
            for (auto& e : v.entries) {
                // The bar marks where the DOS name ends, since long names may contain spaces like
                // those that separate the other fields.
                out << "    entry " << e.number << " " << e.parent << " " << e.directory << " " << e.dosName << "|"
                    << e.longName << " " << e.attributes << " " << e.dataSize << " " << e.spaceAlloc << " "
                    << e.inheritedRightsMask << " " << int(e.creatorNameSpace) << " " << e.creationDate << " "
                    << e.creatorId;
                for (auto& t : e.trustees) out << " trustee " << t.objectId << "/" << t.rights;
                out << "\n";
            }
            for (auto& d : v.deleted)
                out << "    deleted " << d.sequence << " " << d.entry.number << " " << d.entry.parent << " "
                    << d.entry.dosName << "|" << d.entry.longName << " " << d.entry.dataSize << " " << d.entry.creatorId
                    << " " << d.deletorId << " " << d.deletedDateAndTime << "\n";
        }
    }
    out << "queues " << zw::queues().size() << "\n";
    auto& a = zw::arbor();
    out << "tree " << zw::narrow(a.treeName) << "\n";
    for (auto& o : a.objects) {
        out << "  " << o.id << " " << zw::narrow(o.name) << " " << zw::narrow(o.baseClass) << " " << o.hasKeyPair << " "
            << o.hostServer << " " << o.agentBuild << " " << o.agentVersion << " " << o.agentFlags << " "
            << o.modificationTime << " " << o.revision << "\n";
        // Strings are quoted to keep their spaces apart from the separators, while blocks are
        // given by size and not by content.
        for (auto& at : o.attributes) {
            out << "    " << zw::narrow(at.name) << " " << at.syntax;
            for (auto& v : at.values) {
                out << " [" << v.syntax;
                for (auto& t : v.strings) out << " '" << zw::narrow(t) << "'";
                for (auto i : v.ints) out << " " << i;
                for (auto& b : v.blocks) out << " " << b.size() << "b";
                out << "]";
            }
            out << "\n";
        }
    }
    // The schema is compared by its counts. The next ID and the clock are included because they
    // decide what later changes in the directory will be given.
    out << "schema " << a.attributeDefinitions.size() << " " << a.classDefinitions.size() << " " << a.nextId << " "
        << a.clock << "\n";
    return out.str();
}

// The built-in world has to be described before the load replaces it; SetUp has just put it in
// place.
TEST_F(WorldFile, TheShippedDefaultWorldFileIsTheBuiltInWorld) {
    std::string builtIn = describe();
    zpsim::loadWorld(JKRP_TEST_DEFAULT_WORLD);
    EXPECT_EQ(describe(), builtIn);
    // Guards against an empty success: with no connection to any server, both descriptions would
    // lack their volumes and still be equal.
    EXPECT_NE(builtIn.find("Annual Report 2025.txt"), std::string::npos) << "the description reaches the files";
}

// A folder of its own below the test's temporary folder, removed with what is in it.
class Folder {
public:
    // mkdtemp overwrites the six X in place, so it needs the string's own writable buffer. If it
    // fails, path_ stays empty, and the tests assert on that before they build any file name.
    Folder() {
        std::string pattern = ::testing::TempDir() + "world_save_XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // Links inside the folder are removed as links; what they point at is not followed.
    ~Folder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }
    // Sorted because a directory is listed in no particular order. Links are listed by their own
    // names even if their target does not exist.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

// Read as binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, which the callers see as a difference.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(WorldFile, TheDefaultWorldSavedLoadsBackToTheBuiltInWorldAndSavesTheSameAgain) {
    Folder folder;
    ASSERT_FALSE(folder.path().empty());
    std::string first = folder.path() + "/first.toml", second = folder.path() + "/second.toml";
    zpsim::saveWorld(first);  // before describe() opens connections
    std::string builtIn = describe();
    zpsim::loadWorld(first);
    EXPECT_EQ(describe(), builtIn);
    // Drops the connections describe() opened and returns to the world loaded from the first file,
    // so the second save starts from the state that file describes.
    zpsim::reset();
    zpsim::saveWorld(second);
    std::string text = contents(first);
    // Saving, loading and saving again must give identical bytes, which also requires a fixed
    // order of writing.
    EXPECT_EQ(contents(second), text);
    EXPECT_NE(text.find("path = \"Project Documents/Notes/todo list.txt\""), std::string::npos) << text;
    // Not even the key may appear, since a world file has no way to set a password.
    EXPECT_EQ(text.find("password"), std::string::npos);
    struct stat about {};
    ASSERT_EQ(::stat(first.c_str(), &about), 0);
    // Readable and writable by the owner alone; the mask strips the file type from the mode.
    EXPECT_EQ(about.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"first.toml", "second.toml"})) << "no temporary file left";
}

// The queues and their jobs, which describe() only counts.
std::string describeQueues() {
    // The server is written with each queue because IDs are counted per server and may repeat
    // between two of them.
    std::lock_guard guard(zpsim::lock());
    std::ostringstream out;
    for (const auto& q : zw::queues()) {
        out << q.server << " " << q.id << " " << q.path << " " << q.status << " " << q.nextJobNumber << "\n";
        for (const auto& j : q.jobs)
            out << "  " << j.record.jobNumber << " " << j.record.clientId << " " << j.record.jobType << " "
                << j.record.jobDescription << " " << j.fileSize << " " << j.ready << "\n";
    }
    return out.str();
}

TEST_F(WorldFile, AWorldFromAFileSavedLoadsBackToTheSameState) {
    Folder folder;
    ASSERT_FALSE(folder.path().empty());
    std::string saved = folder.path() + "/lab.toml";
    zpsim::loadWorldText(kSmallWorld, "lab.toml");
    zpsim::saveWorld(saved);
    // Both descriptions come after the save and before the load: the save must see the world
    // without describe()'s connections, and the load replaces it.
    std::string before = describe(), queues = describeQueues();
    // Makes sure there is a job to compare; two empty descriptions would also be equal.
    EXPECT_NE(queues.find("invoices"), std::string::npos) << queues;
    zpsim::loadWorld(saved);
    EXPECT_EQ(describe(), before);
    EXPECT_EQ(describeQueues(), queues);
}

TEST_F(WorldFile, APropertyValueThatIsNotTextIsLeftOutAndTheRestSaved) {
    Folder folder;
    ASSERT_FALSE(folder.path().empty());
    std::string saved = folder.path() + "/binary.toml";
    {
        // The scope releases the lock before saving. The reference s must not outlive it either,
        // since the load below replaces the servers.
        std::lock_guard guard(zpsim::lock());
        zw::FileServer& s = *zw::network().server("ZEPHRA1");
        // The two properties differ in one byte: 0xFF cannot occur in UTF-8, while 't' is plain
        // text. Both are added the same way, so the content alone decides which one is saved.
        for (auto [name, byte] : {std::pair{"BINARY", uint8_t{0xFF}}, std::pair{"TEXT", uint8_t{'t'}}}) {
            zw::BinderyProperty p;
            p.name = name;
            // Sets the first byte of a segment; the other 127 are zero.
            p.segments.push_back({byte});
            s.addProperty(*s.object("GUEST", 1), p);
        }
    }
    zpsim::saveWorld(saved);
    zpsim::loadWorld(saved);
    std::lock_guard guard(zpsim::lock());
    // Looked up again because the object changed above belonged to the world the load replaced.
    zw::BinderyObject& guest = *zw::network().server("ZEPHRA1")->object("GUEST", 1);
    EXPECT_EQ(guest.property("BINARY"), nullptr);
    ASSERT_NE(guest.property("TEXT"), nullptr);
    // One whole segment is compared, so the text must come back followed by zeros to the end of
    // its 128 bytes.
    EXPECT_EQ(guest.property("TEXT")->segments, (std::vector<std::array<uint8_t, 128>>{{'t'}}));
}

TEST_F(WorldFile, SavingRefusesWhatIsThereAlreadyAndLeavesItAsItWas) {
    Folder folder;
    ASSERT_FALSE(folder.path().empty());
    // The target is named but not created: it is what the dangling link points at, and later the
    // path of a save that must fail. Its absence at the end covers both.
    std::string taken = folder.path() + "/taken.toml", target = folder.path() + "/target.toml";
    std::string link = folder.path() + "/link.toml", dangling = folder.path() + "/dangling.toml";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first save is tried.
    std::ofstream(taken) << "kept\n";
    ASSERT_EQ(::symlink(taken.c_str(), link.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), dangling.c_str()), 0);
    using Kind = zpsim::WorldSaveError::Kind;
    // Path stands for a place already taken and System for an error of the platform, whose own
    // text ends the message. The dangling link belongs to the first: a check that followed it
    // would find no file and write through to the target.
    struct Case {
        std::string path;
        Kind kind;
        std::string why;
    } cases[] = {
        {taken, Kind::Path, "the file exists already"},
        {link, Kind::Path, "the file exists already"},
        {dangling, Kind::Path, "the file exists already"},
        {folder.path(), Kind::Path, "the file exists already"},
        {folder.path() + "/missing/world.toml", Kind::System, "No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            zpsim::saveWorld(c.path);
            ADD_FAILURE() << "saved to " << c.path;
        } catch (const zpsim::WorldSaveError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": cannot save: " + c.why);
            EXPECT_EQ(e.kind, c.kind) << c.path;
        }
    }
    // Read once after all the cases, so it covers both the direct path and the link to it.
    EXPECT_EQ(contents(taken), "kept\n");

    // A name no world file can hold: nothing is written.
    {
        std::lock_guard guard(zpsim::lock());
        zw::FileServer& s = *zw::network().server("ZEPHRA1");
        // 0xC3 opens a two-byte UTF-8 sequence, and here the name ends right after it. The rename
        // is made on the world's structures directly, under the lock, which is released before the
        // save.
        s.renameObject(*s.object("GUEST", 1), "GUEST\xC3");
    }
    try {
        zpsim::saveWorld(target);
        ADD_FAILURE() << "saved a name that is not UTF-8";
    } catch (const zpsim::WorldSaveError& e) {
        // The stray byte is written out as the four characters \xC3, which keeps the message
        // itself valid text.
        EXPECT_EQ(std::string(e.what()), target + ": cannot save: the world holds text that is not UTF-8: GUEST\\xC3");
        EXPECT_EQ(e.kind, Kind::World);
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"dangling.toml", "link.toml", "taken.toml"}))
        << "nothing followed a link, nothing written, no temporary file left";
}

TEST_F(WorldFile, FilesAreReadFromDiskAndAMissingOneIsNamed) {
    std::string path = ::testing::TempDir() + "world_file_test.toml";
    std::ofstream(path) << "[[server]]\nname = \"DISK1\"\n";
    zpsim::loadWorld(path);
    {
        // Locked in a scope of its own, so the lock is free again before the second load.
        std::lock_guard guard(zpsim::lock());
        EXPECT_NE(zw::network().server("DISK1"), nullptr);
    }
    // The same path is loaded once more after the removal, so the failure can come from nothing
    // but the missing file.
    std::remove(path.c_str());
    try {
        zpsim::loadWorld(path);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const zpsim::WorldFileError& e) {
        // No line number follows the path, because no line was read; the reason is the platform's
        // own text.
        EXPECT_EQ(std::string(e.what()), path + ": cannot read: No such file or directory");
    }
}

}  // namespace
