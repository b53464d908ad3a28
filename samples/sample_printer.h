// A complete printer: everything that an instance needs besides the three libraries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "samples/halftone/halftone_resources.h"
#include "samples/print_mode_container.h"
#include "samples/sample_parameters.h"

namespace kova::samples {

// All print at 720 x 720 dpi.
inline constexpr int32_t MODE_SCREENED = 1;  // four inks, 2-bit dots
inline constexpr int32_t MODE_DIFFUSED = 2;  // the same with error diffusion
inline constexpr int32_t MODE_LAYERED = 3;   // six inks, 1-bit dots, screened; two layers, each of the whole image

// Values of CONV_INFO.color_reproduction. Images that are already in inks take any of them.
inline constexpr int32_t REPRODUCTION_COLOR = SAMPLE_INTENT_RGB;
inline constexpr int32_t REPRODUCTION_CMYK = SAMPLE_INTENT_CMYK;  // for CMYK images
inline constexpr int32_t REPRODUCTION_GRAY = SAMPLE_INTENT_GRAY;  // RGB images in gray; MODE_LAYERED only

// Sizes that the printer's rules know; any other paper_size_id takes its size from the host.
inline constexpr int32_t PAPER_CUSTOM = 0;
inline constexpr int32_t PAPER_A4 = 1;
inline constexpr int32_t PAPER_LETTER = 2;

// Droplet sizes are in this many units per picolitre, which makes ink amounts microlitres.
inline constexpr int32_t DROPLET_UNITS_PER_PICOLITRE = 100;

PrintModeSet SamplePrintModes();

// Change any member before Write() to get another printer.
struct SamplePrinter {
    // The INI file names the libraries by these paths.
    SamplePrinter(const std::string& halftone_library, const std::string& microweave_library);

    // Writes the containers and kova.ini into an existing directory, and returns the INI file's path. Throws when a
    // file cannot be written.
    std::string Write(const std::filesystem::path& directory) const;

    PrintModeSet print_modes = SamplePrintModes();
    // By the INI key that names each file. An entry for "PM" takes the place of print_modes.
    std::map<std::string, std::vector<uint8_t>> files;
    // The other lines of the INI file. An empty value leaves its key out, also that of a file.
    std::map<std::string, std::string> ini;
};

}  // namespace kova::samples
