// The bindery of each file server: typed objects with flags and security, item and set
// properties, values in 128-byte segments, wildcard scans, set membership, disallowed
// passwords, disk space, and the enumeration of object names.
//
// Security bytes hold the level needed to read in the low nibble and to write in the high one:
// 0 anyone, 1 logged in, 2 the object itself, 3 the supervisor, 4 and above no caller. Creating,
// deleting, renaming and securing objects, and opening or closing the bindery, take the
// supervisor.
#include "bindery.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "conn_connections.h"
#include "dispatch.h"
#include "open_counts.h"
#include "svc_bindery.h"
#include "svc_entries.h"

namespace zpsim::world {

// The supervisor test comes before the own-object test, so the supervisor keeps the top level on
// its own object too. Without an object the answer can't be kSelf.
uint8_t Caller::level(const BinderyObject* object) const {
    if (connection == nullptr || !connection->loggedInObject) return kAnyone;
    if (*connection->loggedInObject == kSupervisorId) return kSupervisor;
    if (object != nullptr && object->id == *connection->loggedInObject) return kSelf;
    return kLoggedIn;
}

// Turns a connection handle into the connection, its server and a result code; callers must look
// at the code before using the pointers. evenClosed lets a call through while the bindery is
// closed.
Caller caller(ZPCONN conn, bool evenClosed) {
    Connection* c = network().byHandle(conn);
    FileServer* s = c ? network().serverOf(*c) : nullptr;
    if (s == nullptr) return {ZP_ERR_INVALID_CONNECTION};
    if (!evenClosed && !s->binderyOpen) return {ZP_ERR_BINDERY_CLOSED, c, s};
    return {0, c, s};
}

// Shared by objects and properties. The longest name accepted is one less than
// ZP_BINDERY_NAME_SIZE, which leaves room for the terminator when fill writes it to an area of
// that size.
ZPRESULT checkNewName(const char* name) {
    if (name == nullptr) return ZP_ERR_INVALID_NAME;
    // The count stops at the size limit, so a name with no terminator in that range is refused
    // before strpbrk would run on past it.
    size_t n = strnlen(name, ZP_BINDERY_NAME_SIZE);
    if (n == 0 || n > (ZP_BINDERY_NAME_SIZE - 1)) return ZP_ERR_INVALID_NAME;
    if (std::strpbrk(name, "*?") != nullptr) return ZP_ERR_WILDCARD_NOT_ALLOWED;
    return 0;
}

// Matches without regard to case, where ? stands for one character and * for any run, even an
// empty one. Only the latest * is ever retried. With A*C against ABCC, the star first takes
// nothing, then B, then BC, and the last C matches.
bool wildcardMatch(const std::string& pattern, const std::string& text) {
    std::string p = upper(pattern), t = upper(text);
    size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (j < t.size()) {
        if (i < p.size() && (p[i] == '?' || p[i] == t[j])) {
            ++i, ++j;
        } else if (i < p.size() && p[i] == '*') {
            // Remembers where the star is and where its run begins in the text; for now the run is
            // empty.
            star = i++, mark = j;
        } else if (star != std::string::npos) {
            // On a mismatch the latest star swallows one more character and matching starts again
            // just after it.
            i = star + 1, j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*') ++i;
    // Stars left at the end match nothing and were skipped; anything else left over means the text
    // was too short.
    return i == p.size();
}

// Zeroes the whole area and then copies at most size - 1 characters, so the result always ends in
// a zero and a longer text is cut. size must be at least 1.
void fill(char* dest, size_t size, const std::string& text) {
    std::memset(dest, 0, size);
    std::memcpy(dest, text.data(), std::min(text.size(), size - 1));
}

namespace {

// Starts a scan from the beginning, in place of an object ID for ZPScanObject or a position for
// ZPScanProperty.
constexpr uint32_t kScanStart = 0xFFFFFFFF;
constexpr uint16_t kAnyType = 0xFFFF;
constexpr size_t kSegment = ZP_PROPERTY_SEGMENT_SIZE;
constexpr size_t kMembersPerSegment = kSegment / 4;

// Callers pass types as 32 bits but objects keep 16, so the upper half is dropped: 0x10004 means
// type 4.
uint16_t type16(uint32_t type) { return static_cast<uint16_t>(type); }

// The caller and one object named exactly (no wildcard) that it may see.
struct Target : Caller {
    // To be used only when code is 0; it may be null, or set to an object the caller may not see,
    // when there is an error.
    BinderyObject* object = nullptr;
};
// An object the caller may not read gets the same answer as one that does not exist, so its
// presence is not given away. Rights beyond reading are left for each call to check.
Target target(ZPCONN conn, const char* name, uint32_t type) {
    Target t{caller(conn)};
    if (t.code != 0) return t;
    if (name == nullptr) return t.code = ZP_ERR_NO_SUCH_OBJECT, t;
    if (std::strpbrk(name, "*?") != nullptr) return t.code = ZP_ERR_WILDCARD_NOT_ALLOWED, t;
    t.object = t.server->object(name, type16(type));
    if (t.object == nullptr || !t.mayRead(t.object->security, t.object)) t.code = ZP_ERR_NO_SUCH_OBJECT;
    return t;
}

// The same, and one of its properties.
struct PropertyTarget : Target {
    BinderyProperty* property = nullptr;
};
// Finds the property but does not look at its security. Each call checks the level it needs, some
// against the property and others against the object.
PropertyTarget propertyTarget(ZPCONN conn, const char* name, uint32_t type, const char* propertyName) {
    PropertyTarget t{target(conn, name, type)};
    if (t.code != 0) return t;
    t.property = propertyName ? t.object->property(propertyName) : nullptr;
    if (t.property == nullptr) t.code = ZP_ERR_NO_SUCH_PROPERTY;
    return t;
}

// The segments a set's members fill: 32 IDs (big-endian) each, at least one.
std::vector<std::array<uint8_t, kSegment>> memberSegments(const BinderyProperty& p) {
    // Rounds up, so 33 members need (33 + 31) / 32 = 2 segments, while an empty set still gets one
    // segment of zeros.
    size_t count = std::max<size_t>(1, (p.members.size() + kMembersPerSegment - 1) / kMembersPerSegment);
    std::vector<std::array<uint8_t, kSegment>> segments(count);
    for (auto& s : segments) s.fill(0);
    for (size_t i = 0; i < p.members.size(); ++i) {
        // Member 33, counting from 0, lands in the second segment at byte 4. Slots past the last
        // member stay zero.
        uint8_t* at = segments[i / kMembersPerSegment].data() + (i % kMembersPerSegment) * 4;
        uint32_t id = p.members[i];
        // Highest byte first: ID 0x01020304 is stored as 01 02 03 04.
        at[0] = static_cast<uint8_t>(id >> 24), at[1] = static_cast<uint8_t>(id >> 16);
        at[2] = static_cast<uint8_t>(id >> 8), at[3] = static_cast<uint8_t>(id);
    }
    return segments;
}

bool hasValue(const BinderyProperty& p) { return p.isSet() ? !p.members.empty() : !p.segments.empty(); }

// Object name enumerations: the names seen at their start, and how far each has gone.
struct NameEnumeration {
    std::vector<std::string> names;
    // Index of the name to hand out next; equal to names.size() when all have been given.
    size_t next = 0;
};
struct Enumerations {
    std::map<ZPOBJNAMESHANDLE, NameEnumeration> open;
    // Counts up with each enumeration begun, so an ended handle is not given out again soon; a
    // reset starts it over.
    ZPOBJNAMESHANDLE nextHandle = 0x5001;
};
// Built on first use, so it is ready whatever order the program's static objects are set up in.
Enumerations& enumerations() {
    static Enumerations e;
    return e;
}
// Registers the reset at program start; the comma expression only gives the constant a value. A
// reset drops the open enumerations, so their handles stop working.
[[maybe_unused]] const bool enumerationsReset = (onReset([] { enumerations() = Enumerations{}; }), true);

// The set-membership calls: the caller, the set and the member's ID.
struct Membership : PropertyTarget {
    uint32_t member = 0;
};
// Checks run in a fixed order that decides which error wins: the object and property, access to
// the property, whether it is a set, and last the member. The member only has to exist, as its own
// security is not consulted.
Membership membership(ZPCONN conn, const char* name, uint32_t type, const char* propertyName, const char* memberName,
                      uint32_t memberType, bool write) {
    Membership m{propertyTarget(conn, name, type, propertyName)};
    if (m.code != 0) return m;
    uint8_t security = m.property->security;
    // write picks which nibble of the property's security counts: the high one for changing the
    // set, the low one for asking about it.
    if (!(write ? m.mayWrite(security, m.object) : m.mayRead(security, m.object)))
        return m.code = ZP_ERR_BINDERY_ACCESS_DENIED, m;
    if (!m.property->isSet()) return m.code = ZP_ERR_NOT_A_SET, m;
    BinderyObject* member = memberName ? m.server->object(memberName, type16(memberType)) : nullptr;
    if (member == nullptr) return m.code = ZP_ERR_NO_SUCH_OBJECT, m;
    m.member = member->id;
    return m;
}

}  // namespace

// The bindery as a whole ------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPOpenBindery, (ZPCONN conn)) {
    // Passing true matters here: without it a closed bindery would refuse the very call that opens
    // it.
    Caller c = caller(conn, true);
    if (c.code != 0) return c.code;
    if (!c.supervisor()) return ZP_ERR_BINDERY_ACCESS_DENIED;
    c.server->binderyOpen = true;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCloseBindery, (ZPCONN conn)) {
    Caller c = caller(conn, true);
    if (c.code != 0) return c.code;
    if (!c.supervisor()) return ZP_ERR_BINDERY_ACCESS_DENIED;
    // Closing a bindery that is already closed succeeds as well. From here on, calls that use
    // caller without evenClosed answer ZP_ERR_BINDERY_CLOSED.
    c.server->binderyOpen = false;
    return 0;
}

// The level as read and write nibbles; the object ID of the caller, 0 when not logged in.
ZPSIM_WORLD(ZPRESULT, ZPGetBinderyAccessLevel, (ZPCONN conn, uint8_t* accessLevel, uint32_t* objectId)) {
    Caller c = caller(conn, true);
    if (c.code != 0) return c.code;
    // The same level goes in both nibbles, so the supervisor reads 0x33 and a caller who is not
    // logged in reads 0x00.
    uint8_t level = c.level();
    *accessLevel = static_cast<uint8_t>(level << 4 | level);
    *objectId = c.connection->loggedInObject.value_or(0);
    return 0;
}

// Objects -----------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCreateObject,
            (ZPCONN conn, const char* objectName, uint32_t objectType, uint32_t objectFlags, uint32_t objectSecurity)) {
    Caller c = caller(conn);
    if (c.code != 0) return c.code;
    if (!c.supervisor()) return ZP_ERR_BINDERY_ACCESS_DENIED;
    if (ZPRESULT rc = checkNewName(objectName)) return rc;
    // Name and type together identify an object, so one name may exist once under each type.
    if (c.server->object(objectName, type16(objectType)) != nullptr) return ZP_ERR_OBJECT_EXISTS;
    BinderyObject o;
    // IDs are handed out in rising order, so an object created during a ZPScanObject walk comes
    // after the ones already passed.
    o.id = c.server->nextObjectId++;
    o.name = upper(objectName);
    o.type = type16(objectType);
    // Only the low byte of flags and security is kept.
    o.flags = static_cast<uint8_t>(objectFlags);
    o.security = static_cast<uint8_t>(objectSecurity);
    c.server->addObject(std::move(o));
    return 0;
}

// The object goes, and with it its membership of every set.
ZPSIM_WORLD(ZPRESULT, ZPDeleteObject, (ZPCONN conn, const char* objectName, uint32_t objectType)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    if (!t.supervisor()) return ZP_ERR_BINDERY_ACCESS_DENIED;
    // t.object must not be used after this, since the object it points to is gone.
    t.server->removeObject(t.object->id);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPRenameObject, (ZPCONN conn, const char* oldName, const char* newName, uint32_t objectType)) {
    Target t = target(conn, oldName, objectType);
    if (t.code != 0) return t.code;
    if (!t.supervisor()) return ZP_ERR_BINDERY_ACCESS_DENIED;
    if (ZPRESULT rc = checkNewName(newName)) return rc;
    BinderyObject* existing = t.server->object(newName, type16(objectType));
    // Finding the object itself is no clash, so renaming it to its present name succeeds.
    if (existing != nullptr && existing != t.object) return ZP_ERR_OBJECT_EXISTS;
    t.server->renameObject(*t.object, upper(newName));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPChangeObjectSecurity,
            (ZPCONN conn, const char* objectName, uint32_t objectType, uint32_t security)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    if (!t.supervisor()) return ZP_ERR_BINDERY_ACCESS_DENIED;
    // Takes effect at once for later calls. With 0x31, for example, any logged-in caller may read
    // and only the supervisor may write.
    t.object->security = static_cast<uint8_t>(security);
    return 0;
}

// The object itself or the supervisor may refuse a password for it.
ZPSIM_WORLD(ZPRESULT, ZPDisallowObjectPassword,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* password)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    // Compares levels directly instead of using the object's security byte, so a loose write
    // nibble does not open this to others.
    if (t.level(t.object) < kSelf) return ZP_ERR_BINDERY_ACCESS_DENIED;
    if (password == nullptr) return ZP_ERR_BAD_PASSWORD;
    t.object->disallowedPasswords.emplace_back(password);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetObjectID, (ZPCONN conn, const char* objectName, uint32_t objectType, uint32_t* objectId)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    *objectId = t.object->id;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetObjectName, (ZPCONN conn, uint32_t objectId, char* objectName, uint16_t* objectType)) {
    Caller c = caller(conn);
    if (c.code != 0) return c.code;
    BinderyObject* o = c.server->object(objectId);
    // A hidden object answers like a missing one, as in target.
    if (o == nullptr || !c.mayRead(o->security, o)) return ZP_ERR_NO_SUCH_OBJECT;
    // The caller's area must hold ZP_BINDERY_NAME_SIZE bytes, because fill writes all of them
    // however short the name is.
    fill(objectName, ZP_BINDERY_NAME_SIZE, o->name);
    *objectType = o->type;
    return 0;
}

