// The example host, run as a program.
#include <png.h>

#include <cstdlib>

#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace std::string_literals;

// Runs the print program through the shell in a temporary directory and judges it by its exit
// status, its text and the files it leaves. Run sends the program's text to out and err, which the
// next run overwrites, so a test reads them before it runs again. One test reads the printer
// stream back into dots. The colour tests go through PreviewStripes, which prints a striped PPM
// picture and averages the PNG preview, and the last test expects each bad command line to fail
// with one line of explanation.
struct PrintPage : testing::Test {
    bool Run(const std::string& arguments) const {
        // The cd lets the arguments name files relative to the directory, and && keeps the program
        // from starting when the cd fails.
        const std::string command = "cd " + directory.Path() + " && " PRINT_PAGE_PATH " " + arguments + " >out 2>err";
        // Zero needs both a successful cd and a program that exits with 0, so a nonzero exit and a
        // crash both give false.
        return std::system(command.c_str()) == 0;
    }

    std::vector<std::array<double, 3>> PreviewStripes(const std::vector<std::array<int, 3>>& colours, int mode) const;

    TempDirectory directory;
};

TEST_F(PrintPage, PrintsAPpmFileOfAnyDepth) {
    // Cyan and white above white and yellow.
    directory.Write("8.ppm", "P6\n# a comment\n2 2\n255\n\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0"s);
    // A maximum above 255 makes each sample two bytes, high byte first, so \1\0 is 256, full
    // intensity. The s suffix keeps the zero bytes, at which a plain C string would end.
    directory.Write("16.ppm", "P6 2 2 256 \0\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\0\0"s);
    ASSERT_TRUE(Run("--input 16.ppm --output 16.prn")) << directory.Read("err");
    ASSERT_TRUE(Run("--input 8.ppm --band 1 --threads 2 --preview 8.png --output 8.prn")) << directory.Read("err");

    const std::string bytes = directory.Read("8.prn");
    // The two runs differ in sample depth, band height, threads and preview, and none of these may
    // change a byte of the stream.
    EXPECT_EQ(directory.Read("16.prn"), bytes);
    const auto page = samples::ReadPrinterStream(std::vector<uint8_t>(bytes.begin(), bytes.end())).pages.at(0);
    EXPECT_TRUE(ShowsAll(page, samples::FOUR_INKS, 4, 4, [](int32_t x, int32_t y, int32_t channel) {
        // Each pixel covers 2 x 2 dots: the cyan one fills columns and rows 0 and 1, the yellow
        // one 2 and 3. Hence the 4 dots of each in the summary below.
        return (channel == 0 && x < 2 && y < 2) || (channel == 2 && x >= 2 && y >= 2) ? LARGE_DOT : 0;
    }));
    EXPECT_TRUE(directory.Read("out").starts_with("ink 201: 4 dots\nink 202: 0 dots\nink 203: 4 dots\n"));
    EXPECT_TRUE(directory.Read("8.png").starts_with("\x89PNG"));
}

