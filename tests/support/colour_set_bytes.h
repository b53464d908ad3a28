// Colour sets written out byte by byte, independently of the document model that reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kova::test {

using TagBytes = std::vector<uint8_t>;
using Numbers = std::vector<int32_t>;

// From the coordinates of a node to its outputs.
using NodeFunction = std::function<Numbers(const Numbers&)>;

// The signature, the given bytes, and `filler` more of a pattern.
TagBytes Tag(std::string_view signature, const std::vector<uint8_t>& head, size_t filler = 0);

// "clut" or "cgry"; with 16-bit coordinates and values "wlut" or "wgry".
TagBytes GridTag(std::string_view signature, const std::vector<Numbers>& axes, const std::vector<uint8_t>& ink_codes,
                 const NodeFunction& outputs);

// The tags in this order, each padded to four bytes.
std::vector<uint8_t> ColourSetBytes(const std::vector<TagBytes>& tags, std::string_view version = "5100");

// A tag of each kind that goes with an 8-bit or a 16-bit LUT; "inkd" has its older layout with the 16-bit ones.
std::vector<uint8_t> ColourSetOfEveryKind(bool wide);

// Four inputs with the same axis, and the one other tag that a document needs.
std::vector<uint8_t> CmykColourSet(const Numbers& axis, const std::vector<uint8_t>& ink_codes,
                                   const NodeFunction& outputs, std::string_view signature = "clut");

}  // namespace kova::test
