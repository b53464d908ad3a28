/*
 * Describes the fields of each kind of tag in constant layouts and picks one by signature and
 * version when a tag is built. ColourSetRecord calls the count functions here while it reads or
 * resizes a tag. They find the counts by field index, and several kinds share them because their
 * layouts put the same counts at the same indexes.
 */
#include "cmm/colourset/colour_set_tag.h"

#include <algorithm>
#include <array>

namespace kova::cmm {
namespace {

using namespace lut_field;

constexpr int32_t COUNTED_INKD_VERSION = 5100;

// More than any data holds, and small enough to be multiplied by a 16-bit count.
constexpr uint64_t OVERSIZE = uint64_t{1} << 40;

// The cap is applied at each step, so a long chain of factors cannot overflow: 2^40 times a factor
// below 2^16 stays under 2^56.
uint64_t Times(uint64_t count, uint32_t factor) {
    return std::min(count * factor, OVERSIZE);
}

uint64_t CountInputs(const ColourSetRecord& tag) {
    return tag.Get(INPUT_COUNT);
}

uint64_t CountOutputs(const ColourSetRecord& tag) {
    return tag.Get(OUTPUT_COUNT);
}

uint64_t CountGridCoordinates(const ColourSetRecord& tag) {
    uint64_t count = 0;
    for (size_t input = 0; input < CountInputs(tag); ++input) count += tag.Get(GRID_POINTS, input);
    return count;
}

// One value for each output at each node: 3 inputs of 17 points and 4 outputs give 4 * 17 * 17 *
// 17 = 19652. Without inputs the empty product would leave the output count, hence the test for 0.
uint64_t CountNodeValues(const ColourSetRecord& tag) {
    uint64_t count = CountInputs(tag) > 0 ? CountOutputs(tag) : 0;
    for (size_t input = 0; input < CountInputs(tag); ++input) count = Times(count, tag.Get(GRID_POINTS, input));
    return count;
}

uint64_t CountRowLevels(const ColourSetRecord& tag) {
    return CountInputs(tag) * tag.Get(row_field::ROW_COUNT);
}

// One row count serves all inputs: 3 inputs, 2 rows and 4 outputs give 4 * 2 * 2 * 2 = 32 values,
// while CountRowLevels() gives 3 * 2 = 6.
uint64_t CountRowValues(const ColourSetRecord& tag) {
    uint64_t count = CountInputs(tag) > 0 ? CountOutputs(tag) : 0;
    for (size_t input = 0; input < CountInputs(tag); ++input) count = Times(count, tag.Get(row_field::ROW_COUNT));
    return count;
}

constexpr size_t CTCN_COLUMNS_FIELD = 3;

uint64_t CountCtcnTable(const ColourSetRecord& tag) {
    return CountInputs(tag) * tag.Get(CTCN_COLUMNS_FIELD);
}

// Two more than the columns for each input: 4 inputs and 3 columns make 20 elements here and 12 in
// CountCtcnTable().
uint64_t CountCtcnRows(const ColourSetRecord& tag) {
    return CountInputs(tag) * (tag.Get(CTCN_COLUMNS_FIELD) + 2);
}

constexpr FieldDescriptor Bytes(uint32_t count) {
    return {1, count};
}

constexpr FieldDescriptor Words(uint32_t count) {
    return {2, count};
}

constexpr FieldDescriptor Counted(uint32_t width, CountFunction function) {
    return {width, 0, function};
}

constexpr FieldDescriptor BYTE = Bytes(1);
constexpr FieldDescriptor LONG = {4, 1};

// The signature, then the given fields.
template <typename... Fields>
constexpr std::array<FieldDescriptor, 1 + sizeof...(Fields)> Tag(Fields... fields) {
    return {LONG, fields...};
}

template <uint32_t Width>
constexpr auto GRID_TABLE = Tag(BYTE, BYTE, BYTE, Counted(1, CountInputs), Counted(1, CountOutputs),
                                Counted(Width, CountGridCoordinates), Counted(Width, CountNodeValues));

template <uint32_t Width>
constexpr auto ROW_TABLE = Tag(BYTE, BYTE, BYTE, BYTE, Counted(Width, CountRowLevels), Counted(Width, CountRowValues));

// Fields 1, 2 and 4 have to stay the input count, the output count and the grid points, since the
// count functions read them by those indexes.
template <uint32_t PointsWidth>
constexpr auto GRAY_TABLE = Tag(BYTE, BYTE, BYTE, Counted(PointsWidth, CountInputs), Words(1), BYTE, BYTE, Bytes(2),
                                Counted(1, CountOutputs), Counted(1, CountGridCoordinates),
                                Counted(2, CountNodeValues));

// The number of entries is fixed, so the two bytes before them have no effect on the length.
template <uint32_t Width, uint32_t Entries>
constexpr auto CURVE = Tag(BYTE, BYTE, FieldDescriptor{Width, Entries});

template <uint32_t Width, uint32_t Count>
constexpr auto FIXED = Tag(FieldDescriptor{Width, Count});

constexpr auto CTCN = Tag(BYTE, BYTE, BYTE, BYTE, Counted(1, CountInputs), Words(6), Counted(2, CountCtcnTable),
                          Counted(2, CountCtcnRows));

// The entry count stands where other tags have their output count.
constexpr auto INKD = Tag(BYTE, BYTE, Counted(1, CountOutputs), Counted(2, CountOutputs));

constexpr auto UNKNOWN = Tag();

struct TagKind {
    ColourSetSignature signature;
    std::span<const FieldDescriptor> layout;
    bool starts_with_one_channel = false;  // a new tag has one input and one output
};

// Records keep a span of their layout, so the layouts named here have to be constants with static
// storage.
constexpr TagKind TAG_KINDS[] = {
    {SignatureOf("clut"), GRID_TABLE<1>},
    {SignatureOf("cgry"), GRID_TABLE<1>},
    {SignatureOf("wlut"), GRID_TABLE<2>},
    {SignatureOf("wgry"), GRID_TABLE<2>},
    {SignatureOf("mlut"), ROW_TABLE<1>, true},
    {SignatureOf("wmlt"), ROW_TABLE<2>, true},
    {SignatureOf("gmcn"), CURVE<1, 256>, true},
    {SignatureOf("wgcn"), CURVE<2, 65536>, true},
    {SignatureOf("egry"), GRAY_TABLE<1>},
    {SignatureOf("abwp"), GRAY_TABLE<2>},
    {SignatureOf("ctcn"), CTCN},
    {SignatureOf("inkd"), INKD},
    {SignatureOf("hucn"), FIXED<1, 3>},
    {SignatureOf("cspc"), FIXED<2, 9>},
    {SignatureOf("csin"), FIXED<2, 9>},
    {SignatureOf("reso"), FIXED<2, 2>},
    {SignatureOf("rstp"), FIXED<1, 1>},
    {SignatureOf("modl"), FIXED<4, 1>},
    {SignatureOf("chcn"), FIXED<1, 1>},
    {SignatureOf("dncn"), FIXED<1, 7>},
    {SignatureOf("mdia"), FIXED<2, 1>},
    {SignatureOf("gama"), FIXED<2, 1>},
    {SignatureOf("encd"), FIXED<1, 8>},
    {SignatureOf("cdbg"), FIXED<2, 2>},
    {SignatureOf("mdbg"), FIXED<2, 2>},
};

TagKind KindOf(ColourSetSignature signature, int32_t version) {
    // This has to come before the search, which would find the counted layout: version 5000 gets
    // 19 words of 2 bytes, version 5100 the counted form.
    if (signature == SignatureOf("inkd") && version < COUNTED_INKD_VERSION) return {signature, FIXED<2, 19>};
    const TagKind* kind = std::ranges::find(TAG_KINDS, signature, &TagKind::signature);
    return kind != std::end(TAG_KINDS) ? *kind : TagKind{signature, UNKNOWN};
}

}  // namespace

ColourSetTag::ColourSetTag(ColourSetSignature signature, int32_t version)
    : ColourSetRecord(KindOf(signature, version).layout) {
    Set(SIGNATURE, 0, signature);
    // The base has already sized the fields from zero counts. These two need no resize after them:
    // a curve has a fixed length, and a row table with 0 rows has no levels or values.
    if (KindOf(signature, version).starts_with_one_channel) {
        Set(INPUT_COUNT, 0, 1);
        Set(OUTPUT_COUNT, 0, 1);
    }
}

}  // namespace kova::cmm
