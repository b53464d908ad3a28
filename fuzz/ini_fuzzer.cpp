/*
 * Writes the input to a file, as the readers take a path, and reads back a number, a bounded
 * string and two paths, checking only the lengths. The file name is the same in each run, so runs
 * must not share the directory at once.
 */
#include <string_view>

#include "base/util/ini_profile.h"
#include "fuzz/fuzz_target.h"
#include "tests/support/temp_directory.h"

namespace kova::fuzz {

std::vector<Input> Seeds() {
    constexpr std::string_view TEXT =
        "PM=.\\modes.tdf // print modes\r\nHT = \"../../lib/KOVA_HT.so\"\nLogLevel=3\nstray line\n[other]\nPM=a=b\n";
    return {Input(TEXT.begin(), TEXT.end())};
}

void Run(std::span<const uint8_t> input) {
    static const test::TempDirectory directory;
    const std::string path = directory.Write("kova.ini", input);
    ReadIniInt(path.c_str(), "", "LogLevel", -1);
    Expect(ReadIniString(path.c_str(), "other", "PM", 8).size() <= 8);
    for (const char* key : {"PM", "HT"})
        Expect(ReadIniPath(path.c_str(), "", key).value_or("").size() < platform::PATH_CAPACITY);
}

}  // namespace kova::fuzz
