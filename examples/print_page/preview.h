#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace print_page {

// False in a build without a PNG library, which draws no previews.
bool CanWritePreview();

// Reads a page of the sample printer's byte stream, and draws what it would look like on paper as a PNG file. The size
// is in dots. Throws when the stream is malformed or the file cannot be written.
void WritePreview(std::span<const uint8_t> stream, size_t width, size_t height, const std::string& path);

}  // namespace print_page
