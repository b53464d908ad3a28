// Joins a fuzz target to libFuzzer. The seeds are written into the corpus folder, the first plain argument.

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (const char* argument : std::span(*argv, *argc).subspan(1)) {
        if (!std::filesystem::is_directory(argument)) continue;
        int number = 0;
        for (const kova::fuzz::Input& seed : kova::fuzz::Seeds()) {
            std::ofstream(std::filesystem::path(argument) / ("seed-" + std::to_string(++number)), std::ios::binary)
                << std::string(seed.begin(), seed.end());
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kova::fuzz::Run({data, size});
    return 0;
}
