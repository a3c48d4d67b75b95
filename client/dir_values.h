// Arbor directory (ZPDIR32.DLL): attribute syntaxes and the in-memory value records that
// ZPDSGetAttrVal fills and ZPDSPutAttrVal / ZPDSAddFilterToken take.
//
// Strings are zero-terminated Unicode. The string syntaxes (distinguished name, case exact,
// case ignore, printable, numeric, telephone number, class name) have no record: the value is
// the string itself.
#pragma once

#include "zpdefs.h"

// Syntax ids.
inline constexpr uint32_t ZP_SYNTAX_UNKNOWN = 0;
inline constexpr uint32_t ZP_SYNTAX_DISTINGUISHED_NAME = 1;
inline constexpr uint32_t ZP_SYNTAX_CASE_EXACT_STRING = 2;
inline constexpr uint32_t ZP_SYNTAX_CASE_IGNORE_STRING = 3;
inline constexpr uint32_t ZP_SYNTAX_PRINTABLE_STRING = 4;
inline constexpr uint32_t ZP_SYNTAX_NUMERIC_STRING = 5;
inline constexpr uint32_t ZP_SYNTAX_CASE_IGNORE_LIST = 6;
inline constexpr uint32_t ZP_SYNTAX_BOOLEAN = 7;
inline constexpr uint32_t ZP_SYNTAX_INTEGER = 8;
inline constexpr uint32_t ZP_SYNTAX_OCTET_STRING = 9;
inline constexpr uint32_t ZP_SYNTAX_TELEPHONE_NUMBER = 10;
inline constexpr uint32_t ZP_SYNTAX_FAX_NUMBER = 11;
inline constexpr uint32_t ZP_SYNTAX_NET_ADDRESS = 12;
inline constexpr uint32_t ZP_SYNTAX_OCTET_LIST = 13;
inline constexpr uint32_t ZP_SYNTAX_EMAIL_ADDRESS = 14;
inline constexpr uint32_t ZP_SYNTAX_PATH = 15;
inline constexpr uint32_t ZP_SYNTAX_REPLICA_POINTER = 16;
inline constexpr uint32_t ZP_SYNTAX_OBJECT_ACL = 17;
inline constexpr uint32_t ZP_SYNTAX_POSTAL_ADDRESS = 18;
inline constexpr uint32_t ZP_SYNTAX_TIMESTAMP = 19;
inline constexpr uint32_t ZP_SYNTAX_CLASS_NAME = 20;
inline constexpr uint32_t ZP_SYNTAX_STREAM = 21;
inline constexpr uint32_t ZP_SYNTAX_COUNTER = 22;
inline constexpr uint32_t ZP_SYNTAX_BACK_LINK = 23;
inline constexpr uint32_t ZP_SYNTAX_TIME = 24;
inline constexpr uint32_t ZP_SYNTAX_TYPED_NAME = 25;
inline constexpr uint32_t ZP_SYNTAX_HOLD = 26;
inline constexpr uint32_t ZP_SYNTAX_INTERVAL = 27;
inline constexpr uint32_t ZP_SYNTAX_COUNT = 28;

// Boolean: the client reads and writes the byte at 0; records built for the client take a
// 32-bit slot.
struct ZPDSBoolean {
    uint8_t value;      // offset 0
    uint8_t unused[3];
};
ZP_ASSERT_SIZE(ZPDSBoolean, 4);
ZP_ASSERT_OFFSET(ZPDSBoolean, value, 0);

// Integer, Counter, Time, Interval.
struct ZPDSInteger {
    uint32_t value;     // offset 0
};
ZP_ASSERT_SIZE(ZPDSInteger, 4);
ZP_ASSERT_OFFSET(ZPDSInteger, value, 0);

