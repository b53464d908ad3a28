// The readers of a colour set's chunks. Each takes a reader that stands behind the chunk's tag, and leaves it failed
// when the chunk is cut short.
#pragma once

#include <optional>

#include "base/util/byte_reader.h"
#include "halftone/resources/colour_set.h"

namespace kova::halftone {

std::optional<ColourGrid> ReadColourGrid(ByteReader& in, LutVariant variant, EngineBuild build);
std::optional<MonoTable> ReadMonoTable(ByteReader& in, LutVariant variant, EngineBuild build);
std::optional<GrayAxisTable> ReadGrayAxisTable(ByteReader& in, EngineBuild build);
std::optional<GrayTable> ReadGrayTable(ByteReader& in, EngineBuild build);
std::optional<TintTable> ReadTintTable(ByteReader& in);

// The value of "inkd" that limits the sum of all inks.
std::optional<int32_t> ReadInkLimit(ByteReader& in);

}  // namespace kova::halftone
