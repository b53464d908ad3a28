#pragma once

#include <cstdint>
#include <vector>

namespace kova::test {

// The packed stream of the input, made in the slowest and plainest way and sharing no code with the library.
std::vector<uint8_t> ReferenceCompress(const std::vector<uint8_t>& input);

}  // namespace kova::test