// Blocks the object may still use (0x7FFFFFFF without a limit), blocks in use, and 255 when a
// limit applies.
ZPSIM_WORLD(ZPRESULT, ZPGetObjectDiskSpaceLeft,
            (ZPCONN conn, uint32_t objectId, uint32_t* value1, uint32_t* value2, uint8_t* value3)) {
    Caller c = caller(conn);
    if (c.code != 0) return c.code;
    // Space left does not go below zero: a limit of 100 with 30 blocks in use leaves 70, and with
    // 120 in use it leaves 0 instead of wrapping round.
    BinderyObject* o = c.server->object(objectId);
    if (o == nullptr || !c.mayRead(o->security, o)) return ZP_ERR_NO_SUCH_OBJECT;
    *value1 = o->diskLimit ? (*o->diskLimit > o->blocksInUse ? *o->diskLimit - o->blocksInUse : 0) : 0x7FFFFFFF;
    *value2 = o->blocksInUse;
    *value3 = o->diskLimit ? 255 : 0;
    return 0;
}

// Objects in ID order after the one given; the outputs: name, type, flags, security and 255
// when the object has properties.
ZPSIM_WORLD(ZPRESULT, ZPScanObject,
            (ZPCONN conn, const char* searchName, uint32_t searchType, uint32_t* objectId, char* objectName,
             uint16_t* objectType, uint8_t* value1, uint8_t* value2, uint8_t* value3)) {
    Caller c = caller(conn);
    if (c.code != 0) return c.code;
    if (searchName == nullptr) return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    // The walk goes on from the ID the caller holds, in ID order.
    const auto& ids = c.server->idOrder;
    const BinderyObject* found = nullptr;
    // upper_bound finds the first ID greater than the one given, so the walk carries on even if
    // that object has been deleted since the last call.
    for (auto it = *objectId == kScanStart ? ids.begin() : ids.upper_bound(*objectId); it != ids.end(); ++it) {
        // The result of find is used unchecked, so every ID in idOrder must have its object in the
        // bindery.
        const BinderyObject& o = *c.server->bindery.find(*it);
        if (type16(searchType) != kAnyType && o.type != type16(searchType)) continue;
        // Hidden objects are passed over silently, just like names that don't match.
        if (!wildcardMatch(searchName, o.name) || !c.mayRead(o.security, &o)) continue;
        found = &o;
        break;
    }
    // The end of the walk leaves every output as it was, the ID included.
    if (found == nullptr) return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    *objectId = found->id;
    fill(objectName, ZP_BINDERY_NAME_SIZE, found->name);
    *objectType = found->type;
    *value1 = found->flags;
    *value2 = found->security;
    *value3 = found->properties.empty() ? 0 : 255;
    return 0;
}

