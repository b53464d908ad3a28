#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kova::cmm {

// Writes the packed stream of `input`, its four-byte length word included, and returns the stream's size. What does
// not fit is dropped and not counted, so a result of output.size() may mean that the stream was cut.
// Each call has its own state on the heap (std::bad_alloc), so calls may overlap.
size_t CompressTable(std::span<const uint8_t> input, std::span<uint8_t> output);

}  // namespace kova::cmm
