/*
 * Writes the colour tables of a CPR job as set-up records and notes their form and sizes in
 * CprJobInfo. WriteCprLutRecords looks at the first plane to choose between grid records, gray
 * records and none. For grids, a GridRecords object holds the form, value depth and node count
 * that its records share, and writes the lut values, the coordinates for two grids and the node
 * levels, in that order. All records end in the same way, with a table for each plane behind a
 * list of offsets.
 */
#include "halftone/engine/setup/cpr_lut_records.h"

#include "halftone/engine/setup/setup_records.h"

namespace kova::halftone {
namespace {

// These values go into the lut record and the job info as numbers, so their order must not change.
enum LutForm : uint8_t { DENSE_GRID, RESOURCE_GRID, GRAY_TABLE, NO_LUT };

constexpr uint32_t ALL_CHANNELS = 0xFFFF;
constexpr uint32_t COORDINATE_RECORD_VERSION = 1;
constexpr uint32_t NODE_RECORD_VERSION = 2;

// Ends a record with a table for each plane, behind their count and offsets.
template <typename WriteTable>
int32_t EndWithPlaneTables(SetupWriter& out, size_t plane_count, WriteTable write_table) {
    out.WriteU32Le(static_cast<uint32_t>(plane_count));
    const auto offsets = out.ReserveOffsets(plane_count);
    for (size_t plane = 0; plane < plane_count; ++plane) {
        // The offset is marked before the plane's number is written, so it leads to that number
        // and not to the first value of the table.
        out.MarkOffset(offsets, plane);
        out.WriteU32Le(static_cast<uint32_t>(plane));
        write_table(plane);
    }
    return out.EndRecord();
}

// Opens a record that has one run of values for each plane.
void BeginListRecord(SetupWriter& out, uint32_t tag, uint32_t version, int value_size, size_t count) {
    out.BeginRecord(tag, version);
    out.WriteU8(value_size);
    out.WriteU16Le(static_cast<uint32_t>(count));
    out.WriteZeros(9);
}

class GridRecords {
public:
    // Lut and Levels read m_Planes and m_Form while the later members are being initialised, so
    // the order in which the members are declared matters. There must be at least one plane, and
    // it must have a grid lut.
    GridRecords(SetupWriter& out, std::span<const CprPlane> planes, LutForm form)
        : m_Out(out), m_Planes(planes), m_Form(form), m_Depth(Lut(0).depth), m_NodesPerAxis(Levels(0).size()) {}

    // Each record header states one node count for all planes, so this must hold before anything
    // is written.
    bool HaveOneSize() const {
        for (size_t plane = 0; plane < m_Planes.size(); ++plane)
            if (Levels(plane).size() != m_NodesPerAxis) return false;
        return true;
    }

    void Describe(CprJobInfo& info) const {
        info.lut_dimension = static_cast<uint8_t>(Lut(0).dimension);
        info.grid_nodes = static_cast<uint16_t>(m_NodesPerAxis);
        // Bytes for one node: 4 inks of 2 bytes each make 8.
        info.node_size = static_cast<uint16_t>(Lut(0).ink_count * m_Depth);
        info.value_size = m_Depth;
        // This is the size of the first plane's values alone, without the plane number, the
        // offsets or the other planes.
        info.lut_table_size = static_cast<int32_t>(Lut(0).NodeCount(Grid(0)) * info.node_size);
    }

    int32_t WriteLuts(int32_t ink_set_id) {
        m_Out.BeginRecord(Lut(0).dimension == 3 ? TAG_PLANE_RGB_LUTS : TAG_PLANE_CMYK_LUTS);
        m_Out.WriteU8(Lut(0).ink_count);
        m_Out.WriteU8(m_Depth);
        m_Out.WriteU8(ink_set_id);
        m_Out.WriteU8(m_Form);
        m_Out.WriteU16Le(ALL_CHANNELS);
        m_Out.WriteU16Le(static_cast<uint32_t>(m_NodesPerAxis));
        m_Out.WriteZeros(4);
        return EndWithPlaneTables(m_Out, m_Planes.size(), [&](size_t plane) {
            const CprGridLut& lut = Lut(plane);
            const CprGrid& grid = Grid(plane);
            // The ink runs fastest, so that the values of one node lie side by side.
            for (size_t node = 0, count = lut.NodeCount(grid); node < count; ++node)
                for (int ink = 0; ink < lut.ink_count; ++ink) m_Out.WriteValue(lut.Value(grid, node, ink), m_Depth);
        });
    }

    // The coordinate of every input level on one of the two grids.
    int32_t WriteCoordinates(uint32_t tag, CprGrid CprGridLut::*grid) {
        BeginListRecord(m_Out, tag, COORDINATE_RECORD_VERSION, CoordinateSize(), std::tuple_size_v<CoordinateTable>);
        return EndWithPlaneTables(m_Out, m_Planes.size(), [&](size_t plane) {
            for (const uint32_t coordinate : (Lut(plane).*grid).coordinates) WriteCoordinate(coordinate);
        });
    }

    int32_t WriteResourceCoordinatesOfNodes() {
        BeginListRecord(m_Out, TAG_RESOURCE_COORDINATES, COORDINATE_RECORD_VERSION, CoordinateSize(), m_NodesPerAxis);
        return EndWithPlaneTables(m_Out, m_Planes.size(), [&](size_t plane) {
            const CoordinateTable& table = Lut(plane).resource.coordinates;
            // One-byte levels can index the table directly. Wider levels can lie beyond its
            // entries or between them, and have their coordinate worked out from it.
            for (const uint32_t level : Levels(plane))
                WriteCoordinate(m_Depth == 1 ? table[level] : CoordinateOfWideLevel(table, level));
        });
    }