// Name enumeration --------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPGetObjectNamesBeginA, (ZPCONN conn, ZPOBJNAMESHANDLE* handle)) {
    Caller c = caller(conn);
    if (c.code != 0) return c.code;
    NameEnumeration e;
    // The names are copied now, with the access the caller has now; objects created, renamed or
    // deleted later don't change the list.
    for (uint32_t id : c.server->idOrder) {
        const BinderyObject& o = *c.server->bindery.find(id);
        if (c.mayRead(o.security, &o)) e.names.push_back(o.name);
    }
    *handle = enumerations().nextHandle++;
    enumerations().open[*handle] = std::move(e);
    return 0;
}

// The next name, the buffer zero-filled to its size; too small a size gets the size needed.
ZPSIM_WORLD(ZPRESULT, ZPGetObjectNamesNextA, (ZPOBJNAMESHANDLE handle, uint32_t* size, char* buffer)) {
    // The handle is all this call goes by: no connection is needed, and closing the bindery does
    // not stop it.
    auto it = enumerations().open.find(handle);
    if (it == enumerations().open.end()) return ZP_ERR_BAD_NAMES_HANDLE;
    NameEnumeration& e = it->second;
    // Reaching the end does not close the handle. Further calls get the same answer until
    // ZPGetObjectNamesEndA.
    if (e.next == e.names.size()) return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    const std::string& name = e.names[e.next];
    uint32_t needed = static_cast<uint32_t>(name.size() + 1);
    // The position stays put on this path, so a retry with a larger buffer gets the same name.
    // ALICE needs 6, counting its terminator.
    if (*size < needed) {
        *size = needed;
        return ZP_ERR_NAMES_BUFFER_TOO_SMALL;
    }
    fill(buffer, *size, name);
    ++e.next;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPGetObjectNamesEndA, (ZPOBJNAMESHANDLE handle)) {
    // erase tells how many entries it removed, so ending an unknown or already ended handle is an
    // error.
    return enumerations().open.erase(handle) == 1 ? 0 : ZP_ERR_BAD_NAMES_HANDLE;
}

