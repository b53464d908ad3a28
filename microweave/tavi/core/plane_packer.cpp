#include "microweave/tavi/core/plane_packer.h"

#include <algorithm>

namespace kova::microweave {
namespace {

using ByteTable = PlanePacker::ByteTable;

template <size_t Phases>
uint8_t* PackPlane(std::span<const uint8_t> raster, int32_t start_phase, const ByteTable* tables, uint8_t* output) {
    const uint8_t* source = raster.data();
    size_t left = raster.size();
    unsigned carry = 0;
    const auto pack_group = [&](size_t first_phase, size_t count) {
        unsigned dots = 0;
        for (size_t i = 0; i < count; ++i) dots |= tables[first_phase + i][source[i]];
        *output++ = static_cast<uint8_t>(carry | dots >> 8);
        carry = dots;
        source += count;
        left -= count;
    };
    const auto first_phase = static_cast<size_t>(start_phase);
    pack_group(first_phase, std::min(Phases - first_phase, left));
    // pack_group() counts `left` down.
    while (left >= Phases) pack_group(0, Phases);  // NOLINT(bugprone-infinite-loop)
    if (left > 0) pack_group(0, left);
    *output++ = static_cast<uint8_t>(carry);
    return output;
}

struct Packer {
    int32_t phases;
    int32_t planes;
    decltype(&PackPlane<1>) pack;
};

constexpr Packer PACKERS[] = {
    {1, 1, PackPlane<1>}, {1, 2, PackPlane<1>}, {1, 4, PackPlane<1>}, {2, 2, PackPlane<2>},    {2, 4, PackPlane<2>},
    {2, 8, PackPlane<2>}, {4, 4, PackPlane<4>}, {8, 8, PackPlane<8>}, {16, 16, PackPlane<16>},
};

const Packer* FindPacker(const PlaneLayout& layout) {
    for (const Packer& packer : PACKERS)
        if (packer.phases == layout.phases && packer.planes == layout.planes) return &packer;
    return nullptr;
}

}  // namespace

PlaneLayout::PlaneLayout(const BufferParams& params)
    : phases(params.pass_resolution != 0 ? params.page_resolution / params.pass_resolution : 0),
      planes(params.planes),
      bits(params.bits_per_dot) {
    Require(FindPacker(*this) != nullptr, ERR_PLANE_LAYOUT);
    RequireSoundResource(bits == 1 || bits == 2);
}

int32_t PlaneLayout::BitShift(int32_t plane, int32_t shift) const {
    return ((plane < shift % planes ? 1 : 0) + shift / planes) * (planes / phases) * bits;
}

PlanePacker::PlanePacker(const TaviEnvironment& environment, const PlaneLayout& layout)
    : m_Layout(layout),
      m_Pack(FindPacker(layout)->pack),
      m_Tables(environment, {layout.planes, layout.phases}, ERR_NO_MEMORY_SHIFT_TABLE) {}

void PlanePacker::SetShift(int32_t shift) {
    const auto [phases, planes, bits] = m_Layout;
    const int32_t dots_per_byte = 8 / bits;
    for (ByteTable& table : m_Tables.View()) std::ranges::fill(table, 0);

    for (int32_t column = 0; column < phases * dots_per_byte; ++column) {
        const int32_t plane = (column + shift) % planes;
        const int32_t output_dot = (column - column % planes) / phases;
        const int32_t from = 8 - (column % dots_per_byte + 1) * bits;
        const int32_t to = 16 - (output_dot + 1) * bits - m_Layout.BitShift(plane, shift);
        ByteTable& table = Table(plane, column / dots_per_byte);
        for (unsigned byte = 0; byte < std::size(table); ++byte)
            table[byte] |= static_cast<uint16_t>((byte >> from & ((1u << bits) - 1)) << to);
    }
}

}  // namespace kova::microweave
