// Roads through the bindery of the embedded world, without scripts: objects, properties,
// segmented values, scans, sets, passwords, security, and the enumeration of names.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "bindery_fixture.h"
#include "conn_connections.h"
#include "dispatch.h"
#include "jvm.h"
#include "svc_bindery.h"
#include "world/network.h"
#include "zpsim.h"

using namespace caltest;

namespace {

// Takes the bindery natives through whole sequences against the network model inside the client
// double, with no scripted answers. Each step works on what earlier steps left behind, so the
// calls within a test cannot be reordered freely. The connection from connect() has the rights to
// create objects, while connect(nullptr) begins without a login. Logins and passwords go through
// the connection natives in jt::kClx and act on the same objects, which ties the two groups of
// natives together.
class BinderyRoad : public BinderyTest {};

// Property kinds: an item holds free bytes in segments, a set holds the IDs of member objects.
// Each kind refuses the other's way of writing.
constexpr jint kItem = 0, kSet = 2;
// The low digit is the level needed to read and the high digit the level needed to write: 0x31
// lets logged-in callers read and the supervisor write.
constexpr jint kLoggedReadSupervisorWrite = 0x31;

// Looks up an ID and records a failure without ending the test, since a fatal gtest assertion
// cannot be used in a function that returns a value. After a failed lookup the result is whatever
// the holder has, -1 if it was not written.
jint objectId(jint conn, const char* name, jint type) {
    jobject id = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetObjectID", conn, jt::str(name), type, id), 0) << name;
    return jt::intValue(id);
}

// A full segment of one repeated byte, so a segment returned in place of another is noticed at
// once.
std::vector<uint8_t> segmentOf(char fill) { return std::vector<uint8_t>(128, static_cast<uint8_t>(fill)); }

TEST_F(BinderyRoad, AnObjectWithAValueInThreeSegmentsASetARenameAndADelete) {
    jint conn = connect();
    ASSERT_EQ(cal("ZPCreateObject", conn, jt::str("alice"), kUser, 0, kLoggedReadSupervisorWrite), 0);
    ASSERT_EQ(cal("ZPCreateObject", conn, jt::str("STAFF"), kGroup, 0, kLoggedReadSupervisorWrite), 0);
    // Names are compared without regard to case, so this collides with the "alice" created above.
    EXPECT_EQ(cal("ZPCreateObject", conn, jt::str("Alice"), kUser, 0, 0x31), ZP_ERR_OBJECT_EXISTS);
    EXPECT_EQ(cal("ZPCreateObject", conn, jt::str("AL*"), kUser, 0, 0x31), ZP_ERR_WILDCARD_NOT_ALLOWED);
    // Kept until the end of the test: the set, the scan, the rename and the delete are all checked
    // against this ID.
    jint alice = objectId(conn, "ALICE", kUser);

    // A value in three segments, read back with the more-segments flag.
    ASSERT_EQ(cal("ZPCreateProperty", conn, jt::str("ALICE"), kUser, jt::str("NOTES"), kItem, 0x31), 0);
    EXPECT_EQ(cal("ZPCreateProperty", conn, jt::str("ALICE"), kUser, jt::str("notes"), kItem, 0x31),
              ZP_ERR_PROPERTY_EXISTS);
    const char fills[] = {'a', 'b', 'c'};
    // Segments count from 1 and the last argument says whether more follow: true for 1 and 2,
    // false for 3.
    for (jint s = 1; s <= 3; ++s)
        ASSERT_EQ(cal("ZPWritePropertyValue", conn, jt::str("ALICE"), kUser, jt::str("NOTES"), s,
                      jt::byteArray(segmentOf(fills[s - 1])), s < 3),
                  0);
    for (jint s = 1; s <= 3; ++s) {
        jbyteArray data = jt::byteArray(std::vector<uint8_t>(128, 0));
        jobject more = jt::intHolder(-1), flags = jt::intHolder(-1);
        EXPECT_EQ(cal("ZPReadPropertyValue", conn, jt::str("alice"), kUser, jt::str("notes"), s, data, more, flags), 0);
        EXPECT_EQ(jt::bytesOf(data), segmentOf(fills[s - 1])) << s;
        // The flag comes back as 255 for segments 1 and 2 and as 0 for the last, matching what was
        // written.
        EXPECT_EQ(jt::intValue(more), s < 3 ? 255 : 0) << s;
        EXPECT_EQ(jt::intValue(flags), kItem);
    }
    jbyteArray data = jt::byteArray(std::vector<uint8_t>(128, 0));
    jobject more = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPReadPropertyValue", conn, jt::str("ALICE"), kUser, jt::str("NOTES"), 4, data, more, nullptr),
              ZP_ERR_NO_SUCH_SEGMENT);
    // Segment 2 written as the last one ends the value there.
    EXPECT_EQ(cal("ZPWritePropertyValue", conn, jt::str("ALICE"), kUser, jt::str("NOTES"), 2,
                  jt::byteArray(segmentOf('z')), false),
              0);
    // Segment 3 could be read before, so rewriting segment 2 without the more flag has cut the
    // value from three segments to two.
    EXPECT_EQ(cal("ZPReadPropertyValue", conn, jt::str("ALICE"), kUser, jt::str("NOTES"), 3, data, more, nullptr),
              ZP_ERR_NO_SUCH_SEGMENT);

