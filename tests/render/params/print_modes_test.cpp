/*
 * Tests how print modes are read from their containers, applied to the parameter store and
 * replaced by one another, and how the values that depend on them are derived. The tests describe
 * modes and rules in modes, and Load() turns these into the first container. Writing
 * PARAM_RESOURCE_DIRECTORY loads a second container, kvmc_pmi.tdf, whose modes fall back on a base
 * mode of the first. Selecting a mode through PARAM_PRINT_MODE brings in its values, and
 * DeriveInternalParameters() or SetLayerParameters() then works out further parameters from the
 * current state. Files therefore have to be written before the parameter that loads them is set.
 */
#include "render/params/container_kind.h"
#include "tests/render/params/store_fixture.h"

namespace kova::render {
namespace {

using namespace samples;
using PrintModes = StoreTest;

// Not the first number open to added modes, so the tests also cover a gap before it.
constexpr int32_t ADDED_MODE = SECOND_CONTAINER_FIRST_MODE + 5;
constexpr ParamID SPARE = 1792;

// A mode's values replace the defaults, so a reset after writing 7 gives the layered mode's 2. Its
// overrides of a definition are not taken back on leaving the mode: the contrast stays 5 and the
// range 0 to 9 still refuses -1.
TEST_F(PrintModes, ValuesBecomeDefaultsAndOverridesOutlastTheirMode) {
    modes.modes[MODE_LAYERED].overrides[PARAM_HT_CONTRAST] = {AllowedValues{{{0, 9}}}, {}, {5}};
    ASSERT_EQ(Load(), KOVA_OK);
    EXPECT_EQ(Get(KVIDS32_PRT_INKSET_ALL), FOUR_INKS);
    EXPECT_EQ(params.Int(PARAM_PRINT_MODE_COUNT), 3);

    ASSERT_EQ(Set(PARAM_PRINT_MODE, {MODE_LAYERED}), KOVA_OK);
    EXPECT_EQ(Get(KVIDS32_PRT_INKSET_ALL), SIX_INKS);
    params.SetInt(PARAM_LAYER_COUNT, 7);
    params.ResetToDefault(PARAM_LAYER_COUNT);
    EXPECT_EQ(params.Int(PARAM_LAYER_COUNT), 2);

    // Resetting the mode parameter selects the default mode again with its values, hence the layer
    // count of 1.
    ASSERT_EQ(params.ResetToDefault(PARAM_PRINT_MODE), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_LAYER_COUNT), 1);
    EXPECT_EQ(params.Int(PARAM_HT_CONTRAST), 5);
    EXPECT_EQ(Set(PARAM_HT_CONTRAST, {-1}), KOVA_ERR_PARAM_OUTRANGE);
}

TEST_F(PrintModes, AModeThatCannotBeAppliedLeavesThePreviousOneSelected) {
    // Mode 4 is the layered mode with one value that its definition refuses. Its six inks differ
    // from the current four, so a half-applied mode would be noticed below.
    modes.modes[4] = modes.modes[MODE_LAYERED];
    modes.modes[4].values[IDS32_H_PRT_BIT_P_COLOR] = {3};
    // Separates the reasons for refusal: 4 is allowed but cannot be applied, 9 is allowed but does
    // not exist, and the layered mode exists but is not allowed.
    modes.Parameter(PARAM_PRINT_MODE).allowed.list = {MODE_SCREENED, 4, 9};
    ASSERT_EQ(Load(), KOVA_OK);

    const struct {
        int32_t mode;
        KovaErrorCode code;
        const char* message;
    } REFUSALS[] = {
        {4, KOVA_ERR_PARAM_INIT, "PMI Error! : Set value(id = IDS32_H_PRT_BIT_P_COLOR) failed.\n"},
        {9, 0x03603200, "PMI Error! : EnumPmInfoValue() failed.\n"},
        {MODE_LAYERED, KOVA_ERR_PARAM_OUTRANGE, ""},
    };
    for (const auto& refusal : REFUSALS) {
        EXPECT_EQ(Set(PARAM_PRINT_MODE, {refusal.mode}), refusal.code);
        EXPECT_EQ(Message(), refusal.message);
        EXPECT_EQ(params.Int(PARAM_PRINT_MODE), MODE_SCREENED);
        EXPECT_EQ(Get(KVIDS32_PRT_INKSET_ALL), FOUR_INKS);
    }
}

TEST_F(PrintModes, AnAddedModeTakesWhatItLacksFromItsBase) {
    // A hidden mode is left out of both the listing and the mode count.
    modes.modes[MODE_DIFFUSED].hidden = true;
    modes.modes[MODE_LAYERED].overrides[PARAM_HT_CONTRAST].default_value = {5};
    ASSERT_EQ(Load(), KOVA_OK);
    // The first added mode brings its own layer count and takes inks, contrast override and colour
    // reproductions from the layered mode. The second has its own reproduction list, which
    // replaces that of its base instead of extending it, so 42 is accepted and REPRODUCTION_COLOR
    // is not.
    const std::map<int32_t, PrintModeSpec> added = {
        {ADDED_MODE, {.values = {{PARAM_LAYER_COUNT, {4}}}, .base_mode = MODE_LAYERED}},
        {ADDED_MODE + 1, {.color_reproductions = {42}, .base_mode = MODE_SCREENED}},
    };
    directory.Write("kvmc_pmi.tdf", MakeSecondPrintModeContainer(modes, added).Build());
    ASSERT_EQ(params.SetText(PARAM_RESOURCE_DIRECTORY, directory.Path().c_str()), KOVA_OK);

    Values numbers;
    containers.EnumPmIndex(numbers);
    EXPECT_EQ(numbers, Values({MODE_SCREENED, MODE_LAYERED, ADDED_MODE, ADDED_MODE + 1}));
    EXPECT_EQ(params.Int(PARAM_PRINT_MODE_COUNT), 4);

    ASSERT_EQ(Set(PARAM_PRINT_MODE, {ADDED_MODE}), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_LAYER_COUNT), 4);
    EXPECT_EQ(Get(KVIDS32_PRT_INKSET_ALL), SIX_INKS);
    EXPECT_EQ(params.Int(PARAM_HT_CONTRAST), 5);
    EXPECT_EQ(params.CheckColorReproduction(REPRODUCTION_GRAY), KOVA_OK);

