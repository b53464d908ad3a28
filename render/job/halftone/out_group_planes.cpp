/*
 * Merges the dots of the conversions into the output planes of a band. StartPage lists the sources
 * of each plane, StartBand makes room and points the descriptor into it, Compose fills in lines
 * and Publish states which lines can be read. The source lists, the descriptor and the offsets in
 * Compose all run by layer, then group, then ink, so a change of order in one has to be made in
 * the others.
 */
#include "render/job/halftone/out_group_planes.h"

#include <new>

#include "base/util/arithmetic.h"
#include "base/util/memory.h"
#include "render/params/page_description.h"

namespace kova::render {

void OutGroupPlanes::StartPage(std::span<const OUTGROUP> groups, std::span<const CONV_INFO> conversions,
                               std::span<const int32_t> output_inks, size_t layers, int32_t line_bytes) {
    m_InkCount = static_cast<int32_t>(output_inks.size());
    m_LineBytes = line_bytes;
    m_Descriptor = {.layers = std::vector(layers, BandDescriptor{std::vector<GroupPlanes>(groups.size())})};

    m_PlaneSources.clear();
    // Groups are stored last to first: with three groups, entry 0 of the descriptor is group 2.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        for (const int32_t ink_code : output_inks) {
            // An ink that the group does not print still gets an entry, which keeps the plane
            // positions regular; its empty list makes Compose blank the plane.
            std::vector<Source>& sources = m_PlaneSources.emplace_back();
            if (!Contains(InksOf(*group), ink_code)) continue;
            for (const int32_t conversion : ConversionsOf(*group)) {
                const int ink = FindIdIndex(InksOf(conversions[conversion]), ink_code);
                if (ink >= 0) sources.push_back({static_cast<size_t>(conversion), static_cast<size_t>(ink)});
            }
        }
    }
}

void OutGroupPlanes::StartBand(int32_t lines) {
    // Withdraws the old lines before the block that they point into can be replaced.
    Publish({});
    const auto size = CheckedProduct({lines, m_LineBytes, std::ssize(m_PlaneSources), std::ssize(m_Descriptor.layers)});
    if (!size) throw std::bad_alloc();
    if (std::ssize(m_Bytes) < *size) {
        m_Bytes = std::vector<uint8_t>();  // first, so that the old and the new block never exist together
        m_Bytes.resize(*size);
    }

    // The planes are packed by this band's line count, so the pointers are set again even when the
    // block is reused. With 100 lines of 50 bytes and 4 inks, a plane takes 5000 bytes and a group
    // 20000.
    m_PlaneBytes = static_cast<size_t>(lines) * m_LineBytes;
    const uint8_t* data = m_Bytes.data();
    for (BandDescriptor& layer : m_Descriptor.layers) {
        for (GroupPlanes& group : layer.groups) {
            group = {data, m_InkCount, m_LineBytes, static_cast<int32_t>(m_PlaneBytes)};
            data += m_InkCount * m_PlaneBytes;
        }
    }
}

void OutGroupPlanes::Compose(std::span<const LinePairBuffer> conversions, int32_t line, int32_t count) {
    // Writes stay within `count` lines from `line` in each plane, so threads with separate line
    // ranges never touch the same bytes.
    const size_t size = static_cast<size_t>(count) * m_LineBytes;
    size_t offset = static_cast<size_t>(line) * m_LineBytes;
    for (size_t layer = 0; layer < m_Descriptor.layers.size(); ++layer) {
        for (const std::vector<Source>& sources : m_PlaneSources) {
            uint8_t* const out = &m_Bytes[offset];
            offset += m_PlaneBytes;
            if (sources.empty()) MemZero(out, size);
            for (size_t index = 0; index < sources.size(); ++index) {
                const uint8_t* lines = conversions[sources[index].conversion].Lines(layer, sources[index].ink);
                // The first source overwrites what an earlier band left there, and the others add
                // their dots: 0x81 and then 0x18 give 0x99.
                if (index == 0) {
                    MemCopy(out, lines, size);
                } else {
                    MemOr(out, lines, size);
                }
            }
        }
    }
}

void OutGroupPlanes::Publish(LineRun lines) {
    m_Descriptor.first_line = lines.first_line;
    m_Descriptor.line_count = lines.count;
}

}  // namespace kova::render
