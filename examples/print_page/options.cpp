/*
 * Turns the command line into an Options value, or throws an error whose text tells the user what
 * is wrong. ParseOptions takes the arguments in pairs, SetOption stores a pair by its name, and
 * Number vets the numeric values. The checks on the finished set run after the last pair, so the
 * order of options on the command line does not matter.
 */
#include "examples/print_page/options.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "examples/print_page/preview.h"

namespace print_page {
namespace {

constexpr const char* USAGE =
    "usage: print_page [--ini FILE] [--mode N] [--dpi N] [--threads N] [--band LINES] [--preview FILE.png] "
    "[--input FILE.ppm] --output FILE";

// The whole text must be the number: "12x" stops from_chars at the x, so ptr is not at the end and
// the value is refused. Empty text and overflow are refused through ec.
int32_t Number(const std::string& option, const std::string& text, int32_t least) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < least)
        throw std::runtime_error(option + " takes a number of " + std::to_string(least) + " or more, not '" + text +
                                 "'");
    return value;
}

void SetOption(Options& options, const std::string& option, const std::string& value) {
    if (option == "--ini") {
        options.ini = value;
    } else if (option == "--mode") {
        options.mode = Number(option, value, 0);
    } else if (option == "--dpi") {
        options.dpi = Number(option, value, 1);
    } else if (option == "--threads") {
        options.threads = Number(option, value, 1);
    } else if (option == "--band") {
        options.band_lines = Number(option, value, 1);
    } else if (option == "--input") {
        options.input = value;
    } else if (option == "--output") {
        options.output = value;
    } else if (option == "--preview") {
        options.preview = value;
    } else {
        throw std::runtime_error("unknown option " + option + "; " + USAGE);
    }
}

// An option left empty clashes with nothing. The error_code overload keeps a file that does not
// exist yet from throwing; it then counts as different unless the names are equal.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code missing;
    return !a.empty() && (a == b || std::filesystem::equivalent(a, b, missing));
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
    Options options;
    // An option without a value leaves i on the last argument, which gives the usage text. A
    // repeated option overwrites the earlier one.
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 == argc) throw std::runtime_error(USAGE);
        SetOption(options, argv[i], argv[i + 1]);
    }
    if (options.output.empty()) throw std::runtime_error(USAGE);
    if (options.dpi != 360 && options.dpi != 720) throw std::runtime_error("--dpi takes 360 or 720");
    if (!options.preview.empty() && !CanWritePreview())
        throw std::runtime_error("--preview is not available: this print_page was built without libpng");
    // Creating the output empties that file, so an input of the same name would be lost before its
    // pixels are read.
    if (SameFile(options.input, options.output) || SameFile(options.input, options.preview) ||
        SameFile(options.output, options.preview)) {
        throw std::runtime_error("--input, --output and --preview must be different files");
    }
    return options;
}

}  // namespace print_page
