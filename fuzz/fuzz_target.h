// What a fuzz target defines. In the `fuzz` preset libFuzzer drives it; in the others it is a test that replays its
// seeds and the inputs under fuzz/regressions/<target>/, which once failed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <span>
#include <vector>

namespace kova::fuzz {

using Input = std::vector<uint8_t>;

// Sound inputs to start from; the smaller, the faster the search.
std::vector<Input> Seeds();

// Must come back for any input, without a sanitizer report or a leak.
void Run(std::span<const uint8_t> input);

// For a property that must hold whatever the input.
inline void Expect(bool condition, std::source_location where = std::source_location::current()) {
    if (condition) return;
    std::fprintf(stderr, "%s:%u: expectation failed\n", where.file_name(), where.line());
    std::abort();
}

}  // namespace kova::fuzz
