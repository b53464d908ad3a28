// The host's colour options, worked into small tables of every kind. The input is a byte for the clear option, the
// adjustments as signed bytes, the duty factor, and then a direct-ink record.

#include <cstring>

#include "base/util/byte_reader.h"
#include "fuzz/fuzz_target.h"
#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/lut/cpr_lut.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"
#include "halftone/pipeline/colour/lut/duty_factor.h"
#include "halftone/resources/colour_set.h"
#include "samples/halftone/colour_set_builder.h"
#include "samples/halftone/halftone_resources.h"

namespace kova::fuzz {
namespace {

using namespace halftone;
using namespace samples;

// ColourSetOf puts these three uneven levels in place of the parsed set's own value list, whatever
// the kind.
constexpr int32_t DENSE_LEVELS[] = {0, 99, 255};

Resource SmallColourSet(const samples::InkTable<uint8_t>& grid) {
    ColourSetBuilder builder;
    builder.Grid(grid).GrayAxis(samples::GrayAxisTable(SampleInks::Six)).GrayInks(GrayInkTable(SampleInks::Six));
    return builder.InkLimit().Tint().DoubleGamma(200, 90).Gamma().Build();
}

// Gray has no resource of its own: any kind but Cmyk gets the RGB set, which carries the gray axis
// and gray inks as well. The resources are static, so they are built once and outlive each set
// parsed from them.
ColourSet ColourSetOf(LutKind kind) {
    static const Resource rgb = SmallColourSet(RgbSeparationTable(SampleInks::Six, 3));
    static const Resource cmyk = SmallColourSet(CmykSeparationTable(SampleInks::Six, 2));
    ColourSet set = ParseColourSet(kind == LutKind::Cmyk ? cmyk : rgb, CPR_BUILD).value();
    set.value_list = DENSE_LEVELS;
    return set;
}

// Takes 22 bytes: 8 for the colour adjustments, 12 for the gray ones and 2 for the duty factor.
// Braced initialisers are evaluated from left to right, so the members' order is the input's
// layout, and Seeds() has to follow it.
NqmCprOption ReadOption(ByteReader& in) {
    NqmCprOption option{
        .color_adj = {in.S16(), in.S8(), in.S8(), in.S8(), in.S8(), in.S8(), in.S8()},
        .abwp_adj = {in.S8(), in.S8(), in.S32(), in.S8(), in.S8(), in.S8(), in.S8(), in.S8(), in.S8()},
    };
    option.multi_duty.fill(-1);
    std::memcpy(option.multi_duty.data(), DUTY_FACTOR_HEADER.data(), DUTY_FACTOR_HEADER.size());
    // The index counts 32-bit words while the header's size is in bytes, so the factor lands right
    // behind the header. The slots after it stay at -1.
    option.multi_duty[DUTY_FACTOR_HEADER.size() / sizeof(int32_t)] = in.S16();
    return option;
}

}  // namespace

std::vector<Input> Seeds() {
    ByteWriter seed(ByteOrder::Little);
    seed.U8(0);
    seed.U16(180).U8(20).U8(20).U8(10).Zeros(3);
    seed.U8(30).U8(10).U32(200).U8(5).U8(5).U8(5).U8(5).U8(0).U8(1);
    seed.U16(1500);
    seed.U8(6).U8(0).U16(2).Zeros(12);
    return {seed.Release()};
}

void Run(std::span<const uint8_t> input) {
    ByteReader in(input, ByteOrder::Little);
    const int32_t clear_option = in.S8();
    const NqmCprOption option = ReadOption(in);
    const InkSetList ink_set = CreateInkSetList(SAMPLE_INK_SET_SIX, 2).value();
    MemoryPool pool;

    // The record has no length of its own; it is whatever remains, so this must come after
    // ReadOption. A table that cannot be built is no failure.
    BuildDirectInkTable(in.Take(in.Remaining()), clear_option, ink_set, pool);

    for (const LutKind kind : {LutKind::Rgb, LutKind::Cmyk}) {
        for (const int32_t depth : {1, 2}) {
            const CprLutParameters parameters{kind, depth, true, clear_option, option.multi_duty};
            CprBuildGridLut(ColourSetOf(kind), parameters, {.output_type = SAMPLE_INK_SET_SIX}, option, ink_set, pool);
        }
    }
    // A null table is a permitted answer. Entries are 32 bits wide, but their values must fit in
    // 16.
    if (const CprGrayLut* gray = CprBuildGrayLut(ColourSetOf(LutKind::Gray), {}, option, ink_set, pool)) {
        for (const uint32_t value : gray->table) Expect(value <= 0xFFFF);
    }
}

}  // namespace kova::fuzz
