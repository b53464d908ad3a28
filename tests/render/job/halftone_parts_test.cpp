#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/util/byte_writer.h"
#include "render/job/halftone/direct_data_copier.h"
#include "render/job/halftone/line_split.h"
#include "render/job/halftone/setup_product_merge.h"

namespace kova::render {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(LineSplit, KeepsPairsTogetherAndLosesNoRow) {
    using Chunks = std::vector<RowRange>;
    EXPECT_EQ(SplitBandLines({0, 10}, 4, 2, 0), (Chunks{{0, 4}, {4, 8}, {8, 10}}));
    EXPECT_EQ(SplitBandLines({0, 10}, 4, 2, 1), (Chunks{{0, 3}, {3, 7}, {7, 10}}));
    EXPECT_EQ(SplitBandLines({0, 16}, 2, 2, 1), (Chunks{{0, 7}, {7, 16}}));
    EXPECT_EQ(SplitBandLines({5, 9}, 1, 2, 1), (Chunks{{5, 9}}));
    EXPECT_EQ(SplitBandLines({3, 3}, 2, 2, 0), Chunks());
}

int Bit(const Bytes& bytes, int index) {
    return bytes[index / 8] >> (7 - index % 8) & 1;
}

TEST(DirectDataCopier, MovesTheClippedDotsToTheirPlaceOnThePage) {
    constexpr int PAGE_WIDTH = 40;
    std::mt19937 random(1);
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    for (int round = 0; round < 3000; ++round) {
        const int bits = 1 + round % 2;
        BandArea area;
        area.rect.left = between(0, PAGE_WIDTH - 1);
        area.rect.right = between(area.rect.left + 1, PAGE_WIDTH);
        area.clip.left = between(area.rect.left, area.rect.right - 1);
        area.clip.right = between(area.clip.left + 1, area.rect.right);

        // Both of their exact size, for the sanitizers to guard.
        Bytes source((Width(area.rect) * bits + 7) / 8);
        std::ranges::generate(source, std::ref(random));
        Bytes line(PAGE_WIDTH * bits / 8);
        DirectDataCopier(area, bits).CopyRow(source.data(), line.data());

        for (int bit = 0; bit < PAGE_WIDTH * bits; ++bit) {
            const bool inside = bit >= area.clip.left * bits && bit < area.clip.right * bits;
            ASSERT_EQ(Bit(line, bit), inside ? Bit(source, bit - area.rect.left * bits) : 0) << round;
        }
    }
}

constexpr uint32_t TABLE = 0x10000, SCREEN = 0x40000, MATRIX = 0x40010;

Bytes Product(std::initializer_list<std::pair<uint32_t, std::string_view>> chunks) {
    ByteWriter out(ByteOrder::Little);
    for (const auto& [tag, data] : chunks) out.U32(tag).U32(std::ssize(data)).Text(data);
    return out.Release();
}

std::optional<Bytes> Merge(const Bytes& conversion, const std::vector<Bytes>& layers) {
    return MergeSetupProducts(conversion, std::vector<SetupProduct>(layers.begin(), layers.end()));
}

TEST(SetupProductMerge, PutsEveryLayersMatrixInPlaceOfTheConversions) {
    const Bytes conversion =
        Product({{TABLE, "lut"}, {SCREEN, "head\1..."}, {MATRIX, "own"}, {MATRIX + 1, "more"}, {0, ""}});
    const Bytes first = Product({{SCREEN, "head\1..."}, {MATRIX, "first"}, {0, ""}});
    const Bytes second = Product({{TABLE, "other"}, {MATRIX, "second"}});
    EXPECT_EQ(Merge(conversion, {first, second}), Product({{TABLE, "lut"},
                                                           {SCREEN, "head\2..."},
                                                           {MATRIX, "first"},
                                                           {MATRIX + 1, "second"},
                                                           {MATRIX + 1, "more"},
                                                           {0, ""}}));
    EXPECT_EQ(Merge({}, {{}, {}}), Bytes());
}

TEST(SetupProductMerge, RefusesIncompleteProducts) {
    const Bytes whole = Product({{SCREEN, "head\1"}, {MATRIX, "own"}, {0, ""}});
    ASSERT_TRUE(Merge(whole, {whole}));
    for (const Bytes& product : {Bytes(), Product({{SCREEN, "head\1"}, {0, ""}, {MATRIX, "late"}, {0, ""}}),
                                 Bytes(whole.begin(), whole.end() - 9)}) {
        EXPECT_FALSE(Merge(product, {whole}));
        EXPECT_FALSE(Merge(whole, {whole, product}));
    }
    EXPECT_FALSE(Merge(Product({{TABLE, "no screen"}, {MATRIX, "own"}, {0, ""}}), {whole}));
    EXPECT_FALSE(Merge(Product({{SCREEN, "head"}, {MATRIX, "own"}, {0, ""}}), {whole}));
    EXPECT_FALSE(Merge(Product({{SCREEN, "head\1"}, {MATRIX, "nothing behind"}}), {whole}));
}

}  // namespace
}  // namespace kova::render
