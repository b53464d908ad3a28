/*
 * Turns a WeaveDesign into the little-endian bytes of a weave resource. One writer appends it all
 * in a single pass: header, head section, ink lists, then tables of the units, the patterns and
 * the units' commands. Sizes known only afterwards are reserved as zeros and patched in, so
 * nothing may be inserted before bytes already written. The minor version decides the width and
 * presence of fields. Counts often stand far ahead of their lists, so both places must change
 * together.
 */
#include "samples/weave_resource.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "base/util/byte_writer.h"

namespace kova::samples {
namespace {

constexpr size_t HEADER_SIZE = 9;

constexpr uint32_t MODE_THRESHOLD = 0x0040;
constexpr uint32_t MODE_TABLE = 0x0200;
constexpr uint32_t MODE_SPREAD = 0x4000;
constexpr uint32_t PATTERN_RELATIVE_LOWER_FEEDS = 1u << 6;
constexpr uint32_t PATTERN_FIXED_SWITCHING = 1u << 0 | 1u << 5;
constexpr uint32_t PATTERN_RANGED = 1u << 9;
constexpr uint32_t UNIT_CARRIED_PARTS = 1u << 10 | 1u << 11 | 1u << 17 | 1u << 19 | 1u << 21;

constexpr uint32_t Bit(bool is_set, int bit) {
    return is_set ? 1u << bit : 0;
}

class WeaveWriter {
public:
    explicit WeaveWriter(const WeaveDesign& design) : m_Design(design) {}

    // Runs once on a new writer, since the size goes to fixed offsets that are the header's only
    // if m_Out starts empty.
    std::vector<uint8_t> Write() {
        m_Out.U16(1).U16(m_Design.minor_version).Zeros(5).U8(0xAB).U8(0xB0).U8(0xA0).Zeros(4);
        HeadSection();
        m_Out.U16(std::ssize(m_Design.input_inks));
        Bytes(m_Design.input_inks).Bytes(m_Design.output_inks);

        const auto unit_key = [&](const UnitDesign& unit) {
            Since(2) ? m_Out.U32(unit.number) : m_Out.U8(unit.number);
        };
        m_Out.U32(0);
        Table(m_Design.units, unit_key, &WeaveWriter::UnitEntry);
        Table(
            m_Design.patterns, [&](const PatternDesign& pattern) { PatternKey(pattern.key); }, &WeaveWriter::Pattern);
        Table(m_Design.units, unit_key, &WeaveWriter::CommandEntry);

        const size_t size = m_Out.Size() - HEADER_SIZE;
        // The size counts from 0xAB on, and its bytes are stored out of order: 0x01020304 puts 02,
        // 04, 01 and 03 into bytes 5 to 8.
        m_Out.Patch<uint8_t>(7, size >> 24).Patch<uint8_t>(5, size >> 16).Patch<uint8_t>(8, size >> 8);
        return m_Out.Patch<uint8_t>(6, size).Release();
    }

private:
    bool Since(int minor_version) const { return m_Design.minor_version >= minor_version; }

    // Field picks what to write of an item: itself, a member or a function's result. The cast
    // keeps the low bits that fit T, so -1 becomes 0xFFFF in a word and 256 becomes 0 in a byte.
    template <typename T, typename Items, typename Field = std::identity>
    WeaveWriter& Each(const Items& items, Field field = {}) {
        for (const auto& item : items) m_Out.Write(static_cast<T>(std::invoke(field, item)));
        return *this;
    }

    WeaveWriter& Bytes(const Numbers& values) { return Each<uint8_t>(values); }
    WeaveWriter& Words(const Numbers& values) { return Each<uint16_t>(values); }
    WeaveWriter& Longs(const Numbers& values) { return Each<uint32_t>(values); }
    WeaveWriter& Count(const Numbers& values) { return Words({std::ssize(values)}); }

