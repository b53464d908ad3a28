/*
 * Tests how the parameter store checks, converts, stores and hands out values. A test edits the
 * sample definitions in modes, calls Load() to build the store from them, then writes through
 * Set() or params and compares both the returned code and what can be read back. Definitions are
 * therefore edited before the Load() that is meant to see them, and steps within a test build on
 * the values left by earlier ones. Where a write has side effects, a dump of the table taken
 * before it serves as the reference for a refusal. The last tests use a second fixture that
 * prepares a set of inks, because percentages, amounts and summaries are derived from each other
 * per ink.
 */
#include <cstring>

#include "base/util/file_object.h"
#include "tests/render/params/store_fixture.h"
#include "tests/support/calibration_pair.h"

namespace kova::render {
namespace {

using samples::HostAccess;

struct ParameterStore : StoreTest {
    // Returns the table as one string, so that two states can be compared at once. The file is
    // closed before it is read back, since output still buffered would be missing from the result.
    std::string DumpTable(bool with_names) {
        const std::string path = directory.Path("table.log");
        FileObject file(path.c_str(), FileMode::WriteBinary);
        file.Open();
        table.Dump(file, with_names);
        file.Close();
        return directory.Read(path);
    }
};

// Slots that the sample printer leaves free.
constexpr ParamID SPARE = 1792;
constexpr ParamID SPARE_2 = 1793;
constexpr ParamID SPARE_3 = 1794;
// Must stay without a definition: tests rely on a write to it failing with KOVA_ERR_INTERNAL and
// on a read giving no elements.
constexpr ParamID UNDEFINED = 1795;

TEST_F(ParameterStore, HoldsValuesToTheirDefinition) {
    Define(SPARE, ParamType::Sint32, {0}).allowed.ranges = {{0, 10}, {20, 30}};
    // Define() returns a reference into the definitions, so the limits set through it count as
    // long as that happens before Load().
    auto& list = Define(SPARE_2, ParamType::Sint32Array, {1, 1});
    list.allowed.list = {1, 3};
    // Accepts two or three elements, which is why {3} and {} are refused below although 3 is an
    // allowed value.
    list.counts = {{{2, 3}}, false};
    Define(SPARE_3, ParamType::Bool, {0});
    ASSERT_EQ(Load(), KOVA_OK);

    // The rows run in order on one store, so the stored column after a refusal is the last
    // accepted value: 25 lies in 20 to 30 and is kept, then 15 falls in the gap between the ranges
    // and 25 remains. An empty write gives a different code for the scalar than for the array,
    // whose count rule refuses it. A Bool keeps any nonzero number as 1, here -7.
    const struct {
        ParamID id;
        Values written;
        KovaErrorCode code;
        Values stored;
    } STEPS[] = {
        {SPARE, {25}, KOVA_OK, {25}},
        {SPARE, {15}, KOVA_ERR_PARAM_OUTRANGE, {25}},
        {SPARE, {1, 2}, KOVA_ERR_PARAM_OUTRANGE, {25}},
        {SPARE, {}, KOVA_ERR_PARAM_NOT_SUPPORT, {25}},
        {SPARE_2, {3, 1, 3}, KOVA_OK, {3, 1, 3}},
        {SPARE_2, {3, 2}, KOVA_ERR_PARAM_OUTRANGE, {3, 1, 3}},
        {SPARE_2, {3}, KOVA_ERR_PARAM_OUTRANGE, {3, 1, 3}},
        {SPARE_2, {}, KOVA_ERR_PARAM_OUTRANGE, {3, 1, 3}},
        {SPARE_3, {-7}, KOVA_OK, {1}},
        {PARAM_LAYER_COUNT, {2}, KOVA_ERR_PARAM_OUTRANGE, {1}},  // read-only
        {UNDEFINED, {1}, KOVA_ERR_INTERNAL, {}},
        {310, {1}, KOVA_ERR_PARAM_OUTRANGE, {}},
        {2356, {1}, KOVA_ERR_PARAM_OUTRANGE, {}},
        {-1, {1}, KOVA_ERR_PARAM_OUTRANGE, {}},
    };
    for (const auto& step : STEPS) {
        EXPECT_EQ(Set(step.id, step.written), step.code) << step.id;
        // Read back after refusals too, as a correct code alone would not show that the old value
        // survived.
        EXPECT_EQ(Get(step.id), step.stored) << step.id;
    }
}

// The same byte 0xE9 is 233 in a byte array, inside 0 to 255, but -23 as a signed character in a
// text, below the range.
TEST_F(ParameterStore, ChecksBytesUnsignedAndTextsSigned) {
    Define(SPARE, ParamType::Uint08Array).allowed.ranges = {{0, 255}};
    Define(SPARE_2, ParamType::Text).allowed.ranges = {{0, 255}};
    ASSERT_EQ(Load(), KOVA_OK);
    EXPECT_EQ(params.SetText(SPARE, "\xE9"), KOVA_OK);
    EXPECT_EQ(params.SetText(SPARE_2, "\xE9"), KOVA_ERR_PARAM_OUTRANGE);
    // The letters themselves are in range; the count of 3 stops before the terminating zero, and a
    // text has to include it.
    EXPECT_EQ(params.SetValue(SPARE_2, "abc", 3), KOVA_ERR_PARAM_OUTRANGE);
    // Writing this path also tries the file, so a well-formed text can still fail with a file
    // error.
    EXPECT_EQ(params.SetText(PARAM_CALIB_TABLE_PATH, directory.Path("missing").c_str()), KOVA_ERR_FILE_OPEN);
}

// NoteValuesRead() records which bytes of the caller's buffer a write with these arguments would
// look at. A check that stops early must not claim the rest: {50, 999, 50} is refused at the
// second int, so 8 of its 12 bytes count as read.
TEST_F(ParameterStore, NotesHowMuchOfAValueAWriteReads) {
    Define(SPARE, ParamType::Uint08Array).allowed.ranges = {{0, 100}};
    modes.Parameter(PARAM_HT_PRINTER_ID).counts = {{{6, 6}}, true};
    ASSERT_EQ(Load(), KOVA_OK);
    // Turns ints into raw bytes so that int, byte and text cases fit one table. The count column
    // is in elements, not bytes: three ints give 12 bytes but a count of 3.
    const auto ints = [](const Values& values) {
        std::vector<uint8_t> bytes(values.size() * sizeof(int32_t));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    };
    // A text that the checks accept is read whole, also past its end.
    const std::string file = directory.Write("table.dat", "");
    // The path has to name an existing file, or the text would be refused and read just to its
    // end. The extra zero and 'b' lie past that end but inside the count, so an accepted text
    // shows the full size as read.
    std::vector<uint8_t> existing_file(file.begin(), file.end());
    existing_file.insert(existing_file.end(), {0, 'b'});
    const auto existing_file_count = static_cast<int32_t>(existing_file.size());
    const struct {
        const char* name;
        ParamID id;
        std::vector<uint8_t> value;
        int32_t count;
        size_t bytes_read;
    } CASES[] = {
        {"ints up to the first refused", PARAM_INK_PERCENT, ints({50, 999, 50}), 3, 8},
        {"bytes up to the first refused", SPARE, {5, 200, 7}, 3, 2},
        {"an accepted value", SPARE, {5, 6, 7}, 3, 3},
        {"a refused scalar", PARAM_THREAD_COUNT, ints({99}), 1, 4},
        {"a refused count", PARAM_INK_PERCENT, ints({50}), -1, 0},
        {"a refused access", PARAM_LAYER_COUNT, ints({1}), 1, 0},
        {"a refused text to its end", PARAM_CALIB_TABLE_PATH, {'a', 0, 'b'}, 3, 2},
        {"an accepted text", PARAM_CALIB_TABLE_PATH, existing_file, existing_file_count, existing_file.size()},
        // The count without the header is refused.
        {"a printer id's header", PARAM_HT_PRINTER_ID, {0x20, 5, 0x20, 3, 1, 0xAA}, 6, 5},
        {"a printer id with its header", PARAM_HT_PRINTER_ID, {0x20, 5, 0x20, 3, 1, 0xAA, 0xBB, 0xCC}, 8, 8},
    };
    for (const auto& [name, id, value, count, bytes_read] : CASES) {
        // A fresh recorder per case keeps the bytes noted for one buffer out of the next result.
        HostReads reads;
        params.NoteValuesRead(id, value.data(), count, Caller::Public, reads);
        EXPECT_EQ(reads.ReadFrom(value.data(), value.size()), bytes_read) << name;
    }
}

// A caller first asks for the size with a null buffer, then calls again with enough room. Slots
// holding -1 are skipped on reading, so the stored {220, -1, 221} comes back as two elements.
TEST_F(ParameterStore, ReadsByTheTwoCallProtocolAndHidesUnusedInkSlots) {
    Define(SPARE, ParamType::Sint32, {4}).access = HostAccess::WriteOnly;
    ASSERT_EQ(Load(), KOVA_OK);
    ASSERT_EQ(Set(KVIDS32_PRT_INKSET_ALL, {220, -1, 221}, Caller::Internal), KOVA_OK);

    Values buffer(2);
    // Larger than needed on purpose: a null buffer gives KOVA_ERR_BUFFER even when the count would
    // be enough.
    int32_t count = 5;
    EXPECT_EQ(params.GetValue(KVIDS32_PRT_INKSET_ALL, nullptr, &count), KOVA_ERR_BUFFER);
    EXPECT_EQ(params.GetValue(KVIDS32_PRT_INKSET_ALL, buffer.data(), &count), KOVA_OK);
    EXPECT_EQ(buffer, Values({220, 221}));

    // Four elements do not fit, so the call reports the needed count and leaves the buffer as it
    // was instead of filling part of it.
    EXPECT_EQ(params.GetValue(PARAM_RGBSET_ALL, buffer.data(), &count), KOVA_ERR_BUFFER);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(buffer, Values({220, 221}));

    // Write-only access binds the public caller; the next call, which names no caller, may read
    // the same parameter.
    EXPECT_EQ(params.GetValue(SPARE, buffer.data(), &count, Caller::Public), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(params.GetValue(SPARE, buffer.data(), &count), KOVA_OK);
    EXPECT_EQ(params.GetValue(UNDEFINED, nullptr, &count), KOVA_OK);
    EXPECT_EQ(count, 0);
}

// The public number takes the three hex digits of an id as decimal places, so 796, hex 31C,
// becomes 3 * 100 + 1 * 10 + 12 = 322. The pair 786 and 318 departs from this: hex 312 would give
// 312, the number that hex 30C gives as well.
TEST_F(ParameterStore, NumbersParametersForTheHost) {
    Define(796, ParamType::Sint32, {0});
    Define(2058, ParamType::Sint32, {0});
    ASSERT_EQ(Load(), KOVA_OK);
    for (const auto& [id, public_id] :
         {std::pair(258, 102), {771, 303}, {796, 322}, {1570, 622}, {2058, 810}, {786, 318}}) {
        EXPECT_EQ(params.ToPublicID(id), public_id);
        EXPECT_EQ(params.ConvertParamID(public_id), id);
    }
    // Some parameters have no public number, and some public numbers have no parameter; both
    // directions answer with an empty optional.
    EXPECT_EQ(params.ToPublicID(PARAM_WRITE_BEGAN_WITH_ESC_I), std::nullopt);
    EXPECT_EQ(params.ConvertParamID(700), std::nullopt);
}

TEST_F(ParameterStore, LendsItsOwnStorageToTheOtherLibraries) {
    ASSERT_EQ(Load(), KOVA_OK);
    void* value = nullptr;
    int32_t size = 0;
    ParamType type{};
    EXPECT_EQ(ParamTableGetValue(&table, PARAM_REPEAT_MODE_SUPPORTED, &value, &size, &type), 1);
    // The lending functions return the element count, so 0 stands for an empty value and comes
    // with a null pointer.
    EXPECT_EQ(size, 1);
    EXPECT_EQ(ParamStoreGetValue(&params, PARAM_CALIBRATION_CACHE, &value, &size, &type), 0);
    EXPECT_EQ(value, nullptr);

    // The halftone library hands the block that it was lent back to be stored.
    const uint8_t block[] = {1, 2, 3, 4};
    ASSERT_EQ(ParamTableSetValue(&table, PARAM_CALIBRATION_CACHE, block, 4), 4);
    ASSERT_EQ(ParamTableGetValue(&table, PARAM_CALIBRATION_CACHE, &value, &size, &type), 4);
    // Source and destination overlap here, because the pointer leads into the parameter's own
    // storage. Storing must not release or overwrite the bytes before they are taken, and the
    // block must keep its address, as the comparison with value below shows.
    EXPECT_EQ(ParamTableSetValue(&table, PARAM_CALIBRATION_CACHE, static_cast<uint8_t*>(value) + 1, 3), 3);
    EXPECT_EQ(GetBytes(PARAM_CALIBRATION_CACHE), Values({2, 3, 4}));
    EXPECT_EQ(params.Bytes(PARAM_CALIBRATION_CACHE).data(), value);

    EXPECT_EQ(ParamTableSetValue(nullptr, PARAM_CALIBRATION_CACHE, block, 4), 0);
    EXPECT_EQ(ParamTableSetValue(&table, UNDEFINED, block, 1), 0);
}

// Load() takes the ini texts first and the ini numbers second. A reset drops the number, taking
// the thread count from 4 back to 1, while the log directory text stays.
TEST_F(ParameterStore, ResetKeepsTheIniPathsButNotItsNumbers) {
    ASSERT_EQ(Load({{{PARAM_LOG_DIRECTORY, "logs"}}, {{PARAM_THREAD_COUNT, 4}}}), KOVA_OK);
    ASSERT_EQ(Set(PARAM_PRINT_MODE, {samples::MODE_LAYERED}), KOVA_OK);
    // Writing 0 is accepted but resets nothing, so the thread count is still 4.
    EXPECT_EQ(Set(PARAM_RESET, {0}), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_THREAD_COUNT), 4);

    EXPECT_EQ(Set(PARAM_RESET, {1}), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_THREAD_COUNT), 1);
    // The layered mode had raised this to 2, so 1 shows that the reset also went back to the
    // default print mode.
    EXPECT_EQ(params.Int(PARAM_LAYER_COUNT), 1);
    EXPECT_STREQ(params.Text(PARAM_LOG_DIRECTORY), "logs");
}

TEST_F(ParameterStore, ExplainsWhyADefinitionCannotBeApplied) {
    const auto& id_path = {tdff::ID_DEFINITION_AREA, tdff::ID_DEFINITIONS, SPARE, tdff::ID_DEFAULT};
    Define(SPARE, ParamType::Sint32Array);
    // Seven bytes do not make a whole number of 4-byte ints, so the default cannot be stored. The
    // bytes are put into the built container because Define() takes elements and could not express
    // this.
    EXPECT_EQ(Load(std::move(MakePrintModeContainer(modes).Bytes(id_path, std::vector<uint8_t>(7)))),
              KOVA_ERR_PARAM_INIT);
    EXPECT_EQ(Message(), "Initialize ParameterID Error! : Set default value(id = TEST) failed.\n");

    auto& definition = Define(SPARE, ParamType::Sint32, {2});
    definition.allowed.list = {1};
    // Longer than the message has room for: 60 letters are cut to 49 and the rest of the message
    // still follows.
    definition.name = std::string(60, 'N');
    EXPECT_EQ(Load(), KOVA_ERR_PARAM_INIT);
    EXPECT_EQ(Message(), "Initialize ParameterID Error! : Set value(id = " + std::string(49, 'N') + ") failed.\n");

    definition.id = 400;
    EXPECT_EQ(Load(), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(Message(),
              "Initialize ParameterID Error! : Not found parameter id information in PMI resource. (id = 400) \n");

    // The unknown id would fail the load before the ini numbers are applied, so it has to go
    // first. The message then names the parameter in hex, unlike the decimal 400 above.
    modes.Undefine(400);
    EXPECT_EQ(Load({{}, {{PARAM_THREAD_COUNT, 99}}}), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(Message(), "Initialize Parameter Error! : SetValue(id=121h, value=99) failed. id \n");

    EXPECT_EQ(Load(samples::ContainerBuilder(tdff::ResourceKind::PrintModes)), KOVA_ERR_PARAM_INIT);
    EXPECT_EQ(Message(), "Initialize Parameter Error! : EnumParamIDInfo() failed.\n");
}

TEST_F(ParameterStore, DumpsEveryDefinedParameter) {
    // Starts from no definitions, so the expected text lists exactly the six defined below.
    modes = {};
    Define(PARAM_PRINT_MODE_COUNT, ParamType::Sint32, {0});
    // The default of 0 does not last: loading puts 2357 here, as the dump shows.
    Define(PARAM_ID_LIMIT, ParamType::Sint32, {0});
    // Stored as true, since a Bool keeps no other nonzero value. Ids are dumped by their hex
    // digits, so 512 appears as 200.
    Define(512, ParamType::Bool, {5});
    Define(768, ParamType::Text, {'h', 'i', 0});
    Define(1024, ParamType::Uint08Array, {1, 171});
    Define(2304, ParamType::Sint32Array, {-1, 2});
    ASSERT_EQ(Load(), KOVA_OK);

    EXPECT_EQ(DumpTable(false),
              "[ParamID]\n 103 [SINT32  ] 0 \n 104 [SINT32  ] 2357 \n 200 [BOOL    ] KV_TRUE\n 300 [STR*    ] hi\n"
              " 400 [UINT08* ] 01 ab \n 900 [SINT32* ] -1 2 \n");
    // The name column is 40 wide: the four letters of TEST and 36 spaces.
    EXPECT_TRUE(DumpTable(true).starts_with("[ParamID]\n 103 TEST" + std::string(36, ' ') + "[SINT32  ] 0 \n"));
}

// Each of these sets something off besides storing its value; a refusal must set off nothing either.
TEST_F(ParameterStore, ARefusedWriteOfAParameterWithEffectsChangesNothing) {
    const ParamID WITH_EFFECTS[] = {PARAM_RESET,           PARAM_PRINT_MODE,      PARAM_RESOURCE_DIRECTORY,
                                    PARAM_INK_AMOUNTS,     PARAM_INK_PERCENT,     PARAM_COLOR_INK_PERCENT,
                                    PARAM_INK_218_PERCENT, PARAM_INK_219_PERCENT, PARAM_HT_PRINTER_ID};
    // Read-only access refuses the public writes below, while Caller::Internal can still prepare
    // the starting values.
    for (const ParamID id : WITH_EFFECTS) modes.Parameter(id).access = HostAccess::ReadOnly;
    modes.Parameter(PARAM_RESET).allowed.list = {0, 1};
    modes.Parameter(PARAM_PRINT_MODE).allowed.list = {samples::MODE_SCREENED, samples::MODE_LAYERED};
    // With this file in place, a directory write that took effect despite its refusal would add a
    // mode and change the mode count.
    directory.Write("kvmc_pmi.tdf", MakeSecondPrintModeContainer(
                                        modes, {{SECOND_CONTAINER_FIRST_MODE, {.base_mode = samples::MODE_SCREENED}}})
                                        .Build());
    ASSERT_EQ(Load(), KOVA_OK);
    // Gives a reset something to undo, so that a reset carried out by mistake would show in the
    // dump.
    ASSERT_EQ(Set(PARAM_HT_CONTRAST, {5}), KOVA_OK);
    Set(KVIDS32_PRT_INKSET_ALL, {218, 219, 224}, Caller::Internal);
    Set(PARAM_INKSET_COLOR, {219}, Caller::Internal);
    ASSERT_EQ(Set(PARAM_INK_PERCENT, {10, 20, 30}, Caller::Internal), KOVA_OK);
    const std::string before = DumpTable(true);

    const std::string folder = directory.Path() + "/";
    // Includes the terminating zero, which a text must have within its count.
    const std::vector<uint8_t> folder_text(folder.c_str(), folder.c_str() + folder.size() + 1);
    // These differ from the prepared state, for example 80 against a colour summary of 20, so a
    // write that slipped through would alter the dump.
    const std::pair<ParamID, Values> REFUSED[] = {
        {PARAM_RESET, {1}},
        {PARAM_PRINT_MODE, {samples::MODE_LAYERED}},
        {PARAM_INK_AMOUNTS, {512}},
        {PARAM_INK_PERCENT, {50, 50, 50}},
        {PARAM_COLOR_INK_PERCENT, {80}},
        {PARAM_INK_218_PERCENT, {70}},
        {PARAM_INK_219_PERCENT, {60}},
    };
    for (const auto& [id, values] : REFUSED) {
        EXPECT_EQ(Set(id, values), KOVA_ERR_PARAM_OUTRANGE) << id;
        EXPECT_EQ(DumpTable(true), before) << id;
    }
    for (const ParamID id : {PARAM_RESOURCE_DIRECTORY, PARAM_HT_PRINTER_ID}) {
        const auto size = static_cast<int32_t>(folder_text.size());
        EXPECT_EQ(params.SetValue(id, folder_text.data(), size, Caller::Public), KOVA_ERR_PARAM_OUTRANGE) << id;
        EXPECT_EQ(DumpTable(true), before) << id;
    }

    // The same for values that the definitions refuse.
    EXPECT_EQ(Set(PARAM_RESET, {2}, Caller::Internal), KOVA_ERR_PARAM_OUTRANGE);
    // The internal caller passes the read-only check, so the refusal comes from the allowed list.
    // The mode itself exists, as the count of 3 shows.
    EXPECT_EQ(Set(PARAM_PRINT_MODE, {samples::MODE_DIFFUSED}, Caller::Internal), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(DumpTable(true), before);
    EXPECT_EQ(params.Int(PARAM_PRINT_MODE_COUNT), 3);
}

TEST_F(ParameterStore, UnwrapsAPrinterIdAndMirrorsTheInkAmountMode) {
    ASSERT_EQ(Load(), KOVA_OK);
    // The leading 0x20, 5 is dropped because the block after it starts with 0x20, 3, and 5 is 3
    // plus the two dropped bytes. With 4 in that place the lengths disagree and the six bytes stay
    // as they are.
    params.SetBytes(PARAM_HT_PRINTER_ID, std::vector<uint8_t>{0x20, 5, 0x20, 3, 1, 0xAA});
    EXPECT_EQ(GetBytes(PARAM_HT_PRINTER_ID), Values({0x20, 3, 1, 0xAA}));
    params.SetBytes(PARAM_HT_PRINTER_ID, std::vector<uint8_t>{0x20, 5, 0x20, 4, 1, 0xAA});
    EXPECT_EQ(GetBytes(PARAM_HT_PRINTER_ID).size(), 6u);

    EXPECT_EQ(Set(KVIDS32_J_INKAMOUNT_CALC_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_DOT_COUNT_MODE), KOVA_DOT_COUNT_ONLY);
}

TEST_F(ParameterStore, AppliesCalibrationOnlyForItsOwnProfile) {
    ASSERT_EQ(Load(), KOVA_OK);
    test::CalibrationPair pair;
    EXPECT_EQ(params.SetBytes(PARAM_CALIBRATION_RESOURCE, pair.resource), KOVA_OK);
    // The resource alone is accepted but not yet applied; the check turns to 1 once a matching
    // profile follows.
    EXPECT_EQ(params.Int(PARAM_CALIBRATION_CHECKED), 0);
    EXPECT_EQ(params.SetBytes(PARAM_MEDIA_PROFILE, pair.profile), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_CALIBRATION_CHECKED), 1);
    EXPECT_EQ(Message(), "");

    // A profile of another colour space is still stored with KOVA_OK. It withdraws the calibration
    // and leaves a message instead of failing the write.
    EXPECT_EQ(params.SetBytes(PARAM_MEDIA_PROFILE, test::CalibrationPair("CMYK").profile), KOVA_OK);
    EXPECT_EQ(params.Int(PARAM_CALIBRATION_CHECKED), 0);
    EXPECT_TRUE(Message().starts_with("CALIB:Color Space"));

    // With 16-bit CMYK as the supported data, the profile accepted before is now refused outright.
    Set(PARAM_SUPPORTED_DATA_TYPES, {KOVA_DATA_CMYK_16}, Caller::Internal);
    EXPECT_EQ(params.SetBytes(PARAM_MEDIA_PROFILE, pair.profile), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(Message(), "CALIB:Media Profile is illegal data(color spase).!\n");

    pair.resource[0] = 'X';
    EXPECT_EQ(params.SetBytes(PARAM_CALIBRATION_RESOURCE, pair.resource), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(Message(), "CALIB:Calib Resource is illegal data.!\n");
}

// Prepares four inks, 218, 219, 220 and 224, of which 219 and 220 are the colour inks. The -1 is
// an unused slot and takes no position in the percentages. Load() comes first because the writes
// need the definitions.
struct InkAmounts : StoreTest {
    void SetUp() override {
        ASSERT_EQ(Load(), KOVA_OK);
        Set(KVIDS32_PRT_INKSET_ALL, {218, -1, 219, 220, 224}, Caller::Internal);
        Set(PARAM_INKSET_COLOR, {219, 220}, Caller::Internal);
    }

    Values Summaries() const {
        return {Get(PARAM_COLOR_INK_PERCENT)[0], Get(PARAM_INK_218_PERCENT)[0], Get(PARAM_INK_219_PERCENT)[0]};
    }
};

// An amount is the percentage of 1024 rounded to nearest: 20 gives 204.8 and becomes 205. The
// colour summary is the mean of its inks rounded down, so 20 and 35 give 27. Ink 224 reads back as
// 100 whatever was written, here 40.
TEST_F(InkAmounts, PercentagesSetTheAmountsAndTheSummaries) {
    EXPECT_EQ(Set(PARAM_INK_PERCENT, {10, 20, 35, 40}), KOVA_OK);
    EXPECT_EQ(Get(PARAM_INK_PERCENT), Values({10, 20, 35, 100}));
    EXPECT_EQ(Get(PARAM_INK_AMOUNTS), Values({102, 205, 358, 1024}));
    EXPECT_EQ(Summaries(), Values({27, 10, 20}));

    // A summary can be written too: 80 goes to both colour inks, while 218 keeps its own value
    // until the next line.
    EXPECT_EQ(Set(PARAM_COLOR_INK_PERCENT, {80}), KOVA_OK);
    EXPECT_EQ(Set(PARAM_INK_218_PERCENT, {50}), KOVA_OK);
    EXPECT_EQ(Get(PARAM_INK_PERCENT), Values({50, 80, 80, 100}));
    EXPECT_EQ(Get(PARAM_INK_AMOUNTS), Values({512, 819, 819, 1024}));
}

TEST_F(InkAmounts, MissingPositionsAreFullAndDerivedValuesAreClamped) {
    // Widening the range to 150 makes the clamping visible: 4096 is 400 percent, so the derived
    // percentage stops at 150 while the amount keeps 4096. The colour mean is then (150 + 100) / 2
    // = 125.
    table.Find(PARAM_INK_PERCENT)->Replace(ValueCheck{ValueCheck::Mode::Ranges, {{0, 150}}});
    EXPECT_EQ(Set(PARAM_INK_AMOUNTS, {512, 4096}), KOVA_OK);
    EXPECT_EQ(Get(PARAM_INK_AMOUNTS), Values({512, 4096, 1024, 1024}));
    EXPECT_EQ(Get(PARAM_INK_PERCENT), Values({50, 150, 100, 100}));
    EXPECT_EQ(Summaries(), Values({125, 50, 150}));
}

TEST_F(InkAmounts, ARefusedWriteChangesNothing) {
    ASSERT_EQ(Set(PARAM_INK_PERCENT, {10, 20, 30, 100}), KOVA_OK);
    for (const ParamID id : {PARAM_INK_AMOUNTS, PARAM_INK_PERCENT, PARAM_COLOR_INK_PERCENT, PARAM_INK_219_PERCENT})
        EXPECT_EQ(Set(id, {5000}), KOVA_ERR_PARAM_OUTRANGE);
    // Without colour inks there is nothing to spread the colour percentage over, so that write
    // fails with a different code than a value out of range.
    Set(PARAM_INKSET_COLOR, {}, Caller::Internal);
    EXPECT_EQ(Set(PARAM_COLOR_INK_PERCENT, {50}), KOVA_ERR_RESOURCE);

    EXPECT_EQ(Get(PARAM_INK_PERCENT), Values({10, 20, 30, 100}));
    EXPECT_EQ(Get(PARAM_INK_AMOUNTS), Values({102, 205, 307, 1024}));
    EXPECT_EQ(Summaries(), Values({25, 10, 20}));

    EXPECT_EQ(Set(PARAM_INK_PERCENT, {1, 2, 3}), KOVA_OK);
    // With no colour inks left, their summary keeps its old 25 while the two single-ink summaries
    // follow the write.
    EXPECT_EQ(Summaries(), Values({25, 1, 2}));
}

}  // namespace
}  // namespace kova::render