    int32_t WriteNodeLevels() {
        BeginListRecord(m_Out, TAG_GRID_NODES, NODE_RECORD_VERSION, m_Depth, m_NodesPerAxis);
        return EndWithPlaneTables(m_Out, m_Planes.size(), [&](size_t plane) {
            for (const uint32_t level : Levels(plane)) m_Out.WriteValue(level, m_Depth);
        });
    }

private:
    // Coordinates take twice the bytes of a value: 2 for one-byte tables and 4 for two-byte
    // tables.
    int CoordinateSize() const { return 2 * m_Depth; }
    const CprGridLut& Lut(size_t plane) const { return *m_Planes[plane].grid_lut; }
    const CprGrid& Grid(size_t plane) const { return m_Form == DENSE_GRID ? Lut(plane).dense : Lut(plane).resource; }
    std::span<const uint32_t> Levels(size_t plane) const {
        return m_Form == DENSE_GRID ? Lut(plane).levels : Lut(plane).resource_levels;
    }

    // An 8-bit table's coordinates keep their low seven bits, and move the others up by one.
    void WriteCoordinate(uint32_t coordinate) {
        constexpr uint32_t LOW_BITS = (1 << RESOURCE_FRACTION_BITS) - 1;
        // The whole part then starts at bit 8 instead of bit 7. A coordinate of 0x185 has whole
        // part 3 and fraction 5, and becomes 0x300 | 5 = 0x305. The result is written in two
        // bytes, so the coordinate has to be below 0x8000.
        if (m_Depth == 1) coordinate = (coordinate & ~LOW_BITS) << 1 | (coordinate & LOW_BITS);
        m_Out.WriteValue(coordinate, CoordinateSize());
    }

    SetupWriter& m_Out;
    std::span<const CprPlane> m_Planes;
    LutForm m_Form;
    int m_Depth;
    size_t m_NodesPerAxis;
};

bool WriteGridRecords(SetupWriter& out, std::span<const CprPlane> planes, int32_t ink_set_id, CprJobInfo& info) {
    const CprGridLut& first = *planes.front().grid_lut;
    // The first plane sets the form for all of them, and thereby which grid and which levels the
    // helpers read.
    const LutForm form = first.lut_variant == 0 ? DENSE_GRID : RESOURCE_GRID;
    GridRecords records(out, planes, form);
    // Returning here leaves both the writer and the info as they were.
    if (!records.HaveOneSize()) return false;
    records.Describe(info);
    info.lut_variant = form;
    info.lut_record_size = records.WriteLuts(ink_set_id);
    // The dense coordinates are written for either form, even when the lut values come from the
    // resource grid.
    info.level_b_record_size = records.WriteCoordinates(TAG_DENSE_COORDINATES, &CprGridLut::dense);
    // Without level table entries, the resource coordinates are given at the grid nodes only,
    // otherwise for every input level.
    info.level_a_record_size = first.level_table_entries == 0
                                   ? records.WriteResourceCoordinatesOfNodes()
                                   : records.WriteCoordinates(TAG_RESOURCE_COORDINATES, &CprGridLut::resource);
    info.node_record_size = records.WriteNodeLevels();
    return true;
}

void WriteGrayRecords(SetupWriter& out, const CprGrayLut& lut, int32_t ink_set_id, CprJobInfo& info) {
    info.lut_dimension = 1;
    info.lut_variant = GRAY_TABLE;
    info.grid_nodes = GRAY_TABLE_ROWS;
    info.value_size = sizeof(uint16_t);
    // Gray values are always two bytes wide, so 6 inks make a node of 12 bytes.
    info.node_size = static_cast<uint16_t>(lut.ink_count * info.value_size);
    info.lut_table_size = GRAY_TABLE_ROWS * info.node_size;
    info.lut_record_size = WriteGrayLutRecord(out, lut.table, lut.ink_count, ink_set_id);

    BeginListRecord(out, TAG_GRID_NODES, NODE_RECORD_VERSION, sizeof(uint8_t), GRAY_TABLE_ROWS);
    // There is a single gray table whatever the number of planes, hence the count of 1. The
    // coordinate record sizes in the info are not touched, as no such records are written.
    info.node_record_size = EndWithPlaneTables(out, 1, [&](size_t) {
        for (const uint8_t level : GetGridNodePositions(GRAY_TABLE_ROWS, LutKind::Gray)) out.WriteU8(level);
    });
}

}  // namespace

bool WriteCprLutRecords(SetupWriter& out, std::span<const CprPlane> planes, int32_t ink_set_id, CprJobInfo& info) {
    // The list of planes must not be empty. A grid lut takes precedence over a gray one, and only
    // the grid path can fail.
    if (planes.front().grid_lut) return WriteGridRecords(out, planes, ink_set_id, info);
    if (planes.front().gray_lut) {
        WriteGrayRecords(out, *planes.front().gray_lut, ink_set_id, info);
    } else {
        // No record is written in this case, and the variant alone tells the reader so.
        info.lut_variant = NO_LUT;
    }
    return true;
}

}  // namespace kova::halftone