    ASSERT_EQ(Set(PARAM_PRINT_MODE, {ADDED_MODE + 1}), KOVA_OK);
    EXPECT_EQ(params.CheckColorReproduction(42), KOVA_OK);
    EXPECT_EQ(params.CheckColorReproduction(REPRODUCTION_COLOR), KOVA_ERR_PARAM_OUTRANGE);

    // An empty directory drops the added modes, leaving the two visible ones of the first
    // container.
    EXPECT_EQ(Set(PARAM_RESOURCE_DIRECTORY, {}), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_PRINT_MODE_COUNT), 2);
}

TEST_F(PrintModes, AFailedSecondLoadLeavesNoAddedModes) {
    ASSERT_EQ(Load(), KOVA_OK);
    const std::map<int32_t, PrintModeSpec> added = {{ADDED_MODE, {.base_mode = MODE_SCREENED}}};
    PrintModeSet other_printer = modes;
    // A second container has to carry the file id of the first, or it is refused.
    other_printer.file_id = 2;

    const std::pair<std::vector<uint8_t>, KovaErrorCode> FILES[] = {
        {MakeSecondPrintModeContainer(other_printer, added).Build(), 0x05601000},
        {ContainerBuilder(tdff::ResourceKind::SecondPrintModes).Build(), 0x07601200},
        {MakePrintModeContainer(modes).Build(), KOVA_ERR_FILE_INVALID | KOVA_ORIGIN_CONTAINER},
    };
    for (const auto& [bytes, code] : FILES) {
        // Each round first loads a good container, which brings the count to 4. The 3 after the
        // bad one then proves that the earlier added mode was removed and not kept.
        directory.Write("kvmc_pmi.tdf", MakeSecondPrintModeContainer(modes, added).Build());
        ASSERT_EQ(params.SetText(PARAM_RESOURCE_DIRECTORY, directory.Path().c_str()), KOVA_OK);
        directory.Write("kvmc_pmi.tdf", bytes);
        EXPECT_EQ(params.SetText(PARAM_RESOURCE_DIRECTORY, directory.Path().c_str()), code);
        EXPECT_EQ(params.Int(PARAM_PRINT_MODE_COUNT), 3);
    }
    EXPECT_EQ(params.SetText(PARAM_RESOURCE_DIRECTORY, "no_separator"), KOVA_ERR_FILE_OPEN);
    // A file of the wrong kind and a file that cannot be opened give different codes.
    EXPECT_EQ(CheckKind(directory.Path("modes.tdf").c_str(), "PMI"), KOVA_ERR_FILE_INVALID);
    EXPECT_EQ(CheckKind(directory.Path("missing.tdf").c_str(), "PMID"), KOVA_ERR_FILE_OPEN);
}

