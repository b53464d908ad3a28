/*
 * Parses a little-endian table in the constructor and answers code lookups from memory afterwards.
 * The table ends in two runs of equal length, kept as parallel arrays: the position of a code in
 * the first is the position of its answer in the second.
 */
#include "microweave/tavi/simple/simple_transform_resource.h"

#include <algorithm>

#include "base/util/byte_reader.h"

namespace kova::microweave {
namespace {

constexpr uint16_t TABLE_FORMAT = 1;
constexpr size_t RESERVED_BYTES = 3;

}  // namespace

SimpleTransformResource::SimpleTransformResource(const TaviEnvironment& environment) {
    const ResourceLoan table(environment, environment.table_context, SIMPLE_TRANSFORM_TABLE_KEY);
    Require(!table.Bytes().empty(), ERR_TABLE_MISSING);

    ByteReader in(table.Bytes(), ByteOrder::Little);
    const uint16_t format = in.U16();
    in.Skip(RESERVED_BYTES);
    m_BandRasters = in.S32();
    m_Compression = in.S8();
    const int16_t ink_count = in.S16();
    Require(in.Ok() && format == TABLE_FORMAT && m_BandRasters >= 1, ERR_TABLE_FORMAT);
    // Must come before the casts below, since a negative count such as -1 would become the largest
    // size_t.
    Require(ink_count > 0, ERR_NO_MEMORY_TABLE);

    const auto inputs = in.Take(static_cast<size_t>(ink_count));
    const auto outputs = in.Take(static_cast<size_t>(ink_count));
    Require(in.Ok(), ERR_TABLE_FORMAT);
    // The loan ends with the constructor, so the members need their own copies.
    Allocating(ERR_NO_MEMORY_TABLE, [&] {
        m_InputCodes.assign(inputs.begin(), inputs.end());
        m_OutputCodes.assign(outputs.begin(), outputs.end());
    });
}

std::optional<uint8_t> SimpleTransformResource::OutputCode(uint8_t input_code) const {
    const auto found = std::ranges::find(m_InputCodes, input_code);
    if (found == m_InputCodes.end()) return std::nullopt;
    return m_OutputCodes[static_cast<size_t>(found - m_InputCodes.begin())];
}

}  // namespace kova::microweave
