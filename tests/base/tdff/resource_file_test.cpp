/*
 * Runs the same checks on ResourceFile and PrintModeFile, which read print mode data from one
 * container format, and then tests the rules, the identifier schema and the container path on
 * their own. SetUp opens a small container before each typed test, and a test that needs other
 * contents calls Open again to replace it. Value and Flat wrap the query style of both classes: a
 * first call without a buffer learns the size, a second fetches the data. Where the classes are
 * meant to differ, CACHED picks the expected result.
 */
#include <gtest/gtest.h>

#include "base/platform/path.h"
#include "base/tdff/print_mode_file.h"
#include "tests/support/small_print_mode_file.h"

namespace kova::tdff {
namespace {

using test::GROUP_PARAM;
using test::OWN_PARAM;
using test::SHARED_PARAM;
using Ints = std::vector<int32_t>;

// Both classes, which must agree but for the differences that the tests name.
template <typename File>
class PrintModeData : public testing::Test {
protected:
    // True for PrintModeFile, false for ResourceFile, the direct form.
    static constexpr bool CACHED = std::is_same_v<File, PrintModeFile>;

    void SetUp() override { Open(test::SmallPrintModeFile()); }
    void Open(samples::ContainerBuilder builder, AccessMode mode = AccessMode::OnFile) {
        // A failed assertion here leaves only Open, not the test that called it.
        ASSERT_EQ(m_File.OpenMemory(builder.Build(), mode), TDFF_OK);
    }

    // The value, or its code negated.
    Ints Value(int32_t mode, ParamID id) {
        TdffType type{};
        int32_t count = 0;
        const TdffResult code = m_File.GetPmValue(mode, id, type, count, nullptr, 0);
        // Being told that the buffer is too small is the expected answer to the first call; any
        // other code means there is nothing to fetch. A missing parameter thus reads as
        // {-TDFF_ERR_NOTSUPPORT}, which one comparison can check like a value.
        if (code != TDFF_ERR_INSUFFICENT_BUFFER) return {-code};
        Ints values(count);
        EXPECT_EQ(m_File.GetPmValue(mode, id, type, count, values.data(), count), TDFF_OK);
        return values;
    }

    // Two calls of `get`, the second with a block of exactly the size asked for.
    template <typename Head, typename Get>
    const Head* Flat(Get get) {
        int32_t size = 0;
        if (get(nullptr, size) != TDFF_ERR_INSUFFICENT_BUFFER) return nullptr;
        // The 0xEE filling makes a field that the call forgets to set show up as a wrong number
        // instead of a plausible zero.
        m_Block = std::vector<uint8_t>(size, 0xEE);
        auto* heads = reinterpret_cast<Head*>(m_Block.data());
        return get(heads, size) == TDFF_OK ? heads : nullptr;
    }

