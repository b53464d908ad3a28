#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "samples/microweave_container.h"
#include "tests/support/dot_pages.h"

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;

// Long enough to outlast the decoder's window and several rebuilds of its code.
Bytes UnpackedResource() {
    Bytes bytes = test::RandomDots({1, 0x12345 + 9, 1, 1}, 5).bytes;
    const Bytes start = {1, 0, 7, 0, 0, 0x01, 0x45, 0x00, 0x23, 0xAB, 0xB0, 0xA0};
    std::ranges::copy(start, bytes.begin());
    std::minstd_rand random(3);
    for (size_t i = start.size(); i < bytes.size(); i += 3) bytes[i] = static_cast<uint8_t>(random());
    return bytes;
}

TaviErrorCode Unpack(const Bytes& packed, Bytes& unpacked, const TaviEnvironment& environment = MakeEnvironment()) {
    return MW_DecompressResource(packed.data(), static_cast<int32_t>(packed.size()), unpacked.data(),
                                 static_cast<int32_t>(unpacked.size()), nullptr, &environment);
}

TEST(Decompress, GivesBackWhatWasPacked) {
    const Bytes resource = UnpackedResource();
    const Bytes packed = samples::PackWeaveResource(resource);
    int32_t size = 0;
    ASSERT_EQ(MW_GetResourceDataSize(packed.data(), static_cast<int32_t>(packed.size()), &size), 0);
    Bytes unpacked(static_cast<size_t>(size));
    ASSERT_EQ(Unpack(packed, unpacked), 0);
    EXPECT_EQ(unpacked, resource);

    TaviEnvironment no_memory = MakeEnvironment();
    no_memory.allocate = [](int32_t) -> void* { return nullptr; };
    EXPECT_EQ(Unpack(packed, unpacked, no_memory), 7114);
    EXPECT_EQ(MW_DecompressResource(nullptr, 0, nullptr, 0, &size, nullptr), 7109);
    EXPECT_EQ(MW_DecompressResource(packed.data(), 10, unpacked.data(), size, nullptr, nullptr), 7101);
    EXPECT_EQ(MW_GetResourceDataSize(nullptr, 10, &size), 7117);
}

TEST(Decompress, GivesEachDamageItsCode) {
    Bytes resource(9 + 200);
    std::ranges::copy(Bytes{0xAB, 0xB0, 0xA0}, resource.begin() + 9);
    const struct {
        int size_code;
        int unpack_code;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {7115, 7115, [](Bytes& packed) { packed.resize(9); }},
        {7118, 7105, [](Bytes& packed) { packed[4] = 0; }},
        {7118, 7103, [](Bytes& packed) { packed[4] = 0, packed[6] = 2; }},
        {0, 7104, [](Bytes& packed) { packed[6] = 201; }},
        {7104, 7104, [](Bytes& packed) { std::fill_n(&packed[5], 4, 0xFF); }},
        {0, 7107, [](Bytes& packed) { packed = samples::PackWeaveResource(Bytes(209)); }},
    };
    for (const auto& [size_code, unpack_code, damage] : cases) {
        Bytes packed = samples::PackWeaveResource(resource);
        damage(packed);
        int32_t size = 0;
        Bytes unpacked(resource.size());
        EXPECT_EQ(MW_GetResourceDataSize(packed.data(), static_cast<int32_t>(packed.size()), &size), size_code);
        EXPECT_EQ(Unpack(packed, unpacked), unpack_code);
    }
}

TEST(Decompress, RefusesTheEndSymbolInsideThePayload) {
    // At first no code is longer than nine bits, so one of these streams starts with it.
    std::set<int> codes;
    for (int bits = 0; bits < 512; ++bits) {
        Bytes unpacked(12);
        codes.insert(Unpack({1, 0, 7, 0, 1, 0, 3, 0, 0, uint8_t(bits >> 1), uint8_t(bits << 7)}, unpacked));
    }
    EXPECT_EQ(codes, (std::set{7107, 7111}));
}

}  // namespace
}  // namespace kova::microweave