// Properties --------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPCreateProperty,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, uint32_t propertyFlags,
             uint32_t propertySecurity)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    // Write access to the object is enough here, where creating an object takes the supervisor.
    if (!t.mayWrite(t.object->security, t.object)) return ZP_ERR_BINDERY_ACCESS_DENIED;
    if (ZPRESULT rc = checkNewName(propertyName)) return rc;
    if (t.object->property(propertyName) != nullptr) return ZP_ERR_PROPERTY_EXISTS;
    BinderyProperty p;
    p.name = upper(propertyName);
    p.flags = static_cast<uint8_t>(propertyFlags);
    p.security = static_cast<uint8_t>(propertySecurity);
    t.server->addProperty(*t.object, std::move(p));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDeleteProperty,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName)) {
    PropertyTarget t = propertyTarget(conn, objectName, objectType, propertyName);
    if (t.code != 0) return t.code;
    // The object's write level decides, not the property's own security.
    if (!t.mayWrite(t.object->security, t.object)) return ZP_ERR_BINDERY_ACCESS_DENIED;
    // Hands over a copy of the name, since the original belongs to the property being removed and
    // would vanish with it.
    t.server->removeProperty(*t.object, std::string(t.property->name));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPChangePropertySecurity,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, uint32_t security)) {
    PropertyTarget t = propertyTarget(conn, objectName, objectType, propertyName);
    if (t.code != 0) return t.code;
    // As with deletion, the object's security governs, so a property closed to writing can still
    // be given a new level.
    if (!t.mayWrite(t.object->security, t.object)) return ZP_ERR_BINDERY_ACCESS_DENIED;
    t.property->security = static_cast<uint8_t>(security);
    return 0;
}

