// The example host, run as a program.
#include <png.h>

#include <cstdlib>

#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace std::string_literals;

struct PrintPage : testing::Test {
    bool Run(const std::string& arguments) const {
        const std::string command = "cd " + directory.Path() + " && " PRINT_PAGE_PATH " " + arguments + " >out 2>err";
        return std::system(command.c_str()) == 0;
    }

    TempDirectory directory;
};

TEST_F(PrintPage, PrintsAPpmFileOfAnyDepth) {
    // Cyan and white above white and yellow.
    directory.Write("8.ppm", "P6\n# a comment\n2 2\n255\n\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0"s);
    directory.Write("16.ppm", "P6 2 2 256 \0\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\1\0\0\0"s);
    ASSERT_TRUE(Run("--input 16.ppm --output 16.prn")) << directory.Read("err");
    ASSERT_TRUE(Run("--input 8.ppm --band 1 --threads 2 --preview 8.png --output 8.prn")) << directory.Read("err");

    const std::string bytes = directory.Read("8.prn");
    EXPECT_EQ(directory.Read("16.prn"), bytes);
    const auto page = samples::ReadPrinterStream(std::vector<uint8_t>(bytes.begin(), bytes.end())).pages.at(0);
    EXPECT_TRUE(ShowsAll(page, samples::FOUR_INKS, 4, 4, [](int32_t x, int32_t y, int32_t channel) {
        return (channel == 0 && x < 2 && y < 2) || (channel == 2 && x >= 2 && y >= 2) ? LARGE_DOT : 0;
    }));
    EXPECT_TRUE(directory.Read("out").starts_with("ink 201: 4 dots\nink 202: 0 dots\nink 203: 4 dots\n"));
    EXPECT_TRUE(directory.Read("8.png").starts_with("\x89PNG"));
}

// Rows of RGB samples, without padding.
std::vector<uint8_t> ReadPng(const std::string& path, png_uint_32& width) {
    png_image image = {.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> samples(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) return {};
    width = image.width;
    return samples;
}

TEST_F(PrintPage, PreviewsAGrayAsDarkAsTheSeparationMeantIt) {
    constexpr int STRIPE = 32;
    const std::vector<int> grays = {64, 96, 128, 160, 192};
    const int width = STRIPE * static_cast<int>(grays.size());
    std::string ppm = "P6 " + std::to_string(width) + " " + std::to_string(STRIPE) + " 255\n";
    for (int y = 0; y < STRIPE; ++y) {
        for (const int gray : grays) ppm.append(3 * STRIPE, static_cast<char>(gray));
    }
    directory.Write("grays.ppm", ppm);

    // Two-bit screened dots, and one-bit dots in two layers.
    for (const int mode : {1, 3}) {
        const std::string arguments = "--input grays.ppm --output grays.prn --preview grays.png --mode ";
        ASSERT_TRUE(Run(arguments + std::to_string(mode))) << directory.Read("err");
        png_uint_32 picture_width = 0;
        const std::vector<uint8_t> picture = ReadPng(directory.Path() + "/grays.png", picture_width);
        ASSERT_FALSE(picture.empty());
        const size_t stripe = picture_width / grays.size();
        const size_t rows = picture.size() / 3 / picture_width;

        for (size_t i = 0; i < grays.size(); ++i) {
            // The middle of the stripe, away from its neighbours.
            double sum = 0;
            size_t count = 0;
            for (size_t y = rows / 4; y < rows * 3 / 4; ++y) {
                for (size_t x = i * stripe + stripe / 4; x < i * stripe + stripe * 3 / 4; ++x, ++count) {
                    for (int c = 0; c < 3; ++c) sum += picture[(y * picture_width + x) * 3 + c];
                }
            }
            EXPECT_NEAR(sum / 3 / count, grays[i], 6) << "mode " << mode;
        }
    }
}

TEST_F(PrintPage, SaysInOneLineWhatIsWrong) {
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
        EXPECT_NE(error.find(reason), error.npos) << error;
        EXPECT_EQ(std::ranges::count(error, '\n'), 1) << error;
    }
}

}  // namespace
}  // namespace kova::test
