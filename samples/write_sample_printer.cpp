// Writes the sample printer's files. The build runs this to fill its sample/ folder.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "samples/sample_printer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_sample_printer DIRECTORY KOVA_HT_PATH KOVA_MW_PATH\n");
        return EXIT_FAILURE;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        kova::samples::SamplePrinter(argv[2], argv[3]).Write(argv[1]);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_sample_printer: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