// The properties the caller may read, in creation order after the position given; the
// more-properties flag is written only when one is found.
ZPSIM_WORLD(ZPRESULT, ZPScanProperty,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* searchPattern, uint32_t* iterHandle,
             char* propertyName, uint8_t* propertyFlags, uint8_t* propertySecurity, uint8_t* valueAvailable,
             uint8_t* moreProperties)) {
    Target t = target(conn, objectName, objectType);
    if (t.code != 0) return t.code;
    if (searchPattern == nullptr) return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    const auto& all = t.object->properties;
    // One test serves both the search and the look ahead, so a property the caller may not read
    // never shows, not even through the more flag.
    auto matches = [&](size_t i) {
        return wildcardMatch(searchPattern, all[i].name) && t.mayRead(all[i].security, t.object);
    };
    // The handle is the position of the last property returned: after 2 the search begins at 3.
    size_t from = *iterHandle == kScanStart ? 0 : size_t{*iterHandle} + 1;
    size_t i = from;
    while (i < all.size() && !matches(i)) ++i;
    if (i >= all.size()) return ZP_ERR_NO_MORE_BINDERY_ENTRIES;
    // Looks for a further match only to set the more flag; the handle stays on the property
    // returned, so the next call finds that match itself.
    size_t after = i + 1;
    while (after < all.size() && !matches(after)) ++after;
    *iterHandle = static_cast<uint32_t>(i);
    fill(propertyName, ZP_BINDERY_NAME_SIZE, all[i].name);
    *propertyFlags = all[i].flags;
    *propertySecurity = all[i].security;
    *valueAvailable = hasValue(all[i]) ? 255 : 0;
    *moreProperties = after < all.size() ? 255 : 0;
    return 0;
}