    // A wildcard scan of the properties.
    ASSERT_EQ(cal("ZPCreateProperty", conn, jt::str("ALICE"), kUser, jt::str("NICKNAME"), kItem, 0x31), 0);
    // EMAIL does not match the pattern N* and must not show up in the scan.
    ASSERT_EQ(cal("ZPCreateProperty", conn, jt::str("ALICE"), kUser, jt::str("EMAIL"), kItem, 0x31), 0);
    std::u16string found;
    jobject iter = jt::intHolder(-1), available = jt::intHolder(), moreProps = jt::intHolder();
    std::vector<jint> availability, moreFlags;
    // The limit of 20 steps keeps a scan that fails to end from hanging the test. The iter holder
    // carries the position from one step to the next.
    for (int step = 0; step < 20; ++step) {
        jobject name = jt::stringBuffer();
        jint rc = cal("ZPScanProperty", conn, jt::str("ALICE"), kUser, jt::str("N*"), iter, name, nullptr, nullptr,
                      available, moreProps);
        if (rc == ZP_ERR_NO_MORE_BINDERY_ENTRIES) break;
        ASSERT_EQ(rc, 0);
        found += jt::bufferText(name) + u" ";
        availability.push_back(jt::intValue(available));
        moreFlags.push_back(jt::intValue(moreProps));
    }
    EXPECT_EQ(found, u"NOTES NICKNAME ");
    // NOTES has a value and gives 255; NICKNAME was created but never written and gives 0.
    EXPECT_EQ(availability, std::vector<jint>({255, 0}));
    // The flag is already 0 at NICKNAME although EMAIL was created after it, so it speaks only of
    // properties that match the pattern.
    EXPECT_EQ(moreFlags, std::vector<jint>({255, 0}));