    // Lays out the count, all keys, all 32-bit sizes and then the entries. Each size is filled in
    // once its entry is written and covers that entry alone, so entries of 10 and 20 bytes give 10
    // and 20.
    template <typename Entry, typename WriteKey>
    void Table(const std::vector<Entry>& entries, WriteKey write_key, void (WeaveWriter::*write_entry)(const Entry&)) {
        m_Out.U16(std::ssize(entries));
        std::ranges::for_each(entries, write_key);
        size_t size_field = m_Out.Size();
        m_Out.Zeros(entries.size() * sizeof(uint32_t));
        for (const Entry& entry : entries) {
            const size_t start = m_Out.Size();
            (this->*write_entry)(entry);
            m_Out.Patch(size_field, static_cast<uint32_t>(m_Out.Size() - start));
            size_field += sizeof(uint32_t);
        }
    }

    // From version 2 on a key has 64 bits. The upper half repeats the sign, so that the -1 of an
    // empty slot does not turn into 4294967295.
    void PatternKey(int64_t key) {
        m_Out.U32(key);
        if (Since(2)) m_Out.U32(key < 0 ? -1 : 0);
    }

    void HeadSection() {
        const WeaveDesign& head = m_Design;
        const MaskDesign& masks = head.masks;
        // In the order of their counts, each with its flag bit.
        const std::pair<int, size_t> lists[] = {
            {0, masks.patterns.size()},
            {1, masks.period_pattern_1bit.size()},
            {2, masks.period_pattern_2bit.size()},
            {3, masks.rotations_1bit.size()},
            {4, masks.rotations_2bit.size()},
            {8, masks.grids.size()},
            {9, masks.plane_records.size()},
            {5, masks.row_rotations.size()},
            {6, masks.phases.size()},
        };
        uint32_t flags = Bit(head.with_carried_parts, 10);
        for (const auto& [bit, count] : lists) flags |= Bit(count > 0, bit);

        m_Out.U16(head.units_per_inch).U32(head.lower_reach);
        Count(head.nozzle_counts).Count(head.row_distances).Words({head.top_off_area, head.bottom_off_area});
        // Times 3 turns bit 3 into bits 3 and 4, as 8 x 3 = 24; with both lists filled the word is
        // 56.
        if (Since(3)) m_Out.U16(Bit(!head.ink_offsets.empty(), 3) * 3 | Bit(!head.ink_heads.empty(), 5));
        m_Out.U16(flags).Zeros(3 * sizeof(uint32_t));
        Words(head.nozzle_counts).Words(head.overlaps).Words(head.row_distances);
        if (Since(3) && !head.ink_offsets.empty()) Words({1}).Words(head.ink_offsets);
        if (Since(3)) Words(head.ink_heads);

        // An empty list gets neither flag bit nor count. MaskLists() must keep this same order, in
        // which bits 8 and 9 come before 5 and 6.
        for (const auto& [bit, count] : lists)
            if (count > 0) m_Out.U16(static_cast<int64_t>(count));
        MaskLists(masks);
        if (head.with_carried_parts) Kind2Block();
    }

    void MaskLists(const MaskDesign& masks) {
        Longs(masks.patterns).Longs(masks.period_pattern_1bit).Longs(masks.period_pattern_2bit);
        Bytes(masks.rotations_1bit).Bytes(masks.rotations_2bit);
        for (const MaskDesign::Rows& grid : masks.grids) Bytes({grid.width, grid.height}).Bytes(grid.bytes);
        // A record's height takes two bytes, a grid's one. Before version 4 a record's phases are
        // left out.
        for (const MaskDesign::Rows& record : masks.plane_records) {
            if (Since(4)) m_Out.U32(Bit(true, 2));
            Bytes({record.width}).Words({record.height}).Bytes(record.bytes);
            if (Since(4)) Bytes({std::ssize(record.phases)}).Longs(record.phases);
        }
        Bytes(masks.row_rotations).Bytes(masks.phases);
    }