// Octet String and Stream.
struct ZPDSOctetString {
    uint32_t length;    // offset 0
    uint8_t* data;      // offset 4
};
ZP_ASSERT_SIZE(ZPDSOctetString, 8);
ZP_ASSERT_OFFSET(ZPDSOctetString, length, 0);
ZP_ASSERT_OFFSET(ZPDSOctetString, data, 4);
using ZPDSStream = ZPDSOctetString;

// Case Ignore List: a chain of nodes, the first at the value's address; next is null in the
// last node.
struct ZPDSCaseIgnoreList {
    ZPDSCaseIgnoreList* next;  // offset 0
    zpunicode* string;         // offset 4
};
ZP_ASSERT_SIZE(ZPDSCaseIgnoreList, 8);
ZP_ASSERT_OFFSET(ZPDSCaseIgnoreList, next, 0);
ZP_ASSERT_OFFSET(ZPDSCaseIgnoreList, string, 4);

// Facsimile Telephone Number: parameters holds (bitCount + 7) / 8 bytes.
struct ZPDSFaxNumber {
    zpunicode* telephoneNumber;  // offset 0
    uint32_t bitCount;           // offset 4
    uint8_t* parameters;         // offset 8
};
ZP_ASSERT_SIZE(ZPDSFaxNumber, 12);
ZP_ASSERT_OFFSET(ZPDSFaxNumber, telephoneNumber, 0);
ZP_ASSERT_OFFSET(ZPDSFaxNumber, bitCount, 4);
ZP_ASSERT_OFFSET(ZPDSFaxNumber, parameters, 8);

// Network Address; also the address records of a Replica Pointer.
struct ZPDSNetAddress {
    uint32_t type;      // offset 0
    uint32_t length;    // offset 4
    uint8_t* address;   // offset 8
};
ZP_ASSERT_SIZE(ZPDSNetAddress, 12);
ZP_ASSERT_OFFSET(ZPDSNetAddress, type, 0);
ZP_ASSERT_OFFSET(ZPDSNetAddress, length, 4);
ZP_ASSERT_OFFSET(ZPDSNetAddress, address, 8);

// Octet List: a chain of nodes like the Case Ignore List.
struct ZPDSOctetList {
    ZPDSOctetList* next;  // offset 0
    uint32_t length;      // offset 4
    uint8_t* data;        // offset 8
};
ZP_ASSERT_SIZE(ZPDSOctetList, 12);
ZP_ASSERT_OFFSET(ZPDSOctetList, next, 0);
ZP_ASSERT_OFFSET(ZPDSOctetList, length, 4);
ZP_ASSERT_OFFSET(ZPDSOctetList, data, 8);

struct ZPDSEMailAddress {
    uint32_t type;       // offset 0
    zpunicode* address;  // offset 4
};
ZP_ASSERT_SIZE(ZPDSEMailAddress, 8);
ZP_ASSERT_OFFSET(ZPDSEMailAddress, type, 0);
ZP_ASSERT_OFFSET(ZPDSEMailAddress, address, 4);

struct ZPDSPath {
    uint32_t nameSpaceType;  // offset 0
    zpunicode* volumeName;   // offset 4
    zpunicode* path;         // offset 8
};
ZP_ASSERT_SIZE(ZPDSPath, 12);
ZP_ASSERT_OFFSET(ZPDSPath, nameSpaceType, 0);
ZP_ASSERT_OFFSET(ZPDSPath, volumeName, 4);
ZP_ASSERT_OFFSET(ZPDSPath, path, 8);

// Replica Pointer: the head is followed by addressCount address records (the record is
// declared with one; a value with none ends after the head, at offset 16).
struct ZPDSReplicaPointer {
    zpunicode* serverName;                 // offset 0
    uint32_t replicaType;                  // offset 4
    uint32_t replicaNumber;                // offset 8
    uint32_t addressCount;                 // offset 12
    ZPDSNetAddress replicaAddressHint[1];  // offset 16: addressCount records
};
ZP_ASSERT_SIZE(ZPDSReplicaPointer, 28);
ZP_ASSERT_OFFSET(ZPDSReplicaPointer, serverName, 0);
ZP_ASSERT_OFFSET(ZPDSReplicaPointer, replicaType, 4);
ZP_ASSERT_OFFSET(ZPDSReplicaPointer, replicaNumber, 8);
ZP_ASSERT_OFFSET(ZPDSReplicaPointer, addressCount, 12);
ZP_ASSERT_OFFSET(ZPDSReplicaPointer, replicaAddressHint, 16);

