// A set-up product tells a printer that halftones by itself how to: a run of chunks {tag, length, bytes} with colour
// tables and one screen matrix. Each layer has its own matrix, and the printer wants them all in one product.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kova::render {

using SetupProduct = std::span<const uint8_t>;

// The conversion's product with the layers' matrices in place of its own. Empty when the engines made no products;
// none when they are damaged or incomplete.
std::optional<std::vector<uint8_t>> MergeSetupProducts(SetupProduct conversion, std::span<const SetupProduct> layers);

}  // namespace kova::render
