/*
 * Edits a TdffMemoryTable by identifier path and reads the order of its entries back with IdsOf.
 * SetValue creates the tables that a path passes through, and a write that is refused must leave
 * neither a changed value nor such a table behind.
 */
#include "base/tdff/memory_table.h"

#include <gtest/gtest.h>

namespace kova::tdff {
namespace {

using Ids = std::vector<int32_t>;

constexpr int32_t NUMBER = 42;

Ids IdsOf(TdffMemoryTable& table, IdPath path = {}) {
    Ids ids;
    // The number of identifiers so far is the next index, and the first index past the end stops
    // the loop.
    for (EntryHead entry; table.GetEntry(path, static_cast<int32_t>(ids.size()), entry, ROOT_TABLE) == TDFF_OK;) {
        ids.push_back(entry.id);
    }
    return ids;
}

TEST(TdffMemoryTable, MovesSortsAndRemovesValues) {
    TdffMemoryTable table;
    for (const int32_t id : {3, 1, 2}) table.SetValue({9, id}, TdffType::Int32, 1, &NUMBER);
    EXPECT_EQ(table.MoveValue({9}, 0, 3), TDFF_ERR_PARAM);
    EXPECT_EQ(table.MoveValue({9}, 3, 0), TDFF_ERR_UNKNOWN);
    // The target is the index after the move: 3, 1, 2 becomes 1, 2, 3. Sorting with true then
    // gives 3, 2, 1.
    EXPECT_EQ(table.MoveValue({9}, 0, 2), TDFF_OK);
    EXPECT_EQ(IdsOf(table, {9}), (Ids{1, 2, 3}));
    EXPECT_EQ(table.Sort({9}, true), TDFF_OK);
    EXPECT_EQ(table.RemoveValue({9, 2}), TDFF_OK);
    EXPECT_EQ(table.RemoveValue({9, 2}), TDFF_ERR_NOTSUPPORT);
    EXPECT_EQ(table.RemoveValue({9, 1, 1}), TDFF_ERR_PARAM);
    EXPECT_EQ(IdsOf(table, {9}), (Ids{3, 1}));
}

TEST(TdffMemoryTable, ARefusedWriteChangesNothing) {
    TdffMemoryTable table;
    ASSERT_EQ(table.SetValue({1}, TdffType::Int32, 1, &NUMBER), TDFF_OK);
    TdffValue byte(1, TdffType::UInt8);
    byte.SetData("x", 1);
    EXPECT_EQ(table.PutValue({}, byte), TDFF_ERR_PARAM);
    EXPECT_EQ(table.SetValue({1}, TdffType::UInt32, 1, "abc"), TDFF_ERR_PARAM);
    EXPECT_EQ(table.SetValue({2, 3}, static_cast<TdffType>(7), 1, &NUMBER), TDFF_ERR_UNKNOWN);
    EXPECT_EQ(table.SetValue({2, 3}, TdffType::Table, 4, &NUMBER), TDFF_ERR_MEMORY_ACCESS);
    // Table 2 must be missing too, although two refused writes had paths through it.
    EXPECT_EQ(IdsOf(table), Ids{1});

    EntryHead head;
    int32_t value = 0;
    EXPECT_EQ(table.GetValue({1}, head.type, head.count, &value, 1, ROOT_TABLE), TDFF_OK);
    EXPECT_EQ(value, NUMBER);
}

TEST(TdffMemoryTable, PutValueMergesAChildTableIntoItsNamesake) {
    TdffMemoryTable table;
    table.SetValue({5, 9, 1}, TdffType::Int32, 1, &NUMBER);
    TdffValue child(9, TdffType::Table);
    child.Table().SetValue({2}, TdffType::Text, 0, "measured");
    ASSERT_EQ(table.PutValue({5}, child), TDFF_OK);
    EXPECT_EQ(IdsOf(table, {5, 9}), (Ids{1, 2}));

    TdffValue* text = nullptr;
    ASSERT_EQ(table.FindValue({5, 9, 2}, text, ROOT_TABLE), TDFF_OK);
    // A count of 0 for text means up to and including the closing zero: 8 letters and 1.
    EXPECT_EQ(text->GetCount(), 9);
}

}  // namespace
}  // namespace kova::tdff