    // A set: members by ID, in 128-byte segments.
    ASSERT_EQ(cal("ZPCreateProperty", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), kSet, 0x31), 0);
    EXPECT_EQ(
        cal("ZPAddObjectToSet", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), jt::str("ALICE"), kUser), 0);
    EXPECT_EQ(
        cal("ZPAddObjectToSet", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), jt::str("ALICE"), kUser),
        ZP_ERR_ALREADY_IN_SET);
    // NOTES is an item, so it takes no members.
    EXPECT_EQ(cal("ZPAddObjectToSet", conn, jt::str("ALICE"), kUser, jt::str("NOTES"), jt::str("GUEST"), kUser),
              ZP_ERR_NOT_A_SET);
    EXPECT_EQ(cal("ZPIsObjectInSet", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), jt::str("ALICE"), kUser),
              0);
    EXPECT_EQ(cal("ZPIsObjectInSet", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), jt::str("GUEST"), kUser),
              ZP_ERR_NOT_IN_SET);
    EXPECT_EQ(
        cal("ZPReadPropertyValue", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), 1, data, more, nullptr),
        0);
    std::vector<uint8_t> members = jt::bytesOf(data);
    // The member ID is stored with its high byte first: bytes 0, 0, 1, 2 would stand for 0x102. At
    // four bytes each, a segment has room for 32 members.
    EXPECT_EQ((members[0] << 24 | members[1] << 16 | members[2] << 8 | members[3]), alice);
    EXPECT_EQ(members[4], 0);
    // The bytes of a set can be read like a value but not written like one; members change through
    // the add and delete calls.
    EXPECT_EQ(cal("ZPWritePropertyValue", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), 1, data, false),
              ZP_ERR_NOT_AN_ITEM);

    // Object scans with both wildcards.
    jobject id = jt::intHolder(-1), type = jt::intHolder(), hasProperties = jt::intHolder();
    jobject name = jt::stringBuffer();
    // The ? stands for the L and the * for the final E. Type 0xFFFF matches objects of any type,
    // and the real type comes back in the holder.
    EXPECT_EQ(cal("ZPScanObject", conn, jt::str("A?IC*"), 0xFFFF, id, name, type, nullptr, nullptr, hasProperties), 0);
    EXPECT_EQ(jt::bufferText(name), u"ALICE");
    EXPECT_EQ(jt::intValue(id), alice);
    EXPECT_EQ(jt::intValue(type), kUser);
    EXPECT_EQ(jt::intValue(hasProperties), 255);
    // The id holder now contains ALICE's ID, so this call continues behind her and finds no
    // further match.
    EXPECT_EQ(cal("ZPScanObject", conn, jt::str("A?IC*"), 0xFFFF, id, name, type, nullptr, nullptr, nullptr),
              ZP_ERR_NO_MORE_BINDERY_ENTRIES);

    // Renamed, the object keeps its ID and its memberships.
    EXPECT_EQ(cal("ZPRenameObject", conn, jt::str("ALICE"), jt::str("ALICIA"), kUser), 0);
    jobject missing = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetObjectID", conn, jt::str("ALICE"), kUser, missing), ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(objectId(conn, "ALICIA", kUser), alice);
    // The set stores IDs and not names, so the membership is found under the new name without any
    // change to the set.
    EXPECT_EQ(
        cal("ZPIsObjectInSet", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), jt::str("ALICIA"), kUser), 0);
    jobject renamed = jt::stringBuffer();
    EXPECT_EQ(cal("ZPGetObjectName", conn, alice, renamed, nullptr), 0);
    EXPECT_EQ(jt::bufferText(renamed), u"ALICIA");

    // Deleted, it leaves its sets.
    EXPECT_EQ(cal("ZPDeleteProperty", conn, jt::str("ALICIA"), kUser, jt::str("NICKNAME")), 0);
    // The second delete fails, which shows that the first one really removed the property.
    EXPECT_EQ(cal("ZPDeleteProperty", conn, jt::str("ALICIA"), kUser, jt::str("NICKNAME")), ZP_ERR_NO_SUCH_PROPERTY);
    EXPECT_EQ(cal("ZPDeleteObject", conn, jt::str("ALICIA"), kUser), 0);
    EXPECT_EQ(cal("ZPGetObjectName", conn, alice, renamed, nullptr), ZP_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(
        cal("ZPReadPropertyValue", conn, jt::str("STAFF"), kGroup, jt::str("GROUP_MEMBERS"), 1, data, more, nullptr),
        0);
    // The set property itself remains and can still be read; only the member's ID has gone,
    // leaving a segment of zeros.
    EXPECT_EQ(jt::bytesOf(data), std::vector<uint8_t>(128, 0));
}