    // Two entries, the second without matrices, and two rows of three bytes.
    void Kind2Block() {
        if (Since(4)) m_Out.U32(1);
        Bytes({2}).Words({2, 1}).Bytes({1}).Words({11, 12}).Words({1, 1}).Bytes({2}).Words({21, 22});
        Words({4, 4}).Bytes({0});
        Bytes({3}).Words({2});
        if (Since(4)) m_Out.U8(1);
        Bytes({1, 2, 3, 4, 5, 6});
    }

    // Bits in unit.flags are added to the derived ones and never cleared, so a design can announce
    // a part that it lacks but cannot hide one that it has.
    uint32_t UnitFlags(const UnitDesign& unit) const {
        return unit.flags | Bit(unit.edge_direction.has_value(), 5) | Bit(!unit.grouping.lists.empty(), 6) |
               Bit(unit.map_value_count > 0, 7) | Bit(!unit.feed_steps.lists.empty(), 8) |
               Bit(!unit.expanded_rows.lists.empty(), 9) | Bit(!unit.head_cycle.lists.empty(), 13) |
               Bit(!unit.row_grid.lists.empty(), 16) | Bit(!unit.head_groups.empty(), 18) |
               (m_Design.with_carried_parts ? UNIT_CARRIED_PARTS : 0);
    }

    // Writes field by field, not paper by paper: for two papers, both top margins precede both
    // bottom margins. The map yields papers by ascending source, the order of the bits in
    // paper_mask.
    template <typename T = uint32_t>
    void PerPaper(const UnitDesign& unit, std::initializer_list<int PaperDesign::*> fields) {
        for (const auto field : fields) Each<T>(unit.papers, [&](const auto& paper) { return paper.second.*field; });
    }

    void UnitEntry(const UnitDesign& unit) {
        uint32_t paper_mask = 0;
        for (const auto& [source, paper] : unit.papers) paper_mask |= Bit(true, source);
        // The first paper speaks for all, so there must be one, and the others need as many keys.
        // Three slots give the mask (1 << 3) - 1 = 7.
        const size_t slots = unit.papers.begin()->second.pattern_keys.size();

        Words({unit.page_resolution, unit.vertical_resolution, unit.bits_per_dot, unit.body_period, unit.planes});
        Longs({unit.options}).Words({std::ssize(unit.modes)}).Count(unit.row_phases).Count(unit.row_offsets);
        Words({paper_mask, (1 << slots) - 1, unit.map_value_count});
        for (const ModeDesign& mode : unit.modes) Mode(mode);
        Bytes(unit.row_phases);
        // One slot adds nothing here, two or three add two zeros, and four or more add three.
        if (slots > 3) Longs({0});
        if (slots > 1) Longs({0, 0});

        using Paper = PaperDesign;
        PerPaper(unit, {&Paper::start_position});
        PerPaper<uint8_t>(unit, {&Paper::start_mode});
        PerPaper(unit, {&Paper::top_margin, &Paper::bottom_margin, &Paper::minimum_length, &Paper::start_value});
        Longs(Numbers(unit.papers.size(), UnitFlags(unit)));
        Bytes(unit.mode_ink_map).Words(unit.row_offsets);
        OptionalRecords(unit);
        OptionalTables(unit);
        Words(unit.mode_table);
        PerPaper(unit, {&Paper::lower_correction, &Paper::lower_mode, &Paper::lower_limit_offset});
        Bytes(Numbers(m_Design.nozzle_counts.size(), 1));
        for (const auto& [source, paper] : unit.papers)
            for (const int64_t key : paper.pattern_keys) PatternKey(key);
    }

    // Unlike the unit's optional parts, these follow mode.flags and not the lists. With the flag
    // set, a threshold or table list that is too short makes at() throw std::out_of_range.
    void Mode(const ModeDesign& mode) {
        Words({mode.flags, mode.mask_count}).Words(mode.values);
        if (mode.flags & MODE_THRESHOLD)
            Words({mode.threshold.at(0)}).Bytes({mode.threshold.at(1), mode.threshold.at(2)});
        if (mode.flags & MODE_SPREAD) Words({0}).Words(mode.spread);
        if (!(mode.flags & MODE_TABLE)) return;
        Words({mode.table.at(0)});
        Since(7) ? m_Out.U16(mode.table.at(1)) : m_Out.U8(mode.table.at(1));
    }