    File m_File;
    // Owns the memory behind the pointer that Flat returns. The next call of Flat replaces it, so
    // heads from an earlier call must not be used after that.
    std::vector<uint8_t> m_Block;
};

using Files = testing::Types<ResourceFile, PrintModeFile>;
TYPED_TEST_SUITE(PrintModeData, Files);

TYPED_TEST(PrintModeData, ListsTheModesThatTheMaskLetsThrough) {
    int32_t number = -1;
    EXPECT_EQ(this->m_File.GetPrintModeCount(), 2);
    EXPECT_EQ(this->m_File.GetPrintModeNumber(1, number), TDFF_OK);
    // Index and mode number differ: the two modes are 0 and 7, so index 1 gives 7 and index 2 is
    // out of range.
    EXPECT_EQ(number, 7);
    EXPECT_EQ(this->m_File.GetPrintModeNumber(2, number), TDFF_ERR_PARAM);
    // After Reset there is no container, which the count reports as -1 rather than as 0 modes.
    this->m_File.Reset();
    EXPECT_EQ(this->m_File.GetPrintModeCount(), -1);
}

TYPED_TEST(PrintModeData, LooksInTheModeThenItsGroupThenItsSharedGroup) {
    // The hundreds tell where a value was found: 100 in the mode itself, 201 in its group, 302 to
    // 304 in the shared group.
    EXPECT_EQ(this->Value(0, OWN_PARAM), Ints{100});
    EXPECT_EQ(this->Value(0, GROUP_PARAM), Ints{201});
    EXPECT_EQ(this->Value(0, SHARED_PARAM), (Ints{302, 303, 304}));
    EXPECT_EQ(this->Value(0, 999), Ints{-TDFF_ERR_NOTSUPPORT});
    // One of the intended differences: for this mode PrintModeFile reports the parameter as
    // missing, while ResourceFile gives TDFF_ERR_UNKNOWN.
    EXPECT_EQ(this->Value(7, GROUP_PARAM), Ints{this->CACHED ? -TDFF_ERR_NOTSUPPORT : -TDFF_ERR_UNKNOWN});
    EXPECT_EQ(this->Value(8, OWN_PARAM), Ints{-TDFF_ERR_NOTSUPPORT});
    EXPECT_EQ(this->Value(-1, OWN_PARAM), Ints{-TDFF_ERR_NOTSUPPORT});

    Ints list(2);
    int32_t count = 0;
    EXPECT_EQ(this->m_File.GetColorReproductionList(0, list.data(), 2, count), TDFF_OK);
    EXPECT_EQ(list, (Ints{0, 7}));
}

TYPED_TEST(PrintModeData, TakesTheFirstThresholdAtOrBelowTheValue) {
    // The value 20 stops at the first threshold and 10 only at the second. For 3 the answer is -1,
    // still with TDFF_OK, so callers must look at the result as well as the code.
    for (const auto& [value, expected] : {std::pair(20, 1), {10, 2}, {3, -1}}) {
        int32_t result = -1;
        EXPECT_EQ(this->m_File.LookupThreshold(0, OWN_PARAM, value, result), TDFF_OK);
        EXPECT_EQ(result, expected);
    }
    int32_t result = 0;
    EXPECT_EQ(this->m_File.LookupThreshold(7, OWN_PARAM, 10, result), TDFF_ERR_NOTSUPPORT);
}

TYPED_TEST(PrintModeData, FlattensDefinitionsAndOverrides) {
    int32_t count = 0;
    const auto* heads = this->template Flat<ParamIDInfo>(
        [&](ParamIDInfo* block, int32_t& size) { return this->m_File.EnumParamIDInfo(block, count, size); });
    // Flat gives null if either call fails, so this has to stop the test before the heads are
    // read.
    ASSERT_TRUE(heads && count == 2);
    EXPECT_EQ((Ints{heads[0].id, heads[0].public_id, heads[0].access, heads[0].range_num, heads[0].empty_allowed}),
              (Ints{OWN_PARAM, 44, 2, 2, 0}));
    EXPECT_EQ(heads[0].p_ranges[1].max, 720);
    EXPECT_STREQ(heads[0].p_name, "RES_X");
    EXPECT_EQ(*static_cast<const int32_t*>(heads[0].p_default), 360);
    // The second definition has neither a public number nor a default, which shows as NO_PUBLIC_ID
    // and a count of 0. Its missing name is null in PrintModeFile but an empty string in
    // ResourceFile.
    EXPECT_EQ((Ints{heads[1].public_id, heads[1].empty_allowed, heads[1].default_num}), (Ints{NO_PUBLIC_ID, 1, 0}));
    EXPECT_STREQ(heads[1].p_name, this->CACHED ? nullptr : "");

    // This reuses the block, so the definitions in `heads` are gone from here on.
    const auto* change = this->template Flat<PmParamIDInfo>(
        [&](PmParamIDInfo* block, int32_t& size) { return this->m_File.GetPmParamIDInfo(0, OWN_PARAM, block, size); });
    ASSERT_TRUE(change);
    EXPECT_EQ((Ints{change->has_value_check, change->has_count_check, change->has_default}), (Ints{1, 0, 0}));
    EXPECT_EQ(Ints(change->p_list, change->p_list + change->list_num), (Ints{360, 720}));
    int32_t size = 0;
    EXPECT_EQ(this->m_File.EnumPmParamIDInfo(7, nullptr, count, size), TDFF_ERR_NOTSUPPORT);
}

TYPED_TEST(PrintModeData, OnlyTheDirectFormRefusesOddRanges) {
    auto builder = test::SmallPrintModeFile();
    // A range is a pair of minimum and maximum, so three integers leave one without a partner.
    // ResourceFile refuses the definition, whereas PrintModeFile still answers with the size it
    // needs.
    builder.Ints({ID_DEFINITION_AREA, ID_DEFINITIONS, OWN_PARAM, ID_VALUE_RANGES}, {1, 2, 3});
    this->Open(std::move(builder));
    int32_t size = 0;
    EXPECT_EQ(this->m_File.GetParamIDInfo(OWN_PARAM, nullptr, size),
              this->CACHED ? TDFF_ERR_INSUFFICENT_BUFFER : TDFF_ERR_FILE);
}

TYPED_TEST(PrintModeData, ReadsBackTheDefinitionsThatItWrote) {
    // Writing needs a container held in memory; one opened on file is read-only.
    this->Open(test::SmallPrintModeFile(), AccessMode::InMemory);
    const ParamRange counts = {1, 4};
    // The definition holds only pointers to its ranges and texts, so this has to live until
    // PutParamIDInfo has returned. The default count of 3 is "ab" with its closing zero.
    const ParamIDInfo written = {.public_id = 45,
                                 .type = ParamType::Text,
                                 .count_check_mode = 1,
                                 .p_count_ranges = &counts,
                                 .count_range_num = 1,
                                 .p_name = "NAME",
                                 .default_num = 3,
                                 .p_default = "ab"};
    ASSERT_EQ(this->m_File.PutParamIDInfo(GROUP_PARAM, {&written, 1}, TdffType::Text), TDFF_OK);
    const auto* read = this->template Flat<ParamIDInfo>(
        [&](ParamIDInfo* block, int32_t& size) { return this->m_File.GetParamIDInfo(GROUP_PARAM, block, size); });
    ASSERT_TRUE(read);
    EXPECT_EQ((Ints{read->public_id, read->range_num, read->p_count_ranges->max, read->empty_allowed}),
              (Ints{45, 0, 4, 0}));
    EXPECT_STREQ(static_cast<const char*>(read->p_default), "ab");
}

TYPED_TEST(PrintModeData, RefusesElementsOfAnotherSize) {
    // Stored as 64-bit integers where the readers expect 32-bit ones. Taking such a value by its
    // count alone would mix up the element sizes, so each getter has to check the type's size too.
    constexpr int64_t WIDE[] = {1, 2};
    constexpr int32_t NARROW_PARAM = 773;
    samples::ContainerBuilder builder(ResourceKind::PrintModes);
    builder.Value({ID_FILE_ID}, TdffType::Int64, 1, WIDE);
    builder.Value({ID_MODE_MASK}, TdffType::Int64, 1, WIDE);
    builder.Value({ID_PRINT_MODE_AREA, ID_PRINT_MODES, 0, ID_GROUP_LINK}, TdffType::Int64, 1, WIDE);
    builder.Value({ID_PRINT_MODE_AREA, ID_INFO_ID_LIST}, TdffType::Int64, 2, WIDE);
    builder.Value({ID_DEFINITION_AREA, ID_DEFINITIONS, OWN_PARAM, ID_PARAM_TYPE}, TdffType::Int64, 1, WIDE);
    // These fields have the right size, so that reading this definition gets as far as its ranges
    // and fails there. The definition of OWN_PARAM already fails at its type.
    for (const int32_t field : {ID_PARAM_TYPE, ID_PARAM_ACCESS, ID_VALUE_CHECK_MODE})
        builder.Int({ID_DEFINITION_AREA, ID_DEFINITIONS, NARROW_PARAM, field}, 1);
    builder.Value({ID_DEFINITION_AREA, ID_DEFINITIONS, NARROW_PARAM, ID_VALUE_RANGES}, TdffType::Int64, 2, WIDE);
    builder.Value({ID_RULES, 0, 0, ID_RULE_CONDITIONS, OWN_PARAM}, TdffType::Int64, 2, WIDE);
    this->Open(std::move(builder));

    int32_t words[4] = {};
    int32_t count = 0;
    PmiRule rule;
    EXPECT_EQ(this->m_File.GetFileId(words[0]), TDFF_ERR_PARAM);
    EXPECT_EQ(this->m_File.GetModeMask(words[0]), TDFF_ERR_PARAM);
    EXPECT_EQ(this->m_File.GetGroupLink(0, words[0]), TDFF_ERR_PARAM);
    EXPECT_EQ(this->m_File.GetInfoIdList(words, 4, count), TDFF_ERR_PARAM);
    EXPECT_EQ(this->m_File.GetParamIDInfo(OWN_PARAM, nullptr, count), TDFF_ERR_PARAM);
    EXPECT_EQ(this->m_File.GetParamIDInfo(NARROW_PARAM, nullptr, count), TDFF_ERR_PARAM);
    EXPECT_EQ(this->m_File.GetRule(0, 0, rule), TDFF_ERR_PARAM);
    // The refused calls must not have written to the caller's variable.
    EXPECT_EQ(words[0], 0);

    // The kind is written through a bare document, since ContainerBuilder takes it as a
    // ResourceKind and leaves no choice of element type.
    TdffDocument wide_kind;
    ASSERT_EQ(wide_kind.CreateEmpty(), TDFF_OK);
    ASSERT_EQ(wide_kind.SetValue({ID_KIND}, TdffType::Int16, 2, WIDE), TDFF_OK);
    int32_t size = 0;
    // Only asks for the size, so the error code for the empty buffer is ignored.
    wide_kind.SaveMemory({}, size, MARK_LITTLE_ENDIAN);
    std::vector<uint8_t> bytes(size);
    ASSERT_EQ(wide_kind.SaveMemory(bytes, size, MARK_LITTLE_ENDIAN), TDFF_OK);
    // A kind of the wrong type does not stop the container from opening; only GetKind refuses it.
    ASSERT_EQ(this->m_File.OpenMemory(bytes, AccessMode::OnFile), TDFF_OK);
    char kind[8] = {};
    int32_t capacity = sizeof kind;
    EXPECT_EQ(this->m_File.GetKind(kind, capacity), TDFF_ERR_PARAM);
}

// Stored files may point the threshold link at a shared group in place of a threshold table.
TYPED_TEST(PrintModeData, NeedsTheThresholdLinkToLeadToATableOrASharedGroup) {
    // A link that leads nowhere, such as 9, makes even the mode's own parameter unavailable,
    // although finding the value 100 needs no threshold.
    for (const auto& [link, readable] : {std::pair(3, true), {1, true}, {0, true}, {9, false}}) {
        auto builder = test::SmallPrintModeFile();
        builder.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, 0, ID_THRESHOLD_LINK}, link);
        this->Open(std::move(builder));
        EXPECT_EQ(this->Value(0, OWN_PARAM), readable ? Ints{100} : Ints{-TDFF_ERR_NOTSUPPORT}) << link;
    }
}

