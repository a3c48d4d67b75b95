// Single values as packed byte arrays: into client value records for put and filter natives,
// and out of the records the client fills for JDSGetAttributeValue.
#include <cstring>
#include <string>
#include <vector>

#include "dir_buffers.h"
#include "dir_values.h"
#include "handles.h"
#include "values_fixture.h"
#include "world/arbor_packed.h"
#include "world/arbor_values.h"

namespace {

using zpsim::world::AttrValue;

// Carries single attribute values across the native boundary in both directions: packed
// little-endian byte arrays on the Java side, records with pointers on the client side. put sends
// an array through JDSPutAttributeValue, and get scripts a client that first reports a size and
// then fills an area of that size, which is the order JDSGetAttributeValue asks in. The tests use
// the two for round trips and edge forms, then feed broken arrays and broken records to see them
// refused. The last two cover who owns filter values and how long the ints for buffers and cursors
// stay valid.
class PackedValues : public valtest::ValuesTest {
protected:
    // Returns the native's code without looking for an exception, so a caller that expects one
    // must take it. The buffer defaults to 0, which is enough when the scripted client ignores it.
    static jint put(jint syntax, jbyteArray bytes, jint buffer = 0) {
        return jt::call<jint>(jt::kNet, "JDSPutAttributeValue", 0, 0x5001, buffer, syntax, bytes);
    }
    // The client hands out the value's record; the packed array the native stored.
    static std::vector<uint8_t> get(const AttrValue& value, uint32_t reportedSize = 0) {
        // Zero stands for the record's true size. Another number makes the client claim that size
        // instead, which is how the Boolean is tested with 1 and 16 bytes.
        uint32_t size = reportedSize != 0 ? reportedSize : zpsim::world::recordSize(value);
        zpsim::on(ZPDSComputeAttrValSize, [size](ZPCONTEXT, ZPDSBUF, uint32_t, uint32_t* out) {
            *out = size;
            return 0;
        });
        // Both captures are copies because the handler runs later, inside the native.
        zpsim::on(ZPDSGetAttrVal, [value, size](ZPCONTEXT, ZPDSBUF, uint32_t, void* area) {
            // Laid out where the client would put it, and as much of it as the area takes.
            std::vector<uint8_t> record(zpsim::world::recordSize(value) + 64);
            auto* at = reinterpret_cast<uint8_t*>(area);
            zpsim::world::writeRecord(value, record.data());
            std::memset(area, 0, size);
            // Records hold pointers to their own data, so one that fits is written straight into
            // the area and its pointers lead back into it. A short one is copied as raw bytes from
            // the scratch vector; its pointers would lead into memory that is gone once the
            // handler returns, so short sizes suit only syntaxes without pointers, such as the
            // Boolean.
            if (size >= zpsim::world::recordSize(value)) {
                zpsim::world::writeRecord(value, area);
            } else {
                std::memcpy(at, record.data(), size);
            }
            return 0;
        });
        jobjectArray result = jt::objects(1);
        EXPECT_EQ(
            jt::call<jint>(jt::kNet, "JDSGetAttributeValue", 0, 0x5001, 0, static_cast<jint>(value.syntax), result), 0);
        auto bytes = static_cast<jbyteArray>(jt::env()->GetObjectArrayElement(result, 0));
        // A null element, meaning that the native stored nothing, becomes an empty vector. Callers
        // therefore cannot tell it from an empty array.
        return bytes != nullptr ? jt::bytesOf(bytes) : std::vector<uint8_t>{};
    }
};

TEST_F(PackedValues, EverySyntaxBecomesARecordAndComesBackAsTheSamePackedForm) {
    for (const AttrValue& value : zpsim::world::sampleValues()) {
        SCOPED_TRACE("syntax " + std::to_string(value.syntax));
        std::vector<uint8_t> packed = zpsim::world::packedForm(value);
        AttrValue received;
        // Decodes the record while the client call is still running, as the native owns that
        // memory. An unreadable record becomes a blank value, which fails the comparison below
        // instead of ending the test.
        zpsim::on(ZPDSPutAttrVal, [&](ZPCONTEXT, ZPDSBUF, uint32_t syntax, const void* record) {
            received = zpsim::world::readRecord(syntax, record).value_or(AttrValue{});
            return 0;
        });
        ASSERT_EQ(put(static_cast<jint>(value.syntax), jt::byteArray(packed)), 0);
        EXPECT_EQ(received, value);

        std::vector<uint8_t> back = get(value);
        // Must hold before the next line, which takes an iterator packed.size() bytes into the
        // array.
        ASSERT_GE(back.size(), packed.size());
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + static_cast<long>(packed.size())), packed);
        // The array is as long as the larger of the record and the packed form, with the packed
        // bytes at the front. A 24-byte record whose packed form needs 10 bytes would come back as
        // 24. The Boolean, syntax 7, is fixed at 4.
        EXPECT_EQ(back.size(),
                  value.syntax == 7 ? 4u : std::max<size_t>(zpsim::world::recordSize(value), packed.size()));
    }
}