TEST_F(BinderyRoad, APasswordSetThroughTheConnectionNativesLogsIn) {
    jint conn = connect();
    ASSERT_EQ(cal("ZPCreateObject", conn, jt::str("BOB"), kUser, 0, kLoggedReadSupervisorWrite), 0);
    jint bob = objectId(conn, "BOB", kUser);
    // The old password is empty because the object has just been created and has none yet.
    ASSERT_EQ(
        jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", conn, jt::str("BOB"), kUser, jt::str(""), jt::str("s3cret")),
        0);
    // Bars a password for later changes. The current one, s3cret, is not affected, as the login
    // below shows.
    EXPECT_EQ(cal("ZPDisallowObjectPassword", conn, jt::str("BOB"), kUser, jt::str("hunter2")), 0);

    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("BOB"), kUser, jt::str("wrong")),
              ZP_ERR_BAD_PASSWORD);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("BOB"), kUser, jt::str("s3cret")), 0);
    jobject level = jt::intHolder(-1), who = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetBinderyAccessLevel", conn, level, who), 0);
    EXPECT_EQ(jt::intValue(level), 0x11) << "logged in, not the supervisor";
    // The connection now answers with BOB's ID, so the login has replaced the identity it had
    // before.
    EXPECT_EQ(jt::intValue(who), bob);
    // The disallowed password is refused; another one is taken.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", conn, jt::str("BOB"), kUser, jt::str("s3cret"),
                             jt::str("hunter2")),
              ZP_ERR_PASSWORD_NOT_ALLOWED);
    // Again gives s3cret as the old password: the refused change above must have left it in force.
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPChangeObjectPassword", conn, jt::str("BOB"), kUser, jt::str("s3cret"),
                             jt::str("n3w")),
              0);
    EXPECT_EQ(jt::call<jint>(jt::kClx, "ZPVerifyObjectPassword", conn, jt::str("BOB"), kUser, jt::str("n3w")), 0);
}

TEST_F(BinderyRoad, SecurityLevelsAndAClosedBindery) {
    // Not logged in: the users' objects are not visible, and the level is 0.
    jint conn = connect(nullptr);
    jobject level = jt::intHolder(-1), id = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetBinderyAccessLevel", conn, level, id), 0);
    EXPECT_EQ(jt::intValue(level), 0);
    EXPECT_EQ(jt::intValue(id), 0);
    // Without a login the object is reported as missing and not as forbidden, so the code does not
    // reveal that it exists.
    EXPECT_EQ(cal("ZPGetObjectID", conn, jt::str("SUPERVISOR"), kUser, id), ZP_ERR_NO_SUCH_OBJECT);

    // A user sees what logged-in callers may read, and may not create.
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("GUEST"), kUser, jt::str("")), 0);
    EXPECT_EQ(objectId(conn, "GUEST", kUser), 2);
    // GUEST has read level 1 and the object asks for 3, the low digit of 0x33.
    EXPECT_EQ(cal("ZPGetObjectID", conn, jt::str("SUPERVISOR"), kUser, id), ZP_ERR_NO_SUCH_OBJECT) << "security 0x33";
    EXPECT_EQ(cal("ZPCreateObject", conn, jt::str("MALLORY"), kUser, 0, 0), ZP_ERR_BINDERY_ACCESS_DENIED);
    // Owning the name is not enough: GUEST may not even add a property to the GUEST object.
    EXPECT_EQ(cal("ZPCreateProperty", conn, jt::str("GUEST"), kUser, jt::str("X"), kItem, 0),
              ZP_ERR_BINDERY_ACCESS_DENIED);
    EXPECT_EQ(cal("ZPCloseBindery", conn), ZP_ERR_BINDERY_ACCESS_DENIED);

    // The supervisor closes the bindery: it refuses work until opened again.
    ASSERT_EQ(jt::call<jint>(jt::kClx, "ZPLoginToFileServer", conn, jt::str("SUPERVISOR"), kUser, jt::str("")), 0);
    EXPECT_EQ(cal("ZPGetBinderyAccessLevel", conn, level, id), 0);
    EXPECT_EQ(jt::intValue(level), 0x33);
    ASSERT_EQ(cal("ZPCreateObject", conn, jt::str("SECRETS"), kUser, 0, 0x33), 0);
    EXPECT_EQ(cal("ZPCloseBindery", conn), 0);
    EXPECT_EQ(cal("ZPCreateObject", conn, jt::str("LATE"), kUser, 0, 0x31), ZP_ERR_BINDERY_CLOSED);
    EXPECT_EQ(cal("ZPOpenBindery", conn), 0);
    // The same call that was refused a moment ago now succeeds, so the closed bindery was the only
    // obstacle.
    EXPECT_EQ(cal("ZPCreateObject", conn, jt::str("LATE"), kUser, 0, 0x31), 0);
    // Raises both digits to 4, above the supervisor's level of 3. The change itself is still
    // allowed because the object stood at 0x33 until now.
    EXPECT_EQ(cal("ZPChangeObjectSecurity", conn, jt::str("SECRETS"), kUser, 0x44), 0);
    jobject flags = jt::intHolder(), security = jt::intHolder(), scanId = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPScanObject", conn, jt::str("SECRETS"), kUser, scanId, nullptr, nullptr, flags, security, nullptr),
              ZP_ERR_NO_MORE_BINDERY_ENTRIES)
        << "security 4: no caller sees it";
}

