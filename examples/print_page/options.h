#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace print_page {

struct Options {
    std::string ini = SAMPLE_INI_PATH;
    std::optional<int32_t> mode;     // none: the printer's default
    std::optional<int32_t> threads;  // none: as the INI file says
    int32_t dpi = 360;
    int32_t band_lines = 256;
    std::string input;  // empty: the test chart
    std::string output;
    std::string preview;  // empty: none
};

// Throws with a line that says what is wrong.
Options ParseOptions(int argc, char** argv);

}  // namespace print_page