TEST_F(PackedValues, EdgeFormsOfTheListsTheBooleanAndTheReplicaPointer) {
    // The Boolean packs as four bytes whatever size the client reports, even below four.
    for (uint32_t size : {1u, 4u, 16u})
        EXPECT_EQ(get({7, {}, {1}, {}}, size), (std::vector<uint8_t>{1, 0, 0, 0})) << size;
    // Lists with no items: one node whose next pointer is 0.
    for (uint32_t syntax : {6u, 13u}) {
        SCOPED_TRACE(syntax);
        bool lastNode = false;
        zpsim::on(ZPDSPutAttrVal, [&](ZPCONTEXT, ZPDSBUF, uint32_t, const void* record) {
            // The next pointer is the first member of a node, so reading the record as one pointer
            // works for both node types.
            lastNode = *static_cast<void* const*>(record) == nullptr;
            return 0;
        });
        ASSERT_EQ(put(static_cast<jint>(syntax), jt::byteArray({0, 0, 0, 0})), 0);
        EXPECT_TRUE(lastNode);
    }
    // A Replica Pointer without addresses: the server name right after the head.
    AttrValue bare{16, {u"S"}, {1, 2}, {}};
    const void* name = nullptr;
    const void* head = nullptr;
    zpsim::on(ZPDSPutAttrVal, [&](ZPCONTEXT, ZPDSBUF, uint32_t, const void* record) {
        head = record;
        name = static_cast<const ZPDSReplicaPointer*>(record)->serverName;
        return 0;
    });
    std::vector<uint8_t> packed = zpsim::world::packedForm(bare);
    // The name S and its terminator take 4 bytes. The two numbers and the address count, which is
    // 0, take 4 bytes each and make the 12.
    EXPECT_EQ(packed.size(), 4u + 12u);
    ASSERT_EQ(put(16, jt::byteArray(packed)), 0);
    // With no addresses, the place where the first one would start is free and the name begins
    // there. The two pointers are only subtracted, not read, because the record belongs to the
    // finished call.
    EXPECT_EQ(static_cast<const uint8_t*>(name) - static_cast<const uint8_t*>(head),
              static_cast<long>(offsetof(ZPDSReplicaPointer, replicaAddressHint)));
    // Syntax ids beyond the table: a string from bytes, nothing to bytes.
    std::u16string text;
    zpsim::on(ZPDSPutAttrVal, [&](ZPCONTEXT, ZPDSBUF, uint32_t, const void* record) {
        text = static_cast<const zpunicode*>(record);
        return 0;
    });
    // The bytes are UTF-16 with the low byte first: h, i and a zero unit as terminator.
    ASSERT_EQ(put(28, jt::byteArray({'h', 0, 'i', 0, 0, 0})), 0);
    EXPECT_EQ(text, u"hi");
    EXPECT_EQ(get({28, {u"x"}, {}, {}}), std::vector<uint8_t>{});
}