TEST_F(BinderyRoad, NameEnumerationAnswersTooSmallWithTheSizeNeeded) {
    jint conn = connect();
    ASSERT_EQ(cal("ZPCreateObject", conn, jt::str(u"CAF\u00C9"), kUser, 0, 0x31), 0);
    jobject handle = jt::intHolder(-1);
    ASSERT_EQ(cal("ZPGetObjectNamesBeginA", conn, handle), 0);
    // Two bytes are too few for any of the names, so the first call has to answer with the size it
    // needs.
    jobject size = jt::intHolder(2), name = jt::stringBuffer(u"old");
    EXPECT_EQ(cal("ZPGetObjectNamesNextA", handle, size, name), kNameBufferTooSmall);
    EXPECT_EQ(jt::intValue(size), 11) << "SUPERVISOR and its terminator";
    EXPECT_EQ(jt::bufferText(name), u"old");
    std::vector<std::u16string> names;
    for (int step = 0; step < 20; ++step) {
        jint rc = cal("ZPGetObjectNamesNextA", handle, size, name);
        // Trying again loses no name, because a too-small answer does not move the enumeration on:
        // SUPERVISOR, refused above, is still the first name collected.
        if (rc == kNameBufferTooSmall) continue;  // size now holds enough
        if (rc == ZP_ERR_NO_MORE_BINDERY_ENTRIES) break;
        ASSERT_EQ(rc, 0);
        names.push_back(jt::bufferText(name));
    }
    // The three objects the server starts with come first and the new one last. CAFÉ also shows
    // that the name survives the way into the code page and back.
    EXPECT_EQ(names, std::vector<std::u16string>({u"SUPERVISOR", u"GUEST", u"ZEPHRA1", u"CAF\u00C9"}));
    EXPECT_EQ(cal("ZPGetObjectNamesEndA", handle), 0);
    // The first end call gives the handle up, so using it a second time is an error.
    EXPECT_EQ(cal("ZPGetObjectNamesEndA", handle), ZP_ERR_BAD_NAMES_HANDLE);
}

TEST_F(BinderyRoad, DiskSpaceLeftOfAnObject) {
    jint conn = connect();
    {
        // The model is shared with the natives, so it is changed under the double's lock. The
        // inner block releases the lock before the first native is called.
        std::lock_guard guard(zpsim::lock());
        auto* guest = zpsim::world::network().server("ZEPHRA1")->object(2);
        guest->diskLimit = 1000;
        guest->blocksInUse = 1200;
    }
    jobject left = jt::intHolder(-1), used = jt::intHolder(-1), restricted = jt::intHolder(-1);
    EXPECT_EQ(cal("ZPGetObjectDiskSpaceLeft", conn, 2, left, used, restricted), 0);
    // The limit of 1000 less the 1200 in use would be -200; the answer stops at 0.
    EXPECT_EQ(jt::intValue(left), 0) << "over its limit";
    EXPECT_EQ(jt::intValue(used), 1200);
    EXPECT_EQ(jt::intValue(restricted), 255);
    EXPECT_EQ(cal("ZPGetObjectDiskSpaceLeft", conn, 1, left, used, restricted), 0);
    // No limit was set for object 1, so the space left is the largest positive Java int and the
    // restricted flag is 0.
    EXPECT_EQ(jt::intValue(left), 0x7FFFFFFF);
    EXPECT_EQ(jt::intValue(restricted), 0);
    EXPECT_EQ(cal("ZPGetObjectDiskSpaceLeft", conn, 0x7777, left, used, restricted), ZP_ERR_NO_SUCH_OBJECT);
}

}  // namespace