    // The parts do not come in the order of their flag bits. A count is taken from a record's
    // first list and serves its later ones too, so they need the same length; at() throws if one
    // is missing.
    void OptionalRecords(const UnitDesign& unit) {
        if (m_Design.with_carried_parts) Bytes({1, 2, 3, 4, 5, 6, 7, 8});
        if (const auto& [resolution, lists] = unit.head_cycle; !lists.empty())
            Words({resolution}).Count(lists[0]).Words(lists[0]).Words(lists.at(1));
        if (m_Design.with_carried_parts) Longs({1, 2, 3}).Words({0, 2}).Bytes({4, 5});
        if (const auto& [sub_columns, lists] = unit.expanded_rows; !lists.empty())
            Bytes({unit.sub_column_kind}).Words({sub_columns}).Bytes(lists[0]);
        if (const auto& [resolution, lists] = unit.feed_steps; !lists.empty())
            Words({resolution}).Count(lists[0]).Words(lists[0]);
        if (const auto& [inks_per_row, lists] = unit.grouping; !lists.empty())
            Words({inks_per_row}).Count(lists[0]).Bytes(lists[0]).Bytes(lists.at(1)).Words(lists.at(2));
    }

    void OptionalTables(const UnitDesign& unit) {
        if (const auto& [columns, lists] = unit.row_grid; !lists.empty()) {
            // A third list turns the ink codes on. Versions 3 and 4 write only a 1 for it; from
            // version 5 on, a second 1 and the codes follow.
            const bool has_inks = lists.size() > 2;
            Words({columns}).Words(lists[0]).Words(lists.at(1));
            if (Since(3)) m_Out.U8(has_inks);
            if (Since(5)) Bytes({has_inks}).Bytes(has_inks ? lists[2] : Numbers{});
        }
        if (m_Design.with_carried_parts) Words({7, 2, 8, 9});
        if (!unit.head_groups.empty()) m_Out.U16(std::ssize(unit.head_groups));
        for (const Numbers& heads : unit.head_groups) Count(heads).Words(heads);
        if (m_Design.with_carried_parts) {
            m_Out.Zeros(Since(4) ? 1 : 2);
            // The only place that writes head_phases, which therefore has no effect without the
            // carried parts.
            Count(unit.head_phases).Bytes(unit.head_phases);
            Longs({1}).Bytes({2, 1, 2, 3, 4});
        }
        if (unit.edge_direction) m_Out.U8(*unit.edge_direction);
    }

    void Pattern(const PatternDesign& pattern) {
        // One zero for each entry of nozzle_counts, or none without the carried parts. The count
        // is written either way, the values only after the rules.
        const Numbers head_order(m_Design.with_carried_parts ? m_Design.nozzle_counts.size() : 0);
        m_Out.U16(pattern.pitch);
        Since(6) ? m_Out.U32(pattern.lead_in) : m_Out.U16(pattern.lead_in);
        Longs({std::ssize(pattern.rules)}).Count(head_order);
        Since(7) ? m_Out.U32(pattern.flags) : m_Out.U16(pattern.flags);
        m_Out.U16(pattern.options).U32(std::ssize(pattern.marks));
        Each<uint16_t>(pattern.marks, &PatternDesign::Mark::rule_code);
        Each<uint32_t>(pattern.marks, &PatternDesign::Mark::pass);
        Words({std::ssize(pattern.lower_steps), std::ssize(pattern.switching_steps),
               std::ssize(pattern.transition_steps)});

        for (const RuleDesign& rule : pattern.rules) Rule(rule, pattern.flags & PATTERN_RANGED);
        if (pattern.flags & PATTERN_RELATIVE_LOWER_FEEDS) {
            // The base goes out twice only if both bits are set: flags 0x61 write two words, 0x41
            // one.
            const bool twice = (pattern.flags & PATTERN_FIXED_SWITCHING) == PATTERN_FIXED_SWITCHING;
            Words(Numbers(twice ? 2 : 1, pattern.lower_feed_base));
        }
        Words(head_order);
        Joints(pattern);
    }