TEST(PrintModeFile, DeliversAllRulesAndNoneWhenThereIsNoTable) {
    PrintModeFile file;
    std::vector<PmiRuleGroup> groups;
    ASSERT_EQ(file.OpenMemory(test::SmallPrintModeFile().Build(), AccessMode::OnFile), TDFF_OK);
    ASSERT_EQ(file.GetAllRules(groups), TDFF_OK);
    const PmiRule expected = {.conditions = {{OWN_PARAM, {360, 720}}}, .settings = {{GROUP_PARAM, {1}}}};
    EXPECT_EQ(groups, std::vector<PmiRuleGroup>{{expected}});

    ASSERT_EQ(file.OpenMemory(samples::ContainerBuilder(ResourceKind::PrintModes).Build(), AccessMode::OnFile), 0);
    // The list still holds the rule of the first container, so the call has to clear it, and a
    // container without rules counts as success.
    EXPECT_EQ(file.GetAllRules(groups), TDFF_OK);
    EXPECT_TRUE(groups.empty());
}

TEST(PmiSchema, GivesTheTypeAndCountThatAnIdentifierIsStoredWith) {
    const struct {
        int32_t id;
        TdffType type;
        int32_t count;  // 0 for any
    } KNOWN[] = {
        {0x40000001, TdffType::Text, 0},   {0x40000002, TdffType::Int16, 2},  {0x40000004, TdffType::Int32, 1},
        {0x40000006, TdffType::Record, 1}, {0x40000019, TdffType::Table, 0},  {0x40000020, TdffType::Table, 0},
        {0x4000100c, TdffType::UInt32, 0}, {0x400011f4, TdffType::Table, 0},  {0x40003001, TdffType::UInt32, 1},
        {0x40003002, TdffType::Int32, 1},  {0x40003051, TdffType::Record, 1}, {0x40003066, TdffType::UInt32, 1},
        {518, TdffType::UInt32, 0},        {768, TdffType::Int32, 1},         {775, TdffType::UInt32, 1},
        {1536, TdffType::UInt32, 1},       {1570, TdffType::UInt32, 0},       {1597, TdffType::UInt32, 1},
        {1608, TdffType::Int8, 0},         {1812, TdffType::UInt32, 1},       {2316, TdffType::UInt32, 1},
    };
    for (const auto& known : KNOWN) {
        TdffType type{};
        int32_t count = -1;
        EXPECT_EQ(ResourceFile::GetIdSchema(known.id, type, count), TDFF_OK);
        EXPECT_EQ(std::pair(type, count), std::pair(known.type, known.count)) << std::hex << known.id;
    }
    // An unknown identifier is no error: the call gives TDFF_OK, and type and count must read Raw
    // and -1. Several of these lie right beside a known one, as 776 after 775 and 1609 after 1608,
    // to catch a range that reaches too far.
    for (const int32_t unknown : {776, 1557, 1609, 0x400011f5, 0x40003003, -1}) {
        TdffType type = TdffType::Raw;
        int32_t count = -1;
        EXPECT_EQ(ResourceFile::GetIdSchema(unknown, type, count), TDFF_OK);
        EXPECT_EQ(std::pair(type, count), std::pair(TdffType::Raw, -1)) << unknown;
    }
}

// A separator is added only where the directory does not end in one, and a backslash counts on
// every platform. A name without any separator gives no path at all.
TEST(PrintModeContainerPath, NeedsADirectoryWithASeparator) {
    EXPECT_EQ(BuildPrintModeContainerPath("/data/printer"),
              "/data/printer" + std::string(1, platform::PATH_SEPARATOR) + "kvmc_pmi.tdf");
    EXPECT_EQ(BuildPrintModeContainerPath("C:\\data\\"), "C:\\data\\kvmc_pmi.tdf");
    EXPECT_EQ(BuildPrintModeContainerPath("data"), std::nullopt);
}

}  // namespace
}  // namespace kova::tdff
