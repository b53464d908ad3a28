// Profiles that are damaged, unusual or real.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/util/byte_writer.h"
#include "cmm/icc/profile_inspection.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"
#include "tests/support/icc_reference.h"

namespace kova::cmm {
namespace {

using namespace samples;
using test::CmmRig;
using test::Samples;

// Returns its input, so a grid built from it changes nothing and a difference in a result comes
// from another element.
const ColourFunction SAME = [](const UnitColour& colour) { return colour; };

// Stores the bytes as they come, which lets a case pass a truncated or empty table.
IccProfileBuilder RgbLink(const IccBytes& table) {
    return IccProfileBuilder("link", "RGB ", "RGB ", 4).Set("A2B0", table);
}

// Lays out the signature, two zero words, a 16-bit count and the levels, all big-endian. The count
// field limits a table to 65535 levels.
IccBytes GrayTable(const std::vector<uint16_t>& levels) {
    ByteWriter out(ByteOrder::Big);
    out.Text("grdi").U32(0).U32(0).U16(levels.size());
    for (const uint16_t level : levels) out.U16(level);
    return out.Release();
}

TEST(DamagedProfile, GivesAnErrorAndNoTransform) {
    const IccBytes sound = Lut16Tag({{{2, 2, 2}, 3, SAME}});
    // Drops the last of four channels. The table built from it is complete in itself but takes
    // four inputs, against the three of the RGB header.
    const auto three_of_four = [](const UnitColour& in) { return UnitColour(in.begin(), in.end() - 1); };
    // The first profile has no tags at all. Other cases spoil a tag's type, its length, its
    // channel count, a grid axis with a single node or a table with too few entries. A sound A2B0
    // does not save a profile whose A2B1 has the wrong type.
    const IccProfileBuilder cases[] = {
        IccProfileBuilder("mntr", "RGB ", "XYZ "),
        RgbLink(XyzTag(1, 1, 1)),
        RgbLink({sound.begin(), sound.end() - 1}),
        RgbLink({}),
        RgbLink(Lut16Tag({{{2, 2, 2, 2}, 3, three_of_four}})),
        RgbLink(Lut16Tag({{{1, 1, 1}, 3, SAME}})),
        RgbLink(Lut16Tag({.clut = {{2, 2, 2}, 3, SAME}, .table_entries = 1})),
        RgbLink(LutAToBTag({.inputs = 3, .outputs = 3, .clut = {{{2, 1, 2}, 3, SAME}}})),
        IccProfileBuilder("link", "RGB ", "CMYK").Set("A2B0", LutAToBTag({.inputs = 3, .outputs = 4})),
        IccProfileBuilder("scnr", "RGB ", "Lab ").Set("A2B0", sound).Set("A2B1", CurveEntriesTag({})),
        RgbLink(sound).Set("grdi", CurveEntriesTag({})),
        RgbLink(sound).Set("grdi", GrayTable({7})),
        StandardRgbProfile().Set("gXYZ", FixedNumbersTag("XYZ ", {})),
        StandardRgbProfile().Set("gXYZ", FixedNumbersTag("sf32", {1, 1, 1})),
        StandardRgbProfile().Set("bTRC", XyzTag(1, 1, 1)),
        IccProfileBuilder("mntr", "CMYK", "XYZ ").Set("kTRC", CurveEntriesTag({})),
    };
    // The loop variable has to stay a reference: the message subtracts the array's start from its
    // address to print the index of the failing case.
    for (const IccProfileBuilder& profile : cases)
        EXPECT_EQ(CmmRig({profile.Build()}).Error(), CmmError::BadProfile) << &profile - cases;
    // ICC numbers its curve formulas 0 to 4, so 5 is an unknown formula in a readable tag, and
    // that has an error code of its own.
    EXPECT_EQ(CmmRig({GrayProfile().Set("kTRC", CurveFormulaTag(5, {1, 1})).Build()}).Error(),
              CmmError::UnsupportedElement);
}

TEST(UnusualProfile, GivesTheRightColour) {
    // Halves the first channel wherever it is applied: 100 becomes 50 with three inputs, and has
    // to stay 100 in the CMYK case, where the matrix is ignored.
    const std::array<double, 9> halve_first = {0.5, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<uint16_t> falling(256);
    // Entry i holds 255 - i, so this table turns 200, 150 and 255 into 55, 105 and 0.
    for (size_t i = 0; i < falling.size(); ++i) falling[i] = static_cast<uint16_t>(255 - i);
    // The twelve equal numbers in the third case stand for a 3x3 matrix and three offsets.
    // Applied, they would make all three outputs equal instead of leaving 100, 50 and 20.
    const struct {
        const char* name;
        IccProfileBuilder profile;
        Samples source;
        Samples expected;
    } cases[] = {
        {"a matrix on three inputs",
         RgbLink(Lut16Tag({.clut = {{2, 2, 2}, 3, SAME}, .matrix = halve_first})),
         {100, 50, 20},
         {50, 50, 20}},
        {"a matrix on four inputs is ignored",
         IccProfileBuilder("link", "CMYK", "CMYK")
             .Set("A2B0", Lut16Tag({.clut = {{2, 2, 2, 2}, 4, SAME}, .matrix = halve_first})),
         {100, 50, 20, 9},
         {100, 50, 20, 9}},
        {"a matrix away from XYZ is ignored",
         RgbLink(LutAToBTag({.inputs = 3, .outputs = 3, .matrix = std::vector(12, 0.1)})),
         {100, 50, 20},
         {100, 50, 20}},
        {"a gray table ahead of the grid",
         RgbLink(Lut8Tag({{{2, 2, 2}, 3, SAME}})).Set("grdi", GrayTable(falling)),
         {200, 150, 255},
         {55, 105, 0}},
        {"an empty gray table",
         RgbLink(Lut8Tag({{{2, 2, 2}, 3, SAME}})).Set("grdi", GrayTable({})),
         {100, 50, 20},
         {100, 50, 20}},
        {"a white of another type", GrayProfile().Set("wtpt", CurveEntriesTag({})), {128}, {31, 32, 26}},
    };
    for (const auto& [name, profile, source, expected] : cases)
        EXPECT_EQ(CmmRig({profile.Build()}, {CmmQuality::Unsampled}).Convert(source), expected) << name;
}

// A file that cannot be opened gives an empty vector, not an error.
IccBytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Of the packages icc-profiles-free and colord-data.
std::vector<std::filesystem::path> InstalledProfiles() {
    std::vector<std::filesystem::path> paths;
    // The iterator does not descend into subfolders, so the nested folder is listed by itself.
    for (const char* folder : {"/usr/share/color/icc", "/usr/share/color/icc/colord"}) {
        // With an error code the iterator does not throw for a missing folder; it equals the end
        // iterator and the loop body is skipped.
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
            if (entry.path().extension() == ".icc" || entry.path().extension() == ".ICM") paths.push_back(entry.path());
    }
    return paths;
}

// The profile alone against the reference, into the connection space.
void ExpectReferenceColours(const IccBytes& bytes, const IccProfile& profile) {
    const test::ReferenceProfile reference(bytes);
    const bool lab = ProfileConnectionSpace(profile) == SpaceCode::Lab;
    const bool table = ProfileModel(profile, Direction::Input) == ColourModel::Lut;
    // The code for a lightness of 100. Multiplied by 128 / 255 it also gives the neutral a and b:
    // 32768 in version 2 and 32896 otherwise.
    const double lab_scale = ProfileLabEncoding(profile) == LabEncoding::Version2 ? 65280 : 65535;
    // With a single profile in the chain, the result stays in the connection space and has three
    // channels per pixel, hence 300 values for 100 pixels.
    CmmRig rig({bytes}, {CmmQuality::Unsampled, {}, RenderingIntent::Perceptual});
    const Samples source = test::TestPixels(100, rig.SourceChannels(), 16);
    const Samples result = rig.Convert(source, 16);
    ASSERT_EQ(result.size(), 300u);
    for (size_t i = 0; i < result.size(); ++i) {
        // The division comes first and picks the pixel: with four source channels, i = 7 is pixel
        // 2, which starts at value 8.
        UnitColour device(source.begin() + i / 3 * rig.SourceChannels(),
                          source.begin() + (i / 3 + 1) * rig.SourceChannels());
        for (double& value : device) value /= 65535;
        const size_t channel = i % 3;
        // A table is compared through the reference's own link. Without one, a Lab profile carries
        // lightness only, so a and b are neutral, and XYZ is encoded with 1.0 at 32768.
        const double expected =
            table ? 65535 * reference.Link(device)[channel]
            : lab ? (channel == 0 ? test::ReferenceLab(reference.ToXyz(device))[0] / 100 : 128.0 / 255) * lab_scale
                  : 32768 * reference.ToXyz(device)[channel];
        // Tone curves are read up to one entry ahead, which shows on the steep ones of film.
        ASSERT_NEAR(result[i], expected, 4 * 257) << i;
    }
}

TEST(InstalledProfile, ConvertsLikeTheReferenceOrIsRefusedForItsClassOrSpace) {
    const std::vector<std::filesystem::path> paths = InstalledProfiles();
    if (paths.empty()) GTEST_SKIP() << "no profiles are installed";
    const IccBytes display = StandardRgbProfile().Build();
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path);
        const IccBytes bytes = ReadFile(path);
        // Needs a file of at least ICC_HEADER_SIZE bytes.
        const IccRawHeader header = DecodeIccHeader(std::span(bytes).first<ICC_HEADER_SIZE>());
        const bool unsupported = header.profile_class == "nmcl" || header.data_space == "XYZ ";
        CmmProfileHandle profile;
        const std::string name = path.string();
        // The location holds a bare pointer, so the string is a named local that outlives the
        // call. A failed assertion here ends the test for the remaining profiles too.
        ASSERT_EQ(CmmOpenProfile({CmmProfileLocation::Kind::File, name.c_str()}, &profile),
                  unsupported ? CmmError::UnsupportedProfile : CmmError::None);
        if (unsupported) continue;

        for (int32_t i = 0; i < profile->GetTagCount(); ++i) {
            const IccBytes tag = profile->ReadTagBytes(profile->GetTagInfo(i));
            // The first four bytes of a tag are its type. Two types have no parsed form and must
            // give an empty result, while the profile itself still opens.
            const Signature type(LoadBig<uint32_t>(tag.data()));
            const bool known = type != "dict" && type != "vcgt";
            EXPECT_EQ(ParseTagObject(header, tag).has_value(), known) << std::string(tag.begin(), tag.begin() + 4);
        }
        // An assertion that fails inside leaves only that function, so the round trip below still
        // runs.
        ExpectReferenceColours(bytes, *profile);

        // Gray over Lab is read as lightness but written as luminance, so it does not come back the same.
        if (header.profile_class != "mntr" || (header.data_space == "GRAY" && header.connection_space == "Lab "))
            continue;
        // White, gray and black survive the way to a display and back.
        CmmRig there({display, bytes}), back({bytes, display});
        // Three RGB pixels. Each value may drift by up to three 8-bit levels over the two
        // conversions.
        const Samples grays = {255, 255, 255, 120, 120, 120, 0, 0, 0};
        const Samples again = back.Convert(there.Convert(grays));
        ASSERT_EQ(again.size(), grays.size());
        for (size_t i = 0; i < grays.size(); ++i) EXPECT_NEAR(again[i], grays[i], 3);
    }
}

}  // namespace
}  // namespace kova::cmm