// Property values ---------------------------------------------------------------------------------

// Segments are numbered from 1; a set's value is its members' IDs.
ZPSIM_WORLD(ZPRESULT, ZPReadPropertyValue,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, uint32_t segmentNumber,
             uint8_t* segmentData, uint8_t* moreSegments, uint8_t* propertyFlags)) {
    PropertyTarget t = propertyTarget(conn, objectName, objectType, propertyName);
    if (t.code != 0) return t.code;
    // propertyTarget does not check this: seeing the object is not enough to read the property's
    // value.
    if (!t.mayRead(t.property->security, t.object)) return ZP_ERR_BINDERY_ACCESS_DENIED;
    // An item's segments are read where they are; a set's are made from its members.
    std::vector<std::array<uint8_t, kSegment>> made;
    if (t.property->isSet()) made = memberSegments(*t.property);
    // Both choices are lvalues of one type, so this binds to the chosen vector without copying it.
    // made must stay in scope as long as segments is used.
    const auto& segments = t.property->isSet() ? made : t.property->segments;
    // An item never written has no segment 1, while an empty set has one, filled with zeros.
    if (segmentNumber == 0 || segmentNumber > segments.size()) return ZP_ERR_NO_SUCH_SEGMENT;
    // Always copies a full segment, so the caller's area must have room for kSegment bytes.
    std::memcpy(segmentData, segments[segmentNumber - 1].data(), kSegment);
    *moreSegments = segmentNumber < segments.size() ? 255 : 0;
    *propertyFlags = t.property->flags;
    return 0;
}