// Rows of RGB samples, without padding.
std::vector<uint8_t> ReadPng(const std::string& path, png_uint_32& width) {
    png_image image = {.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set between the two read calls: libpng converts to this format, and PNG_IMAGE_SIZE depends
    // on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> samples(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) return {};
    width = image.width;
    return samples;
}

using Colour = std::array<int, 3>;

// Prints stripes of the colours side by side, and gives the mean colour of the middle of each stripe in the preview.
std::vector<std::array<double, 3>> PrintPage::PreviewStripes(const std::vector<Colour>& colours, int mode) const {
    constexpr int STRIPE = 32;
    const int width = STRIPE * static_cast<int>(colours.size());
    std::string ppm = "P6 " + std::to_string(width) + " " + std::to_string(STRIPE) + " 255\n";
    for (int y = 0; y < STRIPE; ++y) {
        for (const Colour& colour : colours) {
            for (int x = 0; x < STRIPE; ++x) {
                for (const int value : colour) ppm.push_back(static_cast<char>(value));
            }
        }
    }
    directory.Write("stripes.ppm", ppm);
    const std::string arguments = "--input stripes.ppm --output stripes.prn --preview stripes.png --mode ";
    // An ASSERT cannot stand here because it returns no value; the callers check the number of
    // means instead.
    EXPECT_TRUE(Run(arguments + std::to_string(mode))) << directory.Read("err");
    png_uint_32 picture_width = 0;
    const std::vector<uint8_t> picture = ReadPng(directory.Path() + "/stripes.png", picture_width);
    // Also keeps the zero width of a failed read out of the divisions below.
    if (picture.empty()) return {};
    // Measured on the preview, whose scale may differ from the PPM's: 320 pixels for 5 colours
    // give stripes of 64, and the first is averaged over columns 16 to 47.
    const size_t stripe = picture_width / colours.size();
    const size_t rows = picture.size() / 3 / picture_width;

    std::vector<std::array<double, 3>> means;
    for (size_t i = 0; i < colours.size(); ++i) {
        // The middle of the stripe, away from its neighbours.
        std::array<double, 3>& mean = means.emplace_back();
        size_t count = 0;
        for (size_t y = rows / 4; y < rows * 3 / 4; ++y) {
            // The count rises once for each pixel, not each sample, so it divides all three
            // channel sums.
            for (size_t x = i * stripe + stripe / 4; x < i * stripe + stripe * 3 / 4; ++x, ++count) {
                for (int c = 0; c < 3; ++c) mean[c] += picture[(y * picture_width + x) * 3 + c];
            }
        }
        for (double& channel : mean) channel /= static_cast<double>(count);
    }
    return means;
}

// Two-bit screened dots of four inks, and one-bit dots of six in two layers.
constexpr int PREVIEWED_MODES[] = {1, 3};

TEST_F(PrintPage, PreviewsAGrayAsDarkAsTheSeparationMeantIt) {
    const std::vector<int> grays = {64, 96, 128, 160, 192};
    std::vector<Colour> colours;
    for (const int gray : grays) colours.push_back({gray, gray, gray});
    for (const int mode : PREVIEWED_MODES) {
        const auto means = PreviewStripes(colours, mode);
        ASSERT_EQ(means.size(), grays.size());
        // Only the average of the three channels is compared, so a tint passes if the brightness
        // is within 6 levels.
        for (size_t i = 0; i < grays.size(); ++i)
            EXPECT_NEAR((means[i][0] + means[i][1] + means[i][2]) / 3, grays[i], 6) << "mode " << mode;
    }
}

// Full and light colours that the inks print without black.
TEST_F(PrintPage, PreviewsAColourInTheHueThatTheSeparationMeantIt) {
    const std::vector<Colour> colours = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0},   {255, 0, 0},
                                         {0, 255, 0},   {0, 0, 255},   {160, 255, 255}, {255, 160, 255}};
    for (const int mode : PREVIEWED_MODES) {
        const auto means = PreviewStripes(colours, mode);
        ASSERT_EQ(means.size(), colours.size());
        for (size_t i = 0; i < colours.size(); ++i) {
            // Each channel is compared by itself, since full red and full green have the same
            // average of 85.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(means[i][c], colours[i][c], 6) << "mode " << mode << ", colour " << i;
        }
    }
}

TEST_F(PrintPage, SaysInOneLineWhatIsWrong) {
    // The header promises 2 x 2 pixels, 12 bytes, but only 3 follow.
    directory.Write("cut.ppm", "P6 2 2 255 abc");
    directory.Write("huge.ppm", "P6 99999999999 2 255 abc");
    const std::pair<const char*, const char*> FAULTS[] = {
        {"", "usage: "},
        {"--output x --band 0", "--band takes a number"},
        {"--output x --dpi 300", "360 or 720"},
        {"--output x --colour 1", "unknown option --colour"},
        {"--output x --mode 9", "cannot set the print mode to 9"},
        {"--output x --ini none.ini", "cannot load none.ini"},
        {"--output x --input none.ppm", "cannot open none.ppm"},
        {"--output x --input cut.ppm", "ends before its last line"},
        {"--output x --input huge.ppm", "has no width"},
        {"--output ./cut.ppm --input cut.ppm", "must be different files"},
        {"--output /dev/full", "the output cannot be written"},
    };
    for (const auto& [arguments, reason] : FAULTS) {
        EXPECT_FALSE(Run(arguments)) << arguments;
        const std::string error = directory.Read("err");
        // The reason may stand anywhere in the message, so the wording around it can change
        // freely.
        EXPECT_NE(error.find(reason), error.npos) << error;
        EXPECT_EQ(std::ranges::count(error, '\n'), 1) << error;
    }
}

}  // namespace
}  // namespace kova::test