// An empty or cut second container is a file of the wrong content, at loading or where the cut part is first read.
// A mode of a container that could not be loaded is not there.
TEST_F(PrintModes, ADamagedSecondContainerIsAFileOfTheWrongContent) {
    ASSERT_EQ(Load(), KOVA_OK);
    const std::vector<uint8_t> whole =
        MakeSecondPrintModeContainer(modes, {{ADDED_MODE, {.base_mode = MODE_SCREENED}}}).Build();
    constexpr KovaErrorCode WRONG_FILE = KOVA_ERR_FILE_INVALID | KOVA_ORIGIN_CONTAINER;
    // One code combines the general error, its origin and the detail from that origin, so the
    // comparison covers where the failure arose as well.
    constexpr KovaErrorCode MISSING = KOVA_ERR_PARAM_OUTRANGE | KOVA_ORIGIN_TDFF | tdff::TDFF_ERR_NOTSUPPORT;
    constexpr KovaErrorCode CUT = KOVA_ERR_FILE_INVALID | KOVA_ORIGIN_TDFF | tdff::TDFF_ERR_FILE_READ;
    // Up to 28 bytes the container fails at loading, and its mode is then unknown. Longer cuts
    // load, because the missing part is first read when the mode is selected; leaving out the last
    // four bytes is enough for that.
    const struct {
        size_t size;
        KovaErrorCode loaded, selected;
    } CUTS[] = {
        {0, WRONG_FILE, MISSING},  {1, WRONG_FILE, MISSING},         {27, WRONG_FILE, MISSING},
        {28, WRONG_FILE, MISSING}, {whole.size() / 2, KOVA_OK, CUT}, {whole.size() - 4, KOVA_OK, CUT},
    };
    for (const auto& [size, loaded, selected] : CUTS) {
        directory.Write("kvmc_pmi.tdf", std::span(whole).first(size));
        EXPECT_EQ(params.SetText(PARAM_RESOURCE_DIRECTORY, directory.Path().c_str()), loaded) << size;
        EXPECT_EQ(Set(PARAM_PRINT_MODE, {ADDED_MODE}), selected) << size;
    }
}

TEST_F(PrintModes, HaveOnlyWordsAndTextsAsValues) {
    auto container = MakePrintModeContainer(modes);
    const int16_t narrow = 1;
    // Both values are added to the built container by hand, before Load() takes it over. The
    // 16-bit number is later reported with the same code as a mode that does not exist.
    container.Value({tdff::ID_PRINT_MODE_AREA, tdff::ID_PRINT_MODES, 1, SPARE}, tdff::TdffType::Int16, 1, &narrow);
    container.Text({tdff::ID_PRINT_MODE_AREA, tdff::ID_PRINT_MODES, 2, SPARE}, "Photo");
    ASSERT_EQ(Load(std::move(container)), KOVA_OK);

    PmValue value;
    EXPECT_EQ(containers.GetPmValue(1, SPARE, value), 0x03603200);
    EXPECT_EQ(containers.GetPmInfoValue(2, SPARE, value), 0x03603200);
    ASSERT_EQ(containers.GetPmValue(2, SPARE, value), KOVA_OK);
    // The size counts the five letters and the terminating zero. The characters lie packed from
    // the start of the storage, which is why the cast below can read them as a string.
    EXPECT_EQ(value.words.size(), 6u);
    EXPECT_STREQ(reinterpret_cast<const char*>(value.words.data()), "Photo");
}

TEST_F(PrintModes, EachRuleGroupAppliesItsFirstMatch) {
    Define(SPARE, ParamType::Sint32Array);
    const auto rule = [](Values condition, int32_t contrast) {
        return tdff::PmiRule{{{SPARE, std::move(condition)}}, {{PARAM_HT_CONTRAST, {contrast}}}};
    };
    // The first rule that holds wins and later ones are ignored. A -1 ends the comparison, so {5,
    // 6} meets {5, -1, 9} without reaching the 9, yet fails {5, 6, 7} for its missing third
    // element. {8, 0} is longer than {8} and {-1} and falls through to the last rule, giving 4.
    modes.rules.push_back(
        {rule({5, 6, 7}, 1), rule({5, -1, 9}, 2), rule({8}, 99), rule({-1}, 3), rule({-1, -1, -1, -1, -1}, 4)});
    ASSERT_EQ(Load(), KOVA_OK);

    // A value with more elements than a condition lists does not hold, however the condition ends.
    for (const auto& [value, contrast] :
         {std::pair(Values{5, 6, 7}, 1), {{5, 6}, 2}, {{}, 3}, {{5, 6, 7, 8}, 4}, {{8, 0}, 4}}) {
        Set(SPARE, value);
        EXPECT_EQ(params.DeriveInternalParameters(), KOVA_OK);
        EXPECT_EQ(params.Int(PARAM_HT_CONTRAST), contrast);
    }
    // Now the third rule holds and yields 99, which the contrast refuses; the failure is returned
    // and the later {-1} is not tried instead.
    Set(SPARE, {8});
    EXPECT_EQ(params.DeriveInternalParameters(), KOVA_ERR_PARAM_OUTRANGE);
}