struct ZPDSObjectACL {
    zpunicode* protectedAttrName;  // offset 0
    zpunicode* subjectName;        // offset 4
    uint32_t privileges;           // offset 8
};
ZP_ASSERT_SIZE(ZPDSObjectACL, 12);
ZP_ASSERT_OFFSET(ZPDSObjectACL, protectedAttrName, 0);
ZP_ASSERT_OFFSET(ZPDSObjectACL, subjectName, 4);
ZP_ASSERT_OFFSET(ZPDSObjectACL, privileges, 8);

inline constexpr uint32_t ZP_DS_POSTAL_ADDRESS_LINES = 6;

struct ZPDSPostalAddress {
    zpunicode* lines[ZP_DS_POSTAL_ADDRESS_LINES];  // offsets 0 to 23
};
ZP_ASSERT_SIZE(ZPDSPostalAddress, 24);
ZP_ASSERT_OFFSET(ZPDSPostalAddress, lines, 0);

// Timestamp; also the time stamps of extended partition information.
struct ZPDSTimestamp {
    uint32_t wholeSeconds;   // offset 0
    uint16_t replicaNumber;  // offset 4
    uint16_t eventId;        // offset 6
};
ZP_ASSERT_SIZE(ZPDSTimestamp, 8);
ZP_ASSERT_OFFSET(ZPDSTimestamp, wholeSeconds, 0);
ZP_ASSERT_OFFSET(ZPDSTimestamp, replicaNumber, 4);
ZP_ASSERT_OFFSET(ZPDSTimestamp, eventId, 6);

struct ZPDSBackLink {
    uint32_t remoteId;      // offset 0
    zpunicode* objectName;  // offset 4
};
ZP_ASSERT_SIZE(ZPDSBackLink, 8);
ZP_ASSERT_OFFSET(ZPDSBackLink, remoteId, 0);
ZP_ASSERT_OFFSET(ZPDSBackLink, objectName, 4);

struct ZPDSTypedName {
    zpunicode* objectName;  // offset 0
    uint32_t level;         // offset 4
    uint32_t interval;      // offset 8
};
ZP_ASSERT_SIZE(ZPDSTypedName, 12);
ZP_ASSERT_OFFSET(ZPDSTypedName, objectName, 0);
ZP_ASSERT_OFFSET(ZPDSTypedName, level, 4);
ZP_ASSERT_OFFSET(ZPDSTypedName, interval, 8);

struct ZPDSHold {
    zpunicode* objectName;  // offset 0
    uint32_t amount;        // offset 4
};
ZP_ASSERT_SIZE(ZPDSHold, 8);
ZP_ASSERT_OFFSET(ZPDSHold, objectName, 0);
ZP_ASSERT_OFFSET(ZPDSHold, amount, 4);

// Unknown: a value of a syntax the schema does not know, kept as raw bytes.
struct ZPDSUnknown {
    zpunicode* attributeName;  // offset 0
    uint32_t syntaxId;         // offset 4
    uint32_t length;           // offset 8
    uint8_t* value;            // offset 12
};
ZP_ASSERT_SIZE(ZPDSUnknown, 16);
ZP_ASSERT_OFFSET(ZPDSUnknown, attributeName, 0);
ZP_ASSERT_OFFSET(ZPDSUnknown, syntaxId, 4);
ZP_ASSERT_OFFSET(ZPDSUnknown, length, 8);
ZP_ASSERT_OFFSET(ZPDSUnknown, value, 12);
