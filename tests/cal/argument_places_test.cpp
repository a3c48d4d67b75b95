// File-system natives whose parameters could trade places, each given distinct values: the
// source and destination name spaces of the entry index, and an attribute's total and piece sizes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fs_fixture.h"
#include "svc_ea.h"
#include "svc_entries.h"

namespace {

using fstest::kDos;
using fstest::kLong;

class EntryIndexPlaces : public fstest::FsTest {};

// One native of the four: the client function it calls, and the call with the two name spaces.
struct IndexCase {
    const char* native;
    // Has to run before call, so that the native gets a result of 0; index reads the client's last
    // recorded call and so belongs after it.
    std::function<void()> answerZero;
    std::function<ZPEntryIndex()> index;
    std::function<jint(jint source, jint destination)> call;
};
// Brings client functions of different signatures into one row type: F is deduced for each
// function and hidden behind std::function, so the four fit in one vector. Recorded arguments
// count from zero, so the entry index is the client's second one.
template <class F>
IndexCase indexCase(const char* native, F* client, std::function<jint(jint, jint)> call) {
    return {native, [client] { zpsim::returns(client, 0); },
            [client] { return zpsim::lastCall(client).template as<ZPEntryIndex>(1); }, std::move(call)};
}

TEST_F(EntryIndexPlaces, SourceAndDestinationNameSpacesKeepTheirPlaces) {
    jstring path = jt::str("SYS:PUBLIC");
    auto bytes = [](size_t n) { return jt::byteArray(std::vector<uint8_t>(n)); };
    std::vector<IndexCase> cases = {
        indexCase("ZPReadNSInfo", ZPReadNSInfo,
                  [&](jint s, jint d) {
                      return jt::call<jint>(jt::kCal, "ZPReadNSInfo", conn, 0, path, s, d, 2, bytes(256));
                  }),
        indexCase("ZPWriteNSInfo", ZPWriteNSInfo,
                  [&](jint s, jint d) {
                      return jt::call<jint>(jt::kCal, "ZPWriteNSInfo", conn, 0, path, s, d, 2, bytes(256));
                  }),
        indexCase("ZPReadExtendedNSInfo", ZPReadExtendedNSInfo,
                  [&](jint s, jint d) {
                      return jt::call<jint>(jt::kCal, "ZPReadExtendedNSInfo", conn, 0, path, s, d, 8, bytes(16),
                                            jt::intArray({0}), bytes(256));
                  }),
        indexCase("ZPWriteExtendedNSInfo", ZPWriteExtendedNSInfo,
                  [&](jint s, jint d) {
                      return jt::call<jint>(jt::kCal, "ZPWriteExtendedNSInfo", conn, 0, path, s, d, 8, bytes(16),
                                            jt::intArray({4}), bytes(300), 100);
                  }),
    };
    for (const IndexCase& c : cases) {
        for (auto [source, destination] : {std::pair{kDos, kLong}, std::pair{kLong, kDos}}) {
            SCOPED_TRACE(testing::Message() << c.native << " from " << source << " to " << destination);
            c.answerZero();
            ASSERT_EQ(c.call(source, destination), 0);
            ZPEntryIndex index = c.index();
            EXPECT_EQ(index.sourceNameSpace, source);
            EXPECT_EQ(index.destinationNameSpace, destination);
        }
    }

    // Beyond the 8 bits the record keeps: name spaces of 128 and more reach it as their low 8
    // bits, each in its place, and the volume number as its low 8 bits; the directory numbers whole.
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.native);
        zpsim::on(ZPGetNSEntryInfo,
                  [](ZPCONN, ZPDIRHANDLE, const char*, uint8_t, uint8_t, uint16_t, uint32_t, ZPEntryInfo* i) {
                      i->volumeNumber = 0x1FE;
                      i->dosDirectoryNumber = 0x80000011u;
                      i->directoryEntryNumber = 0x80000022u;
                      return 0;
                  });
        c.answerZero();
        ASSERT_EQ(c.call(0x181, 0x2C2), 0);
        auto lookup = zpsim::lastCall(ZPGetNSEntryInfo);
        EXPECT_EQ(lookup.i(3), 0x81);
        EXPECT_EQ(lookup.i(4), 0xC2);
        ZPEntryIndex index = c.index();
        EXPECT_EQ(index.volumeNumber, 0xFE);
        EXPECT_EQ(index.sourceNameSpace, 0x81);
        EXPECT_EQ(index.destinationNameSpace, 0xC2);
        bool exchanged = std::string(c.native) == "ZPReadNSInfo";
        EXPECT_EQ(index.firstDirectoryNumber, exchanged ? 0x80000022u : 0x80000011u);
        EXPECT_EQ(index.secondDirectoryNumber, exchanged ? 0x80000011u : 0x80000022u);
    }
}

class AttributePieces : public fstest::FsTest {};

TEST_F(AttributePieces, TotalAndPieceSizesKeepTheirPlaces) {
    jint handle = jt::call<jint>(jt::kCal, "allocEAHandle");
    ASSERT_NE(handle, 0);
    zpsim::returns(ZPWriteEA, 0);
    jintArray written = jt::intArray({-1});
    // The numbers 9, 6, 1 and 4 differ, so another argument or the array's length in either place
    // shows up. In the Java call the total comes second and the piece size fifth, while the client
    // takes them side by side as arguments 1 and 2.
    EXPECT_EQ(jt::call<jint>(jt::kCal, "ZPWriteEA", handle, 9, jt::byteArray({1, 2, 3, 4, 5, 6}), 1, 4, written), 0);
    auto call = zpsim::lastCall(ZPWriteEA);
    EXPECT_EQ(call.i(1), 9) << "total write size";
    EXPECT_EQ(call.i(2), 4) << "size of this piece";
    // Pairs with allocEAHandle above, whose handle the test holds until here.
    jt::call<void>(jt::kCal, "freePtr", handle);
}

}  // namespace
