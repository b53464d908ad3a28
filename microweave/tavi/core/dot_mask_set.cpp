/*
 * Chooses which dots a nozzle prints when others print the same raster, and applies that choice to
 * the line. ChooseMask() handles sharing between passes and ChooseOverlapMask() sharing with a
 * neighbouring head; both look up the mode in the MaskSlotTable and end in Fixed(), one repeated
 * byte, or Generated(), one of the masks made for the mode. An empty DotMask means no masking and
 * must not reach ApplyMask(). The fixed masks start as zeros, which would drop every dot, so
 * RotateFixedMask() has to run before they are used.
 */
#include "microweave/tavi/core/dot_mask_set.h"

#include <algorithm>
#include <bit>

namespace kova::microweave {
namespace {

constexpr size_t PHASE_STEP_BYTES = 4;

}  // namespace

// Works in runs that end where the mask does: 100 bytes under a 64-byte mask with phase 60 are
// done as 4, 64 and 32 bytes. With an empty mask each run would have no bytes and the loop would
// not end.
void ApplyMask(std::span<const uint8_t> source, const DotMask& mask, uint8_t* destination) {
    for (size_t phase = mask.phase; !source.empty(); phase = 0) {
        const size_t count = std::min(source.size(), mask.bytes.size() - phase);
        const uint8_t* const dots = source.data();
        const uint8_t* const keep = mask.bytes.data() + phase;
        for (size_t i = 0; i < count; ++i) destination[i] = dots[i] & keep[i];
        source = source.subspan(count);
        destination += count;
    }
}

DotMaskSet::DotMaskSet(const MicroweaveResource& resource) : m_Resource(resource), m_Slots(resource) {
    const EngineVector<ModeRecord>& modes = resource.params.modes;
    const auto fixed = std::ranges::find_if(modes, [](const ModeRecord& mode) { return mode.flags & MODE_FIXED; });
    // Without a fixed mode, or with one that has no masks, m_FixedByte stays unset and Fixed()
    // gives no mask.
    if (fixed == modes.end() || fixed->mask_count == 0) return;
    Require(fixed->mask_count == 1, ERR_FIXED_MASK_MODE);
    RequireSoundResource(!fixed->values.empty());
    m_FixedByte = static_cast<uint8_t>(fixed->values.front());
}

void DotMaskSet::RotateFixedMask(const PlaneLayout& layout, int32_t shift) {
    for (int32_t plane = 0; m_FixedByte && plane < layout.planes; ++plane) {
        // The rotation follows the plane's own bit shift, so the mask keeps its place relative to
        // the dots when the page is shifted within its bytes.
        const uint8_t byte = std::rotr(*m_FixedByte, layout.BitShift(plane, shift));
        m_FixedMasks[static_cast<size_t>(plane)].fill(byte);
        m_InvertedFixedMasks[static_cast<size_t>(plane)].fill(static_cast<uint8_t>(~byte));
    }
}

DotMask DotMaskSet::Fixed(const HeadWindow& window, bool inverse) const {
    if (!m_FixedByte) return {};
    return {(inverse ? m_InvertedFixedMasks : m_FixedMasks)[static_cast<size_t>(window.labels.t - 1)]};
}

// Keeps the masks of different rows, and of different passes, from lining up.
size_t DotMaskSet::PhaseOffset(const Block& block, int16_t head, int64_t pass) const {
    const WeaveJobParams& params = m_Resource.params;
    const size_t rows = m_Resource.layout.row_codes.size();
    uint8_t row_phase = 0;
    if (!params.row_phases.empty()) {
        row_phase = params.row_phases[std::min(static_cast<size_t>(block.order), params.row_phases.size() - 1)];
    } else if (params.kind2 && params.kind2->addendum.size() >= rows) {
        // The addendum holds one group of row phases per head, and heads beyond the last group
        // reuse it. With 12 entries and 4 rows, last_head is 2, so head 5 reads entries 8 to 11.
        const size_t last_head = params.kind2->addendum.size() / rows - 1;
        row_phase =
            params.kind2->addendum[std::min(static_cast<size_t>(head), last_head) * rows + block.column.head_row];
    }
    const auto phases = PhaseList(params.mask_sources);
    // FloorMod keeps the index within the list for negative sums too.
    return PHASE_STEP_BYTES * phases[static_cast<size_t>(FloorMod<int64_t>(pass + row_phase, std::ssize(phases)))];
}

DotMask DotMaskSet::Generated(const MaskRecord& record, const Block& block, size_t index, bool inverse, int16_t head,
                              int64_t pass) const {
    auto set = static_cast<size_t>(block.order);
    if (const auto& expanded = m_Resource.params.expanded_rows;
        expanded && expanded->kind == ExpandedRows::KIND_OWN_MASKS) {
        const auto sub_columns = static_cast<size_t>(expanded->sub_columns);
        // Neighbouring nozzles of the sub-columns share a mask number, and the set tells them
        // apart, counted backwards: with two sub-columns, sub-column 0 takes set order + 1 and
        // sub-column 1 takes set order.
        index /= sub_columns;
        set += sub_columns - 1 - block.sub_column;
    }
    // Pattern masks alone are made in several sets, one for each row rotation; orders past the end
    // take the last set.
    set = record.flags & MODE_PATTERN ? std::min(set, m_Resource.params.mask_sources.row_rotations.size() - 1) : 0;

    // Starting from the block's place in the line keeps the mask continuous across blocks.
    size_t phase = block.first_byte;
    if (record.flags & (MODE_PHASE_BY_PASS | MODE_PHASE_BY_COLUMN))
        phase += PhaseOffset(block, head, record.flags & MODE_PHASE_BY_PASS ? pass : 0);
    return {record.masks->Mask(set, index, inverse), phase % record.masks->length};
}

DotMask DotMaskSet::ChooseMask(const Block& block, size_t page_ink, const HeadWindow& window, int32_t nozzle) const {
    const PassNozzle& role = window.At(nozzle);
    if (role.kind == NozzleKind::Whole) return {};
    if (role.kind == NozzleKind::Pending) return Fixed(window, window.labels.t != window.labels.u);

    const MaskRecord record = m_Slots.Find(page_ink, role.map_value);
    const bool is_share = role.kind == NozzleKind::FirstShare || role.kind == NozzleKind::SecondShare;
    const bool inverse = role.kind == NozzleKind::Trailing || role.kind == NozzleKind::SecondShare;
    // A share does not use table masks; it falls through to the fixed mask below.
    if (record.flags & (is_share ? MODE_GENERATED & ~MODE_TABLE : MODE_GENERATED)) {
        auto index = static_cast<size_t>(role.raster_index);
        // A table longer than the overlap gives the trailing nozzles its last masks.
        const auto width = static_cast<size_t>(std::max(window.edge_width, 0));
        // With a period of 16 and an overlap of 10, trailing nozzles 0 to 9 take masks 6 to 15.
        if (record.flags & MODE_TABLE && role.kind == NozzleKind::Trailing && width > 0 && width < record.masks->period)
            index += record.masks->period - width;
        const int64_t pass = inverse ? window.pass->trailing_pass : window.pass->leading_pass;
        return Generated(record, block, index, inverse, role.head, pass);
    }
    if (is_share) return Fixed(window, inverse);
    // Here the pass's parity alone picks the mask or its inverse, whichever side the nozzle is on.
    if (record.flags & MODE_FIXED_BY_PARITY) return Fixed(window, window.pass->even);
    return record.flags & MODE_FIXED ? Fixed(window, inverse) : DotMask{};
}

DotMask DotMaskSet::ChooseOverlapMask(const Block& block, size_t page_ink, const HeadWindow& window,
                                      int32_t nozzle) const {
    // A nozzle shared with both neighbours counts as shared with the previous one, and so takes
    // the plain mask.
    const bool inverse = !window.with_previous.nozzles.Contains(nozzle);
    const SharedNozzles& shared = inverse ? window.with_next : window.with_previous;
    if (!shared.nozzles.Contains(nozzle)) return {};

    const MaskRecord record = m_Slots.Find(page_ink, shared.map_value);
    if (!record.masks) return record.flags & MODE_FIXED ? Fixed(window, inverse) : DotMask{};
    // Counting from the start of the shared range gives the first shared nozzle mask 0, whatever
    // its number on the head.
    const auto index = static_cast<size_t>(nozzle - shared.nozzles.first);
    return Generated(record, block, index, inverse, window.At(nozzle).head, window.pass->leading_pass);
}

}  // namespace kova::microweave
