#include "base/codec/planar_lut.h"

#include <algorithm>
#include <string_view>

#include "base/util/byte_reader.h"

namespace kova::codec {
namespace {

constexpr std::string_view COLOUR_SET_MARK = "KV";
constexpr size_t VERSION_OFFSET = 14;
constexpr size_t VERSION_LENGTH = 3;

constexpr size_t FIXED_LAYOUT_GRID_OFFSET = 72;
constexpr size_t FIXED_LAYOUT_AXES = 3;

constexpr size_t DIRECTORY_SEARCH_START = 16;
constexpr std::string_view LUT_SIGNATURE = "clut";

bool IsFixedLayout(std::string_view version) {
    return (version[0] == ' ' || version[0] == '2') && version[1] >= '1' && version[1] <= '3';
}

bool IsTaggedLayout(std::string_view version) {
    return version.ends_with("55");
}

// The reader stands before the grid values of all axes, which the LUT follows.
std::optional<LutValues> LutAfterGrid(std::span<uint8_t> colour_set, ByteReader in,
                                      std::span<const uint8_t> grid_points, size_t channels) {
    uint64_t nodes = 1;
    for (const uint8_t points : grid_points) {
        in.Skip(points);
        nodes *= points;
    }
    if (channels == 0 || !in.Has(nodes, channels)) return std::nullopt;
    return LutValues{colour_set.subspan(in.Position(), static_cast<size_t>(nodes * channels)), channels};
}

std::optional<LutValues> FindInFixedLayout(std::span<uint8_t> colour_set, ByteReader in) {
    in.Seek(FIXED_LAYOUT_GRID_OFFSET);
    const auto grid_points = in.Take(FIXED_LAYOUT_AXES);
    const size_t channels = in.U8();
    return LutAfterGrid(colour_set, in, grid_points, channels);
}

std::optional<LutValues> FindInTaggedLayout(std::span<uint8_t> colour_set, ByteReader in) {
    in.Seek(DIRECTORY_SEARCH_START);
    while (in.Ok() && in.Text(LUT_SIGNATURE.size()) != LUT_SIGNATURE) {
    }
    in.Seek(in.U32());
    if (in.Text(LUT_SIGNATURE.size()) != LUT_SIGNATURE) return std::nullopt;

    const size_t axes = in.U8();
    const size_t channels = in.U8();
    in.Skip(1);
    if (axes != 3 && axes != 4) return std::nullopt;
    const auto grid_points = in.Take(axes);
    in.Skip(channels);
    return LutAfterGrid(colour_set, in, grid_points, channels);
}

struct Strides {
    size_t node;
    size_t channel;
};

void Rearrange(LutValues lut, std::span<uint8_t> scratch, Strides from, Strides to) {
    std::ranges::copy(lut.bytes, scratch.begin());
    const size_t nodes = lut.bytes.size() / lut.channels;
    for (size_t channel = 0; channel < lut.channels; ++channel) {
        const uint8_t* source = scratch.data() + channel * from.channel;
        uint8_t* destination = lut.bytes.data() + channel * to.channel;
        for (size_t node = 0; node < nodes; ++node) destination[node * to.node] = source[node * from.node];
    }
}

Strides Planar(LutValues lut) {
    return {.node = 1, .channel = lut.bytes.size() / lut.channels};
}

Strides Interleaved(LutValues lut) {
    return {.node = lut.channels, .channel = 1};
}

}  // namespace

bool HasColourSetMark(std::span<const uint8_t> data) {
    return ByteReader(data, ByteOrder::Little).Text(COLOUR_SET_MARK.size()) == COLOUR_SET_MARK;
}

std::optional<LutValues> FindLutValues(std::span<uint8_t> colour_set) {
    const ByteReader in(colour_set, ByteOrder::Little);
    const std::string_view version = in.At(VERSION_OFFSET).Text(VERSION_LENGTH);
    if (!HasColourSetMark(colour_set) || version.empty()) return std::nullopt;
    if (IsFixedLayout(version)) return FindInFixedLayout(colour_set, in);
    if (IsTaggedLayout(version)) return FindInTaggedLayout(colour_set, in);
    return std::nullopt;
}

void MakeLutPlanar(LutValues lut, std::span<uint8_t> scratch) {
    if (!lut.bytes.empty()) Rearrange(lut, scratch, Interleaved(lut), Planar(lut));
}

void MakeLutInterleaved(LutValues lut, std::span<uint8_t> scratch) {
    if (!lut.bytes.empty()) Rearrange(lut, scratch, Planar(lut), Interleaved(lut));
}

}  // namespace kova::codec