// A packed array comes from Java and its lengths and counts cannot be relied on, so each is
// checked against the bytes that remain. A violation throws before any record is passed on.
TEST_F(PackedValues, AFormThatRunsPastItsArrayIsRefusedAndNothingReachesTheClient) {
    struct Case {
        const char* what;
        jint syntax;
        std::vector<uint8_t> bytes;
    };
    // Each row breaks one rule. For example, the octet form announces 5 bytes and has 2, the
    // string list announces 2 strings and has one, and the replica form announces 0x0FFFFFFF
    // addresses with nothing after the count. The ten zero bytes of the postal address are five
    // empty strings of one 16-bit unit each.
    const std::vector<Case> cases = {
        {"a string without its terminator", 1, {'a', 0, 'b', 0}},
        {"an empty string form", 20, {}},
        {"a Boolean of fewer than four bytes", 7, {1}},
        {"an octet length past the end", 9, {5, 0, 0, 0, 1, 2}},
        {"a list count beyond its strings", 6, {2, 0, 0, 0, 'a', 0, 0, 0}},
        {"an octet list item cut short", 13, {1, 0, 0, 0, 4, 0, 0, 0, 9}},
        {"fax parameters past the end", 11, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a replica count beyond its addresses", 16, {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"a postal address of five lines", 18, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a timestamp cut short", 19, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The code returned is of no use with an exception pending. It is taken at once so that
        // the filter native, which reads the same bytes, starts with none.
        put(c.syntax, jt::byteArray(c.bytes));
        EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
        jt::call<jint>(jt::kNet, "JDSAddFilterToken", 0, 6, jt::byteArray(c.bytes), c.syntax);
        EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    }
    // Counted once after the loop, so the zeros cover each of the forms above.
    EXPECT_EQ(zpsim::callCount(ZPDSPutAttrVal), 0u);
    EXPECT_EQ(zpsim::callCount(ZPDSAddFilterToken), 0u);
}

// Fax parameters take (bit count + 7) / 8 bytes: whole bytes of 8 and 16 bits, a part byte of 9
// and 17; a form with exactly those bytes is taken whole, one byte fewer is refused.
TEST_F(PackedValues, FaxParametersTakeTheBytesOfTheirBitCount) {
    struct Case {
        uint32_t bits;
        size_t bytes;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{16, 2}, Case{17, 3}}) {
        SCOPED_TRACE(c.bits);
        std::vector<uint8_t> form = {'5', 0, 0, 0};
        for (int i = 0; i < 4; ++i) form.push_back(static_cast<uint8_t>(c.bits >> (8 * i)));
        for (size_t i = 0; i < c.bytes; ++i) form.push_back(static_cast<uint8_t>(0xB0 + i));
        std::vector<uint8_t> parameters;
        zpsim::on(ZPDSPutAttrVal, [&](ZPCONTEXT, ZPDSBUF, uint32_t, const void* record) {
            auto* fax = static_cast<const ZPDSFaxNumber*>(record);
            EXPECT_EQ(fax->bitCount, c.bits);
            parameters.assign(fax->parameters, fax->parameters + c.bytes);
            return 0;
        });
        ASSERT_EQ(put(11, jt::byteArray(form)), 0);
        EXPECT_EQ(parameters, std::vector<uint8_t>(form.end() - static_cast<long>(c.bytes), form.end()));
        if (c.bytes == 0) continue;
        form.pop_back();
        zpsim::clearCalls();
        put(11, jt::byteArray(form));
        EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
        EXPECT_EQ(zpsim::callCount(ZPDSPutAttrVal), 0u);
    }
}

