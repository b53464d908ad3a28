// Builds the microweave container (kind "MWR") and its resources; docs/formats/microweave.md describes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kova::samples {

// The 32 halftone ink codes under each of the four out-group marks 00, 80, 40 and C0.
std::vector<uint8_t> AllLayeredInkCodes();

// By default the printer knows every ink by its halftone code and mark.
struct SimpleTransformTable {
    int32_t band_rasters = 64;
    int8_t compression = 3;  // 0: none; else the shortest run that is coded, negative for coder B
    std::vector<uint8_t> input_codes = AllLayeredInkCodes();
    std::vector<uint8_t> output_codes = AllLayeredInkCodes();  // as many as input_codes
};

std::vector<uint8_t> BuildSimpleTransformTable(const SimpleTransformTable& table);

// The stored form of a weave resource, which begins with its 9-byte header.
std::vector<uint8_t> PackWeaveResource(std::span<const uint8_t> unpacked);

// The bytes of the container file. An empty resource is left out.
std::vector<uint8_t> BuildMicroweaveContainer(std::span<const uint8_t> table, std::span<const uint8_t> packed_weave);
std::vector<uint8_t> BuildMicroweaveContainer(const SimpleTransformTable& table = {});

}  // namespace kova::samples