TEST_F(PrintModes, APaperRuleFillsInOnlyTheSizesLeftOpen) {
    ASSERT_EQ(Load(), KOVA_OK);
    params.SetInt(PARAM_PAGE_RES_Y, 720);
    params.SetInt(PARAM_PAPER_SIZE_ID, PAPER_LETTER);
    // A size already set is kept at 4000, while the open height comes from the paper: 11 inches at
    // 720 dots per inch.
    params.SetInt(PARAM_PAPER_SIZE_X, 4000);
    EXPECT_EQ(params.DeriveInternalParameters(), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_PAPER_SIZE_X), 4000);
    EXPECT_EQ(params.Int(PARAM_PAPER_SIZE_Y), 11 * 720);
}

TEST_F(PrintModes, ACalibrationTableComesFromDataThenFileThenDefault) {
    Define(PARAM_HT_CALIB_TABLE, ParamType::Uint08Array, {9});
    ASSERT_EQ(Load(), KOVA_OK);
    const auto derived = [&] {
        EXPECT_EQ(params.DeriveInternalParameters(), KOVA_OK);
        return GetBytes(PARAM_HT_CALIB_TABLE);
    };
    // File and data are both set here, and the data wins. Emptying the data brings in the file's
    // bytes 1 and 2.
    params.SetText(PARAM_CALIB_TABLE_PATH, directory.Write("table", "\1\2").c_str());
    params.SetBytes(PARAM_CALIB_TABLE_DATA, std::vector<uint8_t>{7});
    EXPECT_EQ(derived(), Values({7}));
    params.SetBytes(PARAM_CALIB_TABLE_DATA, {});
    EXPECT_EQ(derived(), Values({1, 2}));
    // The path was accepted while the file had content. An empty file is then an error of its own
    // and does not fall back to the default; clearing the path does.
    directory.Write("table", "");
    EXPECT_EQ(params.DeriveInternalParameters(), KOVA_ERR_FILE_INVALID);
    params.SetBytes(PARAM_CALIB_TABLE_PATH, {});
    EXPECT_EQ(derived(), Values({9}));

    // With the table defined as an int array, the two bytes from the file cannot be stored and the
    // derivation fails.
    Define(PARAM_HT_CALIB_TABLE, ParamType::Sint32Array);
    ASSERT_EQ(Load({{{PARAM_CALIB_TABLE_PATH, directory.Write("table", "\1\2")}}}), KOVA_OK);
    EXPECT_EQ(params.DeriveInternalParameters(), KOVA_ERR_RESOURCE);
}

TEST_F(PrintModes, TheLayerBlockFollowsTheOutGroups) {
    ContainerBuilder resources(tdff::ResourceKind::Halftone);
    // Two blocks with different contents, so the result shows which one was chosen.
    resources.Bytes({tdff::ID_LAYER_BLOCKS, 0x400012bc}, std::vector<uint8_t>{1});
    resources.Bytes({tdff::ID_LAYER_BLOCKS, 0x400012be}, std::vector<uint8_t>{3, 3});
    Define(PARAM_USE_LAYER_BLOCK, ParamType::Sint32, {1});
    Define(PARAM_LAYER_BLOCK, ParamType::Uint08Array);
    ASSERT_EQ(Load({{{PARAM_HALFTONE_RESOURCE_PATH, directory.Write("jar.tdf", resources.Build())}}}), KOVA_OK);

    // Out of range at first; after the head split is set to 2, the same argument passes this
    // check.
    EXPECT_EQ(params.SetLayerParameters(2), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(params.SetLayerParameters(0), KOVA_OK);
    EXPECT_EQ(GetBytes(PARAM_LAYER_BLOCK), Values({1}));

    params.SetInt(PARAM_HEAD_SPLIT_NUM, 2);
    // The argument is valid now, but in normal group order it leads to a block that the file does
    // not hold. With the order reversed it leads to the second one.
    EXPECT_EQ(params.SetLayerParameters(2), 0x03603200);
    params.SetInt(PARAM_REVERSE_GROUP_ORDER, 1);
    EXPECT_EQ(params.SetLayerParameters(2), KOVA_OK);
    EXPECT_EQ(GetBytes(PARAM_LAYER_BLOCK), Values({3, 3}));
}

}  // namespace
}  // namespace kova::render