// The value is fetched in two steps, the size and then the value. The tests stop the sequence at
// each point where it can end early.
TEST_F(PackedValues, GetAttributeValueTakesItsSizeFromTheClientAndPassesNoAreaWithoutAResultArray) {
    zpsim::returns(ZPDSComputeAttrValSize, ZPRESULT{-641});
    // The same array is used for the failing calls below, and its element must still be null at
    // the end.
    jobjectArray result = jt::objects(1);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSGetAttributeValue", 0, 0x5001, 0, 8, result), -641);
    EXPECT_EQ(zpsim::callCount(ZPDSGetAttrVal), 0u) << "no value area sized from a failed call";

    zpsim::on(ZPDSComputeAttrValSize, [](ZPCONTEXT, ZPDSBUF, uint32_t, uint32_t* out) {
        *out = 4;
        return 0;
    });
    zpsim::returns(ZPDSGetAttrVal, ZPRESULT{0});
    // Without a result array the client is still asked for the value, but with a null area, so
    // nothing needs to be allocated or packed.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSGetAttributeValue", 0, 0x5001, 0, 8, nullptr), 0);
    EXPECT_TRUE(zpsim::lastCall(ZPDSGetAttrVal).isNull(3));

    // A size no Java array can have: no area of it, and no value taken out of the buffer.
    zpsim::on(ZPDSComputeAttrValSize, [](ZPCONTEXT, ZPDSBUF, uint32_t, uint32_t* out) {
        *out = 0x80000000u;
        return 0;
    });
    jt::call<jint>(jt::kNet, "JDSGetAttributeValue", 0, 0x5001, 0, 8, result);
    EXPECT_EQ(jt::takeException().className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(zpsim::callCount(ZPDSGetAttrVal), 1u) << "only the call without a result array";

    zpsim::on(ZPDSComputeAttrValSize, [](ZPCONTEXT, ZPDSBUF, uint32_t, uint32_t* out) {
        *out = 4;
        return 0;
    });
    // Now the size succeeds and the value fails. The area exists by then, but its content means
    // nothing and must not be packed.
    zpsim::returns(ZPDSGetAttrVal, ZPRESULT{-611});
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSGetAttributeValue", 0, 0x5001, 0, 8, result), -611);
    EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
}

// The client writes the record and what it points to into the area it sized; a record that
// reaches outside it is a short read, and nothing of it is read or stored.
TEST_F(PackedValues, ARecordReachingOutsideItsAreaIsAShortReadAndNothingIsStored) {
    // Static, so it exists for the whole test and can be named in the table's lambdas without
    // being captured.
    static const zpunicode kElsewhere[] = u"outside";
    struct Case {
        const char* what;
        uint32_t syntax;
        uint32_t size;
        // A plain function pointer, which a lambda converts to only if it captures nothing. The
        // area and its size are therefore passed in.
        void (*write)(uint8_t* area, uint32_t size);
    };
    // The size is what the client claims, and write damages a zeroed area of that size. In the
    // byte string row the length equals the whole area although the data starts behind the header,
    // so its end lies past the area by the size of that header.
    const std::vector<Case> cases = {
        {"an area smaller than the record", 8, 2, [](uint8_t*, uint32_t) {}},
        {"a byte string longer than the area", 9, 64,
         [](uint8_t* a, uint32_t size) {
             *reinterpret_cast<ZPDSOctetString*>(a) = {size, a + sizeof(ZPDSOctetString)};
         }},
        {"bytes behind a null pointer", 12, 64,
         [](uint8_t* a, uint32_t) {
             *reinterpret_cast<ZPDSNetAddress*>(a) = {1, 0xFFFFFFFF, nullptr};
         }},
        {"a string with no terminator in the area", 3, 64,
         [](uint8_t* a, uint32_t size) { std::memset(a, 'a', size); }},
        {"a string pointer outside the area", 15, 64,
         [](uint8_t* a, uint32_t) {
             *reinterpret_cast<ZPDSPath*>(a) = {0, const_cast<zpunicode*>(kElsewhere), nullptr};
         }},
        {"a chain that loops", 6, 64,
         [](uint8_t* a, uint32_t) {
             // The node is its own successor, so a walk that trusts the chain would not end.
             auto* node = reinterpret_cast<ZPDSCaseIgnoreList*>(a);
             *node = {node, nullptr};
         }},
        {"a chain whose items all point at one string larger than half the area", 6, 256,
         [](uint8_t* a, uint32_t) {
             // Each pointer here stays inside the area, but the total does not. The text is 63
             // units plus a zero, 128 bytes, and four nodes share it, so the strings would pack
             // into 512 bytes from an area of 256. On a 64-bit build the four 16-byte nodes end
             // exactly where the text starts.
             auto* nodes = reinterpret_cast<ZPDSCaseIgnoreList*>(a);
             auto* text = reinterpret_cast<zpunicode*>(a + 64);
             for (int i = 0; i < 63; ++i) text[i] = u'x';
             for (int i = 0; i < 4; ++i) nodes[i] = {i < 3 ? &nodes[i + 1] : nullptr, text};
         }},
        {"replica addresses beyond the area", 16, 64,
         [](uint8_t* a, uint32_t) { reinterpret_cast<ZPDSReplicaPointer*>(a)->addressCount = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zpsim::on(ZPDSComputeAttrValSize, [&c](ZPCONTEXT, ZPDSBUF, uint32_t, uint32_t* out) {
            *out = c.size;
            return 0;
        });
        zpsim::on(ZPDSGetAttrVal, [&c](ZPCONTEXT, ZPDSBUF, uint32_t, void* area) {
            // Zeroing first gives the rows a known start, for example the terminator of the shared
            // text and the null pointers in the replica row. The unterminated string overwrites it
            // all with 'a'.
            std::memset(area, 0, c.size);
            c.write(static_cast<uint8_t*>(area), c.size);
            return 0;
        });
        jobjectArray result = jt::objects(1);
        // -307 is the native's own answer: the scripted client returned 0 both times.
        EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSGetAttributeValue", 0, 0x5001, 0, static_cast<jint>(c.syntax), result),
                  -307);
        EXPECT_EQ(jt::env()->GetObjectArrayElement(result, 0), nullptr);
    }
}

// The token decides how the bytes are converted: 6 takes a value of the given syntax, 14 a string,
// and 1 carries nothing. The converted memory passes to the filter and must live until the filter
// is done with it.
TEST_F(PackedValues, FilterTokensCarryValuesStringsOrNothingAndTheFilterFreesThem) {
    std::vector<void*> taken;
    // Set with always because three tokens have to be answered. It keeps the raw pointers so that
    // they can be examined now and freed at the end.
    zpsim::always(ZPDSAddFilterToken, [&](ZPDSFILTER, uint32_t, void* value, uint32_t) {
        taken.push_back(value);
        return 0;
    });
    std::vector<uint8_t> name = {'C', 0, 'N', 0, 0, 0};
    // Syntax 8 would read these six bytes as an integer; token 14 makes them the string CN and
    // passes the 8 on as it is.
    ASSERT_EQ(jt::call<jint>(jt::kNet, "JDSAddFilterToken", 0, 14, jt::byteArray(name), 8), 0);
    auto call = zpsim::lastCall(ZPDSAddFilterToken);
    EXPECT_EQ(call.i(3), 8) << "the syntax id given, whatever the conversion";
    EXPECT_EQ(std::u16string(static_cast<const zpunicode*>(taken.back())), u"CN");
    ASSERT_EQ(jt::call<jint>(jt::kNet, "JDSAddFilterToken", 0, 6, jt::byteArray({7, 0, 0, 0}), 8), 0);
    EXPECT_EQ(static_cast<const ZPDSInteger*>(taken.back())->value, 7u);
    ASSERT_EQ(jt::call<jint>(jt::kNet, "JDSAddFilterToken", 0, 1, nullptr, 8), 0);
    EXPECT_EQ(taken.back(), nullptr);
    // These two tokens need a value, so a null array throws before the client is called and the
    // count below stays at 3.
    for (jint token : {6, 14}) {
        jt::call<jint>(jt::kNet, "JDSAddFilterToken", 0, token, nullptr, 8);
        EXPECT_EQ(jt::takeException().className, "java.lang.NullPointerException") << token;
    }
    EXPECT_EQ(zpsim::callCount(ZPDSAddFilterToken), 3u);

    // The filter disposes of what its tokens carry through the routine the native hands it.
    zpsim::on(ZPDSPutFilter, [&](ZPCONTEXT, ZPDSBUF, ZPDSFILTER, ZPDSFreeValueFn freeValue) {
        // One of the three pointers is the null from token 1, so the routine has to accept null.
        // After this loop the pointers in taken are dead.
        for (void* v : taken) freeValue(8, v);
        return 0;
    });
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSPutFilter", 0, 0x5001, 0, 0), 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSPutFilter).i(0), 0x5001);
}

// Java holds 32-bit ints where the client wants pointers. The handle table translates them, and an
// int whose entry is gone has to be refused, not passed on.
TEST_F(PackedValues, BufferAndCursorIntsReachTheClientAsTheirAddressesAndStaleOnesAreRefused) {
    // Only the addresses of these two matter. The scripted client does not look inside them.
    static ZPDSBuffer fakeBuffer;
    static int fakeCursor;
    jint buffer = jkrp::handleFor(&fakeBuffer, jkrp::HandleKind::DirectoryBuffer);
    jint cursor = jkrp::handleFor(&fakeCursor, jkrp::HandleKind::FilterCursor);
    zpsim::returns(ZPDSPutAttrVal, ZPRESULT{0});
    EXPECT_EQ(put(8, jt::byteArray({1, 0, 0, 0}), buffer), 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSPutAttrVal).at(1).address, reinterpret_cast<uintptr_t>(&fakeBuffer));
    // A filter the client refused keeps its cursor; one it took names nothing any more.
    zpsim::returns(ZPDSPutFilter, ZP_ERR_DS_INVALID_FILTER);
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSPutFilter", 0, 0x5001, buffer, cursor), ZP_ERR_DS_INVALID_FILTER);
    EXPECT_EQ(jkrp::lookupHandle(cursor, jkrp::HandleKind::FilterCursor), &fakeCursor);
    zpsim::returns(ZPDSPutFilter, ZPRESULT{0});
    // The same cursor int works a second time because the refused attempt left its handle in
    // place.
    EXPECT_EQ(jt::call<jint>(jt::kNet, "JDSPutFilter", 0, 0x5001, buffer, cursor), 0);
    EXPECT_EQ(zpsim::lastCall(ZPDSPutFilter).at(2).address, reinterpret_cast<uintptr_t>(&fakeCursor));
    EXPECT_EQ(jkrp::lookupHandle(cursor, jkrp::HandleKind::FilterCursor), nullptr) << "the client took the cursor over";
    jkrp::releaseHandle(buffer, jkrp::HandleKind::DirectoryBuffer);
    // Leaves the record empty, so the last check covers just the two attempts with stale ints: the
    // buffer released above and the cursor given up by the accepted filter.
    zpsim::clearCalls();
    put(8, jt::byteArray({1, 0, 0, 0}), buffer);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    jt::call<jint>(jt::kNet, "JDSAddFilterToken", cursor, 6, jt::byteArray({1, 0, 0, 0}), 8);
    EXPECT_EQ(jt::takeException().className, "java.lang.IllegalArgumentException");
    EXPECT_TRUE(zpsim::callNames().empty());
}

}  // namespace
