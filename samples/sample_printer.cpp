/*
 * Assembles the sample printer and writes it to disk. SamplePrintModes joins the parameter table
 * with three modes, which MakeMode derives from an ink system, dot depth, halftoning method and
 * layer count. The constructor builds the resource files in memory. Write stores them, then the
 * print modes, and last the kova.ini that names them, so changes to the members take effect up to
 * that call.
 */
#include "samples/sample_printer.h"

#include <fstream>
#include <stdexcept>

#include "samples/dot_model.h"
#include "samples/microweave_container.h"
#include "samples/sample_commands.h"

namespace kova::samples {
namespace {

// What follows from the choice of inks.
struct InkSystem {
    Values inks;
    // Holds the same inks as the list above, but in the order of the image's channels; the two
    // orders differ for six inks.
    Values source_order;
    int32_t engine_ink_set;
    int32_t medium;
};

// The engine's input type for an image of n inks is this plus n.
constexpr int32_t DIRECT_INK_INPUT = 100;

// For each ink, from the largest drop to the smallest.
Values DropletSizes(size_t ink_count, int32_t bits) {
    const auto drops = MakeDotModel(bits);
    Values sizes;
    for (size_t ink = 0; ink < ink_count; ++ink) {
        // MakeDotModel lists the drops from small to large, so walking backwards puts the largest
        // first.
        for (auto drop = drops.rbegin(); drop != drops.rend(); ++drop)
            sizes.push_back(drop->volume * DROPLET_UNITS_PER_PICOLITRE);
    }
    return sizes;
}

// The size of the ink list also selects the input type: four inks give 104, six give 106. Only
// MODE_LAYERED passes more than one layer and so gets header form 1.
PrintModeSpec MakeMode(const InkSystem& system, int32_t bits, int32_t halftoning, int32_t layers) {
    PrintModeSpec mode;
    mode.values = {
        {KVIDS32_PRT_INKSET_ALL, system.inks},
        {PARAM_INKSET_COLOR, system.inks},
        {IDS32_H_OUT_INKSET_ALL, system.inks},
        {PARAM_SRC_INKSET_ALL, system.source_order},
        {PARAM_SRC_INKSET_COLOR, system.source_order},
        {PARAM_HT_OUTPUT_TYPE, {system.engine_ink_set}},
        {PARAM_HT_MEDIA_TYPE, {system.medium}},
        {PARAM_HT_INPUT_TYPE_INK, {DIRECT_INK_INPUT + static_cast<int32_t>(system.inks.size())}},
        {PARAM_HT_TYPE, {halftoning}},
        {PARAM_CALIBRATED_RESOURCES_1, {SAMPLE_CMYK_COLOUR_SET + system.medium}},
        {IDS32_H_PRT_BIT_P_COLOR, {bits}},
        {IDS32_PRT_INK_DROPLET_SIZE, DropletSizes(system.inks.size(), bits)},
        {PARAM_LAYER_COUNT, {layers}},
        // Only the long header tells the printer which layer a raster belongs to.
        {PARAM_RASTER_HEADER_FORM, {layers > 1}},
    };
    mode.color_reproductions = {REPRODUCTION_COLOR, REPRODUCTION_CMYK};
    return mode;
}

// In 1/360 inch.
tdff::PmiRule PaperRule(int32_t id, int32_t width, int32_t length) {
    return {{{PARAM_PAPER_SIZE_ID, {id}}}, {{PARAM_PAPER_SIZE_X, {width}}, {PARAM_PAPER_SIZE_Y, {length}}}};
}

std::string FileName(const std::string& key) {
    static const std::map<std::string, std::string> NAMES = {
        {"PM", "print_modes.tdf"}, {"HR", "halftone.tdf"},       {"MR", "microweave.tdf"},
        {"CR", "commands.res"},    {"C3", "image_commands.res"},
    };
    // A key without an entry names its own file, so "XY" would become XY.res.
    return NAMES.contains(key) ? NAMES.at(key) : key + ".res";
}

template <typename Bytes>
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    // Closing flushes the buffer, so a full disk may show only now; the check has to come after
    // it.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

PrintModeSet SamplePrintModes() {
    const InkSystem four = {FOUR_INKS, FOUR_INKS, SAMPLE_INK_SET_FOUR, SAMPLE_MEDIA_PLAIN};
    const InkSystem six = {SIX_INKS, SIX_SOURCE_INKS, SAMPLE_INK_SET_SIX, SAMPLE_MEDIA_GLOSSY};

    PrintModeSet set;
    set.parameters = SampleParameters();
    set.modes[MODE_SCREENED] = MakeMode(four, 2, SAMPLE_HT_SCREEN, 1);
    set.modes[MODE_DIFFUSED] = MakeMode(four, 2, SAMPLE_HT_DIFFUSION, 1);
    set.modes[MODE_LAYERED] = MakeMode(six, 1, SAMPLE_HT_SCREEN, 2);
    set.modes[MODE_LAYERED].color_reproductions.push_back(REPRODUCTION_GRAY);
    set.info_ids = {KVIDS32_PRT_RES_X,       KVIDS32_PRT_RES_y, KVIDS32_PRT_INKSET_ALL,   PARAM_SRC_INKSET_ALL,
                    IDS32_H_PRT_BIT_P_COLOR, PARAM_LAYER_COUNT, PARAM_COLOR_REPRODUCTIONS};
    // Millimetres or inches times 360: A4 is 210 / 25.4 x 360 = 2976 wide, Letter 8.5 x 360 =
    // 3060.
    set.rules = {{PaperRule(PAPER_A4, 2976, 4209), PaperRule(PAPER_LETTER, 3060, 3960)}};
    return set;
}

SamplePrinter::SamplePrinter(const std::string& halftone_library, const std::string& microweave_library)
    : files{{"HR", BuildSampleHalftoneContainer()},
            {"MR", BuildMicroweaveContainer()},
            {"CR", BuildSampleCommands()},
            {"C3", BuildSamplePageImageCommands()}},
      ini{{"HT", halftone_library}, {"MW", microweave_library}, {"HT_ThreadNum", "1"}, {"MW_SpoolBufferSize", "0"}} {}

std::string SamplePrinter::Write(const std::filesystem::path& directory) const {
    // A copy, because Write is const and may be called again for another directory.
    auto lines = ini;
    const auto add_file = [&](const std::string& key, const std::vector<uint8_t>& bytes) {
        WriteFile(directory / FileName(key), bytes);
        // An existing line wins, even an empty one: the file is still written, but the INI names
        // the caller's path or leaves the key out.
        lines.try_emplace(key, "./" + FileName(key));
    };
    for (const auto& [key, bytes] : files) add_file(key, bytes);
    if (!files.contains("PM")) add_file("PM", MakePrintModeContainer(print_modes).Build());

    std::string text = "// The sample printer. Add OR=<folder> for logs, and IB=<folder> for image dumps.\n";
    for (const auto& [key, value] : lines) {
        if (!value.empty()) text.append(key).append("=").append(value).append("\n");
    }
    // Written last, so a failure above throws before there is a new INI file that names missing
    // containers.
    const std::filesystem::path path = directory / "kova.ini";
    WriteFile(path, text);
    return path.string();
}

}  // namespace kova::samples