// A segment replaces the one of its number or follows the last; written with the more flag 0,
// it becomes the last.
ZPSIM_WORLD(ZPRESULT, ZPWritePropertyValue,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, uint32_t segmentNumber,
             const uint8_t* segmentData, uint8_t moreSegments)) {
    PropertyTarget t = propertyTarget(conn, objectName, objectType, propertyName);
    if (t.code != 0) return t.code;
    if (!t.mayWrite(t.property->security, t.object)) return ZP_ERR_BINDERY_ACCESS_DENIED;
    // A set's value changes only through its members, by ZPAddObjectToSet and
    // ZPDeleteObjectFromSet.
    if (t.property->isSet()) return ZP_ERR_NOT_AN_ITEM;
    auto& segments = t.property->segments;
    // Allows one past the end but no gaps: with two segments stored, numbers 1 to 3 are accepted.
    if (segmentNumber == 0 || segmentNumber > segments.size() + 1) return ZP_ERR_NO_SUCH_SEGMENT;
    std::array<uint8_t, kSegment> segment;
    std::memcpy(segment.data(), segmentData, kSegment);
    if (segmentNumber > segments.size()) segments.push_back(segment);
    else segments[segmentNumber - 1] = segment;
    // Writing segment 2 of 5 with flag 0 drops segments 3 to 5; any other flag keeps them. The
    // segment is already stored, so resize can only shorten.
    if (moreSegments == 0) segments.resize(segmentNumber);
    return 0;
}

// Sets --------------------------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPAddObjectToSet,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, const char* memberName,
             uint32_t memberType)) {
    Membership m = membership(conn, objectName, objectType, propertyName, memberName, memberType, true);
    if (m.code != 0) return m.code;
    auto& members = m.property->members;
    // A member may be in a set only once; a second try is an error and leaves the set as it was.
    if (std::find(members.begin(), members.end(), m.member) != members.end()) return ZP_ERR_ALREADY_IN_SET;
    m.server->addMember(*m.object, *m.property, m.member);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDeleteObjectFromSet,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, const char* memberName,
             uint32_t memberType)) {
    Membership m = membership(conn, objectName, objectType, propertyName, memberName, memberType, true);
    if (m.code != 0) return m.code;
    // The server reports whether the member was there, so no search is needed first.
    return m.server->removeMember(*m.object, *m.property, m.member) ? 0 : ZP_ERR_NOT_IN_SET;
}

ZPSIM_WORLD(ZPRESULT, ZPIsObjectInSet,
            (ZPCONN conn, const char* objectName, uint32_t objectType, const char* propertyName, const char* memberName,
             uint32_t memberType)) {
    // Passes false, so read access to the property is enough to ask.
    Membership m = membership(conn, objectName, objectType, propertyName, memberName, memberType, false);
    if (m.code != 0) return m.code;
    const auto& members = m.property->members;
    // The result code is itself the answer: 0 for a member, ZP_ERR_NOT_IN_SET otherwise. Only
    // direct members count; sets are not followed into other sets.
    return std::find(members.begin(), members.end(), m.member) != members.end() ? 0 : ZP_ERR_NOT_IN_SET;
}

// Counts enumerations begun and not yet ended, including those whose names have all been read.
size_t openNameEnumerations() { return enumerations().open.size(); }

}  // namespace zpsim::world