    // Writes one field of all joints at a time, with the list lengths already given by Pattern().
    // Transition steps leave out follows_page_end, and only lower steps can have a joint_rule.
    void Joints(const PatternDesign& pattern) {
        using Joint = PatternDesign::Joint;
        const auto fields = {&Joint::length, &Joint::follows_page_end, &Joint::offset, &Joint::phase};
        for (const auto field : fields) Each<uint16_t>(pattern.lower_steps, field);
        if (pattern.flags & PATTERN_RANGED) Each<uint16_t>(pattern.lower_steps, &Joint::joint_rule);
        for (const auto field : fields) Each<uint16_t>(pattern.switching_steps, field);
        for (const auto field : {&Joint::length, &Joint::offset, &Joint::phase})
            Each<uint16_t>(pattern.transition_steps, field);
    }

    void Rule(const RuleDesign& rule, bool ranged) {
        using Step = RuleDesign::Step;
        // One step with a map value brings in the column for all steps; the others then carry -1
        // as 0xFFFF.
        const bool has_map = std::ranges::any_of(rule.steps, [](const Step& step) { return step.map_value != -1; });
        // Before version 7 each group of 200 codes shrinks to 20: 1403 is 7 groups and 3 over, so
        // 7 x 20 + 3 = 143. Codes stay distinct only with remainders below 20, as 220 and 400 both
        // give 40.
        m_Out.U16(Since(7) ? rule.code : rule.code / 200 * 20 + rule.code % 200);
        Longs({rule.first_raster, rule.last_raster});
        Words({std::ssize(rule.steps)}).Count(rule.t_labels).Count(rule.u_labels).Words({has_map});
        Each<uint16_t>(rule.steps, &Step::feed);
        for (const Step& step : rule.steps) Words({step.first_nozzle, step.end_nozzle});
        Words(rule.t_labels).Words(rule.u_labels);
        if (has_map) Each<uint16_t>(rule.steps, &Step::map_value);
        if (ranged) m_Out.U8(rule.start.mode).U32(rule.start.value).U8(rule.end.mode).U32(rule.end.value);
    }

    // A remap sets bit 0 of the options whatever the design holds there, and the count of
    // remap_inputs serves remap_outputs too. The extra bytes follow their count only after the
    // resolutions and options.
    void CommandEntry(const UnitDesign& unit) {
        const CommandDesign& commands = unit.commands;
        const bool remaps = !commands.remap_inputs.empty();
        PerPaper(unit, {&PaperDesign::ring_size});
        m_Out.U8(commands.dot_size);
        Since(2) ? m_Out.U32(commands.print_method) : m_Out.U8(commands.print_method);
        Bytes({commands.compression}).Count(commands.extra_bytes);
        Words({commands.resolution_base, commands.horizontal_resolution, commands.nozzle_resolution});
        Words({commands.pass_resolution, commands.options | Bit(remaps, 0)}).Bytes(commands.extra_bytes);
        if (remaps) Count(commands.remap_inputs).Bytes(commands.remap_inputs).Bytes(commands.remap_outputs);
    }

    // A reference, so the design must outlive the writer.
    const WeaveDesign& m_Design;
    ByteWriter m_Out{ByteOrder::Little};
};

}  // namespace

// Searches only the first pattern, which must exist. The reference points into its rules and goes
// stale if that vector reallocates.
RuleDesign& WeaveDesign::Rule(int code) {
    const auto found = std::ranges::find(Pattern().rules, code, &RuleDesign::code);
    if (found == Pattern().rules.end()) throw std::out_of_range("the pattern has no such rule");
    return *found;
}

std::vector<uint8_t> BuildWeaveResource(const WeaveDesign& design) {
    return WeaveWriter(design).Write();
}

}  // namespace kova::samples
