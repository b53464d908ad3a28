/*
 * Checks the ink sets that CreateInkSetList builds from a set id, a bit code and an optional
 * output id. An unsuitable combination gives an empty result, which has to be tested before the
 * set is used. The first tests compare whole lists with literal codes, and the last one sweeps the
 * ids below 100 to check that the lists of a set agree with each other.
 */
#include "halftone/common/ink_set_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace kova::halftone {
namespace {

using Codes = std::vector<int32_t>;

Codes Of(const CodeList& list) {
    return {list.Codes().begin(), list.Codes().end()};
}

TEST(InkSetList, PutsBlackFirstInProcessOrderAndGivesItTheDefaultOutputId) {
    const InkSetList six = CreateInkSetList(3, 2, 12).value();
    EXPECT_EQ(Of(six.inks), (Codes{1, 2, 3, 0, 4, 5}));
    EXPECT_EQ(Of(six.lut_order), (Codes{1, 4, 2, 5, 3, 0}));
    // The output id takes the place of code 0, black, and the other codes stay.
    EXPECT_EQ(Of(six.output_order), (Codes{1, 2, 3, 12, 4, 5}));
    // Two bits per ink give levels up to 3.
    EXPECT_EQ(Of(six.max_levels), Codes(6, 3));
    // Black is stored fourth but has rank 0, so codes read by rank ascend.
    for (int32_t rank = 0; rank < 6; ++rank) EXPECT_EQ(six.GetInkCode(six.FindProcessOrder(rank)), rank);
    EXPECT_EQ(Of(CreateInkSetList(2, 1)->process_order), (Codes{0, 1, 2}));
    EXPECT_EQ(Of(CreateInkSetList(1008, 1)->process_order), (Codes{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(InkSetList, SplitsCyanAndMagentaIntoDarkAndLightPlanes) {
    const InkSetList split = CreateInkSetList(11, 34, 9).value();
    EXPECT_EQ(Of(split.max_levels), (Codes{5, 5, 3, 3}));
    EXPECT_EQ(Of(split.output_order), (Codes{1, 2, 3, 9, 4, 5}));
    // Code 5 leads back to the second ink, whose light plane it is; an unknown code gives -1.
    EXPECT_EQ(split.GetColourCodeInkIndex(5), 1);
    EXPECT_EQ(split.GetColourCodeInkIndex(6), -1);
    EXPECT_EQ((Codes{split.IsLightInk(257), split.IsLightInk(1), split.IsLightInk(6)}), (Codes{1, 0, -1}));
}

TEST(InkSetList, RefusesUnknownSetsAndUnsuitedBitCodes) {
    // Set 11 appears above with bit code 34 and set 3 with 2, so it is the pairing that is refused
    // here.
    const int32_t refused[][3] = {{21, 1, 0}, {32, 1, 0},  {57, 1, 0},    {-1, 1, 0},  {11, 1, 0},
                                  {3, 34, 0}, {11, 66, 0}, {1008, 34, 0}, {1016, 1, 5}};
    for (const auto& [id, bit_code, output_id] : refused) EXPECT_FALSE(CreateInkSetList(id, bit_code, output_id)) << id;
}

TEST(InkSetList, HasEachInkOfALutOrderOnceInItsInkList) {
    int sets = 0;
    for (int32_t id = 0; id < 100; ++id) {
        // Some sets accept only the split bit code, so it is tried second.
        const auto set = CreateInkSetList(id, 1) ? CreateInkSetList(id, 1) : CreateInkSetList(id, 34);
        if (!set) continue;
        ++sets;
        const bool has_unseparated_inks = id == 25 || id == 26 || id == 28;
        EXPECT_EQ(set->GetLutOrderCount() < set->GetInkCount(), has_unseparated_inks) << id;
        for (int32_t i = 0; i < set->GetLutOrderCount(); ++i) {
            EXPECT_GE(set->FindInkIndex(set->GetLutOrderCode(i)), 0) << id;
            // A code listed twice could not return both of its positions, so this also rules out
            // duplicates.
            EXPECT_EQ(set->FindLutOrderIndex(set->GetLutOrderCode(i)), i) << id;
        }
    }
    // Without the count, a function that refused every id would pass.
    EXPECT_EQ(sets, 53);
}

}  // namespace
}  // namespace kova::halftone
