// The packed-table wrapper, the decoder and the search for a colour LUT; and the packer, on the same bytes.

#include <algorithm>

#include "cmm/codec/packed_table.h"
#include "fuzz/fuzz_target.h"
#include "samples/halftone/colour_set_builder.h"
#include "tests/support/colour_set_bytes.h"

namespace kova::fuzz {

std::vector<Input> Seeds() {
    const auto two_inks = [](const test::Numbers& node) { return test::Numbers{node[0], node[3]}; };
    const samples::Resource colour_set =
        samples::ColourSetBuilder().Grid(samples::CmykSeparationTable(samples::SampleInks::Four, 3)).Rstp().Build();
    std::vector<Input> seeds = {test::CmykColourSet({0, 128, 255}, {1, 2}, two_inks), test::Tag("text", {}, 1500),
                                colour_set};
    // Loops over a copy, because emplace_back may move the elements of `seeds` while `plain` still
    // refers to one. Each sound table is thus followed later by its packed form, six seeds in all.
    for (const Input& plain : std::vector(seeds)) Expect(cmm::PackTable(plain, seeds.emplace_back()) == 0);
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    Input table;
    // The result is ignored, since most inputs are not sound packed tables.
    cmm::UnpackTable(input, table);

    Input packed;
    if (codec::ReadTableWrapper(input).kind != codec::WrapperKind::None || cmm::PackTable(input, packed) != 0) return;
    // `table` may still hold output from the first call, so unpacking has to replace it, not
    // append to it.
    Expect(cmm::UnpackTable(packed, table) == 0 && std::ranges::equal(table, input));
}

}  // namespace kova::fuzz
